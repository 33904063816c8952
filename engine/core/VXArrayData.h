#pragma once
// vxArray: a growable contiguous buffer of retained object pointers, compared by identity.
// The scheduler and the action manager use it directly; VXArray wraps one.
// Slots 0 to count - 1 each hold one reference taken by the array; later slots are never read.
// Index arguments are not range-checked beyond debug assertions: callers keep them in range.
#include "engine/core/VXMacros.h"
#include "platform/Object.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>

struct vxArray {
    uint32_t count;     // elements in use
    uint32_t capacity;  // slots allocated, at least 1
    Object** items;     // capacity slots
};

/// Reallocates the buffer to exactly `capacity` slots (at least 1); throws std::bad_alloc when memory runs out.
inline void vxArrayResize(vxArray* arr, uint32_t capacity) {
    if (capacity == 0) capacity = 1;
    void* items = std::realloc(arr->items, sizeof(Object*) * capacity);
    if (!items) throw std::bad_alloc();
    arr->items = static_cast<Object**>(items);
    arr->capacity = capacity;
}

/// A new empty array with room for `capacity` elements (0 gives 1); free it with vxArrayFree.
inline vxArray* vxArrayNew(uint32_t capacity) {
    vxArray* arr = new vxArray{0, 0, nullptr};
    try {
        vxArrayResize(arr, capacity);
    } catch (...) {
        delete arr;
        throw;
    }
    return arr;
}

/// Releases every element, last to first, lowering the count before each release.
inline void vxArrayRemoveAllObjects(vxArray* arr) {
    while (arr->count > 0) {
        --arr->count;
        arr->items[arr->count]->release();
    }
}

/// Releases every element and frees the buffer and the structure; null is allowed.
inline void vxArrayFree(vxArray* arr) {
    if (!arr) return;
    vxArrayRemoveAllObjects(arr);
    std::free(arr->items);
    delete arr;
}

/// Doubles the capacity.
inline void vxArrayDoubleCapacity(vxArray* arr) {
    if (arr->capacity > UINT32_MAX / 2) throw std::length_error("vxArray: capacity overflow");
    vxArrayResize(arr, arr->capacity * 2);
}

/// Doubles the capacity, repeatedly, until `extra` more elements fit.
inline void vxArrayEnsureExtraCapacity(vxArray* arr, uint32_t extra) {
    if (extra > UINT32_MAX - arr->count) throw std::length_error("vxArray: capacity overflow");
    uint32_t needed = arr->count + extra;
    if (arr->capacity >= needed) return;
    uint32_t capacity = arr->capacity;
    while (capacity < needed) {
        if (capacity > UINT32_MAX / 2) throw std::length_error("vxArray: capacity overflow");
        capacity *= 2;
    }
    vxArrayResize(arr, capacity);
}

/// Appends and retains `object`; the caller has made room.
inline void vxArrayAppendObject(vxArray* arr, Object* object) {
    assert(object && arr->count < arr->capacity);
    object->retain();
    arr->items[arr->count++] = object;
}

/// Appends and retains `object`, growing the buffer when full.
inline void vxArrayAppendObjectWithResize(vxArray* arr, Object* object) {
    vxArrayEnsureExtraCapacity(arr, 1);
    vxArrayAppendObject(arr, object);
}

/// Appends every element of `plus` in order, retaining each; the caller has made room.
inline void vxArrayAppendArray(vxArray* arr, const vxArray* plus) {
    uint32_t n = plus->count;  // read once: plus may be arr itself
    for (uint32_t i = 0; i < n; ++i) vxArrayAppendObject(arr, plus->items[i]);
}

/// Appends every element of `plus` in order, growing once so that all fit.
inline void vxArrayAppendArrayWithResize(vxArray* arr, const vxArray* plus) {
    vxArrayEnsureExtraCapacity(arr, plus->count);
    vxArrayAppendArray(arr, plus);
}

/// Stores and retains `object` at `index` (<= count), moving the later elements up one slot.
inline void vxArrayInsertObjectAtIndex(vxArray* arr, Object* object, uint32_t index) {
    assert(object && index <= arr->count);
    vxArrayEnsureExtraCapacity(arr, 1);
    for (uint32_t i = arr->count; i > index; --i) arr->items[i] = arr->items[i - 1];
    object->retain();
    arr->items[index] = object;
    ++arr->count;
}

/// Removes the element at `index` (< count), moving the later elements down, then releases it.
inline void vxArrayRemoveObjectAtIndex(vxArray* arr, uint32_t index) {
    assert(index < arr->count);
    Object* removed = arr->items[index];
    --arr->count;
    for (uint32_t i = index; i < arr->count; ++i) arr->items[i] = arr->items[i + 1];
    removed->release();
}

/// Removes the element at `index` (< count) by moving the last element into its slot, then releases it.
inline void vxArrayFastRemoveObjectAtIndex(vxArray* arr, uint32_t index) {
    assert(index < arr->count);
    Object* removed = arr->items[index];
    --arr->count;
    arr->items[index] = arr->items[arr->count];
    removed->release();
}

/// The index of the first element identical to `object`, or NSNotFound.
inline uint32_t vxArrayGetIndexOfObject(const vxArray* arr, const Object* object) {
    for (uint32_t i = 0; i < arr->count; ++i)
        if (arr->items[i] == object) return i;
    return NSNotFound;
}

/// True when an element is identical to `object`.
inline bool vxArrayContainsObject(const vxArray* arr, const Object* object) {
    return vxArrayGetIndexOfObject(arr, object) != NSNotFound;
}

/// Removes and releases the first element identical to `object`; does nothing when absent.
inline void vxArrayRemoveObject(vxArray* arr, const Object* object) {
    uint32_t index = vxArrayGetIndexOfObject(arr, object);
    if (index != NSNotFound) vxArrayRemoveObjectAtIndex(arr, index);
}

/// Removes and releases the first element identical to `object` by moving the last element into its slot.
inline void vxArrayFastRemoveObject(vxArray* arr, const Object* object) {
    uint32_t index = vxArrayGetIndexOfObject(arr, object);
    if (index != NSNotFound) vxArrayFastRemoveObjectAtIndex(arr, index);
}
