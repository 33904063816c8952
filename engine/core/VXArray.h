#pragma once
// VXArray: the engine's list of retained objects (a node's children and other per-frame lists),
// one contiguous buffer accessed by index. Elements are compared by identity.
#include "engine/core/VXArrayData.h"
#include "platform/Object.h"
#include "platform/Selector.h"

#include <cstdint>
#include <string>
#include <vector>

class VXArray : public Object {
public:
    /// Iterates the elements as T* (each element must be a T); used by the typed range of `objects<T>()`.
    template <class T>
    struct TypedIterator {
        Object* const* p;
        T* operator*() const { return static_cast<T*>(*p); }
        TypedIterator& operator++() { ++p; return *this; }
        bool operator==(const TypedIterator& o) const { return p == o.p; }
    };
    template <class T>
    struct TypedRange {
        Object* const* first;
        Object* const* last;
        TypedIterator<T> begin() const { return {first}; }
        TypedIterator<T> end() const { return {last}; }
    };

    /// An empty array with capacity 2.
    static Ref<VXArray> array();
    /// An empty array with room for `capacity` elements (0 gives 1).
    static Ref<VXArray> arrayWithCapacity(uint32_t capacity);
    /// An array holding the elements of `other` (retained again); null `other` gives an empty array.
    static Ref<VXArray> arrayWithArray(const VXArray* other);
    /// An array holding the elements of a platform array, in order.
    static Ref<VXArray> arrayWithNSArray(const std::vector<Ref<Object>>& objects);

    VXArray();
    ~VXArray() override;

    /// Empties the array with capacity 2; answers true.
    virtual bool init();
    /// Empties the array with room for `capacity` elements (0 gives 1); answers true.
    virtual bool initWithCapacity(uint32_t capacity);
    /// Holds the elements of `other` with capacity equal to its count; answers true.
    virtual bool initWithArray(const VXArray* other);
    /// Holds the elements of a platform array, in order; answers true.
    virtual bool initWithNSArray(const std::vector<Ref<Object>>& objects);
    /// A new array of the receiver's class holding the same elements (each retained once more).
    virtual Ref<VXArray> copyWithZone() const;

    uint32_t count() const { return data_->count; }
    uint32_t capacity() const { return data_->capacity; }
    /// The index of the first element identical to `object`, or NSNotFound.
    uint32_t indexOfObject(const Object* object) const { return vxArrayGetIndexOfObject(data_, object); }
    /// True when an element is identical to `object`.
    bool containsObject(const Object* object) const { return vxArrayContainsObject(data_, object); }
    /// The element at `index` (< count; not range-checked).
    Object* objectAtIndex(uint32_t index) const { assert(index < data_->count); return data_->items[index]; }
    /// The last element, null when empty.
    Object* lastObject() const { return data_->count ? data_->items[data_->count - 1] : nullptr; }
    /// An element chosen with vxRandom(), every one equally likely; null when empty.
    Object* randomObject() const;
    /// A platform array with the same elements in the same order.
    std::vector<Ref<Object>> getNSArray() const;

    /// Appends and retains `object` (not null).
    void addObject(Object* object);
    /// Appends every element of `other` in order, growing once.
    void addObjectsFromArray(const VXArray* other);
    /// Appends every element of a platform array in order, growing once.
    void addObjectsFromNSArray(const std::vector<Ref<Object>>& objects);
    /// Stores `object` (not null) at `index` (<= count), moving the later elements up.
    void insertObject(Object* object, uint32_t index);

    /// Removes the first element identical to `object`, keeping the order; nothing when absent.
    void removeObject(const Object* object) { vxArrayRemoveObject(data_, object); }
    /// Removes the element at `index` (< count), keeping the order.
    void removeObjectAtIndex(uint32_t index) { vxArrayRemoveObjectAtIndex(data_, index); }
    /// Removes the first element identical to `object`, moving the last element into its slot.
    void fastRemoveObject(const Object* object) { vxArrayFastRemoveObject(data_, object); }
    /// Removes the element at `index` (< count), moving the last element into its slot.
    void fastRemoveObjectAtIndex(uint32_t index) { vxArrayFastRemoveObjectAtIndex(data_, index); }
    /// Removes, for each element of `other` in order, its first occurrence here.
    void removeObjectsInArray(const VXArray* other);
    /// Removes the last element (the array must not be empty).
    void removeLastObject();
    /// Removes every element, last to first, lowering the count before each release.
    void removeAllObjects() { vxArrayRemoveAllObjects(data_); }

    /// Swaps the first occurrences of `object1` and `object2`; nothing unless both are present.
    void exchangeObject(const Object* object1, const Object* object2);
    /// Swaps the slots `index1` and `index2` (both < count).
    void exchangeObjectAtIndex(uint32_t index1, uint32_t index2);
    /// Reverses the order of the elements.
    void reverseObjects();
    /// Shrinks the buffer to max(count, 1) slots.
    void reduceMemoryFootprint();

    /// Calls `selector` on each element in index order; the count is read again before each step,
    /// so elements added during the loop are reached and removals keep the loop in bounds.
    /// The array and the element being called stay alive until the call returns.
    void makeObjectsPerformSelector(SEL_CallFunc selector);
    /// The same with one argument.
    void makeObjectsPerformSelector(SEL_CallFuncO selector, Object* object);

    /// The element buffer, for index loops and range-for; the array must not change while iterating.
    Object* const* begin() const { return data_->items; }
    Object* const* end() const { return data_->items + data_->count; }
    /// The elements as T*, for range-for; the array must not change while iterating.
    template <class T>
    TypedRange<T> objects() const { return {begin(), end()}; }
    /// The underlying structure, for the loops that work on vxArray directly.
    vxArray* data() const { return data_; }

    /// "<VXArray = ADDRESS> = ( " then each element's description and ", ", then ")".
    std::string description() const override;

private:
    void reset(uint32_t capacity);

    vxArray* data_;  // owned
};
