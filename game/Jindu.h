#pragma once
// The progress strip along the bottom of the play scene: twenty cells, the strip behind them and
// a marker frame, and the table that maps the panorama's scroll total to a cell.
#include "engine/core/VXSprite.h"

class VXNode;

/// The owner of touchable progress cells: asked to show the pages of a cell.
class JinduBtnDelegate {
public:
    /// Shows the pages of cell (1 to 20).
    virtual void gotoPage(int cell) = 0;

protected:
    virtual ~JinduBtnDelegate() = default;
};

class Jindu {
public:
    static constexpr int kCellCount = 20;
    static constexpr int kFirstCell = 4;        // the marker's cell at the start
    static constexpr int kMarkerZ = 1000;       // under the strip: the marker must stick out
    static constexpr int kStripZ = 2000;
    static constexpr int kCellZ = 2001;

    /// The x of cell's left edge in points: 8 + 23 (cell - 1).
    static float cellX(int cell);
    /// The cell whose open interval holds the scroll total cx (points) on a window winWidth
    /// points wide; 0 when cx lies on a bound or in no interval.
    static int cellForScroll(float cx, float winWidth);
    /// The page a cell pictures; 1 for any cell outside 1 to 20.
    static int pageForCell(int cell);
    /// Adds the marker ("kuang.png", on the first cell), the strip ("jdt.png") and the twenty cells
    /// ("jdt_%d.png") to layer; answers the marker, null when its image is missing. A missing
    /// image leaves only its own node out.
    static Ref<VXSprite> addStrip(VXNode* layer);
};
