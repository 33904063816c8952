#pragma once
// Drawing vocabulary shared by every picture of the bundle: one palette, one outline weight,
// and the registry that maps a bundle name to the function that draws it.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <functional>
#include <map>
#include <string>

namespace art {

// Draws one picture into a painter already scaled to points; w x h is the canvas in points.
using Draw = std::function<void(QPainter& p, double w, double h)>;
// Draws frame n of a numbered frame set.
using DrawFrame = std::function<void(QPainter& p, double w, double h, int n)>;

// Name -> drawing function. Frame sets register their prefix: "gzhu_" serves "gzhu_1.png" ...
class Registry {
public:
    void add(const std::string& name, Draw fn);
    void addFrames(const std::string& prefix, DrawFrame fn);
    // The function drawing `name`, or an empty one when nothing is registered for it.
    Draw find(const std::string& name) const;

private:
    std::map<std::string, Draw> exact_;
    std::map<std::string, DrawFrame> frames_;
};

Registry& registry();

// The resources/ source folder (manifest, word table); set by main before registering.
void setSourceDir(const QString& dir);
const QString& sourceDir();

// Each group of pictures registers itself from one of these.
void registerEngine(Registry& r);
void registerTitle(Registry& r);
void registerScenery(Registry& r);
void registerFarm(Registry& r);
void registerWild(Registry& r);
void registerPond(Registry& r);
void registerMore(Registry& r);
void registerWords(Registry& r);
void registerShell(Registry& r);
void registerLaunch(Registry& r);

// Palette.
inline const QColor kInk(59, 42, 32);          // every outline
inline const QColor kWhite(255, 255, 255);
inline const QColor kPink(247, 176, 186);
inline const QColor kPinkDark(226, 128, 146);
inline const QColor kBrown(164, 108, 64);
inline const QColor kBrownLight(214, 168, 112);
inline const QColor kTan(236, 204, 150);
inline const QColor kOrange(244, 150, 44);
inline const QColor kYellow(252, 214, 72);
inline const QColor kGrey(150, 156, 170);
inline const QColor kGreyLight(196, 200, 210);
inline const QColor kGreen(104, 178, 72);
inline const QColor kGreenDark(62, 132, 52);
inline const QColor kGreenLight(160, 212, 96);
inline const QColor kWater(92, 172, 226);
inline const QColor kWaterLight(170, 218, 246);
inline const QColor kRed(226, 66, 58);
inline const QColor kBlack(40, 36, 40);
inline const QColor kSky(136, 204, 244);

inline constexpr double kLine = 2.0;           // outline weight in points

// Outline pen of the given weight (points).
QPen ink(double width = kLine);
// The union of a path's overlapping parts, outlined once.
QPainterPath merged(QPainterPath path);
// Fills `path` with `fill` and outlines it.
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, double line = kLine);
// Filled, outlined ellipse centred on (cx, cy).
void oval(QPainter& p, double cx, double cy, double rx, double ry, const QColor& fill, double line = kLine);
// A thick rounded stroke from a to b (a leg, a neck, a tail), filled and outlined.
void limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& fill, double line = kLine);
// A thick rounded stroke along a path.
void tube(QPainter& p, const QPainterPath& spine, double width, const QColor& fill, double line = kLine);
// An eye: white with a pupil looking by (lx, ly) of its radius, or a closed lid when `closed`.
void eye(QPainter& p, double cx, double cy, double r, bool closed = false, double lx = 0, double ly = 0);
// A small black dot eye (for small creatures).
void dotEye(QPainter& p, double cx, double cy, double r);
// An ink line (mouth, whisker, crease).
void line(QPainter& p, QPointF a, QPointF b, double width = kLine * 0.8);
// An ink arc of an ellipse box, angles in degrees as QPainter::drawArc.
void arc(QPainter& p, double cx, double cy, double rx, double ry, double startDeg, double spanDeg,
    double width = kLine * 0.8);
// A five-pointed star.
void star(QPainter& p, double cx, double cy, double r, const QColor& fill, double line = kLine * 0.6);
// Text in the bundle's bold sans (CJK capable), fitted into the rectangle.
void text(QPainter& p, const QRectF& box, const QString& s, const QColor& fill, const QColor& outline,
    double maxSize, int align = Qt::AlignCenter);
// Runs `fn` with the painter rotated by `deg` around (cx, cy) and restores it.
void rotated(QPainter& p, double cx, double cy, double deg, const std::function<void()>& fn);
// Runs `fn` scaled by `k` about (cx, cy) and then moved by (dx, dy), and restores the painter. A
// sprite's frames all go through the same fit, so they keep in step and stay on the anchor.
void fitted(QPainter& p, double cx, double cy, double k, double dx, double dy, const std::function<void()>& fn);
// Runs `fn` mirrored left-right inside a canvas of width w.
void mirrored(QPainter& p, double w, const std::function<void()>& fn);
// A rounded panel with a soft top highlight (buttons, signs, boards).
void panel(QPainter& p, const QRectF& r, double radius, const QColor& fill, double line = kLine);

// The lower half of a hatched egg: a zigzag rim at rimY, half as wide as `half`, round
// down to bottomY.
void lowerShell(QPainter& p, double cx, double rimY, double half, double bottomY, double zig, const QColor& fill);

// A rounded button of colour c with a white arrow pointing left (back).
void backButton(QPainter& p, double w, double h, const QColor& c);

// A panda's face centred on (cx, cy), radius r (title, shell).
void pandaFace(QPainter& p, double cx, double cy, double r, bool happy);

// Smooth periodic value in [-1, 1]: a sum of sines over the period.
double wave(double x, double period, int seed);

} // namespace art
