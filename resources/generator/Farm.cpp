// Pages 1 to 3: pig, mother pig and her food, swan and star, ripples, sheep, worm, cow and
// its zones, kangaroo and its pouch. Every creature keeps one canvas for all its frames.

#include "resources/generator/Art.h"

#include <cmath>

namespace art {

namespace {

// ---- pig (faces left) ----------------------------------------------------------------

struct PigPose {
    double headDrop = 0;  // head lowered by this many points
    double bob = 0;       // body raised
    bool mouthOpen = false;
    bool eyesClosed = false;
    double tail = 0;      // tail curl turn, -1 .. 1
    double ear = 0;       // ear flick
    bool food = false;    // food on the ground in front
};

void pig(QPainter& p, double w, double h, const PigPose& s, double scale = 1.0)
{
    p.save();
    // 2 points up, with the legs a little shorter, so the feet keep clear of the bottom edge
    p.translate(w / 2, h - 2);
    p.scale(scale, scale);
    p.translate(-45, -70);
    const double by = 38 - s.bob;
    if (s.food) {
        oval(p, 14, 66, 12, 3.5, QColor(210, 170, 60), kLine * 0.7);
        oval(p, 9, 63, 3, 3, kRed, 0.8);
        oval(p, 17, 63.5, 3, 2.5, kGreenLight, 0.8);
    }
    // tail
    QPainterPath tail(QPointF(78, by - 4));
    tail.cubicTo(88, by - 10 - 4 * s.tail, 90, by + 2, 84, by - 2 + 3 * s.tail);
    p.setPen(ink(kLine * 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.setPen(QPen(kPinkDark, kLine * 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    for (double lx : { 30.0, 66.0 })
        limb(p, QPointF(lx, by + 8), QPointF(lx, 64), 9, kPinkDark);
    oval(p, 52, by, 30, 20, kPink);
    for (double lx : { 38.0, 74.0 })
        limb(p, QPointF(lx, by + 10), QPointF(lx, 65), 9, kPink);
    const double hy = by - 8 + s.headDrop;
    QPainterPath ear1;
    ear1.moveTo(22, hy - 10);
    ear1.lineTo(18 - s.ear * 3, hy - 24 - s.ear * 2);
    ear1.lineTo(32, hy - 14);
    ear1.closeSubpath();
    shape(p, ear1, kPinkDark);
    oval(p, 22, hy, 17, 15, kPink);
    QPainterPath ear2;
    ear2.moveTo(26, hy - 12);
    ear2.lineTo(34 + s.ear * 2, hy - 26);
    ear2.lineTo(36, hy - 9);
    ear2.closeSubpath();
    shape(p, ear2, kPink);
    oval(p, 9, hy + 4, 7, 6, kPinkDark, kLine * 0.8);
    oval(p, 7, hy + 3, 1.3, 2, kInk, 0);
    oval(p, 11, hy + 3, 1.3, 2, kInk, 0);
    eye(p, 20, hy - 4, 3.2, s.eyesClosed, -1, 0);
    if (s.mouthOpen)
        oval(p, 16, hy + 11, 4, 3, kRed, kLine * 0.7);
    else
        arc(p, 16, hy + 8, 4, 3, 200, 140);
    p.restore();
}

void piglet(QPainter& p, double w, double h, int n)
{
    PigPose s;
    s.tail = n % 2 ? 1 : -1;
    s.ear = n == 2 ? 1 : 0;
    s.bob = n == 3 ? 1.5 : 0;
    s.headDrop = n == 3 ? -2 : 0;
    s.eyesClosed = n == 4;
    pig(p, w, h, s, 0.82);
}

void pigletEats(QPainter& p, double w, double h, int n)
{
    static const double drop[] = { 6, 14, 14, 4, 14, 14, 0 };
    PigPose s;
    s.headDrop = drop[n - 1];
    s.mouthOpen = n == 3 || n == 4 || n == 6;
    s.eyesClosed = n == 7;
    s.tail = n % 2 ? 1 : -1;
    s.food = n < 7;
    pig(p, w, h, s, 0.82);
}

// ---- mother pig (lies on her side, faces left) ---------------------------------------

void motherPig(QPainter& p, double w, double h, int n, bool awake, double headUp, bool mouth, bool happy)
{
    const double breathe = awake ? 0 : (n % 2 ? 1.2 : -0.6);
    // a little smaller about the canvas centre, so snout, tail, legs and the highest z keep clear
    // of the edges
    p.save();
    p.translate(w / 2, h / 2);
    p.scale(0.955, 0.955);
    p.translate(-w / 2, -h / 2);
    for (double lx : { 52.0, 84.0 })
        limb(p, QPointF(lx, 54), QPointF(lx + 8, 66), 10, kPinkDark);
    QPainterPath tail(QPointF(100, 44));
    tail.cubicTo(110, 36, 110, 50, 104, 46);
    p.setPen(ink(kLine * 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    oval(p, 68, 48 - breathe / 2, 38, 20 + breathe, kPink);
    oval(p, 70, 60, 20, 4, kPinkDark.lighter(110), 0);
    const double hx = 26, hy = 44 - headUp;
    QPainterPath ear;
    ear.moveTo(26, hy - 12);
    ear.lineTo(36, hy - 26);
    ear.lineTo(40, hy - 8);
    ear.closeSubpath();
    shape(p, ear, kPinkDark);
    oval(p, hx, hy, 19, 16, kPink);
    oval(p, 10, hy + 5, 8, 7, kPinkDark, kLine * 0.8);
    oval(p, 8, hy + 4, 1.4, 2.2, kInk, 0);
    oval(p, 12.5, hy + 4, 1.4, 2.2, kInk, 0);
    eye(p, 24, hy - 4, 3.6, !awake || happy, -1, headUp > 4 ? -1 : 0);
    if (mouth)
        oval(p, 18, hy + 12, 5, 3.5, kRed, kLine * 0.7);
    else
        arc(p, 18, hy + 9, 5, 3, 200, 140);
    if (!awake) {
        // the snore: Zs drifting up, one more each frame
        for (int i = 0; i < 1 + (n - 1) % 4; ++i)
            text(p, QRectF(40 + i * 12, 18 - i * 6, 12, 12), "z", QColor(90, 120, 210), kWhite, 11 + i * 2);
    }
    p.restore();
}

void motherPigIdle(QPainter& p, double w, double h, int n) { motherPig(p, w, h, n, false, 0, false, false); }

void motherPigEats(QPainter& p, double w, double h, int n)
{
    static const double up[] = { 4, 10, 2, 2, 6 };
    motherPig(p, w, h, n, true, up[n - 1], n == 2 || n == 4, n == 5);
}

// ---- her three foods ----------------------------------------------------------------

void food(QPainter& p, double w, double h, int n)
{
    if (n == 1) { // corn cob, a little smaller and left of centre so the leaf keeps clear of the edge
        p.save();
        p.translate(w / 2 - 2, h / 2);
        p.scale(0.9, 0.9);
        p.translate(-w / 2, -h / 2);
        rotated(p, w / 2, h / 2, -30, [&] {
            oval(p, w / 2, h / 2, 11, 6, kYellow);
            for (int i = -2; i <= 2; ++i)
                line(p, QPointF(w / 2 + i * 4, h / 2 - 5), QPointF(w / 2 + i * 4, h / 2 + 5), 0.8);
            QPainterPath leaf(QPointF(w / 2 + 8, h / 2));
            leaf.quadTo(w / 2 + 16, h / 2 - 8, w / 2 + 13, h / 2 + 7);
            leaf.closeSubpath();
            shape(p, leaf, kGreen, kLine * 0.7);
        });
        p.restore();
    } else if (n == 2) { // apple, a little smaller about the centre so stem and bottom keep clear
        p.save();
        p.translate(w / 2, h / 2);
        p.scale(0.9, 0.9);
        p.translate(-w / 2, -h / 2);
        oval(p, w / 2, h / 2 + 2, 9, 8.5, kRed);
        limb(p, QPointF(w / 2, h / 2 - 5), QPointF(w / 2 + 1, h / 2 - 10), 2, kBrown, 0.7);
        oval(p, w / 2 + 5, h / 2 - 8, 4, 2, kGreen, 0.7);
        oval(p, w / 2 - 3, h / 2, 2, 3, QColor(255, 255, 255, 120), 0);
        p.restore();
    } else { // watermelon slice
        QPainterPath slice;
        slice.moveTo(3, 8);
        slice.quadTo(w / 2, h + 10, w - 3, 8);
        slice.closeSubpath();
        shape(p, slice, kGreen);
        QPainterPath flesh;
        flesh.moveTo(6, 8);
        flesh.quadTo(w / 2, h + 4, w - 6, 8);
        flesh.closeSubpath();
        shape(p, flesh, kRed, 0);
        for (double sx : { w / 2 - 6, w / 2, w / 2 + 6 })
            oval(p, sx, 12, 1, 1.6, kBlack, 0);
        line(p, QPointF(3, 8), QPointF(w - 3, 8));
    }
}

// ---- swan (faces left unless turned) --------------------------------------------------

struct SwanPose {
    double neckLean = 0;   // head further left (points)
    double headUp = 0;     // head raised
    bool beakOpen = false;
    double wing = 0;       // wing raised, 0 .. 1
    bool lookBack = false; // head turned back over the body
    double bob = 0;
};

void swan(QPainter& p, double w, double h, const SwanPose& s, bool faceRight)
{
    // a little smaller about the canvas centre: the raised head, the beak and the water ring keep
    // clear of the edges in every pose
    p.save();
    p.translate(w / 2, h / 2);
    p.scale(0.98, 0.98);
    p.translate(-w / 2, -h / 2);
    auto body = [&] {
        // water ring under the swan
        oval(p, 46, 78, 40, 6, kWaterLight, kLine * 0.6);
        const double by = 62 - s.bob;
        QPainterPath b;
        b.moveTo(20, by);
        b.cubicTo(22, by + 18, 70, by + 18, 82, by - 4);
        b.cubicTo(74, by - 2, 70, by - 14, 60, by - 12);
        b.cubicTo(46, by - 14, 26, by - 10, 20, by);
        shape(p, b, kWhite);
        // wing
        QPainterPath wing;
        wing.moveTo(36, by - 4);
        wing.cubicTo(48, by - 14 - 26 * s.wing, 70, by - 12 - 30 * s.wing, 76, by - 6 - 18 * s.wing);
        wing.cubicTo(64, by + 2, 46, by + 4, 36, by - 4);
        shape(p, wing, QColor(240, 242, 250));
        const double hx = s.lookBack ? 56 : 22 - s.neckLean;
        const double hy = 18 - s.headUp;
        QPainterPath neck(QPointF(28, by - 6));
        if (s.lookBack)
            neck.cubicTo(18, by - 30, 40, hy - 4, hx, hy);
        else
            neck.cubicTo(40, by - 22, 24 + s.neckLean * 0.2, hy + 26, hx, hy);
        tube(p, neck, 9, kWhite);
        const double dir = s.lookBack ? 1 : -1;
        QPainterPath beak;
        beak.moveTo(hx + dir * 4, hy - 2);
        beak.lineTo(hx + dir * 14, hy + (s.beakOpen ? -2 : 1));
        beak.lineTo(hx + dir * 4, hy + 3);
        beak.closeSubpath();
        shape(p, beak, kOrange, kLine * 0.8);
        if (s.beakOpen) {
            QPainterPath lower;
            lower.moveTo(hx + dir * 4, hy + 2);
            lower.lineTo(hx + dir * 12, hy + 6);
            lower.lineTo(hx + dir * 4, hy + 5);
            lower.closeSubpath();
            shape(p, lower, kOrange, kLine * 0.8);
        }
        oval(p, hx, hy, 7, 6, kWhite);
        dotEye(p, hx + dir * 2, hy - 1.5, 1.6);
    };
    if (faceRight)
        mirrored(p, w, body);
    else
        body();
    p.restore();
}

void swanIdle(QPainter& p, double w, double h, int n)
{
    SwanPose s;
    s.bob = n == 2 ? 1.5 : 0;
    s.neckLean = n == 2 ? 3 : 0;
    swan(p, w, h, s, false);
}

// e_6 start, e_1 turn, e_2 .. e_5 final poses: left ones for the stars on the left (2, 4),
// right ones for the stars on the right (3, 5).
void swanTap(QPainter& p, double w, double h, int n)
{
    SwanPose s;
    bool right = false;
    switch (n) {
    case 6: s.wing = 0.5; break;
    case 1: s.lookBack = true; s.wing = 0.3; break;
    case 2: s.headUp = 8; s.neckLean = 6; s.wing = 1; break;
    case 4: s.headUp = 10; s.neckLean = 2; s.beakOpen = true; s.wing = 0.6; break;
    case 3: right = true; s.headUp = 8; s.neckLean = 6; s.wing = 1; break;
    case 5: right = true; s.headUp = 10; s.neckLean = 2; s.beakOpen = true; s.wing = 0.6; break;
    }
    swan(p, w, h, s, right);
}

// ---- water ripples -------------------------------------------------------------------

void ripples(QPainter& p, double w, double h, int n)
{
    const double cx = w / 2, cy = h / 2 + 0.5;
    if (n == 0) { // the calm zone: a faint glint only
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 10, cy), QPointF(cx + 6, cy));
        return;
    }
    for (int i = 0; i < n + 1; ++i) {
        const double r = 6 + i * 9 + n * 3;
        const int alpha = 230 - i * 50 - n * 15;
        p.setPen(QPen(QColor(255, 255, 255, std::max(alpha, 60)), 2.0));
        p.setBrush(Qt::NoBrush);
        // the outer rings flatten against the canvas and keep a margin of 1.5 points
        p.drawEllipse(QPointF(cx, cy), std::min(r, w / 2 - 2.6), std::min(r * 0.36, h - cy - 2.6));
    }
    if (n < 3) {
        for (int d = -1; d <= 1; ++d)
            oval(p, cx + d * 8, cy - 8 - (d == 0) * 4 + n * 2, 2, 2.6, kWaterLight, 0.8);
    }
}

// ---- sheep (faces right) ---------------------------------------------------------------

struct SheepPose {
    double headDown = 0; // 0 up .. 1 at the grass
    double mouth = 0;    // 0 shut .. 1 wide open
    bool blink = false;
    double ear = 0;
    double tilt = 0;
};

void sheep(QPainter& p, double w, double h, const SheepPose& s)
{
    // a point up and a point back from the head's side: the hooves and the face keep clear
    p.save();
    p.translate(-1, -1);
    mirrored(p, w, [&] {
        const QColor face(80, 76, 86);
        for (double lx : { 30.0, 60.0 })
            limb(p, QPointF(lx, 50), QPointF(lx, 70.5), 6, face);
        QPainterPath wool;
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9;
            wool.addEllipse(QPointF(50 + std::cos(a) * 25, 44 + std::sin(a) * 14), 10, 9);
        }
        wool.addEllipse(QPointF(50, 44), 26, 15);
        shape(p, merged(wool), kWhite);
        for (double lx : { 38.0, 68.0 })
            limb(p, QPointF(lx, 54), QPointF(lx, 71.5), 6, face);
        const double hx = 16 - s.headDown * 3, hy = 30 + s.headDown * 30;
        if (s.headDown > 0.9) {
            for (int i = -1; i <= 1; ++i)
                limb(p, QPointF(hx - 4 + i * 4, 73), QPointF(hx - 5.5 + i * 4.5, 63), 2.2, kGreen, 0.7);
        }
        rotated(p, hx, hy, s.tilt - s.headDown * 20, [&] {
            oval(p, hx + 8, hy - 8, 5 + s.ear, 3, face, kLine * 0.8);
            oval(p, hx, hy, 10, 12, face);
            QPainterPath tuft;
            tuft.addEllipse(QPointF(hx + 2, hy - 11), 7, 5);
            tuft.addEllipse(QPointF(hx + 8, hy - 9), 5, 4);
            shape(p, merged(tuft), kWhite, kLine * 0.8);
            if (s.blink)
                arc(p, hx - 3, hy - 3, 3, 2, 200, 140, 1.4);
            else
                eye(p, hx - 3, hy - 3, 3.2, false, -1, 0);
            if (s.mouth > 0)
                oval(p, hx - 3, hy + 7, 3, 1.5 + 3 * s.mouth, kPinkDark, kLine * 0.7);
            else
                arc(p, hx - 3, hy + 6, 3, 2, 200, 140, 1.2);
        });
        if (s.mouth > 0.9) {
            for (int i = 0; i < 3; ++i)
                arc(p, hx - 7.5, hy + 9, 2.5 + i * 2.4, 2.5 + i * 2.4, 145, 70, 1.4);
        }
    });
    p.restore();
}

void sheepIdle(QPainter& p, double w, double h, int n)
{
    SheepPose s;
    s.ear = n == 2 ? 2 : 0;
    s.blink = n == 3;
    s.tilt = n == 4 ? -8 : 0;
    sheep(p, w, h, s);
}

void sheepBleats(QPainter& p, double w, double h, int n)
{
    SheepPose s;
    s.tilt = -6 * std::min(n, 3);
    s.mouth = n == 1 ? 0 : n == 2 ? 0.5 : n == 3 ? 1 : 0;
    s.blink = n == 4;
    sheep(p, w, h, s);
}

void sheepGrazes(QPainter& p, double w, double h, int n)
{
    SheepPose s;
    s.headDown = n / 3.0;
    s.mouth = n == 3 ? 0.3 : 0;
    sheep(p, w, h, s);
}

// ---- worm (faces left) -----------------------------------------------------------------

void worm(QPainter& p, double w, double h, int n)
{
    // a little smaller about the canvas centre, with a lower hump and a shorter feeler, so the
    // raised head and the tail keep clear of the edges
    p.save();
    p.translate(w / 2, h / 2);
    p.scale(0.9, 0.9);
    p.translate(-w / 2 - 0.5, -h / 2);
    const double phase = (n - 1) * M_PI / 2;
    const double hump = 2.2;
    for (int i = 5; i >= 0; --i) {
        const double x = 6 + i * 4.2 + std::cos(phase) * 0.8 * (i / 5.0);
        const double y = h - 5 - std::max(0.0, std::sin(phase + i * 0.9)) * hump;
        oval(p, x, y, 3.6, 3.6, i == 0 ? kGreenLight : kGreen, kLine * 0.5);
    }
    const double hy = h - 5 - std::max(0.0, std::sin(phase)) * hump;
    dotEye(p, 4.8, hy - 1, 1);
    line(p, QPointF(6, hy - 3), QPointF(4.2, hy - 5.6), 0.7);
    p.restore();
}

// ---- cow (faces left) ------------------------------------------------------------------

struct CowPose {
    double headDown = 0;  // 0 up .. 1 at the grass
    bool chew = false;
    bool grassInMouth = false;
    bool moo = false;
    bool happy = false;
    double tail = 0;
    double ear = 0;
    int bucket = -1;      // milk level 0..4, or no bucket
    int squirt = 0;       // which teat squirts, 0 none
};

void cow(QPainter& p, double w, double h, const CowPose& s)
{
    const QColor patch = kBlack;
    // a little smaller about the canvas centre and 1.5 points up, so head, tail and hooves keep clear
    // of the edges; rear and head move by under 2 points, so the touch zones over them still fit
    p.save();
    p.translate(w / 2, h / 2 - 1.5);
    p.scale(0.97, 0.97);
    p.translate(-w / 2, -h / 2);
    // tail
    QPainterPath tail(QPointF(116, 36));
    tail.quadTo(126 + s.tail * 3, 50, 122 + s.tail * 4, 66);
    tube(p, tail, 3, kWhite, kLine * 0.7);
    oval(p, 122 + s.tail * 4, 68, 3, 4, patch, 0.8);
    for (double lx : { 42.0, 100.0 })
        limb(p, QPointF(lx, 56), QPointF(lx, 84), 9, kGreyLight);
    // udder and the milking
    oval(p, 96, 63, 10, 6, kPink);
    for (int t = 0; t < 3; ++t)
        limb(p, QPointF(91 + t * 5, 67), QPointF(91 + t * 5, 71), 2.6, kPinkDark, 0.7);
    if (s.bucket >= 0) {
        QPainterPath pail;
        pail.moveTo(84, 74);
        pail.lineTo(108, 74);
        pail.lineTo(105, 89);
        pail.lineTo(87, 89);
        pail.closeSubpath();
        shape(p, pail, kGreyLight);
        if (s.bucket > 0)
            oval(p, 96, 75, 11, 2 + s.bucket * 0.4, kWhite, kLine * 0.5);
        if (s.squirt) {
            const double tx = 91 + (s.squirt - 1) * 5;
            p.setPen(QPen(kWhite, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(tx, 72), QPointF(95, 76));
            p.setPen(QPen(QColor(200, 200, 210), 0.6));
            p.drawLine(QPointF(tx, 72), QPointF(95, 76));
        }
    }
    // body with patches
    QPainterPath body;
    body.addRoundedRect(QRectF(32, 22, 86, 40), 18, 18);
    shape(p, body, kWhite);
    p.save();
    p.setClipPath(body);
    oval(p, 60, 30, 12, 9, patch, 0);
    oval(p, 96, 48, 10, 12, patch, 0);
    oval(p, 110, 28, 8, 7, patch, 0);
    p.restore();
    p.setPen(ink());
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    for (double lx : { 50.0, 110.0 })
        limb(p, QPointF(lx, 58), QPointF(lx, 85), 9, kWhite);
    oval(p, 50, 85, 5, 2.5, patch, 0.7);
    oval(p, 110, 85, 5, 2.5, patch, 0.7);
    // head, lowered towards the grass
    const double hx = 24 - s.headDown * 3, hy = 28 + s.headDown * 38;
    QPainterPath neck(QPointF(42, 36));
    neck.lineTo(hx + 6, hy);
    tube(p, neck, 18, kWhite, kLine);
    if (s.headDown > 0.6) {
        for (int i = -1; i <= 1; ++i)
            limb(p, QPointF(hx - 2 + i * 5, 89), QPointF(hx - 4 + i * 6, 78), 2.4, kGreen, 0.7);
    }
    rotated(p, hx, hy, -s.headDown * 20, [&] {
        limb(p, QPointF(hx - 6, hy - 12), QPointF(hx - 12, hy - 20), 4, kTan, kLine * 0.7);
        limb(p, QPointF(hx + 6, hy - 12), QPointF(hx + 10, hy - 21), 4, kTan, kLine * 0.7);
        oval(p, hx + 14, hy - 8 - s.ear, 7, 3.5, kWhite, kLine * 0.8);
        oval(p, hx, hy, 13, 15, kWhite);
        oval(p, hx + 4, hy - 6, 5, 6, patch, 0);
        oval(p, hx - 2, hy + 9, 11, 8, kPink, kLine * 0.8);
        oval(p, hx - 6, hy + 8, 1.5, 2, kInk, 0);
        oval(p, hx + 1, hy + 8, 1.5, 2, kInk, 0);
        eye(p, hx - 5, hy - 3, 3.2, s.happy, -1, 0);
        if (s.moo)
            oval(p, hx - 2, hy + 15, 4, 3, kRed, kLine * 0.7);
        else if (s.chew)
            arc(p, hx - 2, hy + 14, 4, 2, 180, 180, 1.2);
        if (s.grassInMouth) {
            for (int i = 0; i < 3; ++i)
                limb(p, QPointF(hx - 4, hy + 15), QPointF(hx - 12 + i * 3, hy + 20), 2, kGreen, 0.6);
        }
    });
    p.restore();
}

void cowIdle(QPainter& p, double w, double h, int n)
{
    CowPose s;
    s.tail = n == 2 ? 1 : -1;
    s.ear = n == 2 ? 2 : 0;
    cow(p, w, h, s);
}

void cowGrazes(QPainter& p, double w, double h, int n)
{
    static const double down[] = { 0.5, 1, 1, 0.2, 0.2, 1, 0 };
    CowPose s;
    s.headDown = down[n - 1];
    s.grassInMouth = n == 3 || n == 4 || n == 5;
    s.chew = n == 5;
    s.happy = n == 7;
    s.tail = n % 2 ? 1 : -1;
    cow(p, w, h, s);
}

void cowMilked(QPainter& p, double w, double h, int n)
{
    CowPose s;
    s.bucket = n == 1 ? 0 : std::min(4, (n - 1) / 2 + 1);
    s.squirt = n >= 2 && n <= 8 ? 1 + n % 3 : 0;
    s.moo = n == 5 || n == 6;
    s.happy = n == 9;
    s.tail = n % 2 ? 1 : -1;
    cow(p, w, h, s);
}

// ---- kangaroo (faces left) -------------------------------------------------------------

struct RooPose {
    double lift = 0;    // whole body raised (hop)
    double crouch = 0;  // body lowered
    double armL = 0;    // near arm raised, 0 .. 1
    double armR = 0;    // far arm reach forward, 0 .. 1
    bool gloves = false;
    bool leaf = false;
    bool chew = false;
    bool mouth = false;
    bool happy = false;
    double ear = 0;
    int joey = 0;       // 0 none, 1 ears, 2 head, 3 head and paw
};

void kangaroo(QPainter& p, double w, double h, const RooPose& s)
{
    // a little smaller about the canvas centre and 1.5 points down: the ears keep clear of the top
    // in the hop, the feet and the tail of the bottom
    p.save();
    p.translate(w / 2, h / 2 + 1.5);
    p.scale(0.96, 0.96);
    p.translate(-w / 2, -h / 2);
    const double dy = -s.lift + s.crouch;
    const QColor fur = kBrownLight, belly = kTan;
    // tail, its tip resting on the ground, and feet
    QPainterPath tail(QPointF(62, 82 + dy));
    tail.quadTo(83, 94 + dy, 94, 105);
    tube(p, tail, 9, fur);
    QPainterPath foot;
    foot.addRoundedRect(QRectF(30, 100 + dy * 0.3 - s.lift * 0.7, 34, 8), 4, 4);
    shape(p, foot, fur);
    // body
    QPainterPath body;
    body.moveTo(36, 96 + dy);
    body.cubicTo(26, 70 + dy, 34, 40 + dy, 50, 38 + dy);
    body.cubicTo(70, 40 + dy, 74, 80 + dy, 66, 98 + dy);
    body.closeSubpath();
    shape(p, body, fur);
    oval(p, 48, 76 + dy, 11, 16, belly, kLine * 0.6);
    // pouch and joey
    arc(p, 46, 82 + dy, 10, 6, 180, 180, 1.4);
    if (s.joey >= 1) {
        const double jy = 80 + dy - (s.joey >= 2 ? 8 : 0);
        oval(p, 40, jy - 7, 2.5, 5, fur, kLine * 0.6);
        oval(p, 48, jy - 7, 2.5, 5, fur, kLine * 0.6);
        if (s.joey >= 2) {
            oval(p, 44, jy, 7, 6, fur, kLine * 0.8);
            dotEye(p, 41, jy - 1, 1.2);
            dotEye(p, 46, jy - 1, 1.2);
        }
        if (s.joey >= 3)
            limb(p, QPointF(50, jy + 3), QPointF(56, jy - 6), 3, fur, kLine * 0.6);
        arc(p, 46, 82 + dy, 10, 6, 180, 180, 1.4);
    }
    // thigh
    oval(p, 58, 88 + dy, 12, 13, fur);
    // arms
    auto arm = [&](double raise, double baseX) {
        const QPointF a(baseX, 56 + dy);
        const QPointF b(baseX - 12 - raise * 4, 66 + dy - raise * 26);
        limb(p, a, b, 5, fur);
        if (s.gloves)
            oval(p, b.x(), b.y(), 5, 5, kRed);
        return b;
    };
    arm(s.armR, 42);
    const QPointF paw = arm(s.armL, 38);
    if (s.leaf)
        oval(p, paw.x() - 1, paw.y() - 4, 5, 2.5, kGreen, kLine * 0.6);
    // head
    const double hx = 36, hy = 26 + dy;
    // the ears lie back as the kangaroo rises in the hop
    const double earBack = std::min(85.0, s.lift * 7);
    rotated(p, hx + 10, hy - 6, earBack, [&] { oval(p, hx + 10, hy - 14 - s.ear, 4, 10, fur); });
    rotated(p, hx + 4, hy - 7, earBack, [&] { oval(p, hx + 4, hy - 15, 4, 10, fur); });
    QPainterPath head;
    head.addEllipse(QPointF(hx, hy), 11, 10);
    head.addEllipse(QPointF(hx - 10, hy + 4), 8, 6);
    shape(p, merged(head), fur);
    oval(p, hx - 17, hy + 2, 2.2, 2, kInk, 0);
    eye(p, hx - 2, hy - 2, 3, s.happy, -1, 0);
    if (s.mouth)
        oval(p, hx - 12, hy + 8, 3, 2, kRed, kLine * 0.6);
    else if (s.chew)
        oval(p, hx - 8, hy + 6, 4, 3, belly, kLine * 0.6);
    else
        arc(p, hx - 12, hy + 6, 3, 2, 200, 140, 1.2);
    p.restore();
}

void roo(QPainter& p, double w, double h, int variant, int n)
{
    RooPose s;
    switch (variant) {
    case 0: s.ear = n == 2 ? 3 : 0; break; // idle
    case 1: // eats a leaf
        s.armL = n <= 1 ? 0.3 : n <= 3 ? 0.5 + 0.2 * n : 0.9;
        s.leaf = n >= 2 && n <= 4;
        s.mouth = n == 4;
        s.chew = n >= 5 && n <= 8;
        s.happy = n == 9;
        break;
    case 2: { // hops on the spot
        static const double lift[] = { 0, 8, 14, 2, 0, 8, 14, 2, 0 };
        static const double crouch[] = { 5, 0, 0, 4, 5, 0, 0, 4, 0 };
        s.lift = lift[n - 1];
        s.crouch = crouch[n - 1];
        s.happy = n == 9;
        s.mouth = n == 3 || n == 7;
        break;
    }
    case 3: // boxes, then cheers
        s.gloves = true;
        s.armL = n == 9 ? 1 : (n % 2 ? 0.2 : 0.7);
        s.armR = n == 9 ? 1 : (n % 2 ? 0.7 : 0.2);
        s.mouth = n == 9;
        s.happy = n == 9;
        break;
    case 4: // the joey peeks out
        s.joey = n;
        s.happy = n == 3;
        break;
    }
    kangaroo(p, w, h, s);
}

} // namespace

void registerFarm(Registry& r)
{
    r.addFrames("gzhu", piglet);
    r.addFrames("gzhu_", pigletEats);
    r.addFrames("mzhu", motherPigIdle);
    r.addFrames("mzhu_", motherPigEats);
    r.addFrames("zhux", food);
    r.addFrames("e", swanIdle);
    r.addFrames("e_", swanTap);
    r.add("xingxing.png", [](QPainter& p, double w, double h) { star(p, w / 2, h / 2 + 0.5, w / 2 - 2, kYellow); });
    r.add("shuiwenClk.png", [](QPainter& p, double w, double h) { ripples(p, w, h, 0); });
    r.addFrames("shuiwen", ripples);
    r.addFrames("mianyang", sheepIdle);
    r.addFrames("mianyang_", sheepBleats);
    r.addFrames("mianyang2_", sheepGrazes);
    r.addFrames("chong", worm);
    r.addFrames("niu", cowIdle);
    r.addFrames("niu1_", cowGrazes);
    r.addFrames("niu2_", cowMilked);
    // hot zones: transparent rectangles over the cow's rear and head and the kangaroo's pouch
    r.add("niuhou.png", [](QPainter&, double, double) {});
    r.add("niuqian.png", [](QPainter&, double, double) {});
    r.add("koudai.png", [](QPainter&, double, double) {});
    r.addFrames("daishu", [](QPainter& p, double w, double h, int n) { roo(p, w, h, 0, n); });
    for (int v = 1; v <= 4; ++v)
        r.addFrames("daishu" + std::to_string(v) + "_", [v](QPainter& p, double w, double h, int n) { roo(p, w, h, v, n); });
}

} // namespace art
