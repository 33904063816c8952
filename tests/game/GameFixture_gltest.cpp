// The game test harness itself: pictures resolve through the temporary bundle, one clock drives
// the director, the scheduler and the main loop, touches arrive at their GL point, and random
// numbers come from the script.
#include "tests/support/GameFixture.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Random.h"
#include "platform/UITouch.h"

#include <gtest/gtest-spi.h>

namespace {
// Claims every touch and records each phase with the point in the node's space.
class TouchRecorder : public VXNode, public VXTargetedTouchDelegate {
public:
    VX_NODE_FACTORY(TouchRecorder)
    bool vxTouchBegan(UITouch* touch, UIEvent*) override { return note("began", touch); }
    void vxTouchMoved(UITouch* touch, UIEvent*) override { note("moved", touch); }
    void vxTouchEnded(UITouch* touch, UIEvent*) override { note("ended", touch); }
    struct Seen {
        std::string phase;
        CGPoint at;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;

private:
    bool note(const char* phase, UITouch* touch) {
        // The recorder is never placed, so at its default position the node-space point equals the
        // GL point.
        seen.push_back({phase, convertTouchToNodeSpace(touch)});
        return true;
    }
};
// Lets gtest print a mismatching Seen as its phase and point.
void PrintTo(const TouchRecorder::Seen& s, std::ostream* os) { *os << s.phase << " (" << s.at.x << ", " << s.at.y << ")"; }
}  // namespace

using GameFixtureTest = GameTest;

TEST_F(GameFixtureTest, BundlePicturesLoadAndAreNamedBackFromTheSprite) {
    addFrames("bird%d.png", 1, 2, 12, 8);
    Ref<VXSprite> sprite = VXSprite::spriteWithFile("bird2.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(12, 8));
    EXPECT_EQ(shownImage(sprite), "bird2.png");
    EXPECT_FALSE(VXSprite::spriteWithFile("missing.png"));
}

TEST_F(GameFixtureTest, OneClockDrivesActionsAndMainLoopTimers) {
    Ref<VXNode> node = VXNode::node();
    scene()->addChild(node);
    node->runAction(VXSequence::actions({VXDelayTime::actionWithDuration(0.25f),
                                         VXCallBlock::actionWithBlock([] { soundService().playEffect("action.mp3"); })}));
    // Main loop timers fire on the exact shared time, unlike action steps.
    loop.performAfterDelay(this, 0.5, [] { soundService().playEffect("timer.mp3"); });
    advance(1);
    EXPECT_DOUBLE_EQ(now(), 1.0);
    EXPECT_DOUBLE_EQ(loop.now(), 1.0);
    ASSERT_EQ(sounds.effectNames(), (std::vector<std::string>{"action.mp3", "timer.mp3"}));
    // An action's first step counts from zero, and float deltas may need one frame more.
    EXPECT_GE(sounds.effects[0].time, 0.25);
    EXPECT_LE(sounds.effects[0].time, 0.25 + 2.0 / 60 + 1e-9);
    EXPECT_NEAR(sounds.effects[1].time, 0.5, 1e-9);
}

TEST_F(GameFixtureTest, TouchesReachTargetedDelegatesAtTheirGLPoint) {
    Ref<TouchRecorder> recorder = TouchRecorder::node();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(recorder, 0, false);
    drag(CGPointMake(100, 50), CGPointMake(120, 300));
    // The corner at (479, 0) of the 480 x 320 GL space is still delivered, at the same point.
    tap(CGPointMake(479, 0));
    using Seen = TouchRecorder::Seen;
    EXPECT_EQ(recorder->seen, (std::vector<Seen>{{"began", {100, 50}},
                                                 {"moved", {120, 300}},
                                                 {"ended", {120, 300}},
                                                 {"began", {479, 0}},
                                                 {"ended", {479, 0}}}));
    // Removed so the dispatcher holds no delegate once the test ends.
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(recorder);
}

TEST_F(GameFixtureTest, RandomNumbersComeFromTheScript) {
    // Draws return the scripted values in order, including the largest 32-bit value.
    scriptRandom({7, 0xFFFFFFFFu});
    EXPECT_EQ(randomUInt32(), 7u);
    EXPECT_EQ(randomUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(randomDraws(), 2);
    // A draw past the end of the script is reported as a nonfatal test failure.
    EXPECT_NONFATAL_FAILURE(randomUInt32(), "did not script");
}
