/*
 * Wraps an owned vxArray buffer in an Object with the engine's list operations. The constructor
 * allocates a two-slot buffer, so data_ is never null, and every init first releases all elements
 * and resizes before filling. Adding or inserting a null object throws VXException. Appends from a
 * platform array check every element before appending any, so a null leaves the array unchanged.
 * Lookups and removals compare by identity and delegate to the inline vxArray functions, which
 * keep count and retain balance.
 */
#include "engine/core/VXArray.h"

#include "platform/Exception.h"
#include "platform/Random.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

namespace {
// Throws rather than asserting, so null objects are rejected in release builds too.
void requireObject(const Object* object, const char* operation) {
    if (!object)
        throw VXException("NSInvalidArgumentException", std::string("VXArray: ") + operation + ": object is null");
}

// Objects of a platform array are retained by that array; this appends them without growth.
void appendAll(vxArray* data, const std::vector<Ref<Object>>& objects) {
    // All objects are checked before anything is appended, so a null in the middle throws with the
    // array unchanged.
    for (const Ref<Object>& o : objects) requireObject(o.get(), "addObjectsFromNSArray");
    // Callers reject sizes over UINT32_MAX first, so the cast keeps the value.
    vxArrayEnsureExtraCapacity(data, static_cast<uint32_t>(objects.size()));
    for (const Ref<Object>& o : objects) vxArrayAppendObject(data, o.get());
}
}  // namespace

Ref<VXArray> VXArray::array() { return create<VXArray>(&VXArray::init); }

Ref<VXArray> VXArray::arrayWithCapacity(uint32_t capacity) {
    return create<VXArray>(&VXArray::initWithCapacity, capacity);
}

Ref<VXArray> VXArray::arrayWithArray(const VXArray* other) { return create<VXArray>(&VXArray::initWithArray, other); }

Ref<VXArray> VXArray::arrayWithNSArray(const std::vector<Ref<Object>>& objects) {
    return create<VXArray>(&VXArray::initWithNSArray, objects);
}

VXArray::VXArray() : data_(vxArrayNew(2)) {}

VXArray::~VXArray() { vxArrayFree(data_); }

// Releases all elements, then reallocates to exactly `capacity` slots, so reset can shrink the
// buffer as well as grow it.
void VXArray::reset(uint32_t capacity) {
    vxArrayRemoveAllObjects(data_);
    vxArrayResize(data_, capacity);
}

bool VXArray::init() { return initWithCapacity(2); }

bool VXArray::initWithCapacity(uint32_t capacity) {
    reset(capacity);
    return true;
}

bool VXArray::initWithArray(const VXArray* other) {
    // Initializing from itself returns early; reset would release the elements before they could
    // be copied.
    if (other == this) return true;
    // Capacity equals the other's count, so the append that follows fits without growing.
    reset(other ? other->count() : 0);
    if (other) vxArrayAppendArrayWithResize(data_, other->data_);
    return true;
}

bool VXArray::initWithNSArray(const std::vector<Ref<Object>>& objects) {
    if (objects.size() > UINT32_MAX) throw std::length_error("VXArray: too many objects");
    reset(static_cast<uint32_t>(objects.size()));
    appendAll(data_, objects);
    return true;
}

// The new array retains each element once more; both arrays then share the same objects.
Ref<VXArray> VXArray::copyWithZone() const { return arrayWithArray(this); }

Object* VXArray::randomObject() const {
    if (data_->count == 0) return nullptr;
    // floor(count * random() / 2^31) in integers: always below count.
    uint64_t r = static_cast<uint64_t>(vxRandom()) & 0x7FFFFFFFu;
    // The 64-bit product cannot overflow (count < 2^32, r < 2^31). With count 5 and r = 2^31 - 1
    // the index is 4; with r = 0 it is 0.
    return data_->items[(static_cast<uint64_t>(data_->count) * r) >> 31];
}

std::vector<Ref<Object>> VXArray::getNSArray() const { return std::vector<Ref<Object>>(begin(), end()); }

void VXArray::addObject(Object* object) {
    requireObject(object, "addObject");
    vxArrayAppendObjectWithResize(data_, object);
}

void VXArray::addObjectsFromArray(const VXArray* other) {
    // Passing this array appends its own elements again: [a, b] becomes [a, b, a, b], since the
    // source count is read once.
    if (other) vxArrayAppendArrayWithResize(data_, other->data_);
}

void VXArray::addObjectsFromNSArray(const std::vector<Ref<Object>>& objects) {
    if (objects.size() > UINT32_MAX) throw std::length_error("VXArray: too many objects");
    appendAll(data_, objects);
}

void VXArray::insertObject(Object* object, uint32_t index) {
    requireObject(object, "insertObject");
    vxArrayInsertObjectAtIndex(data_, object, index);
}

void VXArray::removeObjectsInArray(const VXArray* other) {
    if (!other) return;
    // Each element removes one occurrence, so other = [x, x] removes two x's here.
    for (uint32_t i = 0; i < other->count(); ++i) removeObject(other->data_->items[i]);
}

void VXArray::removeLastObject() {
    assert(data_->count > 0);
    // The count drops before the release, so code run by the release no longer sees the removed
    // slot.
    --data_->count;
    data_->items[data_->count]->release();
}

void VXArray::exchangeObject(const Object* object1, const Object* object2) {
    uint32_t index1 = indexOfObject(object1);
    // The second lookup is skipped when the first object is absent.
    if (index1 == NSNotFound) return;
    uint32_t index2 = indexOfObject(object2);
    if (index2 == NSNotFound) return;
    exchangeObjectAtIndex(index1, index2);
}

void VXArray::exchangeObjectAtIndex(uint32_t index1, uint32_t index2) {
    assert(index1 < data_->count && index2 < data_->count);
    std::swap(data_->items[index1], data_->items[index2]);
}

void VXArray::reverseObjects() {
    if (data_->count > 1) std::reverse(data_->items, data_->items + data_->count);
}

void VXArray::reduceMemoryFootprint() {
    // Only shrinks, and never below one slot, which the buffer requires.
    if (data_->capacity > data_->count) vxArrayResize(data_, std::max<uint32_t>(data_->count, 1));
}

void VXArray::makeObjectsPerformSelector(SEL_CallFunc selector) {
    // Holding a reference keeps the array alive if a selector drops its last other owner.
    Ref<VXArray> keepArray(this);
    for (uint32_t i = 0; i < data_->count; ++i) {
        // The element is held so that removing it from the array during its own call does not free
        // it mid-call.
        Ref<Object> target(data_->items[i]);
        (target.get()->*selector)();
    }
}

void VXArray::makeObjectsPerformSelector(SEL_CallFuncO selector, Object* object) {
    Ref<VXArray> keepArray(this);
    for (uint32_t i = 0; i < data_->count; ++i) {
        Ref<Object> target(data_->items[i]);
        (target.get()->*selector)(object);
    }
}

std::string VXArray::description() const {
    char head[64];
    std::snprintf(head, sizeof head, " = %08" PRIXPTR "> = ( ", reinterpret_cast<uintptr_t>(this));
    std::string text = "<" + className() + head;
    // Each element contributes its own description followed by ", ".
    for (Object* o : *this) text += o->description() + ", ";
    return text + ")";
}
