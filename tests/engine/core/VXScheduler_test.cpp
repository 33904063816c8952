/*
 * Tests the shared scheduler through a Recorder target that logs each callback as "name:what(dt)"
 * into the fixture's log. The onUpdate and onA hooks let a callback call back into the scheduler
 * in the middle of a tick. Each test registers update or selector callbacks, drives tick() with
 * chosen deltas, and compares the log with strings built by call(). TearDown purges the shared
 * scheduler, so the next fixture's member initializer gets a new one with no registrations and no
 * retained targets.
 */
#include "engine/core/VXScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// Records every call as "name:what(argument)".
class Recorder : public Object {
public:
    Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    // The hook runs after the call is logged, so any unscheduling it does shows up only from the
    // next logged entry on.
    void update(float dt) {
        record("update", dt);
        if (onUpdate) onUpdate(this);
    }
    void timerA(float dt) {
        record("A", dt);
        if (onA) onA(this);
    }
    void timerB(float dt) { record("B", dt); }
    std::function<void(Recorder*)> onUpdate, onA;

private:
    // std::to_string prints six decimals, so 0.4f is logged as "0.400000"; call() must build its
    // text the same way for the strings to compare equal.
    void record(const char* what, float dt) { log_->push_back(name_ + ":" + what + "(" + std::to_string(dt) + ")"); }
    Log* log_;
    std::string name_;
};

// Formats exactly like Recorder::record, so an expected entry matches only if the scheduler passed
// the same float.
std::string call(const std::string& name, const char* what, float dt) {
    return name + ":" + what + "(" + std::to_string(dt) + ")";
}

class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override { VXScheduler::purgeSharedScheduler(); }
    Ref<Recorder> recorder(const std::string& name) { return makeRef<Recorder>(&log, name); }
    // Fetched when the fixture is constructed, so each test uses the scheduler created after the
    // previous test's purge.
    VXScheduler* scheduler = VXScheduler::sharedScheduler();
    Log log;
};
}  // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityAndRegistrationOrder) {
    struct Case {
        const char* name;
        int priority;
    };
    // Expected order, traced: ascending priority gives a(-5), d(-1), b(0), e(0), c(3); b and e
    // share priority 0 and keep their registration order.
    Case cases[] = {{"a", -5}, {"b", 0}, {"c", 3}, {"d", -1}, {"e", 0}};
    std::vector<Ref<Recorder>> targets;
    for (const Case& c : cases) {
        targets.push_back(recorder(c.name));
        scheduler->scheduleUpdateForTarget(targets.back().get(), c.priority, false);
    }
    scheduler->tick(0.5f);
    EXPECT_EQ(log, (Log{call("a", "update", 0.5f), call("d", "update", 0.5f), call("b", "update", 0.5f),
                        call("e", "update", 0.5f), call("c", "update", 0.5f)}));
}

TEST_F(SchedulerTest, TimersFireWhenTheirIntervalHasAccumulated) {
    auto every = recorder("every");
    auto second = recorder("second");
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), every.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), second.get(), 1, false);
    // Seven ticks give 9 entries: "every" fires on each tick, "second" only on ticks 4 and 7.
    // Within a tick "every" comes first because it was registered first.
    for (int i = 0; i < 7; ++i) scheduler->tick(i == 0 ? 0.016f : 0.4f);
    // The every-tick timer gets 0 first, then each delta; the 1 s timer gets the whole accumulated
    // time on the fourth tick (0 + 0.4 x 3) and starts again from 0.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0], call("every", "A", 0));
    EXPECT_EQ(log[1], call("every", "A", 0.4f));
    EXPECT_EQ(log[3], call("every", "A", 0.4f));
    EXPECT_EQ(log[4], call("second", "A", 0.4f + 0.4f + 0.4f));
    // Tick 7: "second" again receives 1.2, the time accumulated since it restarted on tick 4.
    EXPECT_EQ(log[7], call("every", "A", 0.4f));
    EXPECT_EQ(log[8], call("second", "A", 0.4f + 0.4f + 0.4f));
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainOnlyChangesTheInterval) {
    auto target = recorder("t");
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), target.get(), 10, false);
    // This updates the existing timer's interval from 10 to 0.5. A second timer would log twice,
    // and the old 10 s interval would log nothing.
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), target.get(), 0.5f, false);
    scheduler->tick(0.1f);  // first tick: elapsed 0
    // 0.5 accumulated reaches the new interval, so A fires once with 0.5.
    scheduler->tick(0.5f);
    EXPECT_EQ(log, (Log{call("t", "A", 0.5f)}));
}

TEST_F(SchedulerTest, TimerRemovingItselfFinishesAndTheNextTimerStillRuns) {
    auto target = recorder("t");
    // A removes itself while it is being called.
    target->onA = [this](Recorder* r) { scheduler->unscheduleSelector(schedule_selector(&Recorder::timerA), r); };
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), target.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerB), target.get(), 0, false);
    scheduler->tick(0.1f);
    scheduler->tick(0.2f);
    // B still runs later in the same tick, and A is absent from the second tick.
    EXPECT_EQ(log, (Log{call("t", "A", 0), call("t", "B", 0), call("t", "B", 0.2f)}));
}

TEST_F(SchedulerTest, TargetReleasedByItsOwnTimerLivesUntilTheCallReturns) {
    auto target = recorder("t");
    Recorder* raw = target.get();
    target->onA = [this](Recorder* r) {
        scheduler->unscheduleAllSelectorsForTarget(r);
        r->timerB(1);  // still alive: the scheduler holds it until the walk ends
    };
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), raw, 0, false);
    // Drops the test's reference; from here on only the scheduler's registration keeps the target
    // alive.
    target = nullptr;
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (Log{call("t", "A", 0), call("t", "B", 1)}));
    // Nothing runs: every selector was removed and the target is gone.
    scheduler->tick(0.1f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SchedulerTest, UpdateUnscheduledAndScheduledAgainInOneTickKeepsOneEntry) {
    auto target = recorder("t");
    target->onUpdate = [this](Recorder* r) {
        scheduler->unscheduleUpdateForTarget(r);
        // Removing and re-adding within the same call must leave one registration, so each tick
        // logs exactly one update.
        scheduler->scheduleUpdateForTarget(r, 5, false);
    };
    scheduler->scheduleUpdateForTarget(target.get(), 0, false);
    scheduler->tick(0.1f);
    scheduler->tick(0.2f);
    EXPECT_EQ(log, (Log{call("t", "update", 0.1f), call("t", "update", 0.2f)}));
}

TEST_F(SchedulerTest, UpdateRemovedDuringTheTickIsSkippedFromThenOn) {
    auto first = recorder("first");
    auto second = recorder("second");
    Recorder* removed = second.get();
    // first runs before second (same priority, registered first) and removes it while the tick is
    // still running.
    first->onUpdate = [&](Recorder*) { scheduler->unscheduleUpdateForTarget(removed); };
    scheduler->scheduleUpdateForTarget(first.get(), 0, false);
    scheduler->scheduleUpdateForTarget(second.get(), 0, false);
    second = nullptr;  // only the scheduler holds it now
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (Log{call("first", "update", 0.1f)}));
}

TEST_F(SchedulerTest, TimeScaleMultipliesEveryDelta) {
    auto target = recorder("t");
    // Every delta is multiplied by 0.5, so 0.02 arrives as 0.01. The timer gets 0 on its first
    // tick, so the second tick is the one checked for A.
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdateForTarget(target.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), target.get(), 0, false);
    scheduler->tick(0.02f);
    scheduler->tick(0.02f);
    EXPECT_EQ(log.back(), call("t", "A", 0.01f));
    EXPECT_EQ(log[0], call("t", "update", 0.01f));
}

TEST_F(SchedulerTest, PausedTargetIsNotCalledUntilResumed) {
    auto target = recorder("t");
    // The third argument registers the target as paused.
    scheduler->scheduleUpdateForTarget(target.get(), 0, true);
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), target.get(), 0, true);
    EXPECT_TRUE(scheduler->isTargetPaused(target.get()));
    scheduler->tick(0.1f);
    EXPECT_TRUE(log.empty());
    scheduler->resumeTarget(target.get());
    scheduler->tick(0.1f);
    // A receives 0: the tick spent paused did not count as the timer's first tick.
    EXPECT_EQ(log, (Log{call("t", "update", 0.1f), call("t", "A", 0)}));
    scheduler->pauseTarget(target.get());
    scheduler->tick(0.1f);
    EXPECT_EQ(log.size(), 2u);
    // A later registration does not change an existing entry's paused flag.
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerB), target.get(), 0, false);
    EXPECT_TRUE(scheduler->isTargetPaused(target.get()));
}

TEST_F(SchedulerTest, RegistrationsRetainTheTargetUntilRemoved) {
    auto target = recorder("t");
    // The base count includes the fixture's own Ref.
    unsigned base = target->retainCount();
    scheduler->scheduleUpdateForTarget(target.get(), 0, false);
    scheduler->scheduleSelector(schedule_selector(&Recorder::timerA), target.get(), 0, false);
    // The update registration and the selector registration each retain the target once.
    EXPECT_EQ(target->retainCount(), base + 2);
    scheduler->unscheduleAllSelectorsForTarget(target.get());
    EXPECT_EQ(target->retainCount(), base);
    // A null target and a selector that was never scheduled must both be accepted without failing.
    scheduler->unscheduleAllSelectorsForTarget(nullptr);
    scheduler->unscheduleSelector(schedule_selector(&Recorder::timerB), target.get());
}

TEST_F(SchedulerTest, PurgeLeavesAFreshEmptyScheduler) {
    auto target = recorder("t");
    scheduler->scheduleUpdateForTarget(target.get(), 0, false);
    unsigned held = target->retainCount();
    VXScheduler::purgeSharedScheduler();
    // Purging drops the scheduler's one reference to the target.
    EXPECT_EQ(target->retainCount(), held - 1);
    // The scheduler created after the purge has no registrations, so nothing is called.
    VXScheduler::sharedScheduler()->tick(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, TimerNeedsATargetAndASelector) {
    // Creation returns an empty result when either the target or the selector is null.
    EXPECT_FALSE(VXTimer::timerWithTarget(nullptr, schedule_selector(&Recorder::timerA)));
    auto target = recorder("t");
    EXPECT_FALSE(VXTimer::timerWithTarget(target.get(), nullptr));
    auto timer = VXTimer::timerWithTarget(target.get(), schedule_selector(&Recorder::timerA), 2);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 2);
    // The description includes the target's class name, here "Recorder".
    EXPECT_NE(timer->description().find("Recorder selector:("), std::string::npos);
}
