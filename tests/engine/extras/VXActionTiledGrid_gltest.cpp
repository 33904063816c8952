/*
 * Runs tiled grid effects on a node in a 64 x 64 window and calls update(t) directly, so each
 * check is tied to an exact time rather than to frame timing. A 4 x 4 grid there has 16-pixel
 * tiles. offTiles and isOff turn a grid into the set of tiles collapsed to zero, which the
 * turn-off and fade tests count or compare. The other tests check corner coordinates of single
 * tiles against worked values.
 */
#include "engine/extras/VXActionTiledGrid.h"

#include "engine/extras/VXGrid.h"
#include "platform/Random.h"
#include "tests/engine/extras/GridTestSupport.h"

#include <set>
#include <utility>

namespace {
using Tiles = std::set<std::pair<int, int>>;

bool isOff(const _vxQuad3& q) { return q.bl.x == 0 && q.br.x == 0 && q.tr.x == 0 && q.tr.y == 0 && q.tl.y == 0; }

// Tiled effects started on a node of a 64 x 64 window: a 4 x 4 grid has cells of 16 pixels.
class TiledEffectTest : public GridFixture {
protected:
    // Each test works in the 64 x 64 window set after the base setup, unless it sets its own.
    void SetUp() override {
        GridFixture::SetUp();
        window(64, 64);
    }
    // The tiles of the effect's grid that are turned off.
    static Tiles offTiles(VXTiledGrid3DAction* effect) {
        // Scans every (i, j) within the effect's grid size.
        Tiles off;
        for (int i = 0; i < effect->gridSize().x; ++i)
            for (int j = 0; j < effect->gridSize().y; ++j)
                if (isOff(effect->tile({i, j}))) off.insert({i, j});
        return off;
    }
};
}  // namespace

TEST_F(TiledEffectTest, TurnOffTilesGoesOffInASeededOrder) {
    // A 4 x 3 grid has 12 tiles, and the number turned off follows t: 0.5 turns off 6, 1 turns off
    // all 12, and 0 turns them all back on.
    auto* turnOff = start(VXTurnOffTiles::actionWithSeed(3, {4, 3}, 1));
    turnOff->update(0.5f);
    EXPECT_EQ(offTiles(turnOff).size(), 6u);
    turnOff->update(1);
    EXPECT_EQ(offTiles(turnOff).size(), 12u);
    turnOff->update(0);
    EXPECT_TRUE(offTiles(turnOff).empty());

    // t = 0.25 turns off 3 tiles; a second effect with the same seed must pick the same three.
    turnOff->update(0.25f);
    const Tiles firstThree = offTiles(turnOff);
    auto* again = start(VXTurnOffTiles::actionWithSeed(3, {4, 3}, 1));
    again->update(0.25f);
    EXPECT_EQ(offTiles(again), firstThree);

    vxSrand(3);  // seed -1 continues the sequence as it stands
    auto* unseeded = start(VXTurnOffTiles::actionWithSeed(-1, {4, 3}, 1));
    unseeded->update(0.25f);
    // Seed -1 after vxSrand(3) turns off the same three tiles that seed 3 did.
    EXPECT_EQ(offTiles(unseeded), firstThree);
}

TEST_F(TiledEffectTest, ShuffleEndsWithEveryTileOverTheSlotItsOrderNames) {
    // tilesOrder is indexed i x 4 + j and holds a slot number whose tile is (slot / 4, slot % 4);
    // slot 6, for example, is tile (1, 2).
    auto* shuffle = start(VXShuffleTiles::actionWithSeed(7, {4, 4}, 1));
    shuffle->update(1);
    auto* grid = dynamic_cast<VXTiledGrid3D*>(effectNode->grid());
    Tiles covered;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const int slot = shuffle->tilesOrder()[size_t(i * 4 + j)];
            const _vxQuad3 home = grid->originalTile({slot / 4, slot % 4});
            // At t = 1 each tile lies exactly over the original place of its slot.
            EXPECT_EQ(grid->tile({i, j}).bl.x, home.bl.x) << i << "," << j;
            EXPECT_EQ(grid->tile({i, j}).tr.y, home.tr.y) << i << "," << j;
            covered.insert({slot / 4, slot % 4});
        }
    }
    // Sixteen distinct slots mean the order uses every tile once.
    EXPECT_EQ(covered.size(), 16u);
}

TEST_F(TiledEffectTest, FadeOutSweepsTurnOffShrinkOrKeepEachTile) {
    auto* tr = start(VXFadeOutTRTiles::actionWithSize({4, 4}, 1));
    tr->update(0);
    EXPECT_TRUE(offTiles(tr).empty());
    tr->update(0.5f);
    EXPECT_TRUE(isOff(tr->tile({0, 0})));
    const float h = 8 * (1 - 1.0f / 64);  // tile (1, 1): d = (2 / 4)^6
    // Tile (1, 1) spans 16 to 32 on both axes. Shrinking each side inward by h = 8 x (1 - 1/64) =
    // 7.875 gives bl.x = 23.875 and tr.y = 24.125.
    EXPECT_FLOAT_EQ(tr->tile({1, 1}).bl.x, 16 + h);
    EXPECT_FLOAT_EQ(tr->tile({1, 1}).tr.y, 32 - h);
    EXPECT_EQ(tr->tile({2, 2}).bl.x, 32);  // whole
    EXPECT_EQ(tr->tile({2, 2}).tr.y, 48);

    auto* down = start(VXFadeOutDownTiles::actionWithSize({4, 4}, 1));
    // At t = 1 the downward sweep has turned off tile (2, 1) but left row 0 whole, its top still
    // at 16.
    down->update(1);
    EXPECT_EQ(down->tile({2, 0}).tr.y, 16);  // the bottom row stays whole
    EXPECT_TRUE(isOff(down->tile({2, 1})));
    down->update(0.5f);  // row 3: d = (2 / 3)^6, shrunk vertically only
    // Shrinking only vertically keeps x at the column's left edge, 16, while the bottom rises
    // above row 3's lower edge at 48.
    EXPECT_EQ(down->tile({1, 3}).bl.x, 16);
    EXPECT_GT(down->tile({1, 3}).bl.y, 48);

    auto* bl = start(VXFadeOutBLTiles::actionWithSize({4, 4}, 1));
    bl->update(0.5f);
    EXPECT_EQ(bl->tile({0, 0}).tr.x, 16);  // the far corner stays whole
    EXPECT_GT(bl->tile({3, 3}).bl.x, 48);  // d = (4 / 6)^6: shrunk
}

TEST_F(TiledEffectTest, SplitsSlideAlternateRowsAndColumnsOut) {
    // In a 480 x 320 window, 3 rows at t = 0.5 slide 480 x 0.5 = 240 pixels. Row 0 goes left to
    // bl.x = -240, row 1 goes right to bl.x = 240, and row 2 goes left again, so tr.x = 480 - 240
    // = 240.
    window(480, 320);
    auto* rows = start(VXSplitRows::actionWithRows(3, 1));
    rows->update(0.5f);
    EXPECT_FLOAT_EQ(rows->tile({0, 0}).bl.x, -240);
    EXPECT_FLOAT_EQ(rows->tile({0, 1}).bl.x, 240);
    EXPECT_FLOAT_EQ(rows->tile({0, 2}).tr.x, 240);

    auto* cols = start(VXSplitCols::actionWithCols(2, 1));
    // At t = 1 the 2 columns slide a full window height of 320: column 0 down to bl.y = -320,
    // column 1 up to tr.y = 320 + 320 = 640.
    cols->update(1);
    EXPECT_FLOAT_EQ(cols->tile({0, 0}).bl.y, -320);
    EXPECT_FLOAT_EQ(cols->tile({1, 0}).tr.y, 640);
}

TEST_F(TiledEffectTest, ShatteringHappensAtTheFirstUpdateOnly) {
    // Range 0 moves nothing, so tile (1, 1) keeps its bl.x of 16.
    auto* still = start(VXShatteredTiles3D::actionWithRange(0, true, {4, 4}, 1));
    still->update(0.2f);
    EXPECT_EQ(still->tile({1, 1}).bl.x, 16);

    auto* shattered = start(VXShatteredTiles3D::actionWithRange(4, false, {4, 4}, 1));
    shattered->update(0.2f);
    const _vxQuad3 first = shattered->tile({2, 1});
    // A later update leaves the tile where the first update shattered it.
    shattered->update(0.7f);
    EXPECT_EQ(shattered->tile({2, 1}).bl.x, first.bl.x);
    EXPECT_EQ(shattered->tile({2, 1}).tr.y, first.tr.y);
}

TEST_F(TiledEffectTest, WavesAndJumpsMoveWholeTilesInDepth) {
    // A waves tile moves as a whole: every corner gets the same depth, so tr.z equals bl.z.
    auto* waves = start(VXWavesTiles3D::actionWithWaves(1, 10, {4, 4}, 1));
    waves->update(0.1f);
    const _vxQuad3 q = waves->tile({1, 2});
    EXPECT_FLOAT_EQ(q.bl.z, 10 * std::sin(0.2f * 3.1415927f + 0.48f));
    EXPECT_EQ(q.tr.z, q.bl.z);

    auto* jumps = start(VXJumpTiles3D::actionWithJumps(1, 10, {4, 4}, 1));
    // A quarter of the way through one jump of height 10, neighbouring tiles (1, 1) and (1, 2)
    // stand at opposite extremes, +10 and -10; EXPECT_NEAR absorbs the rounding of the sine.
    jumps->update(0.25f);
    EXPECT_NEAR(jumps->tile({1, 1}).tl.z, 10, 1e-4);
    EXPECT_NEAR(jumps->tile({1, 2}).tl.z, -10, 1e-4);
}
