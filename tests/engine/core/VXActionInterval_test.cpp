/*
 * Checks how interval actions turn step(dt) calls into normalised update(t) calls, how a zero
 * duration is stored, and how a restart resets the timing. It also checks the base action's rules
 * for copying, tags, reverses and targets, and the abstract hooks that log or throw. StepCase and
 * stepTrace drive a RecordingAction through a list of deltas and note the step at which it first
 * reports isDone.
 */
#include "engine/core/VXActionInterval.h"

#include "RecordingAction.h"
#include "engine/core/VXActionInstant.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {
// One timing scenario: the duration, the dt passed to each step, the update line each step should
// log, and the step count at which isDone first holds.
struct StepCase {
    float duration;
    std::vector<float> deltas;
    Trace expected;     // the updates, one per step
    size_t doneAfter;   // steps until isDone
};

// Starts a fresh action, steps it once per delta, and returns only the update lines. *doneAfter
// stays 0 if the action never reports isDone.
Trace stepTrace(const StepCase& c, size_t* doneAfter) {
    Trace log;
    Ref<Object> node = makeRef<TracedObject>();
    auto a = RecordingAction::make(&log, "a", c.duration);
    a->startWithTarget(node);
    // Drops the "a start" line so the trace holds one update per step.
    log.clear();
    *doneAfter = 0;
    for (float dt : c.deltas) {
        a->step(dt);
        // Each step logs one update, so log.size() here is the number of steps taken so far.
        if (!*doneAfter && a->isDone()) *doneAfter = log.size();
    }
    return log;
}
}  // namespace

TEST(ActionIntervalTiming, StepsTurnElapsedTimeIntoNormalisedTime) {
    // Case 1: the first 0.5 is dropped, giving 0, then 0.5 / 1 = 0.5, then 1, and the action is
    // done after 3 steps. Case 2: with FLT_EPSILON as the duration, 0.5 / FLT_EPSILON is clamped
    // to 1 on the second step. Case 3: the 7 is dropped, 0.25 gives 0.25, and 1.25 is clamped to
    // 1.
    const StepCase cases[] = {
        {1, {0.5f, 0.5f, 0.5f}, {"a update 0", "a update 0.5", "a update 1"}, 3},
        {0, {0.5f, 0.5f}, {"a update 0", "a update 1"}, 2},  // stored as FLT_EPSILON
        {1, {7, 0.25f, 1}, {"a update 0", "a update 0.25", "a update 1"}, 3},  // the first dt is dropped
    };
    for (const auto& c : cases) {
        size_t doneAfter = 0;
        EXPECT_EQ(stepTrace(c, &doneAfter), c.expected) << "duration " << c.duration;
        EXPECT_EQ(doneAfter, c.doneAfter) << "duration " << c.duration;
    }
    // A duration of 0 reads back as FLT_EPSILON, not 0.
    EXPECT_EQ(VXActionInterval::actionWithDuration(0)->duration(), FLT_EPSILON);
}

// A second startWithTarget resets the elapsed time and the dropped-first-step rule, whatever the
// action had done before.
TEST(ActionIntervalTiming, RestartBeginsTheTimingAfresh) {
    Trace log;
    Ref<Object> node = makeRef<TracedObject>();
    auto a = RecordingAction::make(&log, "a", 1);
    a->startWithTarget(node);
    a->step(0.5f);
    a->step(0.5f);
    a->startWithTarget(node);
    a->step(0.5f);
    // An elapsed time of 0 after a 0.5 step shows that the first step after a restart is dropped
    // again.
    EXPECT_EQ(a->elapsed(), 0);
    EXPECT_EQ(log.back(), "a update 0");
}

// A plain VXAction's copy keeps the tag, while an interval's copy resets it to -1 and keeps only
// the duration. The base interval has no reverse. An instant's reverse is a new object with tag
// -1, and an instant is done even before it starts. stop clears target but leaves originalTarget.
TEST(ActionBase, CopiesTagsReversesAndTargets) {
    auto plain = VXAction::action();
    plain->setTag(5);
    EXPECT_EQ(plain->copy()->tag(), 5) << "a plain action's copy keeps the tag";

    auto interval = VXActionInterval::actionWithDuration(2);
    interval->setTag(5);
    auto intervalCopy = refCast<VXActionInterval>(interval->copy());
    ASSERT_TRUE(intervalCopy);
    EXPECT_EQ(intervalCopy->tag(), -1);
    EXPECT_EQ(intervalCopy->duration(), 2);
    EXPECT_EQ(interval->reverse(), nullptr);

    auto instant = makeRef<VXActionInstant>();
    instant->setTag(5);
    auto instantReverse = instant->reverse();
    ASSERT_TRUE(instantReverse);
    EXPECT_NE(instantReverse.get(), instant.get());
    EXPECT_EQ(instantReverse->tag(), -1);
    EXPECT_TRUE(instant->isDone());

    Ref<Object> node = makeRef<TracedObject>();
    interval->startWithTarget(node);
    EXPECT_EQ(interval->target(), node.get());
    interval->stop();
    EXPECT_EQ(interval->target(), nullptr);
    EXPECT_EQ(interval->originalTarget(), node.get());
}

// The description starts with "<VXAction = " and ends with the tag. The base step and update only
// log a message through the log sink. The interval's amplitude accessors throw VXException.
TEST(ActionBase, DescriptionAndAbstractHooks) {
    auto a = VXAction::action();
    a->setTag(3);
    std::string text = a->description();
    EXPECT_EQ(text.rfind("<VXAction = ", 0), 0u) << text;
    EXPECT_NE(text.find(" | Tag = 3>"), std::string::npos) << text;

    // Static so that the capture-free lambda given to setLogSink can reach it.
    static Trace logged;
    setLogSink([](const std::string& line) { logged.push_back(line); });
    a->step(1);
    a->update(1);
    // Removes the sink so that later tests do not write into this vector.
    setLogSink(nullptr);
    EXPECT_EQ(logged, (Trace{"[Action step]. override me\n", "[Action update]. override me\n"}));

    auto interval = VXActionInterval::actionWithDuration(1);
    try {
        interval->setAmplitudeRate(0.5f);
        // Reached only if setAmplitudeRate returns instead of throwing.
        FAIL() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "IntervalAction (Amplitude)");
        EXPECT_EQ(e.reason(), "Abstract class needs implementation");
    }
    EXPECT_THROW(interval->getAmplitudeRate(), VXException);
}
