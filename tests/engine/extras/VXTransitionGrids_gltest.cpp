/*
 * Checks the grid-effect transitions against the shared transition fixture. Each kind in the list
 * is built through its factory and put through the fixture's checks: first and last picture,
 * hand-over, and hand-over with nothing running. Further cases fix the grid sizes expected for a
 * few window shapes, which scene each kind puts on top, and what the split columns show partway
 * through.
 */
#include "engine/extras/VXTransitionGrids.h"

#include "tests/engine/extras/TransitionTestSupport.h"

#include <vector>

namespace {
class GridTransitionTest : public TransitionTest {};

// Each entry pairs a trace name with a factory taking the duration and the incoming scene. The
// backwards page turn is written as a lambda because it needs the three-argument factory with
// true.
std::vector<TransitionKind> gridKinds() {
    return {
        transitionKind<VXTransitionTurnOffTiles>("TurnOffTiles"),
        transitionKind<VXTransitionSplitCols>("SplitCols"),
        transitionKind<VXTransitionSplitRows>("SplitRows"),
        transitionKind<VXTransitionFadeTR>("FadeTR"),
        transitionKind<VXTransitionFadeBL>("FadeBL"),
        transitionKind<VXTransitionFadeUp>("FadeUp"),
        transitionKind<VXTransitionFadeDown>("FadeDown"),
        transitionKind<VXTransitionPageTurn>("PageTurn"),
        {"PageTurn backwards",
         [](float t, VXScene* s) -> Ref<VXTransitionScene> {
             return VXTransitionPageTurn::transitionWithDuration(t, s, true);
         }},
    };
}
}  // namespace

TEST_F(GridTransitionTest, EveryGridMemberShowsBothEndsAndHandsOverAtRest) {
    for (const TransitionKind& kind : gridKinds()) {
        // The trace carries the kind's name, so a failure inside the shared checks says which
        // member broke.
        SCOPED_TRACE(kind.name);
        expectOutgoingThenIncoming(kind);
        expectHandOver(kind);
        expectHandOverWithoutOutgoingScene(kind);
    }
}

// Both sizes change with the shape. A 3:2 window of 480 x 320 expects 18 x 12 tiles but a 16 x 12
// page grid, while a square 64 x 64 window expects 12 x 12 tiles and a 12 x 16 page grid.
TEST_F(GridTransitionTest, GridSizesFollowTheWindowsShape) {
    struct Case {
        CGSize window;
        _vxGridSize tiles, page;
    } cases[] = {
        {CGSizeMake(480, 320), {18, 12}, {16, 12}},
        {CGSizeMake(1024, 768), {16, 12}, {16, 12}},
        {CGSizeMake(64, 64), {12, 12}, {12, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
        // The projection is reshaped before each pair of queries so that every case is measured
        // against its own window.
        director->reshapeProjection(c.window);
        EXPECT_EQ(transitionTileGridSize(), c.tiles);
        EXPECT_EQ(transitionPageGridSize(), c.page);
    }
}

TEST_F(GridTransitionTest, PageTurnDirectionDecidesTheSceneOrderFromTheStart) {
    // A scene is run and drawn once first, so each factory below has a running scene to cover.
    director->runWithScene(colourScene(ccc4(255, 0, 0, 255), "S"));
    frame();
    auto incoming = colourScene(ccc4(0, 0, 255, 255), "I");
    // Only the direction flag separates these two page turns: forward leaves the outgoing scene on
    // top, backwards puts the incoming one on top.
    EXPECT_FALSE(VXTransitionPageTurn::transitionWithDuration(1, incoming, false)->isInSceneOnTop());
    Ref<VXTransitionPageTurn> back = VXTransitionPageTurn::transitionWithDuration(1, incoming, true);
    EXPECT_TRUE(back->isInSceneOnTop());
    EXPECT_TRUE(back->backwards());
    EXPECT_FALSE(VXTransitionTurnOffTiles::transitionWithDuration(1, incoming)->isInSceneOnTop());
    EXPECT_TRUE(VXTransitionSplitCols::transitionWithDuration(1, incoming)->isInSceneOnTop());
    EXPECT_FALSE(VXTransitionFadeUp::transitionWithDuration(1, incoming)->isInSceneOnTop());
}

TEST_F(GridTransitionTest, SplitColumnsHaveMovedApartAtAQuarter) {
    auto incoming = colourScene(ccc4(0, 0, 255, 255), "I");
    startOver(ccc4(255, 0, 0, 255), [&] { return VXTransitionSplitCols::transitionWithDuration(1, incoming); });
    // With a duration of 1, this frame is 0.3 of the way through.
    frame(0.3);
    // The outer columns slide one way and the middle one the other: somewhere the black behind shows,
    // and the incoming scene is not yet shown.
    std::vector<RGBA> pixels = readPixels(0, 0, width_, height_);
    bool gap = false;
    for (const RGBA& p : pixels) {
        // No blue anywhere means the incoming scene has not appeared yet.
        EXPECT_EQ(p.b, 0);
        // Either opaque black or fully clear counts as a gap, so the check holds whichever way the
        // area behind is cleared.
        gap = gap || p == RGBA{0, 0, 0, 255} || p == RGBA{0, 0, 0, 0};
    }
    EXPECT_TRUE(gap);
}
