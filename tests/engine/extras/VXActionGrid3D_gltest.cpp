/*
 * Checks the vertex arithmetic of the 3D grid actions. Each test starts an action on the fixture's
 * effect node, drives update() with a progress value and reads single vertices back. Expected
 * values are traced from the window size: at 200 x 200, vertex (i, j) of a 4 x 4 grid starts at
 * (50i, 50j).
 */
#include "engine/extras/VXActionGrid3D.h"

#include "engine/extras/VXGrid.h"
#include "tests/engine/extras/GridTestSupport.h"

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;

// Effects started on a node of a 200 x 200 window, so a 4 x 4 grid has cells of 50 pixels.
class Grid3DEffectTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        window(200, 200);
    }
    // This is null when the node has no grid or the grid is not a 3D one.
    VXGrid3D* grid() const { return dynamic_cast<VXGrid3D*>(effectNode->grid()); }
};
}  // namespace

TEST_F(Grid3DEffectTest, WavesAndRipplesLiftTheVerticesTheFormulasSay) {
    auto* waves = start(VXWaves3D::actionWithWaves(1, 10, {4, 4}, 1));
    waves->update(0);
    EXPECT_FLOAT_EQ(waves->vertex({0, 0}).z, 0);
    // The sine argument 1 matches (50 + 50) x 0.01, the same 0.01 factor seen for the waves below.
    EXPECT_FLOAT_EQ(waves->vertex({1, 1}).z, 10 * std::sin(1.0f));  // vertex (50, 50)
    waves->setAmplitudeRate(0.5f);
    waves->update(0.25f);
    EXPECT_NEAR(waves->vertex({0, 0}).z, 5, 1e-4);  // sin(pi / 2) x 10 x 0.5

    // The ripple is centred on vertex (2, 2) with radius 60. Vertex (0, 0) is about 141 pixels
    // away and (2, 4) is 100 away, so both lie outside the radius and stay flat.
    auto* ripple = start(VXRipple3D::actionWithPosition(CGPointMake(100, 100), 60, 1, 10, {4, 4}, 1));
    ripple->update(0);
    EXPECT_FLOAT_EQ(ripple->vertex({2, 2}).z, 10 * std::sin(6.0f));  // the centre: r = radius
    EXPECT_FLOAT_EQ(ripple->vertex({2, 1}).z, 10 * std::sin(1.0f) / 36);  // 50 away: r = 10
    EXPECT_EQ(ripple->vertex({0, 0}).z, 0);  // beyond the radius
    EXPECT_EQ(ripple->vertex({2, 4}).z, 0);  // 100 away
}

TEST_F(Grid3DEffectTest, PlanarWavesMoveOnlyTheAxesAskedFor) {
    auto* liquid = start(VXLiquid::actionWithWaves(2, 10, {1, 1}, 1));
    liquid->update(0.3f);  // a 1 x 1 grid has no inner vertex
    EXPECT_EQ(liquid->vertex({1, 1}).x, 200);
    EXPECT_EQ(liquid->vertex({0, 0}).x, 0);

    // With only the vertical flag set, the wave shifts x by 10 x sin(0.5) and leaves y at 50.
    auto* vertical = start(VXWaves::actionWithWaves(1, 10, false, true, {4, 4}, 1));
    vertical->update(0);
    EXPECT_FLOAT_EQ(vertical->vertex({1, 1}).x, 50 + 10 * std::sin(0.5f));
    EXPECT_EQ(vertical->vertex({1, 1}).y, 50);

    auto* both = start(VXWaves::actionWithWaves(1, 10, true, true, {4, 4}, 1));
    both->update(0);
    const float x = 50 + 10 * std::sin(0.5f);
    EXPECT_FLOAT_EQ(both->vertex({1, 1}).y, 50 + 10 * std::sin(x * 0.01f));  // from the moved x
}

TEST_F(Grid3DEffectTest, FlipsTurnTheEdgesAboutTheMiddle) {
    // At 100 x 100 these vertex indices are the corners of a one-cell grid. At half time the edges
    // have turned pi/4, so dx = 100 - 100 cos(pi/4), about 29.3, and they sit 25 pixels in front
    // of or behind the plane.
    window(100, 100);
    auto* flip = start(VXFlipX3D::actionWithDuration(1));
    flip->update(0.5f);
    const float dx = 100 - 100 * std::cos(kPi / 4);
    EXPECT_FLOAT_EQ(flip->vertex({0, 1}).x, dx);
    EXPECT_FLOAT_EQ(flip->vertex({0, 1}).z, 25);
    EXPECT_FLOAT_EQ(flip->vertex({1, 0}).x, 100 - dx);
    EXPECT_FLOAT_EQ(flip->vertex({1, 0}).z, -25);
    // At the end the left and right edges have swapped places.
    flip->update(1);
    EXPECT_NEAR(flip->vertex({0, 0}).x, 100, 1e-3);
    EXPECT_NEAR(flip->vertex({1, 1}).x, 0, 1e-3);

    auto* flipY = start(VXFlipY3D::actionWithDuration(1));
    flipY->update(0.5f);
    EXPECT_FLOAT_EQ(flipY->vertex({1, 0}).y, dx);  // the bottom row moves
    EXPECT_EQ(flipY->vertex({1, 0}).x, 100);
    EXPECT_FLOAT_EQ(flipY->vertex({0, 1}).y, 100 - dx);
}

TEST_F(Grid3DEffectTest, LensIsComputedOnceUntilItMoves) {
    // Centred at (60, 60) with radius 80, vertex (1, 1) at (50, 50) lies inside, while (4, 4) at
    // (200, 200) lies far outside.
    auto* lens = start(VXLens3D::actionWithPosition(CGPointMake(60, 60), 80, {4, 4}, 1));
    lens->update(0.1f);
    const float lifted = lens->vertex({1, 1}).z;  // (50, 50), about 14 pixels away
    EXPECT_GT(lifted, 0);
    EXPECT_EQ(lens->vertex({4, 4}).z, 0);  // beyond the radius
    lens->setVertex({1, 1}, {50, 50, -3});
    lens->update(0.9f);
    EXPECT_EQ(lens->vertex({1, 1}).z, -3);  // not computed again
    lens->setPosition(CGPointMake(60, 60));
    lens->update(0.9f);
    EXPECT_EQ(lens->vertex({1, 1}).z, -3);  // the same place is no move
    // After the move to (150, 150), vertex (1, 1) is about 141 away and flat, (3, 4) at (150, 200)
    // is 50 away and lifted, and (3, 3) is the centre.
    lens->setPosition(CGPointMake(150, 150));
    lens->update(0.9f);
    EXPECT_EQ(lens->vertex({1, 1}).z, 0);
    EXPECT_GT(lens->vertex({3, 4}).z, 0);
    EXPECT_EQ(lens->vertex({3, 3}).z, 0);  // the centre itself stays
}

TEST_F(Grid3DEffectTest, ShakingStaysInItsRangeAndARangeOfZeroChangesNothing) {
    auto* still = start(VXShaky3D::actionWithRange(0, true, {4, 4}, 1));
    still->update(0.5f);
    EXPECT_EQ(still->vertex({1, 1}).x, 50);
    EXPECT_EQ(still->vertex({1, 1}).z, 0);

    // With the flag false, z never moves. The bounds accept an x offset from -3 to 2 around each
    // vertex's rest position.
    auto* shaky = start(VXShaky3D::actionWithRange(3, false, {4, 4}, 1));
    shaky->update(0.5f);
    for (int32_t i = 0; i <= 4; ++i) {
        for (int32_t j = 0; j <= 4; ++j) {
            const _vxVertex3F v = shaky->vertex({i, j});
            EXPECT_GE(v.x - 50.0f * i, -3);
            EXPECT_LE(v.x - 50.0f * i, 2);
            EXPECT_EQ(v.z, 0);
        }
    }
}

TEST_F(Grid3DEffectTest, TwirlLeavesTheMiddleOfTheGridInPlace) {
    // Vertex (2, 2) is exactly the twirl centre, so it keeps its place while the corner (4, 4)
    // moves.
    auto* twirl = start(VXTwirl::actionWithPosition(CGPointMake(100, 100), 1, 2, {4, 4}, 1));
    twirl->update(0.3f);
    EXPECT_FLOAT_EQ(twirl->vertex({2, 2}).x, 100);
    EXPECT_FLOAT_EQ(twirl->vertex({2, 2}).y, 100);
    EXPECT_NE(twirl->vertex({4, 4}).x, 200);
}

TEST_F(Grid3DEffectTest, PageTurnLiesFlatAtTheStartAndStaysFiniteAtTheEnd) {
    auto* page = start(VXPageTurn3D::actionWithSize({4, 4}, 1));
    page->update(0);
    // At progress 0, vertex (3, 2) is at its rest position (150, 100) with a depth of 0.5.
    EXPECT_NEAR(page->vertex({3, 2}).x, 150, 1e-3);
    EXPECT_NEAR(page->vertex({3, 2}).y, 100, 1e-3);
    EXPECT_EQ(page->vertex({3, 2}).z, 0.5f);
    page->update(1);  // what a backwards page turn draws first
    // The check walks every vertex of the grid, not only the sampled ones, so that no NaN or
    // infinity escapes at full progress.
    for (const _vxVertex3F& v : grid()->vertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_EQ(v.x, 0);  // turned away to a line
    }
}
