/*
 * Checks a growable array of reference-counted objects. It covers how capacity grows and shrinks,
 * comparison by identity with one retain per entry, the order left by each removal and reordering
 * call, the order and timing of releases, copies, refusal of null, random picks, bulk calls on
 * every element while those elements change the array, and the text description. The last case
 * runs the same rules through the plain vxArray functions. Item logs its touches and its
 * destruction into gLog, which SetUp points at the fixture's log, so each expected vector records
 * both the calls made and the order in which objects die.
 */
#include "engine/core/VXArray.h"

#include "platform/Exception.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {
// This is global so that destructors, which run outside any fixture method, can log; it is null
// between cases, which turns logging off.
std::vector<std::string>* gLog = nullptr;

struct Item : Object {
    explicit Item(std::string name) : name_(std::move(name)) {}
    ~Item() override {
        if (gLog) gLog->push_back("dealloc " + name_);
    }
    // The name doubles as the description, so touchWith and VXArray::description both print it.
    std::string description() const override { return name_; }
    void touch() { if (gLog) gLog->push_back("touch " + name_); }
    void touchWith(Object* o) { if (gLog) gLog->push_back("touch " + name_ + " with " + o->description()); }
    std::string name_;
};

// An item that, when called, changes the array it is called from.
struct Mutator : Item {
    Mutator(std::string name, VXArray* array) : Item(std::move(name)), array_(array) {}
    // The array's entry is the item's only reference, so removing it destroys the item inside this
    // call, and the log shows its dealloc right after its touch.
    void removeSelf() { touch(); array_->removeObject(this); }
    void appendOne() {
        touch();
        // The count check stops growth at three elements, which lets the bulk loop end.
        if (array_->count() < 3) array_->addObject(makeRef<Mutator>("extra", array_));
    }
    void clearArray() { touch(); array_->removeAllObjects(); }
    VXArray* array_;
};

// An item whose destruction reads the count of the array that held it.
struct CountWatcher : Object {
    CountWatcher(VXArray* array, std::vector<uint32_t>* seen) : array_(array), seen_(seen) {}
    // Records the array's count at the moment the array releases this watcher.
    ~CountWatcher() override { seen_->push_back(array_->count()); }
    VXArray* array_;
    std::vector<uint32_t>* seen_;
};

class VXArrayTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }

    // Items the test owns; the array holds its own references.
    Ref<Item> item(const std::string& name) { items.push_back(makeRef<Item>(name)); return items.back(); }
    std::vector<std::string> names(const VXArray& arr) {
        std::vector<std::string> out;
        // objects<Item>() yields the elements as Item pointers, in array order.
        for (Item* i : arr.objects<Item>()) out.push_back(i->name_);
        return out;
    }
    Ref<VXArray> arrayOf(std::initializer_list<const char*> list) {
        Ref<VXArray> arr = VXArray::array();
        for (const char* n : list) arr->addObject(item(n));
        return arr;
    }

    std::vector<std::string> log;
    std::vector<Ref<Item>> items;
};
using Names = std::vector<std::string>;
}  // namespace

TEST_F(VXArrayTest, CapacityDoublesUntilTheNewCountFits) {
    Ref<VXArray> arr = VXArray::array();
    EXPECT_EQ(arr->count(), 0u);
    EXPECT_EQ(arr->capacity(), 2u);
    std::vector<uint32_t> capacities;
    // A new element doubles capacity only when the count would exceed it: counts 1 and 2 fit in 2,
    // count 3 needs 4, count 4 fits, and count 5 needs 8.
    for (int i = 0; i < 5; ++i) {
        arr->addObject(item("x"));
        capacities.push_back(arr->capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{2, 2, 4, 4, 8}));

    // A request for zero capacity still gives room for one element.
    EXPECT_EQ(VXArray::arrayWithCapacity(0)->capacity(), 1u);
    Ref<VXArray> full = VXArray::arrayWithCapacity(3);
    for (int i = 0; i < 3; ++i) full->addObject(item("y"));
    full->addObjectsFromArray(arr);  // 3 + 5 = 8 fits in 3 * 2 * 2 = 12, the smallest 3 * 2^m
    EXPECT_EQ(full->capacity(), 12u);
    EXPECT_EQ(full->count(), 8u);
    full->insertObject(item("z"), 0);  // 9 fits: no growth
    EXPECT_EQ(full->capacity(), 12u);

    full->removeAllObjects();
    EXPECT_EQ(full->capacity(), 12u);  // never shrinks by itself
    full->reduceMemoryFootprint();
    // reduceMemoryFootprint shrinks capacity to the count but never below 1: 0 elements give 1,
    // and five give 5.
    EXPECT_EQ(full->capacity(), 1u);
    arr->reduceMemoryFootprint();
    EXPECT_EQ(arr->capacity(), 5u);
    EXPECT_EQ(names(*arr), (Names{"x", "x", "x", "x", "x"}));
}

TEST_F(VXArrayTest, ElementsAreComparedByIdentityAndRetainedPerEntry) {
    // twin shares the name but is a separate object, so lookups by pointer tell the two apart.
    Ref<Item> a = item("a"), twin = item("a");
    Ref<VXArray> arr = VXArray::array();
    arr->addObject(a);
    arr->addObject(twin);
    arr->addObject(a);
    EXPECT_EQ(a->retainCount(), 4u);  // the test's two handles and two entries
    EXPECT_EQ(arr->indexOfObject(twin), 1u);
    // This creates a third "a" that is never added; items.back() below refers to it.
    EXPECT_EQ(arr->indexOfObject(item("a")), NSNotFound);
    EXPECT_FALSE(arr->containsObject(items.back()));
    EXPECT_TRUE(arr->containsObject(twin));

    // Only the first occurrence of a is removed, leaving twin first and the second a after it, and
    // one retain is released.
    arr->removeObject(a);
    EXPECT_EQ(arr->objectAtIndex(0), twin.get());
    EXPECT_EQ(arr->objectAtIndex(1), a.get());
    EXPECT_EQ(a->retainCount(), 3u);
    arr->removeObject(items.back());  // absent: nothing happens
    EXPECT_EQ(arr->count(), 2u);
}

TEST_F(VXArrayTest, EmptyArrayAnswersNothing) {
    Ref<VXArray> arr = VXArray::array();
    EXPECT_EQ(arr->lastObject(), nullptr);
    EXPECT_EQ(arr->randomObject(), nullptr);
    EXPECT_EQ(arr->indexOfObject(item("a")), NSNotFound);
    // NSNotFound is 2147483647, which is 2^31 - 1.
    EXPECT_EQ(NSNotFound, 2147483647u);
    EXPECT_EQ(arr->begin(), arr->end());
}

TEST_F(VXArrayTest, RemovalsAndReorderingKeepTheDocumentedOrder) {
    struct Case {
        const char* what;
        void (*op)(VXArray&, const std::vector<Ref<Item>>&);  // items a, b, c, d, e
        Names expected;
    };
    // Each row runs on a fresh a..e array.
    const Case cases[] = {
        {"removeObjectAtIndex", [](VXArray& x, auto&) { x.removeObjectAtIndex(1); }, {"a", "c", "d", "e"}},
        {"fastRemoveObject first", [](VXArray& x, auto& it) { x.fastRemoveObject(it[0]); }, {"e", "b", "c", "d"}},
        {"fastRemoveObjectAtIndex last", [](VXArray& x, auto&) { x.fastRemoveObjectAtIndex(4); }, {"a", "b", "c", "d"}},
        {"removeLastObject", [](VXArray& x, auto&) { x.removeLastObject(); }, {"a", "b", "c", "d"}},
        {"insertObject middle", [](VXArray& x, auto& it) { x.insertObject(it[4], 2); }, {"a", "b", "e", "c", "d", "e"}},
        {"insertObject at end", [](VXArray& x, auto& it) { x.insertObject(it[0], 5); }, {"a", "b", "c", "d", "e", "a"}},
        {"exchangeObject", [](VXArray& x, auto& it) { x.exchangeObject(it[3], it[0]); }, {"d", "b", "c", "a", "e"}},
        {"exchangeObject absent", [](VXArray& x, auto& it) { x.exchangeObject(it[0], it[5]); }, {"a", "b", "c", "d", "e"}},
        {"exchangeObjectAtIndex", [](VXArray& x, auto&) { x.exchangeObjectAtIndex(1, 4); }, {"a", "e", "c", "d", "b"}},
        {"reverseObjects", [](VXArray& x, auto&) { x.reverseObjects(); }, {"e", "d", "c", "b", "a"}},
        {"removeObjectsInArray", [](VXArray& x, auto& it) {
             // other lists d, absent, a and d again; every listed element that is present is
             // removed, while the absent one and the repeated d change nothing, leaving b, c, e.
             Ref<VXArray> other = VXArray::array();
             for (int i : {3, 5, 0, 3}) other->addObject(it[i]);
             x.removeObjectsInArray(other);
         }, {"b", "c", "e"}},
    };
    for (const Case& c : cases) {
        items.clear();
        Ref<VXArray> arr = arrayOf({"a", "b", "c", "d", "e"});
        // Created after the array, so it sits at items[5] for the rows that need an element
        // outside the array.
        item("absent");
        c.op(*arr, items);
        EXPECT_EQ(names(*arr), c.expected) << c.what;
        // Dropping the array must bring every item back to the single handle in items, which
        // proves each operation released exactly what it retained, duplicates included.
        arr = nullptr;
        for (const Ref<Item>& i : items) EXPECT_EQ(i->retainCount(), 1u) << c.what << " " << i->name_;
    }

    Ref<VXArray> one = arrayOf({"x"});
    one->reverseObjects();
    EXPECT_EQ(names(*one), (Names{"x"}));
    Ref<VXArray> three = arrayOf({"a", "b", "c"});
    // fastRemoveObject moves the last element into the freed slot, so c replaces a and ends up
    // ahead of b.
    three->fastRemoveObject(three->objectAtIndex(0));
    EXPECT_EQ(names(*three), (Names{"c", "b"}));
}

TEST_F(VXArrayTest, RemoveAllObjectsReleasesLastToFirstWithTheCountAlreadyLowered) {
    std::vector<uint32_t> seen;
    Ref<VXArray> arr = VXArray::array();
    for (int i = 0; i < 3; ++i) {
        // w is destroyed at the end of each loop pass, leaving the array as the watcher's only
        // owner.
        Ref<CountWatcher> w = makeRef<CountWatcher>(arr.get(), &seen);
        arr->addObject(w);
    }
    {
        Ref<Item> a = makeRef<Item>("a"), b = makeRef<Item>("b"), c = makeRef<Item>("c");
        Ref<VXArray> named = VXArray::array();
        for (Item* i : {a.get(), b.get(), c.get()}) named->addObject(i);
        // Dropping the local handles lets removeAllObjects destroy the items at once, so the log
        // shows the order of release.
        a = b = c = nullptr;
        named->removeAllObjects();
        EXPECT_EQ(log, (Names{"dealloc c", "dealloc b", "dealloc a"}));
        EXPECT_EQ(named->count(), 0u);
    }
    arr->removeAllObjects();
    // Each watcher saw the count already lowered when it died, 2, then 1, then 0, so elements go
    // from last to first.
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 1, 0}));
}

TEST_F(VXArrayTest, DestructionReleasesLastToFirst) {
    Ref<VXArray> arr = VXArray::array();
    for (const char* n : {"a", "b", "c"}) arr->addObject(makeRef<Item>(n));
    arr = nullptr;
    EXPECT_EQ(log, (Names{"dealloc c", "dealloc b", "dealloc a"}));
}

TEST_F(VXArrayTest, CopiesShareTheElementsAndRetainThemAgain) {
    Ref<VXArray> arr = arrayOf({"a", "b", "c"});
    // Appending items[0] again makes four entries and grows the capacity from 2 to 4.
    arr->addObject(items[0]);
    Ref<VXArray> copy = arr->copyWithZone();
    EXPECT_NE(copy.get(), arr.get());
    // The copy gets capacity 4 for four elements, and an empty source below gives 1, so a copy's
    // capacity follows the count with a minimum of 1.
    EXPECT_EQ(copy->capacity(), 4u);
    EXPECT_EQ(names(*copy), (Names{"a", "b", "c", "a"}));
    for (uint32_t i = 0; i < copy->count(); ++i) EXPECT_EQ(copy->objectAtIndex(i), arr->objectAtIndex(i));
    // items[0] is held once by items, twice by arr and twice by the copy, which makes 5; items[1]
    // is held once by each of the three, which makes 3.
    EXPECT_EQ(items[0]->retainCount(), 5u);
    EXPECT_EQ(items[1]->retainCount(), 3u);

    Ref<VXArray> same = VXArray::arrayWithArray(arr);
    EXPECT_EQ(same->capacity(), 4u);
    EXPECT_EQ(VXArray::arrayWithArray(VXArray::array())->capacity(), 1u);

    // getNSArray answers the elements in order as a vector of owning handles, with duplicates
    // kept.
    std::vector<Ref<Object>> platform = arr->getNSArray();
    ASSERT_EQ(platform.size(), 4u);
    EXPECT_EQ(platform[3].get(), items[0].get());
    Ref<VXArray> back = VXArray::arrayWithNSArray(platform);
    EXPECT_EQ(names(*back), (Names{"a", "b", "c", "a"}));
    back->addObjectsFromNSArray({items[2], items[1]});
    EXPECT_EQ(names(*back), (Names{"a", "b", "c", "a", "c", "b"}));
    // Six elements need a capacity of 8.
    EXPECT_EQ(back->capacity(), 8u);
    back->addObjectsFromArray(back);  // appending itself doubles the contents once
    EXPECT_EQ(back->count(), 12u);
}

TEST_F(VXArrayTest, NullObjectsAreRefused) {
    Ref<VXArray> arr = VXArray::array();
    EXPECT_THROW(arr->addObject(nullptr), VXException);
    EXPECT_THROW(arr->insertObject(nullptr, 0), VXException);
    // When a null turns up partway through, no element is added, not even the valid one before it.
    EXPECT_THROW(arr->addObjectsFromNSArray({item("a"), nullptr}), VXException);
    EXPECT_EQ(arr->count(), 0u);
}

TEST_F(VXArrayTest, RandomObjectIndexFollowsTheRandomValueAndStaysInRange) {
    Ref<VXArray> arr = arrayOf({"a", "b", "c"});
    // Same sequence as vxRandom() will produce after the same seed.
    vxSrand(7);
    // Reading 200 values after seeding with 7, then seeding with 7 again, makes randomObject draw
    // the very same values in order.
    std::vector<long> values;
    for (int i = 0; i < 200; ++i) values.push_back(vxRandom());
    vxSrand(7);
    std::vector<int> hits(3);
    for (long v : values) {
        Object* o = arr->randomObject();
        uint32_t idx = arr->indexOfObject(o);
        ASSERT_LT(idx, 3u);
        // The index is floor(3 * v / 2^31): v = 2^30 gives 1.5, so index 1, and any v below 2^31
        // keeps the index under 3.
        EXPECT_EQ(idx, static_cast<uint32_t>(3.0 * (static_cast<double>(v) / 2147483648.0)));
        ++hits[idx];
    }
    // Over 200 picks each of the three indices must come up more than 30 times, a loose check that
    // picks spread across the array.
    for (int h : hits) EXPECT_GT(h, 30);
}

TEST_F(VXArrayTest, BulkMessagesReachElementsAddedDuringTheLoop) {
    Ref<VXArray> arr = VXArray::array();
    arr->addObject(makeRef<Mutator>("m", arr.get()));
    // m appends the first extra (count 2), which is then reached and appends the second (count 3);
    // that one sees count 3 and appends nothing, so there are three touches in all.
    arr->makeObjectsPerformSelector(callfunc_selector(&Mutator::appendOne));
    EXPECT_EQ(log, (Names{"touch m", "touch extra", "touch extra"}));
    EXPECT_EQ(arr->count(), 3u);
}

TEST_F(VXArrayTest, BulkMessagesSurviveRemovalsDuringTheLoop) {
    Ref<VXArray> arr = VXArray::array();
    for (const char* n : {"a", "b", "c"}) arr->addObject(makeRef<Mutator>(n, arr.get()));
    arr->makeObjectsPerformSelector(callfunc_selector(&Mutator::removeSelf));
    // a removes itself, so b moves to slot 0 and is skipped; c is reached in slot 1
    EXPECT_EQ(log, (Names{"touch a", "dealloc a", "touch c", "dealloc c"}));
    ASSERT_EQ(arr->count(), 1u);

    log.clear();
    arr->addObject(makeRef<Mutator>("d", arr.get()));
    // b empties the array, which releases d before b, and the loop ends because no slot remains.
    arr->makeObjectsPerformSelector(callfunc_selector(&Mutator::clearArray));
    EXPECT_EQ(log, (Names{"touch b", "dealloc d", "dealloc b"}));  // b stays alive until its call returns

    log.clear();
    Ref<Item> arg = item("arg");
    arr->addObject(item("x"));
    arr->addObject(item("y"));
    // The callfuncO form passes the same argument to every element.
    arr->makeObjectsPerformSelector(callfuncO_selector(&Item::touchWith), arg);
    EXPECT_EQ(log, (Names{"touch x with arg", "touch y with arg"}));
}

TEST_F(VXArrayTest, DescriptionListsTheElements) {
    Ref<VXArray> arr = arrayOf({"a", "b"});
    std::string text = arr->description();
    char head[64];
    // The head is the array's address as eight upper-case hex digits; each element then prints as
    // its description followed by ", ", and the list closes with ")".
    std::snprintf(head, sizeof head, "<VXArray = %08lX> = ( ", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(arr.get())));
    EXPECT_EQ(text, std::string(head) + "a, b, )");
    std::string empty = VXArray::array()->description();
    // An empty array prints only a space between the parentheses.
    EXPECT_EQ(empty.substr(empty.find('>')), "> = ( )");
}

TEST(VxArrayData, PlainFunctionsFollowTheSameRules) {
    // A request for zero capacity again gives 1, and the two resizing appends then grow it from 1
    // to 2 to 4.
    vxArray* arr = vxArrayNew(0);
    EXPECT_EQ(arr->capacity, 1u);
    Ref<Item> a = makeRef<Item>("a"), b = makeRef<Item>("b");
    vxArrayAppendObjectWithResize(arr, a);
    vxArrayAppendObjectWithResize(arr, b);
    vxArrayAppendObjectWithResize(arr, a);
    EXPECT_EQ(arr->capacity, 4u);
    // Three elements plus 1 fit in 4, so nothing grows; plus 6 makes 9, which takes two doublings,
    // from 4 to 16.
    vxArrayEnsureExtraCapacity(arr, 1);
    EXPECT_EQ(arr->capacity, 4u);
    vxArrayEnsureExtraCapacity(arr, 6);
    EXPECT_EQ(arr->capacity, 16u);
    vxArrayDoubleCapacity(arr);
    EXPECT_EQ(arr->capacity, 32u);
    // vxArrayAppendObject adds without resizing, and capacity 32 leaves room for it; the array is
    // now a, b, a, b.
    vxArrayAppendObject(arr, b);
    // Lookups answer the first occurrence, here index 1.
    EXPECT_EQ(vxArrayGetIndexOfObject(arr, b), 1u);
    // Removing the first a shifts the rest down, giving b, a, b, with a still present once.
    vxArrayRemoveObject(arr, a);
    EXPECT_EQ(arr->items[0], b.get());
    EXPECT_TRUE(vxArrayContainsObject(arr, a));
    // The fast removal moves the last b into a's slot, leaving b, b.
    vxArrayFastRemoveObject(arr, a);
    EXPECT_FALSE(vxArrayContainsObject(arr, a));
    // Each append retained and each removal released, so a is back to its local handle alone and b
    // holds its two entries as well.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 3u);
    vxArrayFree(arr);
    // Freeing the array releases both remaining entries.
    EXPECT_EQ(b->retainCount(), 1u);
}
