#include "game/Jindu.h"

#include <gtest/gtest.h>

namespace {
struct ScrollCase {
    float cx;
    float winWidth;
    int cell;  // 0: the marker stays
};

TEST(Jindu, TheScrollTotalPicksTheCellOfItsOpenInterval) {
    const ScrollCase cases[] = {
        {0, 480, 4},
        {100, 480, 3},         // between 93.75 and 220.3125
        {93.75f, 480, 0},      // exactly on a bound
        {220.3125f, 480, 0},
        {220.5f, 480, 2},
        {400, 480, 1},
        {1000, 480, 20},
        {7600, 480, 4},        // (16135, 16383) design units
        {7679.6f, 480, 0},     // between 16383 design units and the reset at 7680
        {-100, 480, 4},        // (-250, 200) spans zero
        {-150, 480, 5},
        {-7000, 480, 1},
        {-7100, 480, 2},
        {-7600, 480, 4},
        {-7679.6f, 480, 0},
        {300, 1024, 3},        // bounds scale with the window width
        {100, 1024, 4},
    };
    for (const ScrollCase& c : cases) {
        EXPECT_EQ(Jindu::cellForScroll(c.cx, c.winWidth), c.cell) << "cx " << c.cx << " at width " << c.winWidth;
    }
}

TEST(Jindu, DraggingLeftAcrossTheWholePeriodVisitsTheCellsInDescendingRingOrder) {
    // From -16383 to 16383 design units the cells run 4, 3, 2, 1, 20, 19, ... and round again;
    // a wrong bound in the table shows up as a skipped, repeated or uncovered cell.
    int previous = Jindu::cellForScroll(-7679.5f, 480);
    ASSERT_EQ(previous, 4);
    int changes = 0, onBound = 0;
    for (float cx = -7679.5f; cx < 7679.5f; cx += 0.25f) {
        int cell = Jindu::cellForScroll(cx, 480);
        onBound = cell == 0 ? onBound + 1 : 0;
        EXPECT_LE(onBound, 1) << "a gap between two cells at cx " << cx;
        if (cell == 0) continue;
        if (cell != previous) {
            EXPECT_EQ(cell, previous == 1 ? 20 : previous - 1) << "at cx " << cx;
            ++changes;
        }
        previous = cell;
    }
    EXPECT_EQ(previous, 4);
    EXPECT_EQ(changes, 40);
}

TEST(Jindu, CellsSitTwentyThreePointsApartAndCellsOutsideTheStripMeanPageOne) {
    EXPECT_EQ(Jindu::cellX(1), 8);
    EXPECT_EQ(Jindu::cellX(4), 77);
    EXPECT_EQ(Jindu::cellX(20), 445);
    EXPECT_EQ(Jindu::pageForCell(1), 16);
    EXPECT_EQ(Jindu::pageForCell(20), 15);
    EXPECT_EQ(Jindu::pageForCell(0), 1);
    EXPECT_EQ(Jindu::pageForCell(21), 1);
}
}  // namespace
