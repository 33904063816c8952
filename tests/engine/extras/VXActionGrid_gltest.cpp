/*
 * Checks how a grid effect deals with a grid already on its target node, and how VXStopGrid and
 * VXReuseGrid in a sequence change which grid the next step uses and what a frame draws. The first
 * test gives each table row a fresh node. It sets the old grid's activity, reuse count and kind,
 * then starts a 4 x 3 VXWaves3D and checks which grid the node ends up with. The other two tests
 * show a node through GridFixture and drive a whole sequence with frame(), comparing screens or
 * grid pointers across its steps.
 */
#include "engine/extras/VXActionGrid.h"

#include "engine/core/VXActionComposite.h"
#include "engine/extras/VXActionGrid3D.h"
#include "engine/extras/VXActionTiledGrid.h"
#include "engine/extras/VXGrid.h"
#include "platform/Exception.h"
#include "tests/engine/extras/GridTestSupport.h"

#include <functional>
#include <string>

namespace {
class GridActionTest : public GridFixture {
protected:
    // Returns null when the node has no grid or its grid is not a VXGridBase, since dynamic_cast
    // yields null in both cases; callers assert on the result before using it.
    VXGridBase* gridOf(VXNode* node) const { return dynamic_cast<VXGridBase*>(node->grid()); }
};

enum class Outcome { Replaced, Reused, Throws };

// One row of the reuse table: reuse, active, size and tiled describe the grid put on the node
// before the effect starts, and outcome is what starting must do.
struct ReuseCase {
    const char* name;
    int reuse;
    bool active;
    _vxGridSize size;   // of the grid already there
    bool tiled;         // the grid already there is tiled
    Outcome outcome;    // when a 4 x 3 VXWaves3D starts
};
}  // namespace

TEST_F(GridActionTest, StartingAnEffectReusesOrReplacesTheGridThere) {
    // Reused needs three things: a reuse count, an active grid, and a grid of the effect's own
    // size and plain 3-D kind. Under reuse, any mismatch throws, while a count of 0 replaces the
    // grid whatever its size, kind or activity.
    const ReuseCase cases[] = {
        {"no reuse, active", 0, true, {4, 3}, false, Outcome::Replaced},
        {"no reuse, inactive", 0, false, {2, 2}, true, Outcome::Replaced},
        {"reuse, same size and kind", 1, true, {4, 3}, false, Outcome::Reused},
        {"reuse, other size", 1, true, {3, 4}, false, Outcome::Throws},
        {"reuse, other kind", 1, true, {4, 3}, true, Outcome::Throws},
        {"reuse, inactive", 1, false, {4, 3}, false, Outcome::Throws},
    };
    for (const ReuseCase& c : cases) {
        auto node = VXNode::node();
        // Both branches are wrapped in Ref<VXGridBase> so the conditional has a single type.
        Ref<VXGridBase> old = c.tiled ? Ref<VXGridBase>(VXTiledGrid3D::gridWithSize(c.size))
                                      : Ref<VXGridBase>(VXGrid3D::gridWithSize(c.size));
        node->setGrid(old);
        old->setActive(c.active);
        old->setReuseGrid(c.reuse);
        // Marks vertex (1, 1) with z = 9, on plain grids only. A reused grid can then be told from
        // a fresh one by its original vertex: 9 if the deformed shape became the start, 0 on a new
        // flat grid.
        if (auto* g3 = dynamic_cast<VXGrid3D*>(old.get())) g3->setVertex({1, 1}, {7, 8, 9});
        auto waves = VXWaves3D::actionWithWaves(1, 5, {4, 3}, 1);
        if (c.outcome == Outcome::Throws) {
            try {
                // Must throw; if it returns, ADD_FAILURE records the row without stopping the
                // loop.
                waves->startWithTarget(node);
                ADD_FAILURE() << c.name << ": no exception";
            } catch (const VXException& e) {
                EXPECT_EQ(e.name(), "GridBase") << c.name;
                EXPECT_EQ(e.reason(), "Cannot reuse grid") << c.name;
            }
            // A row that throws has nothing further to check.
            continue;
        }
        waves->startWithTarget(node);
        VXGridBase* now = gridOf(node);
        ASSERT_TRUE(now) << c.name;
        EXPECT_TRUE(now->active()) << c.name;
        if (c.outcome == Outcome::Reused) {
            EXPECT_EQ(now, old.get()) << c.name;
            // Reusing spends the count: 1 drops to 0.
            EXPECT_EQ(now->reuseGrid(), 0) << c.name;
            EXPECT_EQ(waves->originalVertex({1, 1}).z, 9) << c.name;  // the deformation is the new start
        } else {
            EXPECT_NE(now, old.get()) << c.name;
            // The replaced grid is switched off, and the new one takes the effect's 4 x 3 size.
            EXPECT_FALSE(old->active()) << c.name;
            EXPECT_EQ(now->gridSize(), (_vxGridSize{4, 3})) << c.name;
            EXPECT_EQ(waves->originalVertex({1, 1}).z, 0) << c.name;
        }
    }
}

TEST_F(GridActionTest, StopGridAtTheEndOfASequenceDrawsThePlainNodeInThatFrame) {
    auto node = QuadrantNode::make(64, 48);
    show(node);
    // The screen of the node with no grid, compared against both the mid-effect frame and the
    // frame after VXStopGrid.
    const std::vector<RGBA> plain = screen();
    auto waves = VXWaves3D::actionWithWaves(1, 30, {8, 6}, 1);
    node->runAction(VXSequence::actions({waves.get(), VXStopGrid::action().get()}));
    // frame(0) starts the sequence; two half-second frames then reach the end of the one-second
    // waves.
    frame(0);
    frame(0.5);
    ASSERT_TRUE(gridOf(node));
    EXPECT_TRUE(gridOf(node)->active());
    EXPECT_NE(screen(), plain);  // drawn deformed
    // This frame finishes the waves and, in the same step, runs VXStopGrid, so the grid is off and
    // the node is drawn plain at once.
    frame(0.5);
    EXPECT_FALSE(gridOf(node)->active());
    EXPECT_EQ(screen(), plain);
}

TEST_F(GridActionTest, ReuseLetsTheNextEffectStartFromTheLastShape) {
    // With times 0 the two effects run back to back; with times 1 VXReuseGrid sits between them.
    for (int times : {0, 1}) {
        auto node = QuadrantNode::make(64, 48);
        show(node);
        auto first = VXShatteredTiles3D::actionWithRange(5, false, {4, 4}, 1);
        auto second = VXShakyTiles3D::actionWithRange(0, false, {4, 4}, 1);  // range 0: shows its start
        Ref<VXFiniteTimeAction> seq = times ? VXSequence::actions({first.get(), VXReuseGrid::actionWithTimes(times).get(), second.get()})
                                            : VXSequence::actions({first.get(), second.get()});
        node->runAction(seq);
        frame(0);
        // The shattered tile is read right after frame(0), the first effect's first update.
        auto* firstGrid = dynamic_cast<VXTiledGrid3D*>(node->grid());
        ASSERT_TRUE(firstGrid);
        const _vxQuad3 shattered = firstGrid->tile({1, 1});
        // 1.5 seconds passes the first effect's one-second end, so the second effect is running by
        // now.
        frame(1.5);
        auto* grid = dynamic_cast<VXTiledGrid3D*>(node->grid());
        ASSERT_TRUE(grid);
        // Only with VXReuseGrid does the second effect keep the first grid; otherwise it gets a
        // new one.
        EXPECT_EQ(grid == firstGrid, times == 1);
        const _vxQuad3 now = grid->tile({1, 1});
        const _vxQuad3 flat = grid->originalTile({1, 1});
        if (times) {
            // Reused: the current tile still sits where the shatter left it, and the shattered
            // shape has also become the original tile.
            EXPECT_EQ(now.bl.x, shattered.bl.x);
            EXPECT_EQ(flat.tr.y, shattered.tr.y);
        } else {
            EXPECT_EQ(now.bl.x, 16);  // a new flat grid of 16-pixel cells
            // tr.y is the top of row 1, two cells of 12 pixels up: 2 x 12 = 24.
            EXPECT_EQ(now.tr.y, 24);
        }
        // Ends the director before the next pass shows its own node.
        director->end();
    }
}
