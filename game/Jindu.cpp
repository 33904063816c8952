#include "game/Jindu.h"

#include "engine/core/VXNode.h"

#include <array>
#include <string>

namespace {
/// An open interval of scroll in design units (1024 to a window width).
struct Interval {
    float lo, hi;
};

/// A cell and its intervals (a second or third one is empty when lo == hi).
struct CellIntervals {
    int cell;
    std::array<Interval, 3> intervals;
};

// In the order the cells are tested. Positive scroll is a drag to the right, towards the pages
// before page 1; the two signs are not mirror images. 16383 stands as drawn, not 16384.
constexpr std::array<CellIntervals, Jindu::kCellCount> kIntervals = {{
    {3, {{{200, 470}, {-15860, -15267}, {}}}},
    {2, {{{470, 690}, {-15267, -15054}, {}}}},
    {1, {{{690, 1300}, {-15054, -14855}, {}}}},
    {20, {{{1300, 4500}, {-14855, -13790}, {}}}},
    {19, {{{4500, 5750}, {-13790, -10990}, {}}}},
    {18, {{{5750, 7100}, {-10990, -9920}, {}}}},
    {17, {{{7100, 7950}, {-9920, -8490}, {}}}},
    {16, {{{7950, 8750}, {-8490, -7690}, {}}}},
    {15, {{{8750, 9050}, {-7690, -7090}, {}}}},
    {14, {{{9050, 10050}, {-7090, -6400}, {}}}},
    {13, {{{10050, 10750}, {-6400, -5760}, {}}}},
    {12, {{{10750, 11200}, {-5760, -4900}, {}}}},
    {11, {{{11200, 12675}, {-4900, -4150}, {}}}},
    {10, {{{12675, 13010}, {-4150, -3000}, {}}}},
    {9, {{{13010, 13820}, {-3000, -2530}, {}}}},
    {8, {{{13820, 14450}, {-2530, -1710}, {}}}},
    {7, {{{14450, 15160}, {-1710, -1220}, {}}}},
    {6, {{{15160, 15525}, {-1220, -370}, {}}}},
    {5, {{{15525, 16135}, {-370, -250}, {}}}},
    {4, {{{-250, 200}, {16135, 16383}, {-16383, -15860}}}},
}};

constexpr std::array<int, Jindu::kCellCount> kCellPages = {16, 16, 16, 1, 1, 2, 3, 3, 4, 4,
                                                           5, 6, 7, 8, 8, 9, 10, 11, 12, 15};

bool holds(const Interval& in, float cx, float winWidth) {
    return in.lo < in.hi && in.lo * winWidth / 1024 < cx && cx < in.hi * winWidth / 1024;
}

/// A sprite of file with anchor (0, 0) at (x, 0), added at z; null when the file is missing.
Ref<VXSprite> addCorner(VXNode* layer, const std::string& file, float x, int z) {
    Ref<VXSprite> sprite = VXSprite::spriteWithFile(file);
    if (!sprite) return sprite;
    sprite->setAnchorPoint(CGPointMake(0, 0));
    sprite->setPosition(CGPointMake(x, 0));
    layer->addChild(sprite, z);
    return sprite;
}
}  // namespace

float Jindu::cellX(int cell) { return static_cast<float>(8 + 23 * (cell - 1)); }

int Jindu::cellForScroll(float cx, float winWidth) {
    for (const CellIntervals& c : kIntervals) {
        for (const Interval& in : c.intervals) {
            if (holds(in, cx, winWidth)) return c.cell;
        }
    }
    return 0;
}

int Jindu::pageForCell(int cell) {
    if (cell < 1 || cell > kCellCount) return 1;
    return kCellPages[static_cast<size_t>(cell - 1)];
}

Ref<VXSprite> Jindu::addStrip(VXNode* layer) {
    Ref<VXSprite> marker = addCorner(layer, "kuang.png", cellX(kFirstCell), kMarkerZ);
    addCorner(layer, "jdt.png", 0, kStripZ);
    for (int i = 1; i <= kCellCount; ++i) {
        addCorner(layer, "jdt_" + std::to_string(i) + ".png", cellX(i), kCellZ);
    }
    return marker;
}
