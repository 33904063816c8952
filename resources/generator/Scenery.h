#pragma once
// Landscape pieces shared by the title background, the panorama pages and the progress cells.
// Coordinates are points with y downward, as QPainter draws.

#include <QPainter>

namespace art {

// The sky: a vertical gradient, the sun and a few clouds (opaque).
void sky(QPainter& p, double w, double h);
// A soft cloud centred on (cx, cy).
void cloud(QPainter& p, double cx, double cy, double size);
// A round-topped leafy tree standing on (x, groundY).
void roundTree(QPainter& p, double x, double groundY, double size);
// A small round bush on (x, groundY).
void bush(QPainter& p, double x, double groundY, double size);
// A flower on a short stem at (x, groundY).
void flower(QPainter& p, double x, double groundY, const QColor& petals);
// Panorama page n (1-16), 480 x 320, transparent above its ground.
void page(QPainter& p, int n);
// Middle strip piece n (1-8), 480 x 320, transparent above its hills.
void stripPiece(QPainter& p, int n);

} // namespace art
