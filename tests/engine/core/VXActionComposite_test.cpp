/*
 * Drives each composite action through the shared action manager with chosen frame deltas and
 * compares the recorded trace line by line, pinning down when inner actions start, update, stop
 * and fire. The first manager frame always updates at t 0 whatever its delta, so elapsed time lags
 * the summed deltas by the first one. Further tests check the factories on null or one-element
 * input, the reverses of each family, and copies.
 */
#include "engine/core/VXActionComposite.h"

#include "RecordingAction.h"
#include "engine/core/VXActionManager.h"

#include <gtest/gtest.h>

namespace {
// All actions made by rec and fire write to one shared trace; TearDown purges the shared manager
// so that no action outlives a test.
class CompositeTest : public ::testing::Test {
protected:
    void TearDown() override { VXActionManager::purgeSharedManager(); }

    Ref<RecordingAction> rec(const std::string& name, float d) { return RecordingAction::make(&log, name, d); }
    Ref<RecordingInstant> fire(const std::string& name) { return RecordingInstant::make(&log, name); }

    // Runs the action through the manager with the given frame deltas; answers the trace.
    Trace runFrames(VXAction* action, std::vector<float> deltas) {
        // Clearing the target's actions first keeps an earlier run from adding lines to this
        // trace; log.clear comes after the removal, so anything the removal logged is discarded.
        VXActionManager::sharedManager()->removeAllActionsFromTarget(node);
        log.clear();
        VXActionManager::sharedManager()->addAction(action, node, false);
        for (float dt : deltas) VXActionManager::sharedManager()->update(dt);
        return log;
    }
    bool running() { return VXActionManager::sharedManager()->numberOfRunningActionsInTarget(node) > 0; }

    Trace log;
    Ref<Object> node = makeRef<TracedObject>();
};
}  // namespace

TEST_F(CompositeTest, SequenceOfTwoActionsSwitchesAtTheSplit) {
    auto seq = VXSequence::actionOne(rec("a", 1), rec("b", 1));
    EXPECT_EQ(seq->duration(), 2);
    // By 1.25 s the sequence is at 0.625, past the split at 0.5, so a finishes at 1 and b starts
    // at (0.625 − 0.5) / 0.5 = 0.25. The trailing "a stop" and "b stop" come from the sequence's
    // own stop.
    EXPECT_EQ(runFrames(seq, {0.5f, 0.5f, 0.75f, 0.5f, 0.5f}),
              (Trace{"a start", "a update 0", "a update 0.5", "a update 1", "a stop", "b start", "b update 0.25",
                     "b update 0.75", "b update 1", "a stop", "b stop"}));
    EXPECT_FALSE(running());
}

TEST_F(CompositeTest, SequenceFiresInstantActionsAtItsFirstAndLastSteps) {
    EXPECT_EQ(runFrames(VXSequence::actionOne(fire("c"), rec("a", 1)), {0.5f}),
              (Trace{"c fire", "a start", "a update 0"}));
    VXActionManager::sharedManager()->removeAllActionsFromTarget(node);
    // a then c has duration 1: c fires only after a reaches 1 and stops, and the sequence's stop
    // then stops a again.
    EXPECT_EQ(runFrames(VXSequence::actionOne(rec("a", 1), fire("c")), {0.5f, 0.5f, 0.5f}),
              (Trace{"a start", "a update 0", "a update 0.5", "a update 1", "a stop", "c fire", "a stop"}));
    VXActionManager::sharedManager()->removeAllActionsFromTarget(node);
    // Three instants fold to ((c1, c2), c3): the first two fire at the first step, the last at the last.
    EXPECT_EQ(runFrames(VXSequence::actions({fire("c1"), fire("c2"), fire("c3")}), {0.5f}),
              (Trace{"c1 fire", "c2 fire"}));
    VXActionManager::sharedManager()->update(0.5f);
    EXPECT_EQ(log.back(), "c3 fire");
    EXPECT_FALSE(running());
}

TEST_F(CompositeTest, SequenceFirstUpdatePastTheSplitAppliesTheFirstActionsEnd) {
    auto seq = VXSequence::actionOne(rec("a", 1), rec("b", 1));
    seq->startWithTarget(node);
    seq->update(0.75f);
    // Without a prior update, a jump to 0.75 first gives a its end value of 1, and only then does
    // b start at 0.5.
    EXPECT_EQ(log, (Trace{"a start", "a update 1", "a stop", "b start", "b update 0.5"}));
}

TEST_F(CompositeTest, SpawnPadsTheShorterActionAndItsReverseRunsItLast) {
    auto spawn = VXSpawn::actionOne(rec("a", 1), rec("b", 4));
    EXPECT_EQ(spawn->duration(), 4);
    // a is started at the spawn's first step, after b's start, and reaches 1 when the spawn is a
    // quarter through; after that the padding idles until the final stops.
    EXPECT_EQ(runFrames(spawn, {1, 1, 1, 1, 1}),
              (Trace{"b start", "a start", "a update 0", "b update 0", "a update 1", "a stop", "b update 0.25",
                     "b update 0.5", "b update 0.75", "b update 1", "a stop", "b stop"}));
    auto reverse = spawn->reverse();
    ASSERT_TRUE(reverse);
    EXPECT_EQ(reverse->duration(), 4);
    // In the reverse the padding comes first: a' starts only when b' is at 0.75, and in that frame
    // a' is updated before b'.
    EXPECT_EQ(runFrames(reverse, {1, 1, 1, 1, 1}),
              (Trace{"b' start", "b' update 0", "b' update 0.25", "b' update 0.5", "a' start", "a' update 0",
                     "b' update 0.75", "a' update 1", "b' update 1", "a' stop", "b' stop"}));
}

TEST_F(CompositeTest, RepeatRestartsTheInnerActionAtEachCycle) {
    auto repeat = VXRepeat::actionWithAction(rec("a", 1), 3);
    EXPECT_EQ(repeat->duration(), 3);
    // Frames of 0.75 cross cycle edges within a single frame: at 1.5 s the inner action is given
    // 1, stopped, restarted and given the leftover 0.5 in that same frame.
    EXPECT_EQ(runFrames(repeat, {0.75f, 0.75f, 0.75f, 0.75f, 0.75f}),
              (Trace{"a start", "a update 0", "a update 0.75", "a update 1", "a stop", "a start", "a update 0.5",
                     "a update 1", "a stop", "a start", "a update 0.25", "a update 1", "a stop"}));
    EXPECT_TRUE(repeat->isDone());
    EXPECT_FALSE(running());
}

TEST_F(CompositeTest, RepeatForeverRestartsInTheFrameItsInnerActionEnds) {
    auto forever = VXRepeatForever::actionWithAction(rec("a", 1));
    // At 1 s the inner action gets 1 and restarts at 0 in the same frame, with no stop logged
    // between the cycles.
    EXPECT_EQ(runFrames(forever, {0.5f, 0.5f, 0.5f, 0.5f}),
              (Trace{"a start", "a update 0", "a update 0.5", "a update 1", "a start", "a update 0", "a update 0.5"}));
    EXPECT_FALSE(forever->isDone());
    EXPECT_TRUE(running());
}

TEST_F(CompositeTest, SpeedScalesTheFrameDelta) {
    auto speed = VXSpeed::actionWithAction(rec("a", 2), 2);
    // Speed 2 turns each 0.5 s frame into 1 s of the 2 s inner action.
    EXPECT_EQ(runFrames(speed, {0.5f, 0.5f, 0.5f}), (Trace{"a start", "a update 0", "a update 0.5", "a update 1", "a stop"}));
    EXPECT_FALSE(running());
}

TEST_F(CompositeTest, ReverseTimeAndDelay) {
    auto reversed = VXReverseTime::actionWithAction(rec("a", 1));
    // The inner action is given 1 − t: 1 at the first frame, 0.75 at 0.25 s and 0 at 1 s.
    EXPECT_EQ(runFrames(reversed, {0.25f, 0.25f, 0.75f}),
              (Trace{"a start", "a update 1", "a update 0.75", "a update 0", "a stop"}));
    auto delay = VXDelayTime::actionWithDuration(1);
    // A delay logs nothing. After two frames only 0.5 s has passed, because the first step counts
    // as 0, so a third frame is needed to end it.
    EXPECT_EQ(runFrames(delay, {0.5f, 0.5f}), Trace{});
    EXPECT_TRUE(running());
    VXActionManager::sharedManager()->update(0.5f);
    EXPECT_FALSE(running());
}

TEST_F(CompositeTest, FoldsAndFactoriesRefuseNull) {
    auto a = rec("a", 1);
    // A list of one action is answered as that action itself, not wrapped.
    EXPECT_EQ(VXSequence::actions({a}).get(), a.get());
    EXPECT_EQ(VXSpawn::actionsWithArray({a}).get(), a.get());
    EXPECT_EQ(VXSequence::actions({}), nullptr);
    EXPECT_EQ(VXSequence::actionsWithArray({}), nullptr);
    EXPECT_EQ(VXSequence::actions({a, nullptr}), nullptr);
    EXPECT_EQ(VXSpawn::actions({nullptr, a}), nullptr);
    EXPECT_EQ(VXSequence::actionOne(a, nullptr), nullptr);
    EXPECT_EQ(VXSpawn::actionOne(nullptr, a), nullptr);
    EXPECT_EQ(VXRepeat::actionWithAction(nullptr, 2), nullptr);
    EXPECT_EQ(VXRepeatForever::actionWithAction(nullptr), nullptr);
    EXPECT_EQ(VXSpeed::actionWithAction(nullptr, 2), nullptr);
    EXPECT_EQ(VXReverseTime::actionWithAction(nullptr), nullptr);

    auto three = refCast<VXSequence>(VXSequence::actions({a, rec("b", 2), rec("c", 3)}));
    ASSERT_TRUE(three);
    // Three actions fold into nested sequences whose duration is the sum, 1 + 2 + 3.
    EXPECT_EQ(three->duration(), 6);
}

TEST_F(CompositeTest, ReversesOfEachFamily) {
    auto noReverse = VXActionInterval::actionWithDuration(1);
    struct Case {
        const char* name;
        Ref<VXFiniteTimeAction> action;
        std::vector<float> deltas;
        Trace expected;  // the reverse run for its whole duration
    };
    // Each reverse has the same duration as its action. Reversing a reverse-time gives back the
    // unprimed inner action running forward, and a delay reverses to a delay.
    const Case cases[] = {
        {"sequence", VXSequence::actionOne(rec("a", 1), rec("b", 1)), {1, 1, 1},
         {"b' start", "b' update 0", "b' update 1", "b' stop", "a' start", "a' update 0", "a' update 1", "b' stop", "a' stop"}},
        {"repeat", VXRepeat::actionWithAction(rec("a", 1), 2), {0.75f, 0.75f, 0.75f, 0.75f},
         {"a' start", "a' update 0", "a' update 0.75", "a' update 1", "a' stop", "a' start", "a' update 0.5",
          "a' update 1", "a' stop"}},
        {"reverse time", VXReverseTime::actionWithAction(rec("a", 1)), {1, 1},
         {"a start", "a update 0", "a update 1", "a stop"}},
        {"delay", VXDelayTime::actionWithDuration(2), {1, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        auto reverse = c.action->reverse();
        ASSERT_TRUE(reverse) << c.name;
        EXPECT_EQ(reverse->duration(), c.action->duration()) << c.name;
        EXPECT_EQ(runFrames(reverse, c.deltas), c.expected) << c.name;
        EXPECT_FALSE(running()) << c.name;
    }
    auto forever = VXRepeatForever::actionWithAction(rec("a", 1))->reverse();
    ASSERT_TRUE(forever);
    // The reverse of a forever repeat repeats the inner reverse a'.
    EXPECT_EQ(runFrames(forever, {1}), (Trace{"a' start", "a' update 0"}));
    auto speed = VXSpeed::actionWithAction(rec("a", 1), 3)->reverse();
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->speed(), 3);

    // A reverse that has none inside answers null instead of wrapping null.
    EXPECT_EQ(VXSequence::actionOne(rec("a", 1), noReverse)->reverse(), nullptr);
    EXPECT_EQ(VXSpawn::actionOne(noReverse, rec("a", 1))->reverse(), nullptr);
    EXPECT_EQ(VXRepeat::actionWithAction(noReverse, 2)->reverse(), nullptr);
    EXPECT_EQ(VXRepeatForever::actionWithAction(noReverse)->reverse(), nullptr);
    EXPECT_EQ(VXSpeed::actionWithAction(noReverse, 2)->reverse(), nullptr);
}

TEST_F(CompositeTest, CopiesAreUnstartedAndIndependent) {
    auto seq = VXSequence::actionOne(rec("a", 1), rec("b", 1));
    seq->setTag(4);
    // After three frames the sequence is at its split: a has ended and b has started.
    runFrames(seq, {0.5f, 0.5f, 0.5f});  // midway: b is running
    auto copy = refCast<VXSequence>(seq->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->target(), nullptr);
    // The tag is not carried over; a copy reports -1.
    EXPECT_EQ(copy->tag(), -1);
    EXPECT_EQ(copy->duration(), 2);

    Ref<Object> other = makeRef<TracedObject>();
    log.clear();
    VXActionManager::sharedManager()->addAction(copy, other, false);
    VXActionManager::sharedManager()->update(0.5f);
    // In this frame the manager updates the original before the copy, and the copy's inner actions
    // are fresh, as the new "a start" shows.
    EXPECT_EQ(log, (Trace{"b update 0.5", "a start", "a update 0"})) << "the original goes on; the copy starts afresh";

    for (Ref<VXAction> c : {VXSpawn::actionOne(rec("a", 1), rec("b", 2))->copy(),
                            VXRepeat::actionWithAction(rec("a", 1), 3)->copy(),
                            VXRepeatForever::actionWithAction(rec("a", 1))->copy(),
                            VXSpeed::actionWithAction(rec("a", 1), 2)->copy(),
                            VXReverseTime::actionWithAction(rec("a", 1))->copy(),
                            VXDelayTime::actionWithDuration(1)->copy()}) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->target(), nullptr);
    }
    // The copies keep the repeat count and the speed.
    EXPECT_EQ(refCast<VXRepeat>(VXRepeat::actionWithAction(rec("a", 1), 3)->copy())->duration(), 3);
    EXPECT_EQ(refCast<VXSpeed>(VXSpeed::actionWithAction(rec("a", 1), 2)->copy())->speed(), 2);
    EXPECT_TRUE(refCast<VXDelayTime>(VXDelayTime::actionWithDuration(1)->copy()));
}
