/*
 * Tests the reference-counted Object model. Ref changes retain counts as it is copied, converted
 * and cleared, and autorelease defers one release to the innermost AutoreleasePool. Selectors are
 * comparable member pointers callable on an Object*, and create answers null when the initialiser
 * returns false. An object held by a local Ref survives losing its outside reference in the middle
 * of its own call.
 */
#include "platform/AutoreleasePool.h"
#include "platform/Object.h"
#include "platform/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Tracked : Object {
    explicit Tracked(std::vector<std::string>* log = nullptr, std::string name = {}) : log_(log), name_(std::move(name)) {}
    ~Tracked() override {
        if (log_) log_->push_back("dealloc " + name_);
    }
    std::vector<std::string>* log_;
    std::string name_;
};

struct Counter : Object {
    int ticks = 0;
    float last = 0;
    void tick(float dt) { ++ticks, last = dt; }
    void other(float) {}
    bool initWithValue(int v) { ticks = v; return v >= 0; }
};

// Calls a member that drops the last outside reference to its own object.
struct SelfReleaser : Object {
    Ref<SelfReleaser>* holder = nullptr;
    bool aliveAfterRelease = false;
    std::vector<std::string>* log = nullptr;
    ~SelfReleaser() override { log->push_back("dealloc"); }
    void run() {
        Ref<SelfReleaser> keep(this);  // the caller's guarantee: alive until the call returns
        *holder = nullptr;
        // With the outside reference gone, a count of 1 means keep alone holds the object.
        aliveAfterRelease = retainCount() == 1;
        log->push_back("call ends");
    }
};
}  // namespace

TEST(ObjectModel, RefRetainsAndReleases) {
    std::vector<std::string> log;
    auto obj = makeRef<Tracked>(&log, "a");
    EXPECT_EQ(obj->retainCount(), 1u);
    {
        // Each copy in the vector retains once: 1 + 2 = 3.
        std::vector<Ref<Tracked>> container{obj, obj};
        EXPECT_EQ(obj->retainCount(), 3u);
    }
    EXPECT_EQ(obj->retainCount(), 1u);
    // Converting to Ref<Object> retains the same object and shares its count.
    Ref<Object> base = obj;
    EXPECT_EQ(obj->retainCount(), 2u);
    obj = nullptr;
    EXPECT_TRUE(log.empty());
    base = nullptr;
    EXPECT_EQ(log, std::vector<std::string>{"dealloc a"});
}

TEST(ObjectModel, AutoreleasedObjectLivesUntilThePoolDrains) {
    std::vector<std::string> log;
    {
        AutoreleasePool pool;
        Tracked* t = new Tracked(&log, "t");
        t->autorelease();
        t->retain();  // a caller keeping the result
        EXPECT_EQ(pool.size(), 1u);
        // The autorelease and the retain cancel out, so draining leaves the count at 1 and the
        // object alive; the second autorelease gives that last reference to the pool, released
        // when pool ends.
        pool.drain();
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(t->retainCount(), 1u);
        t->autorelease();
    }
    EXPECT_EQ(log, std::vector<std::string>{"dealloc t"});
}

TEST(ObjectModel, NestedPoolsDrainInnermostOnly) {
    std::vector<std::string> log;
    AutoreleasePool outer;
    (new Tracked(&log, "outer"))->autorelease();
    {
        AutoreleasePool inner;
        (new Tracked(&log, "inner"))->autorelease();
    }
    // Autoreleases go to the innermost live pool, so the inner pool's end frees only its own
    // object; the outer drain frees the other.
    EXPECT_EQ(log, std::vector<std::string>{"dealloc inner"});
    outer.drain();
    EXPECT_EQ(log.size(), 2u);
}

TEST(ObjectModel, SelectorsFromTheSameMemberCompareEqual) {
    SEL_SCHEDULE a = schedule_selector(&Counter::tick);
    SEL_SCHEDULE b = schedule_selector(&Counter::tick);
    SEL_SCHEDULE c = schedule_selector(&Counter::other);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    auto counter = makeRef<Counter>();
    Object* target = counter.get();
    (target->*a)(0.25f);
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_FLOAT_EQ(counter->last, 0.25f);
}

TEST(ObjectModel, CreateAnswersNullWhenTheInitialiserFails) {
    EXPECT_EQ(create<Counter>(&Counter::initWithValue, 3)->ticks, 3);
    // A negative value makes initWithValue return false, so create yields null.
    EXPECT_FALSE(create<Counter>(&Counter::initWithValue, -1));
}

TEST(ObjectModel, ObjectReleasedDuringItsOwnCallLivesUntilTheCallReturns) {
    std::vector<std::string> log;
    Ref<SelfReleaser> holder = makeRef<SelfReleaser>();
    holder->holder = &holder;
    holder->log = &log;
    SelfReleaser* raw = holder.get();
    raw->run();
    EXPECT_FALSE(holder);
    // The object is destroyed only after run returns, when keep is released.
    EXPECT_EQ(log, (std::vector<std::string>{"call ends", "dealloc"}));
}

TEST(ObjectModel, DescriptionNamesTheClassAndAddress) {
    auto c = makeRef<Counter>();
    std::string d = c->description();
    // rfind from position 0 checks a prefix; the anonymous namespace appears in the printed class
    // name.
    EXPECT_EQ(d.rfind("<(anonymous namespace)::Counter = ", 0), 0u) << d;
    EXPECT_EQ(d.back(), '>');
}
