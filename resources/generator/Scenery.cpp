// The panorama: sky, the middle strip of hills and the 16 page grounds, drawn as one landscape
// around a ring so that page 16 joins page 1 and strip piece 8 joins piece 1. Also the title
// background, the controls and the progress strip.

#include "resources/generator/Scenery.h"

#include "resources/generator/Art.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Each background layer is drawn as a function of a ring position gx rather than of canvas x, so
// ground height, ground colour, tufts and strip trees come out the same wherever two canvases
// overlap and wrap at the ring length. A page canvas shows ring points (n - 1) * 480 to n * 480, a
// fixed 480 by 320 area. page() draws ground, then tufts, then the items of the fixed table for
// that page and its two neighbours. stripPiece() does the same on the shorter ring with two hill
// layers and trees chosen by hash. The only shared state is the static item table; cell() reuses
// sky, stripPiece and page at full size and scales them down.
constexpr double kPage = 480;
constexpr double kRing = 16 * kPage;      // the pages' ring
constexpr double kStripRing = 8 * kPage;  // the middle strip's ring

const QColor kGrass(132, 196, 84);
const QColor kSand(236, 206, 140);
const QColor kSnow(238, 244, 252);

// Deterministic noise in [0, 1) for a whole number.
double hash(int i)
{
    // Negative inputs wrap when cast to unsigned, which is well defined, so every int gives a
    // value; the last step keeps x % 10000, so the result runs from 0 to 0.9999.
    unsigned x = static_cast<unsigned>(i) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x % 10000) / 10000.0;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Out-of-range t gives an end colour rather than overshooting; alpha is blended like the three
    // colour channels.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Ground colour along the ring: meadow, the desert of pages 12-13, snow on 14-15, meadow again.
QColor groundColour(double gx)
{
    // fmod keeps the sign of its first argument, so a second pass is needed for negative input:
    // -100 becomes -100, then 7580, then stays 7580; 8000 becomes 320.
    gx = std::fmod(std::fmod(gx, kRing) + kRing, kRing);
    struct Key {
        double x;
        QColor c;
    };
    // Keys rise in x. Between two keys of the same colour the ground is flat, and between
    // different colours it blends. For example gx = 5425 lies between 5330 and 5520, so t = 95 /
    // 190 = 0.5, half grass and half sand. The last key sits at kRing, so any wrapped gx finds a
    // key.
    static const Key keys[] = { { 0, kGrass }, { 5330, kGrass }, { 5520, kSand }, { 6150, kSand },
        { 6400, kSnow }, { 7060, kSnow }, { 7230, kGrass }, { kRing, kGrass } };
    for (size_t i = 1; i < std::size(keys); ++i)
        if (gx <= keys[i].x)
            return mix(keys[i - 1].c, keys[i].c, (gx - keys[i - 1].x) / (keys[i].x - keys[i - 1].x));
    // Reached only when every comparison fails, as with a NaN position.
    return kGrass;
}

// Top of the ground (y downward) at ring position gx.
double groundTop(double gx)
{
    // y grows downward, so a larger wave value puts the ground lower on the canvas.
    return 134 + 7 * wave(gx, kRing, 3);
}

// top maps a ring position to a canvas y, and originX is the ring position of canvas x = 0. Both
// callbacks are sampled in ring coordinates, so neighbouring canvases agree at their shared edge.
void fillGround(QPainter& p, double originX, double w, double h, const std::function<double(double)>& top,
    const std::function<QColor(double)>& colour)
{
    QPainterPath ground;
    // The outline starts and ends 2 points outside the canvas and below its bottom, so no stroke
    // or antialiased edge shows on the sides or bottom.
    ground.moveTo(-2, h + 2);
    // The top is sampled every 4 points. For w = 480 the samples run -2, 2, …, 482 and end exactly
    // at w + 2.
    for (double x = -2; x <= w + 2; x += 4)
        ground.lineTo(x, top(originX + x));
    ground.lineTo(w + 2, h + 2);
    ground.closeSubpath();
    QLinearGradient across(0, 0, w, 0);
    // Colour is sampled at nine evenly spaced points, 60 ring points apart on a page, and blended
    // between them, so changes shorter than that are smoothed out.
    for (int i = 0; i <= 8; ++i)
        across.setColorAt(i / 8.0, colour(originX + w * i / 8.0));
    p.setPen(Qt::NoPen);
    p.setBrush(across);
    p.drawPath(ground);
    // The second fill tints the same shape: lighter near y = 100, clear by about a third of the
    // way down, darker at the bottom. It starts at a fixed y whatever the ground height.
    QLinearGradient down(0, 100, 0, h);
    down.setColorAt(0, QColor(255, 255, 255, 40));
    down.setColorAt(0.35, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(30, 60, 0, 50));
    p.setBrush(down);
    p.drawPath(ground);
    // Only the top edge is stroked, as a separate open path, so the sides and bottom of the filled
    // shape get no outline.
    QPainterPath rim;
    rim.moveTo(-2, top(originX - 2));
    for (double x = -2; x <= w + 2; x += 4)
        rim.lineTo(x, top(originX + x));
    p.setPen(ink(kLine * 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rim);
}

// Short blades of grass scattered over the ground (fainter on sand and snow).
void tufts(QPainter& p, double originX, double w, double h)
{
    // Each 23-point cell holds one tuft, jittered 0 to 20 points right. Drawing starts one cell
    // left of the canvas. For page 2 (origin 480) first = floor(20.87) - 1 = 19, whose tuft at
    // ring x about 437 is drawn at a negative canvas x.
    const int first = static_cast<int>(std::floor(originX / 23)) - 1;
    for (int i = first; i * 23 < originX + w + 23; ++i) {
        // Cell indexes are wrapped into 0..333 before hashing, so a cell gets the same offsets on
        // every canvas that draws it.
        const int k = ((i % 334) + 334) % 334; // the ring holds 7680 / 23 ~ 334 tufts
        const double x = i * 23 + hash(k) * 20 - originX;
        // The tuft sits between 12 points below the ground top and 8 points above the canvas
        // bottom: top + 12 + hash * (h - top - 20).
        const double y = groundTop(originX + x) + 12 + hash(k + 999) * (h - groundTop(originX + x) - 20);
        // Tufts take the ground colour there, darkened, so they fade along with the lighter sand
        // and snow.
        const QColor g = groundColour(originX + x).darker(125);
        p.setPen(QPen(g, 1.4, Qt::SolidLine, Qt::RoundCap));
        // Three blades fan out from 2-point-apart roots to tips 3.5 points apart; the middle blade
        // is 2 points taller.
        for (int b = -1; b <= 1; ++b)
            p.drawLine(QPointF(x + b * 2, y), QPointF(x + b * 3.5, y - 5 - (b == 0) * 2));
    }
}

} // namespace

void sky(QPainter& p, double w, double h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(104, 186, 240));
    g.setColorAt(0.55, QColor(190, 230, 250));
    g.setColorAt(1, QColor(228, 244, 252));
    p.fillRect(QRectF(0, 0, w, h), g);
    // A soft glow of radius a quarter of the height, centred on the sun drawn below it, fades to
    // clear at its rim.
    QRadialGradient glow(QPointF(w * 0.82, h * 0.16), h * 0.25);
    glow.setColorAt(0, QColor(255, 246, 200, 200));
    glow.setColorAt(1, QColor(255, 246, 200, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);
    oval(p, w * 0.82, h * 0.16, 22, 22, kYellow, kLine);
    cloud(p, w * 0.2, h * 0.14, 34);
    cloud(p, w * 0.55, h * 0.1, 26);
    cloud(p, w * 0.68, h * 0.3, 20);
}

void cloud(QPainter& p, double cx, double cy, double s)
{
    QPainterPath c;
    // Three overlapping ellipses form the puffs, and a rounded bar under them gives a flat bottom
    // of width 2s.
    c.addEllipse(QPointF(cx - s * 0.6, cy + s * 0.1), s * 0.5, s * 0.38);
    c.addEllipse(QPointF(cx, cy - s * 0.15), s * 0.62, s * 0.52);
    c.addEllipse(QPointF(cx + s * 0.65, cy + s * 0.08), s * 0.48, s * 0.36);
    c.addRoundedRect(QRectF(cx - s * 1.0, cy, s * 2.0, s * 0.45), s * 0.22, s * 0.22);
    shape(p, merged(c), QColor(255, 255, 255, 235), kLine * 0.7);
}

void roundTree(QPainter& p, double x, double groundY, double s)
{
    // The trunk reaches 0.9s up, and the crown centres 1.25s above the ground, so s = 70 puts the
    // crown top about 126 points above the ground.
    limb(p, QPointF(x, groundY), QPointF(x, groundY - s * 0.9), s * 0.22, kBrown);
    QPainterPath crown;
    crown.addEllipse(QPointF(x, groundY - s * 1.25), s * 0.62, s * 0.55);
    crown.addEllipse(QPointF(x - s * 0.45, groundY - s * 0.95), s * 0.4, s * 0.34);
    crown.addEllipse(QPointF(x + s * 0.45, groundY - s * 0.98), s * 0.42, s * 0.34);
    shape(p, merged(crown), kGreen);
    oval(p, x - s * 0.18, groundY - s * 1.42, s * 0.2, s * 0.12, kGreenLight, 0);
}

void bush(QPainter& p, double x, double groundY, double s)
{
    QPainterPath b;
    b.addEllipse(QPointF(x - s * 0.45, groundY - s * 0.3), s * 0.42, s * 0.34);
    b.addEllipse(QPointF(x, groundY - s * 0.48), s * 0.5, s * 0.45);
    b.addEllipse(QPointF(x + s * 0.45, groundY - s * 0.3), s * 0.4, s * 0.32);
    // The rectangle fills the gap under the three puffs so the bush sits flat on groundY.
    b.addRect(QRectF(x - s * 0.8, groundY - s * 0.3, s * 1.6, s * 0.3));
    shape(p, merged(b), kGreenDark.lighter(125));
}

void flower(QPainter& p, double x, double y, const QColor& petals)
{
    line(p, QPointF(x, y), QPointF(x, y - 8), 1.2);
    for (int i = 0; i < 5; ++i) {
        // Five petals are spaced 72 degrees apart on a radius of 3 around a centre 10 points above
        // the stem base.
        const double a = i * 2 * M_PI / 5;
        oval(p, x + 3 * std::cos(a), y - 10 + 3 * std::sin(a), 2.4, 2.4, petals, 0.8);
    }
    oval(p, x, y - 10, 1.8, 1.8, kYellow, 0.6);
}

namespace {

void pond(QPainter& p, double cx, double cy, double rx, double ry)
{
    // A brown rim 4 points wider and 3 taller is drawn first, then the water on it, then a lighter
    // inner patch and two white glints.
    oval(p, cx, cy, rx + 4, ry + 3, kBrownLight, kLine);
    oval(p, cx, cy, rx, ry, kWater, kLine * 0.8);
    oval(p, cx - rx * 0.1, cy - ry * 0.15, rx * 0.75, ry * 0.55, kWaterLight.darker(105), 0);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - rx * 0.5, cy - ry * 0.2), QPointF(cx - rx * 0.2, cy - ry * 0.2));
    p.drawLine(QPointF(cx + rx * 0.2, cy + ry * 0.25), QPointF(cx + rx * 0.45, cy + ry * 0.25));
}

void reeds(QPainter& p, double x, double y)
{
    for (int i = -2; i <= 2; ++i) {
        // In C++ -1 % 2 is -1, so the stalk at i = -1 ends at y - 16 and the one at i = 1 at y -
        // 28. Stalks -2, 0 and 2 end at y - 22.
        limb(p, QPointF(x + i * 4, y), QPointF(x + i * 6, y - 22 - (i % 2) * 6), 2.2, kGreenDark, 0.8);
        // Only the even stalks, -2, 0 and 2, get a cattail head.
        if (i % 2 == 0)
            oval(p, x + i * 6, y - 22 - (i % 2) * 6, 2.2, 5, kBrown, 0.8);
    }
}

void pine(QPainter& p, double x, double groundY, double s, bool snowy)
{
    limb(p, QPointF(x, groundY), QPointF(x, groundY - s * 0.4), s * 0.16, kBrown);
    for (int i = 0; i < 3; ++i) {
        // Three tiers, each 0.38s higher and 0.12s narrower in half-width than the one below;
        // later tiers overlap the earlier ones.
        const double base = groundY - s * 0.3 - i * s * 0.38;
        const double half = s * (0.5 - i * 0.12);
        QPainterPath t;
        t.moveTo(x - half, base);
        t.lineTo(x, base - s * 0.6);
        t.lineTo(x + half, base);
        t.closeSubpath();
        shape(p, t, kGreenDark);
        if (snowy) {
            QPainterPath cap;
            // Each cap runs from the tier's apex down to 0.33s above the tier's base, with a
            // curved lower edge.
            cap.moveTo(x - half * 0.45, base - s * 0.33);
            cap.lineTo(x, base - s * 0.6);
            cap.lineTo(x + half * 0.45, base - s * 0.33);
            cap.quadTo(x, base - s * 0.25, x - half * 0.45, base - s * 0.33);
            shape(p, cap, kWhite, kLine * 0.6);
        }
    }
}

void appleTree(QPainter& p, double x, double groundY, double s)
{
    roundTree(p, x, groundY, s);
    // Apple offsets are in units of s, so they scale with the tree; negative y is up.
    const double pts[][2] = { { -0.3, -1.1 }, { 0.25, -1.35 }, { 0.45, -0.95 }, { -0.5, -0.85 }, { 0.05, -1.0 } };
    for (const auto& a : pts)
        oval(p, x + a[0] * s, groundY + a[1] * s, s * 0.07, s * 0.07, kRed, 0.8);
}

void palm(QPainter& p, double x, double groundY, double s)
{
    QPainterPath trunk(QPointF(x, groundY));
    trunk.quadTo(x + s * 0.15, groundY - s * 0.5, x + s * 0.05, groundY - s);
    tube(p, trunk, s * 0.12, kBrownLight);
    for (int i = 0; i < 5; ++i) {
        // Angles run from 0.1π to 0.9π. Since cos changes sign, the first two leaves bend right,
        // the middle one almost straight up, and the last two left.
        const double a = M_PI * (0.1 + i * 0.2);
        QPainterPath leaf(QPointF(x + s * 0.05, groundY - s));
        leaf.quadTo(x + s * 0.05 - std::cos(a) * s * 0.3, groundY - s - s * 0.35,
            x + s * 0.05 - std::cos(a) * s * 0.55, groundY - s + s * 0.1 - std::sin(a) * s * 0.15);
        tube(p, leaf, s * 0.1, kGreen, kLine * 0.8);
    }
}

void cactus(QPainter& p, double x, double groundY, double s)
{
    limb(p, QPointF(x, groundY), QPointF(x, groundY - s), s * 0.26, kGreen);
    // Each arm is an L-shaped path drawn as a tube: out sideways from the trunk, then up.
    QPainterPath arm(QPointF(x, groundY - s * 0.45));
    arm.lineTo(x + s * 0.3, groundY - s * 0.45);
    arm.lineTo(x + s * 0.3, groundY - s * 0.75);
    tube(p, arm, s * 0.16, kGreen);
    QPainterPath arm2(QPointF(x, groundY - s * 0.6));
    arm2.lineTo(x - s * 0.28, groundY - s * 0.6);
    arm2.lineTo(x - s * 0.28, groundY - s * 0.85);
    tube(p, arm2, s * 0.16, kGreen);
}

void rock(QPainter& p, double x, double groundY, double s)
{
    QPainterPath r;
    r.moveTo(x - s * 0.6, groundY);
    r.cubicTo(x - s * 0.6, groundY - s * 0.6, x + s * 0.5, groundY - s * 0.7, x + s * 0.6, groundY);
    r.closeSubpath();
    shape(p, r, kGreyLight);
}

void fence(QPainter& p, double x, double groundY, double length)
{
    // Posts every 18 points up to and including x + length; length 130 gives posts at offsets 0,
    // 18, …, 126, eight posts. Both rails run 4 points past the end posts.
    for (double fx = x; fx <= x + length; fx += 18)
        limb(p, QPointF(fx, groundY), QPointF(fx, groundY - 26), 5, kBrownLight, kLine * 0.8);
    limb(p, QPointF(x - 4, groundY - 18), QPointF(x + length + 4, groundY - 18), 4, kBrownLight, kLine * 0.8);
    limb(p, QPointF(x - 4, groundY - 8), QPointF(x + length + 4, groundY - 8), 4, kBrownLight, kLine * 0.8);
}

void igloo(QPainter& p, double x, double groundY, double s)
{
    QPainterPath dome;
    dome.moveTo(x - s, groundY);
    // In Qt angles count counter-clockwise from 3 o'clock with 90 at the top, so sweeping -180
    // from 180 traces the upper half of the circle.
    dome.arcTo(QRectF(x - s, groundY - s, 2 * s, 2 * s), 180, -180);
    dome.closeSubpath();
    shape(p, dome, kSnow);
    for (int i = 1; i <= 2; ++i)
        arc(p, x, groundY, s * i / 3.0 + s * 0.2, s * i / 3.0 + s * 0.2, 10, 160, 1.0);
    QPainterPath door;
    door.moveTo(x - s * 0.25, groundY);
    // The door is the upper half of an ellipse 0.5s wide and 0.4s tall, closed along the ground.
    door.arcTo(QRectF(x - s * 0.25, groundY - s * 0.4, s * 0.5, s * 0.8), 180, -180);
    door.closeSubpath();
    shape(p, door, QColor(80, 110, 150));
}

void snowman(QPainter& p, double x, double groundY, double s)
{
    oval(p, x, groundY - s * 0.3, s * 0.32, s * 0.3, kWhite);
    oval(p, x, groundY - s * 0.75, s * 0.22, s * 0.2, kWhite);
    dotEye(p, x - s * 0.07, groundY - s * 0.8, 1.4);
    dotEye(p, x + s * 0.07, groundY - s * 0.8, 1.4);
    QPainterPath nose(QPointF(x, groundY - s * 0.74));
    nose.lineTo(x + s * 0.16, groundY - s * 0.72);
    nose.lineTo(x, groundY - s * 0.7);
    shape(p, nose, kOrange, 0.8);
}

void dogHouse(QPainter& p, double x, double groundY, double s)
{
    // The save and restore keep the pen and brush that shape() sets from reaching the caller.
    p.save();
    QPainterPath body;
    body.addRect(QRectF(x - s * 0.5, groundY - s * 0.6, s, s * 0.6));
    shape(p, body, QColor(226, 120, 80));
    QPainterPath roof;
    roof.moveTo(x - s * 0.62, groundY - s * 0.55);
    roof.lineTo(x, groundY - s * 1.0);
    roof.lineTo(x + s * 0.62, groundY - s * 0.55);
    roof.closeSubpath();
    shape(p, roof, QColor(160, 70, 60));
    QPainterPath door;
    door.moveTo(x - s * 0.2, groundY);
    door.lineTo(x - s * 0.2, groundY - s * 0.3);
    // The door's straight sides run up to 0.3s, then an arch from a 0.4s by 0.36s ellipse; its
    // upper half reaches 0.48s above ground.
    door.arcTo(QRectF(x - s * 0.2, groundY - s * 0.48, s * 0.4, s * 0.36), 180, -180);
    door.lineTo(x + s * 0.2, groundY);
    door.closeSubpath();
    shape(p, door, kBlack);
    p.restore();
}

void wallWithHole(QPainter& p, double x, double groundY, double w, double h)
{
    QPainterPath wall;
    wall.addRect(QRectF(x, groundY - h, w, h));
    shape(p, wall, QColor(240, 226, 196));
    // Mortar lines every 14 points, only while strictly below the wall's top; h = 70 gives rows at
    // 14, 28, 42 and 56.
    for (int row = 1; row * 14 < h; ++row)
        line(p, QPointF(x, groundY - row * 14), QPointF(x + w, groundY - row * 14), 0.8);
    QPainterPath hole;
    hole.moveTo(x + w * 0.35, groundY);
    // The arch's ellipse spans groundY - 22 to groundY + 18, so its upper half peaks 22 points up
    // and ends 2 points above the ground before closing back to the start.
    hole.arcTo(QRectF(x + w * 0.35, groundY - 22, w * 0.3, 40), 180, -180);
    hole.closeSubpath();
    shape(p, hole, kBlack);
}

void nest(QPainter& p, double x, double y, double rx, double ry)
{
    oval(p, x, y, rx, ry, QColor(200, 160, 90));
    oval(p, x, y - ry * 0.1, rx * 0.8, ry * 0.65, QColor(170, 126, 66), kLine * 0.6);
    p.setPen(QPen(QColor(120, 84, 40), 1.0));
    for (int i = 0; i < 14; ++i) {
        // 14 twigs at π/7 steps, each from 0.85 of the radius out to the rim half a radian further
        // on, so they lie slantwise around the nest.
        const double a = i * M_PI / 7;
        p.drawLine(QPointF(x + std::cos(a) * rx * 0.85, y + std::sin(a) * ry * 0.85),
            QPointF(x + std::cos(a + 0.5) * rx, y + std::sin(a + 0.5) * ry));
    }
}

void volcano(QPainter& p, double x, double groundY, double s)
{
    QPainterPath v;
    v.moveTo(x - s, groundY);
    v.lineTo(x - s * 0.22, groundY - s * 0.8);
    v.lineTo(x + s * 0.22, groundY - s * 0.8);
    v.lineTo(x + s, groundY);
    v.closeSubpath();
    shape(p, v, QColor(150, 120, 110));
    QPainterPath lava;
    lava.moveTo(x - s * 0.22, groundY - s * 0.8);
    // The lava zigzags down from both crater corners to between 0.5s and 0.7s above the ground; a
    // small cloud above the crater stands for smoke.
    lava.lineTo(x - s * 0.1, groundY - s * 0.55);
    lava.lineTo(x, groundY - s * 0.7);
    lava.lineTo(x + s * 0.1, groundY - s * 0.5);
    lava.lineTo(x + s * 0.22, groundY - s * 0.8);
    lava.closeSubpath();
    shape(p, lava, kOrange, kLine * 0.7);
    cloud(p, x, groundY - s * 0.95, s * 0.25);
}

void dune(QPainter& p, double x, double groundY, double s)
{
    QPainterPath d;
    d.moveTo(x - s, groundY);
    d.quadTo(x - s * 0.2, groundY - s * 0.5, x + s, groundY);
    d.closeSubpath();
    shape(p, d, kSand.darker(108), kLine * 0.8);
}

void mud(QPainter& p, double cx, double cy, double rx, double ry)
{
    oval(p, cx, cy, rx, ry, QColor(150, 110, 70), kLine * 0.8);
    oval(p, cx - rx * 0.2, cy - ry * 0.2, rx * 0.4, ry * 0.3, QColor(175, 135, 90), 0);
}

void burrow(QPainter& p, double cx, double cy)
{
    oval(p, cx, cy, 20, 9, QColor(150, 110, 70), kLine * 0.8);
    oval(p, cx, cy + 1, 13, 6, kBlack, 0);
}

enum class Kind { Tree, AppleTree, Pine, SnowPine, Bush, Flowers, Rock, Fence, Pond, Lake, Reeds, Palm, Cactus, Dune,
    Igloo, Snowman, DogHouse, Wall, Nest, Volcano, Mud, Burrow, BigTree };

// page is 1 to 16. x can fall outside 0..480 for items that overhang into a neighbour. a and b
// depend on kind: size for trees, length for Fence, width and height for Wall, radii for Pond,
// Lake, Nest and Mud. Flowers, Reeds and Burrow ignore them.
struct Item {
    int page;
    Kind kind;
    double x, y; // page-local, y upward from the page's bottom
    double a, b; // size or radii
};

// What stands on each page, placed around the creatures' spots.
const std::vector<Item>& items()
{
    // Built once on first call and shared by every later page draw; the order within a page breaks
    // ties in drawing order.
    static const std::vector<Item> list = {
        { 1, Kind::Tree, 40, 190, 70, 0 }, { 1, Kind::Fence, 150, 175, 130, 0 }, { 1, Kind::Mud, 250, 100, 70, 18 },
        { 1, Kind::Pond, 430, 62, 85, 34 }, { 1, Kind::Flowers, 170, 40, 0, 0 }, { 1, Kind::Reeds, 500, 80, 0, 0 },
        { 2, Kind::Lake, 330, 176, 80, 16 }, { 2, Kind::Bush, 30, 150, 40, 0 }, { 2, Kind::Flowers, 300, 60, 0, 0 },
        { 2, Kind::Tree, 450, 188, 60, 0 }, { 2, Kind::Flowers, 60, 30, 0, 0 },
        { 3, Kind::Fence, 80, 186, 200, 0 }, { 3, Kind::Bush, 420, 170, 36, 0 }, { 3, Kind::Flowers, 200, 50, 0, 0 },
        { 3, Kind::Rock, 400, 40, 30, 0 },
        { 4, Kind::BigTree, 120, 180, 95, 0 }, { 4, Kind::AppleTree, 425, 150, 120, 0 }, { 4, Kind::Rock, 300, 30, 26, 0 },
        { 5, Kind::BigTree, 400, 150, 110, 0 }, { 5, Kind::Bush, 120, 160, 44, 0 }, { 5, Kind::Flowers, 220, 50, 0, 0 },
        { 6, Kind::BigTree, 150, 172, 105, 0 }, { 6, Kind::Burrow, 370, 60, 0, 0 }, { 6, Kind::Flowers, 250, 40, 0, 0 },
        { 6, Kind::Bush, 440, 170, 36, 0 },
        { 7, Kind::Palm, 60, 160, 110, 0 }, { 7, Kind::Pond, 362, 58, 80, 24 }, { 7, Kind::Reeds, 300, 60, 0, 0 },
        { 8, Kind::Pond, 250, 84, 225, 58 }, { 8, Kind::Reeds, 455, 120, 0, 0 }, { 8, Kind::Reeds, 30, 110, 0, 0 },
        { 8, Kind::Tree, 120, 192, 50, 0 },
        { 9, Kind::Pond, 260, 150, 210, 22 }, { 9, Kind::Reeds, 40, 140, 0, 0 }, { 9, Kind::Palm, 420, 160, 100, 0 },
        { 9, Kind::Reeds, 300, 40, 0, 0 },
        { 10, Kind::Palm, 330, 180, 120, 0 }, { 10, Kind::Bush, 420, 150, 50, 0 }, { 10, Kind::Bush, 40, 160, 40, 0 },
        { 10, Kind::Flowers, 250, 40, 0, 0 },
        { 11, Kind::Volcano, 390, 188, 90, 0 }, { 11, Kind::Nest, 160, 70, 62, 36 }, { 11, Kind::Palm, 60, 170, 100, 0 },
        { 12, Kind::Pond, 235, 50, 60, 16 }, { 12, Kind::Palm, 150, 110, 90, 0 }, { 12, Kind::Dune, 440, 180, 90, 0 },
        { 13, Kind::Dune, 120, 180, 120, 0 }, { 13, Kind::Cactus, 260, 120, 60, 0 }, { 13, Kind::Cactus, 410, 70, 40, 0 },
        { 14, Kind::SnowPine, 80, 170, 80, 0 }, { 14, Kind::Snowman, 300, 100, 70, 0 }, { 14, Kind::SnowPine, 420, 180, 60, 0 },
        { 15, Kind::Igloo, 90, 170, 50, 0 }, { 15, Kind::SnowPine, 440, 176, 64, 0 },
        { 16, Kind::DogHouse, 300, 150, 110, 0 }, { 16, Kind::Wall, 380, 40, 100, 70 }, { 16, Kind::Fence, 20, 180, 200, 0 },
        { 16, Kind::Flowers, 120, 40, 0, 0 }, { 16, Kind::Tree, 200, 190, 56, 0 },
    };
    return list;
}

void drawItem(QPainter& p, const Item& it, double dx)
{
    // The table's y counts up from the page bottom, and the canvas is 320 high, so y = 190 becomes
    // canvas y = 130. For ponds, mud, nests and burrows this is the centre, for the rest the
    // ground point.
    const double x = it.x + dx, y = 320 - it.y;
    switch (it.kind) {
    case Kind::Tree: roundTree(p, x, y, it.a); break;
    case Kind::BigTree:
        roundTree(p, x, y, it.a);
        // The extra branch leaves the trunk at 0.75a and reaches 0.55a left, thickness 0.09a.
        limb(p, QPointF(x, y - it.a * 0.75), QPointF(x - it.a * 0.55, y - it.a * 0.62), it.a * 0.09, kBrown);
        break;
    case Kind::AppleTree: appleTree(p, x, y, it.a); break;
    case Kind::Pine: pine(p, x, y, it.a, false); break;
    case Kind::SnowPine: pine(p, x, y, it.a, true); break;
    case Kind::Bush: bush(p, x, y, it.a); break;
    case Kind::Flowers:
        flower(p, x, y, kPink);
        // The three flowers are spread 12 points apart, with small vertical offsets so they don't
        // line up.
        flower(p, x + 12, y + 4, kWhite);
        flower(p, x + 24, y - 2, kYellow);
        break;
    case Kind::Rock: rock(p, x, y, it.a); break;
    case Kind::Fence: fence(p, x, y, it.a); break;
    case Kind::Pond:
    case Kind::Lake: pond(p, x, y, it.a, it.b); break;
    case Kind::Reeds: reeds(p, x, y); break;
    case Kind::Palm: palm(p, x, y, it.a); break;
    case Kind::Cactus: cactus(p, x, y, it.a); break;
    case Kind::Dune: dune(p, x, y, it.a); break;
    case Kind::Igloo: igloo(p, x, y, it.a); break;
    case Kind::Snowman: snowman(p, x, y, it.a); break;
    case Kind::DogHouse: dogHouse(p, x, y, it.a); break;
    case Kind::Wall: wallWithHole(p, x, y, it.a, it.b); break;
    case Kind::Nest: nest(p, x, y, it.a, it.b); break;
    case Kind::Volcano: volcano(p, x, y, it.a); break;
    case Kind::Mud: mud(p, x, y, it.a, it.b); break;
    case Kind::Burrow: burrow(p, x, y); break;
    }
}

// Items of pages n-1, n and n+1 (around the ring), far ones first.
void pageItems(QPainter& p, int n)
{
    struct Placed {
        const Item* item;
        double dx;
    };
    std::vector<Placed> placed;
    for (const Item& it : items()) {
        for (int d = -1; d <= 1; ++d) {
            // Wraps neighbours around the ring: for n = 1, d = -1 gives (1 - 1 - 1 + 16) % 16 + 1
            // = 16, and for n = 16, d = 1 gives 1. The page 1 reeds at x = 500 are thus also drawn
            // on page 2 at 20.
            const int neighbour = (n - 1 + d + 16) % 16 + 1;
            if (it.page == neighbour)
                placed.push_back({ &it, d * kPage });
        }
    }
    // Larger table y means further up the page, and so further back; those are drawn first so
    // nearer items cover them. stable_sort keeps table order among equal y.
    std::stable_sort(placed.begin(), placed.end(),
        [](const Placed& a, const Placed& b) { return a.item->y > b.item->y; });
    for (const Placed& pl : placed)
        drawItem(p, *pl.item, pl.dx);
}

double stripTop(double gx, int layer)
{
    // Layer 0 sits higher (base 84) and sways more (22), layer 1 lower (base 112) and flatter
    // (14), so the nearer layer covers the lower part of the farther one.
    return layer == 0 ? 84 + 22 * wave(gx, kStripRing, 1) : 112 + 14 * wave(gx, kStripRing, 5);
}

QColor stripColour(double gx, int layer)
{
    // the far hills whiten towards the snowy part of the ring
    const double snow = std::max(0.0, std::cos(2 * M_PI * (gx - 3300) / kStripRing));
    return layer == 0 ? mix(QColor(150, 196, 170), QColor(228, 236, 246), snow * snow)
                      : mix(QColor(110, 176, 96), QColor(200, 220, 232), snow * snow * 0.6);
}

} // namespace

void page(QPainter& p, int n)
{
    // Page 3 starts at ring position 960; the ground is drawn across the full 480 by 320 canvas
    // whatever its real size.
    const double origin = (n - 1) * kPage;
    fillGround(p, origin, kPage, 320, groundTop, groundColour);
    tufts(p, origin, kPage, 320);
    pageItems(p, n);
}

void stripPiece(QPainter& p, int n)
{
    const double origin = (n - 1) * kPage;
    // Layer 0 is drawn first so that layer 1 covers its lower part.
    for (int layer = 0; layer < 2; ++layer) {
        fillGround(p, origin, kPage, 320, [layer](double gx) { return stripTop(gx, layer); },
            [layer](double gx) { return stripColour(gx, layer); });
    }
    // trees along the near crest, every 96 points of the ring
    for (int i = -1; i <= 6; ++i) {
        // 40 slots of 96 points make 3840, exactly kStripRing. Eight slots from one before the
        // piece's start cover 480 points plus margins.
        const int k = ((int(origin / 96) + i) % 40 + 40) % 40;
        const double gx = k * 96 + hash(k) * 40;
        // A slot across the ring's seam is moved by a whole ring. On piece 8 (origin 3360), slot 0
        // lands at gx minus 3360, far left, then plus 3840 gives 480 + gx, just past the right
        // edge. That tree thus joins piece 1's left edge.
        double x = gx - origin;
        if (x < -60)
            x += kStripRing;
        if (x > kPage + 60)
            x -= kStripRing;
        // Slots outside the 60-point margin, or whose hash is below 0.35, get no tree.
        if (x < -60 || x > kPage + 60 || hash(k + 77) < 0.35)
            continue;
        // Size is 26 to about 40; the base is set 6 points below the near crest so the trunk meets
        // the hill.
        const double s = 26 + hash(k + 5) * 14;
        if (stripColour(gx, 1).blue() > 180)
            pine(p, x, stripTop(gx, 1) + 6, s, true);
        else
            roundTree(p, x, stripTop(gx, 1) + 6, s);
    }
}

namespace {

void titleBackground(QPainter& p, double w, double h)
{
    sky(p, w, h);
    // Two hill bands with fixed colours, sampled from canvas x and not the ring, so the title
    // ground doesn't repeat page ground.
    fillGround(p, 0, w, h, [](double x) { return 150 + 16 * wave(x, 960, 2); },
        [](double) { return QColor(150, 200, 170); });
    fillGround(p, 0, w, h, [](double x) { return 190 + 12 * wave(x, 960, 4); }, [](double) { return kGrass; });
    roundTree(p, 40, 196, 70);
    roundTree(p, 455, 190, 56);
    bush(p, 110, 200, 36);
    tufts(p, 0, w, h);
}

// Grass along the bottom edge, taller at the corners, over the title's figures.
void titleGrass(QPainter& p, double w, double h)
{
    QPainterPath grass;
    grass.moveTo(-2, h + 2);
    // 97 points alternate: odd i are the valleys between blades, even i are tips raised by a
    // further 8 to 14 points.
    for (int i = 0; i <= 96; ++i) {
        const double x = i * w / 96;
        // edge is the cubed distance from the centre, 0 in the middle and 1 at each side. At x =
        // w/4 it is 0.125, lifting tips by 5. At the corners tips rise 40 and valleys 30.
        const double edge = std::pow(std::abs(x - w / 2) / (w / 2), 3);
        const double tip = h - 14 - edge * 40 - (i % 2 ? 0 : 8 + 6 * hash(i));
        grass.lineTo(x, i % 2 ? h - 6 - edge * 30 : tip);
    }
    grass.lineTo(w + 2, h + 2);
    grass.closeSubpath();
    QLinearGradient g(0, h - 60, 0, h);
    g.setColorAt(0, kGreenLight);
    g.setColorAt(1, kGreen);
    p.setBrush(g);
    p.setPen(ink(kLine * 0.8));
    p.drawPath(grass);
    flower(p, 20, h - 18, kPink);
    flower(p, 60, h - 10, kYellow);
    flower(p, 430, h - 16, kWhite);
    flower(p, 462, h - 22, kPink);
}

void arrowButton(QPainter& p, double w, double h)
{
    backButton(p, w, h, kOrange);
}

void musicNote(QPainter& p, double cx, double cy, double s)
{
    limb(p, QPointF(cx - s * 0.3, cy + s * 0.3), QPointF(cx - s * 0.3, cy - s * 0.5), s * 0.12, kWhite, kLine * 0.6);
    limb(p, QPointF(cx + s * 0.35, cy + s * 0.2), QPointF(cx + s * 0.35, cy - s * 0.6), s * 0.12, kWhite, kLine * 0.6);
    limb(p, QPointF(cx - s * 0.3, cy - s * 0.5), QPointF(cx + s * 0.35, cy - s * 0.6), s * 0.2, kWhite, kLine * 0.6);
    oval(p, cx - s * 0.45, cy + s * 0.32, s * 0.2, s * 0.15, kWhite, kLine * 0.6);
    oval(p, cx + s * 0.2, cy + s * 0.22, s * 0.2, s * 0.15, kWhite, kLine * 0.6);
}

void musicSwitch(QPainter& p, double w, double h, bool on)
{
    panel(p, QRectF(2, 2, w - 4, h - 4), 9, on ? kGreen : kGrey);
    musicNote(p, w / 2, h / 2, h * 0.55);
    // When off, a red slash crosses the note from lower left to upper right.
    if (!on) {
        p.setPen(QPen(kRed, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.25, h * 0.78), QPointF(w * 0.75, h * 0.22));
    }
}

// The progress marker: a yellow frame whose top tab stands above the strip.
void marker(QPainter& p, double w, double h)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 1, w - 2, h - 2), 4, 4);
    QPainterPath hole;
    // Removing the inner rectangle leaves a border 2.5 points wide on the sides and bottom and a
    // 9-point band at the top, where the red tip sits.
    hole.addRoundedRect(QRectF(3.5, 10, w - 7, h - 13), 2, 2);
    shape(p, frame.subtracted(hole), kYellow, kLine * 0.6);
    QPainterPath tip;
    tip.moveTo(w / 2 - 4, 3);
    tip.lineTo(w / 2 + 4, 3);
    tip.lineTo(w / 2, 8);
    tip.closeSubpath();
    shape(p, tip, kRed, 0.6);
}

void strip(QPainter& p, double w, double h)
{
    QPainterPath bar;
    bar.addRoundedRect(QRectF(1, 1, w - 2, h - 1), 6, 6);
    p.setBrush(QColor(70, 50, 36, 190));
    p.setPen(ink(1.0));
    p.drawPath(bar);
}

// Progress cell i: a small view of the page it stands for.
void cell(QPainter& p, double w, double h, int i)
{
    // Maps each of the 20 progress cells to the page it shows. The clamp makes any index outside
    // 1..20 show the first or last cell's page.
    static const int pageOfCell[] = { 16, 16, 16, 1, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 15 };
    const int n = pageOfCell[std::clamp(i, 1, 20) - 1];
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.save();
    p.setClipPath(clip);
    // Everything below is drawn at the full 480 by 320 size and scaled to the cell: a 24 by 16
    // cell gives a factor of 0.05 both ways.
    p.scale(w / 480.0, h / 320.0);
    sky(p, 480, 320);
    // Two pages share each strip piece: pages 1 and 2 use piece 1, pages 15 and 16 use piece 8.
    stripPiece(p, (n + 1) / 2);
    page(p, n);
    p.restore();
    // The clip is lifted by the restore, so the white outline is drawn whole over the cell's edge.
    p.setPen(QPen(kWhite, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

} // namespace

void registerScenery(Registry& r)
{
    r.add("bg3_1.png", sky);
    // The lambdas drop the canvas size: page and stripPiece always work in the 480 by 320 ring
    // layout.
    r.addFrames("bg2_", [](QPainter& p, double, double, int n) { stripPiece(p, n); });
    r.addFrames("bg1_", [](QPainter& p, double, double, int n) { page(p, n); });
    r.add("mainbg.png", titleBackground);
    r.add("cao.png", titleGrass);
    r.add("back.png", arrowButton);
    r.add("muiscon.png", [](QPainter& p, double w, double h) { musicSwitch(p, w, h, true); });
    r.add("muiscoff.png", [](QPainter& p, double w, double h) { musicSwitch(p, w, h, false); });
    r.add("kuang.png", marker);
    r.add("jdt.png", strip);
    r.addFrames("jdt_", cell);
}

} // namespace art
