/*
 * Tests TouchTracker, which turns press, move, release and cancel calls into touch phases
 * collected until takeDeliveries. Each delivery carries a phase, the touches in that phase and a
 * shared event. A touch keeps the same UITouch object from press to release and carries locations
 * in the view and in the window, a timestamp and a tap count. The tests also cover that a second
 * finger joins only with multiple touch on, and that cancelAll ends all touches still down.
 */
#include "platform/TouchTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The fixture tracker reports its touches on view, which the constructor installs before any test
// runs.
class TouchTrackerTest : public ::testing::Test {
protected:
    TouchTrackerTest() { tracker.setView(view.get()); }

    /// The phases collected since the last call.
    std::vector<TouchTracker::Delivery> take(double time = 0) { return tracker.takeDeliveries(time); }

    Ref<Object> view = makeRef<Object>();
    // With 0.3 and 10, a press 0.2 s after the last one and about 2 points away continues the tap
    // count. A press 0.6 s later, or 35 points away, starts again at 1.
    TouchTracker tracker{0.3, 10};
};

TEST_F(TouchTrackerTest, APressIsOneTouchFromBeganToEndedAndTheNextPressIsANewOne) {
    // The arguments are the finger id, the point in the view, the point in the window, and the
    // time.
    tracker.press(1, CGPointMake(10, 20), CGPointMake(110, 120), 1.0);
    auto began = take();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].phase, UITouchPhase::Began);
    UITouch* touch = began[0].touches.anyObject();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->view(), view.get());
    EXPECT_EQ(touch->locationInView(view.get()), CGPointMake(10, 20));
    // A null view gives the window point that was passed in.
    EXPECT_EQ(touch->locationInView(nullptr), CGPointMake(110, 120));
    EXPECT_TRUE(began[0].event->allTouches().containsObject(touch));

    // A move to the same point produces no Moved delivery.
    tracker.move(1, CGPointMake(10, 20), CGPointMake(110, 120), 1.1);  // same place: nothing
    EXPECT_TRUE(take().empty());
    tracker.move(1, CGPointMake(15, 25), CGPointMake(115, 125), 1.2);
    auto moved = take();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, UITouchPhase::Moved);
    EXPECT_EQ(moved[0].touches.anyObject(), touch);
    // A move keeps the last point as the previous location and updates the touch's timestamp.
    EXPECT_EQ(touch->previousLocationInView(view.get()), CGPointMake(10, 20));
    EXPECT_EQ(touch->locationInView(view.get()), CGPointMake(15, 25));
    EXPECT_DOUBLE_EQ(touch->timestamp(), 1.2);

    tracker.release(1, CGPointMake(16, 25), CGPointMake(116, 125), 1.3);
    auto ended = take();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, UITouchPhase::Ended);
    EXPECT_EQ(touch->phase(), UITouchPhase::Ended);
    EXPECT_EQ(touch->locationInView(view.get()), CGPointMake(16, 25));
    EXPECT_EQ(tracker.activeCount(), 0u);

    // After its release, finger 1 is no longer tracked, so moves and releases for it are ignored.
    tracker.move(1, CGPointMake(30, 30), CGPointMake(30, 30), 1.4);  // not down any more
    tracker.release(1, CGPointMake(30, 30), CGPointMake(30, 30), 1.4);
    EXPECT_TRUE(take().empty());
    tracker.press(1, CGPointMake(10, 20), CGPointMake(110, 120), 5.0);
    auto again = take();
    ASSERT_EQ(again.size(), 1u);
    // Reusing the id starts a new UITouch object rather than reusing the ended one.
    EXPECT_NE(again[0].touches.anyObject(), touch);
}

TEST_F(TouchTrackerTest, QuickPressesAtOnePlaceCountTaps) {
    struct Press {
        double time;
        CGPoint at;
        unsigned taps;
    } presses[] = {
        {0.0, {50, 50}, 1},
        {0.2, {52, 51}, 2},   // quick and near
        {0.4, {55, 50}, 3},
        {1.0, {55, 50}, 1},   // too late
        {1.1, {90, 50}, 1},   // too far
        {1.3, {91, 52}, 2},
    };
    for (const Press& p : presses) {
        tracker.press(0, p.at, p.at, p.time);
        // Taking only after the release collapses Began and Ended into a single Ended delivery.
        tracker.release(0, p.at, p.at, p.time + 0.05);
        auto d = take();
        ASSERT_EQ(d.size(), 1u) << "a press and its release before delivery come as ended only";
        EXPECT_EQ(d[0].touches.anyObject()->tapCount(), p.taps) << "press at " << p.time;
    }
}

TEST_F(TouchTrackerTest, SecondFingerJoinsOnlyWithMultipleTouchOn) {
    for (bool multiple : {true, false}) {
        SCOPED_TRACE(multiple);
        // Each pass builds its own tracker so the first pass's touches do not carry over.
        TouchTracker t{0.3, 10};
        t.setView(view.get());
        t.setMultipleTouchEnabled(multiple);
        t.press(1, CGPointMake(1, 1), CGPointMake(1, 1), 0);
        // This clears finger 1's Began so that only the next batch is counted.
        t.takeDeliveries(0);
        t.press(2, CGPointMake(50, 50), CGPointMake(50, 50), 0.1);
        t.move(1, CGPointMake(2, 2), CGPointMake(2, 2), 0.1);
        auto d = t.takeDeliveries(0.1);
        if (multiple) {
            ASSERT_EQ(d.size(), 2u);
            EXPECT_EQ(d[0].phase, UITouchPhase::Began);
            EXPECT_EQ(d[1].phase, UITouchPhase::Moved);
            // The Began of finger 2 and the Moved of finger 1 share one event whose touches
            // include both.
            EXPECT_EQ(d[0].event, d[1].event) << "one event carries both phases";
            EXPECT_EQ(d[0].event->allTouches().count(), 2u);
        } else {
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0].phase, UITouchPhase::Moved);
        }
        t.release(2, CGPointMake(50, 50), CGPointMake(50, 50), 0.2);
        // Finger 2's release is delivered only if its press joined. Otherwise it is ignored like
        // an unknown finger.
        EXPECT_EQ(t.takeDeliveries(0.2).size(), multiple ? 1u : 0u);
    }
}

TEST_F(TouchTrackerTest, CancellingEndsEveryTouchThatIsDown) {
    tracker.press(1, CGPointMake(1, 1), CGPointMake(1, 1), 0);
    tracker.press(2, CGPointMake(9, 9), CGPointMake(9, 9), 0);
    take();
    // Both fingers still down end in a single Cancelled delivery, leaving none active.
    tracker.cancelAll(0.5);
    auto d = take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].phase, UITouchPhase::Cancelled);
    EXPECT_EQ(d[0].touches.count(), 2u);
    EXPECT_EQ(tracker.activeCount(), 0u);
}
}  // namespace
