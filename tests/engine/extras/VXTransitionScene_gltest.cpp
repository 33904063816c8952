/*
 * Runs the transitions that need no grid effect through the shared fixture. Every kind must hand
 * over to the incoming scene, both over a running scene and with none. Chosen kinds are also
 * checked for which scene they put on top, the lifecycle calls around a push and pop, pixels at
 * set fractions of the duration, and touch dispatch being off for as long as a transition object
 * exists.
 */
#include "engine/extras/VXTransitionScene.h"

#include "engine/extras/VXTransitionFades.h"
#include "engine/extras/VXTransitions.h"
#include "platform/AutoreleasePool.h"
#include "tests/engine/extras/TransitionTestSupport.h"

#include <vector>

namespace {
// Every member that needs no grid effect, made with its two-argument factory.
std::vector<TransitionKind> plainKinds() {
    // The two lambda entries use the three-argument factories, adding an orientation variant of
    // FlipX and of ZoomFlipY.
    return {
        transitionKind<VXTransitionRotoZoom>("RotoZoom"),
        transitionKind<VXTransitionJumpZoom>("JumpZoom"),
        transitionKind<VXTransitionMoveInL>("MoveInL"),
        transitionKind<VXTransitionMoveInR>("MoveInR"),
        transitionKind<VXTransitionMoveInT>("MoveInT"),
        transitionKind<VXTransitionMoveInB>("MoveInB"),
        transitionKind<VXTransitionSlideInL>("SlideInL"),
        transitionKind<VXTransitionSlideInR>("SlideInR"),
        transitionKind<VXTransitionSlideInT>("SlideInT"),
        transitionKind<VXTransitionSlideInB>("SlideInB"),
        transitionKind<VXTransitionShrinkGrow>("ShrinkGrow"),
        transitionKind<VXTransitionFlipX>("FlipX"),
        transitionKind<VXTransitionFlipY>("FlipY"),
        transitionKind<VXTransitionFlipAngular>("FlipAngular"),
        transitionKind<VXTransitionZoomFlipX>("ZoomFlipX"),
        transitionKind<VXTransitionZoomFlipY>("ZoomFlipY"),
        transitionKind<VXTransitionZoomFlipAngular>("ZoomFlipAngular"),
        {"FlipX right over",
         [](float t, VXScene* s) -> Ref<VXTransitionScene> {
             return VXTransitionFlipX::transitionWithDuration(t, s, kOrientationRightOver);
         }},
        {"ZoomFlipY down over",
         [](float t, VXScene* s) -> Ref<VXTransitionScene> {
             return VXTransitionZoomFlipY::transitionWithDuration(t, s, kOrientationDownOver);
         }},
        transitionKind<VXTransitionFade>("Fade"),
        transitionKind<VXTransitionCrossFade>("CrossFade"),
        transitionKind<VXTransitionRadialCCW>("RadialCCW"),
        transitionKind<VXTransitionRadialCW>("RadialCW"),
    };
}
}  // namespace

TEST_F(TransitionTest, EveryMemberHandsOverToTheIncomingSceneAtRest) {
    for (const TransitionKind& kind : plainKinds()) {
        SCOPED_TRACE(kind.name);
        expectHandOver(kind);
    }
}

TEST_F(TransitionTest, SceneOrderOfTheMembers) {
    struct Case {
        TransitionKind kind;
        // The expected order depends on direction as well as kind: SlideInL and SlideInT keep the
        // outgoing scene on top, while SlideInR and SlideInB put the incoming one there.
        bool inOnTop;
    } cases[] = {
        {transitionKind<VXTransitionMoveInL>("MoveInL"), true},
        {transitionKind<VXTransitionSlideInL>("SlideInL"), false},
        {transitionKind<VXTransitionSlideInR>("SlideInR"), true},
        {transitionKind<VXTransitionSlideInT>("SlideInT"), false},
        {transitionKind<VXTransitionSlideInB>("SlideInB"), true},
        {transitionKind<VXTransitionRadialCW>("RadialCW"), false},
        {transitionKind<VXTransitionFade>("Fade"), true},
    };
    auto outgoing = colourScene(ccc4(255, 0, 0, 255), "S");
    director->runWithScene(outgoing);
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        // Each case gets a fresh incoming scene. The transitions are only built, never run, so the
        // same outgoing scene stays running throughout, and every one must report it as its
        // outScene.
        Ref<VXTransitionScene> t = c.kind.make(1, colourScene(ccc4(0, 0, 255, 255), "I"));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->isInSceneOnTop(), c.inOnTop);
        EXPECT_EQ(t->outScene(), outgoing.get());
        EXPECT_TRUE(t->isTransition());
    }
}

TEST_F(TransitionTest, PushedTransitionLeavesTheCoveredSceneForPop) {
    auto outgoing = colourScene(ccc4(255, 0, 0, 255), "S");
    auto incoming = colourScene(ccc4(0, 0, 255, 255), "I");
    director->runWithScene(outgoing);
    frame();
    director->pushScene(VXTransitionSlideInR::transitionWithDuration(1, incoming));
    runUntilRunning(incoming.get());
    // S exits but is never cleaned up, which keeps it whole for the later pop.
    EXPECT_EQ(log, (LifeLog{"S:enter", "S:finish", "I:enter", "S:exit", "I:finish"}));  // no cleanup
    // The slide moved the outgoing scene, so these lines expect it back visible, at the origin and
    // at scale 1 once covered.
    EXPECT_TRUE(outgoing->visible());
    EXPECT_EQ(outgoing->position(), CGPointZero);
    EXPECT_EQ(outgoing->scale(), 1.0f);

    log.clear();
    director->popScene();
    frame();
    EXPECT_EQ(director->runningScene(), outgoing.get());
    // Popping cleans up the pushed scene and re-enters S within a single frame, after which the
    // centre shows its red again.
    EXPECT_EQ(log, (LifeLog{"I:exit", "I:cleanup", "S:enter", "S:finish"}));
    EXPECT_EQ(centrePixel(), (RGBA{255, 0, 0, 255}));
}

TEST_F(TransitionTest, OutgoingSceneShowsAtTheStartAndIncomingAtTheEnd) {
    for (const TransitionKind& kind : {transitionKind<VXTransitionMoveInL>("MoveInL"),
                                       transitionKind<VXTransitionSlideInB>("SlideInB"),
                                       transitionKind<VXTransitionFlipX>("FlipX"),
                                       transitionKind<VXTransitionFade>("Fade"),
                                       transitionKind<VXTransitionCrossFade>("CrossFade"),
                                       transitionKind<VXTransitionRadialCCW>("RadialCCW")}) {
        SCOPED_TRACE(kind.name);
        expectOutgoingThenIncoming(kind);
    }
}

TEST_F(TransitionTest, MidwayPixelsOfRepresentativeMembers) {
    auto incoming = colourScene(ccc4(0, 0, 255, 255), "I");
    // Through red: at half time the colour covers everything.
    startOver(ccc4(0, 255, 0, 255), [&] { return VXTransitionFade::transitionWithDuration(1, incoming, ccc3(255, 0, 0)); });
    // Half of the duration of 1: the fade colour alone fills the window, checked at the centre and
    // near a corner.
    frame(0.5);
    EXPECT_EQ(centrePixel(), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(2, 2), (RGBA{255, 0, 0, 255}));
    // This frame reaches 0.75 of the duration, halfway back from red to the incoming blue. Red and
    // blue each come out near 128 (within 8), and green stays 0 because the outgoing scene is
    // gone.
    frame(0.25);  // uncovering the incoming scene: a mix of red and blue, no green
    RGBA mix = centrePixel();
    EXPECT_NEAR(mix.r, 128, 8);
    EXPECT_NEAR(mix.b, 128, 8);
    EXPECT_EQ(mix.g, 0);
}

TEST_F(TransitionTest, RadialWipeAtAQuarterUncoversTheTopLeftQuarter) {
    auto incoming = colourScene(ccc4(0, 0, 255, 255), "I");
    startOver(ccc4(255, 0, 0, 255), [&] { return VXTransitionRadialCW::transitionWithDuration(1, incoming); });
    frame(0.25);  // 75 % of the snapshot is left, swept clockwise from twelve o'clock
    const RGBA red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // One sample per quadrant: only the quadrant holding (16, 48) is expected uncovered, and the
    // other three still show the outgoing red.
    EXPECT_EQ(pixelAt(16, 48), blue);
    EXPECT_EQ(pixelAt(48, 48), red);
    EXPECT_EQ(pixelAt(16, 16), red);
    EXPECT_EQ(pixelAt(48, 16), red);
}

TEST_F(TransitionTest, CrossFadeAtHalfTimeBlendsBothScenes) {
    auto incoming = colourScene(ccc4(0, 0, 255, 255), "I");
    startOver(ccc4(255, 0, 0, 255), [&] { return VXTransitionCrossFade::transitionWithDuration(1, incoming); });
    // At half time, each scene contributes about half, so red and blue both land near 128.
    frame(0.5);
    RGBA mix = centrePixel();
    EXPECT_NEAR(mix.r, 128, 8);
    EXPECT_NEAR(mix.b, 128, 8);
}

TEST_F(TransitionTest, TouchesAreOffWhileATransitionLivesAndBackOnWhenAnUnusedOneGoes) {
    director->runWithScene(colourScene(ccc4(255, 0, 0, 255), "S"));
    frame();
    VXTouchDispatcher* dispatcher = VXTouchDispatcher::sharedDispatcher();
    {
        // Ending the block drains this pool, which releases the unused transition before dispatch
        // is checked again.
        AutoreleasePool pool;
        Ref<VXTransitionScene> unused = VXTransitionFade::transitionWithDuration(1, colourScene(ccc4(0, 0, 255, 255), "I"));
        EXPECT_FALSE(dispatcher->dispatchEvents());
    }
    EXPECT_TRUE(dispatcher->dispatchEvents());
    // The running scene cannot come in over itself.
    EXPECT_FALSE(VXTransitionFade::transitionWithDuration(1, director->runningScene()));
    EXPECT_FALSE(VXTransitionFade::transitionWithDuration(1, nullptr));
    EXPECT_TRUE(dispatcher->dispatchEvents());
}

TEST_F(TransitionTest, WithoutARunningSceneTheIncomingSceneStillTakesOver) {
    for (const TransitionKind& kind : plainKinds()) {
        SCOPED_TRACE(kind.name);
        // Each plain kind must also take over when no scene was running before it.
        expectHandOverWithoutOutgoingScene(kind);
    }
}
