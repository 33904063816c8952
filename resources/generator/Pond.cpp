// Pages 8 and 9: hippo, lily pad, frog and its insect; crocodile and its three kinds of egg.

#include "resources/generator/Art.h"

#include <QImage>

#include <cmath>
#include <functional>

namespace art {

namespace {

const QColor kHippo(168, 150, 196);
const QColor kFrog(110, 196, 80);
const QColor kCroc(92, 160, 84);

// ---- hippo (faces left, standing in water) ------------------------------------------------

// Draws `fn` on a layer of its own and lays that down with everything below the wavy `surface`
// taken out of it, so the cut edge is as smooth as any outline (a clip path would cut it pixel by
// pixel). Where the drawing meets the surface, a band of the pond's light water marks the water
// line; it is laid only over the drawing, so no line or shape shows on the pond around it.
void underWater(QPainter& p, const QPainterPath& surface, double bottom, const std::function<void(QPainter&)>& fn)
{
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter q(&layer);
    q.setRenderHints(p.renderHints());
    q.setTransform(p.combinedTransform());
    fn(q);
    q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    q.strokePath(surface, QPen(kWaterLight.darker(105), 3.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QPainterPath water = surface;
    const QRectF span = surface.boundingRect();
    water.lineTo(span.right(), bottom);
    water.lineTo(span.left(), bottom);
    water.closeSubpath();
    q.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    q.fillPath(water, Qt::black);
    q.end();
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(0, 0), layer);
    p.restore();
}

void hippo(QPainter& p, double w, double h, double mouth, double lookUp, double lookRight, bool happy,
    double ear, bool surprised)
{
    // It stands in the page's pond: below the wavy water line nothing of it is drawn, so the
    // pond itself is the water around the body, with no shape or outline of its own.
    QPainterPath surface(QPointF(0, 62));
    for (double x = 0; x < w; x += 10)
        surface.quadTo(x + 5, 58 + (int(x / 10) % 2) * 2, x + 10, 62);
    underWater(p, surface, h + 10, [&](QPainter& p) {
        oval(p, 74, 44, 40, 24, kHippo);
        const double hx = 36, hy = 40 - lookUp * 4;
        oval(p, hx + 10, hy - 20, 5, 5 + ear, kHippo);
        oval(p, hx + 26, hy - 18, 5, 5 - ear * 0.5, kHippo);
        // head with a jaw that opens
        QPainterPath upper;
        upper.addEllipse(QPointF(hx + 16, hy - 6), 18, 15);
        upper.addEllipse(QPointF(hx, hy - mouth * 6), 24, 14);
        shape(p, merged(upper), kHippo);
        if (mouth > 0) {
            QPainterPath inside;
            inside.addEllipse(QPointF(hx + 2, hy + 6), 20, 4 + mouth * 8);
            shape(p, inside, kRed, kLine * 0.8);
            oval(p, hx - 8, hy + 2, 2.5, 4, kWhite, 0.7);
            oval(p, hx + 12, hy + 2, 2.5, 4, kWhite, 0.7);
        }
        oval(p, hx + 2, hy + 10 + mouth * 6, 20, 6, kHippo.lighter(108), kLine);
        oval(p, hx - 12, hy - 6 - mouth * 6, 2.4, 1.8, kInk, 0);
        oval(p, hx - 4, hy - 7 - mouth * 6, 2.4, 1.8, kInk, 0);
        const double er = surprised ? 4.5 : 3.6;
        eye(p, hx + 14, hy - 14 - mouth * 3, er, happy, lookRight, -lookUp);
        eye(p, hx + 24, hy - 13 - mouth * 3, er, happy, lookRight, -lookUp);
    });
    p.setPen(QPen(QColor(255, 255, 255, 180), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 70), QPointF(22, 70));
    p.drawLine(QPointF(80, 72), QPointF(100, 72));
}

void hippoIdle(QPainter& p, double w, double h, int n)
{
    // 1-2 idle, and 1-3 the tap: a big yawn
    hippo(p, w, h, n == 3 ? 1 : n == 2 ? 0.25 : 0, 0, 0, false, n == 2 ? 2 : 0, false);
}

void hippoWatches(QPainter& p, double w, double h, int n)
{
    // looks up at the frog passing over, is surprised, then laughs
    static const double up[] = { 1, 1, 1, 0.5, 0 };
    static const double right[] = { 0, 1, 0, 0, 0 };
    hippo(p, w, h, n == 3 ? 0.5 : n == 5 ? 0.7 : 0, up[n - 1], right[n - 1], n == 5, 0, n == 3);
}

void lilyPad(QPainter& p, double w, double h)
{
    QPainterPath pad;
    pad.addEllipse(QRectF(2.5, 3, w - 5, h - 6));
    QPainterPath notch;
    notch.moveTo(w / 2, h / 2);
    notch.lineTo(w - 2, 2);
    notch.lineTo(w - 2, h / 2 - 1);
    notch.closeSubpath();
    shape(p, pad.subtracted(notch), kGreen);
    line(p, QPointF(w / 2, h / 2), QPointF(10, h / 2 + 1), 0.8);
    line(p, QPointF(w / 2, h / 2), QPointF(w / 2 - 8, h - 4), 0.8);
}

// ---- frog (faces right) ----------------------------------------------------------------

void frog(QPainter& p, double w, double h, int pose, int eat)
{
    // pose: 0 sitting, 1 leaping, 2 croaking; eat: 0 none, 1 tongue out, 2 tongue back with bug,
    // 3 chewing, 4 happy
    const double cx = 21, cy = 21.5;
    if (pose == 1) {
        const double lx = cx - 1, ly = cy - 3.5;
        // in the air, a little above where it sits, hind legs stretched back
        rotated(p, lx, ly, -22, [&] {
            limb(p, QPointF(lx - 6, ly + 4), QPointF(lx - 17, ly + 3.5), 5, kFrog);
            limb(p, QPointF(lx - 6, ly + 6), QPointF(lx - 14.5, ly + 7.5), 5, kFrog);
            oval(p, lx + 2, ly, 13, 8, kFrog);
            limb(p, QPointF(lx + 10, ly + 4), QPointF(lx + 17.5, ly + 8), 4, kFrog);
            oval(p, lx + 8, ly - 8, 4.5, 4.5, kFrog);
            eye(p, lx + 8, ly - 8, 2.8, false, 1, 0);
        });
        return;
    }
    oval(p, cx - 10, cy + 7, 8, 4, kFrog);
    oval(p, cx, cy + 1, 14, 10, kFrog);
    oval(p, cx + 2, cy + 5, 8, 5, QColor(210, 236, 150), 0);
    limb(p, QPointF(cx + 8, cy + 6), QPointF(cx + 12, cy + 10), 3.5, kFrog);
    oval(p, cx + 13, cy + 10, 3, 1.5, kFrog, kLine * 0.6);
    oval(p, cx - 2, cy - 9, 5, 5, kFrog);
    oval(p, cx + 8, cy - 9, 5, 5, kFrog);
    eye(p, cx - 2, cy - 9, 3.2, eat == 4, 0.6, 0);
    eye(p, cx + 8, cy - 9, 3.2, eat == 4, 0.6, 0);
    if (pose == 2) // croak: throat sac
        oval(p, cx + 8, cy + 2, 5, 4, QColor(236, 230, 160), kLine * 0.6);
    if (eat == 1) {
        limb(p, QPointF(cx + 12, cy - 1), QPointF(w - 4.5, 4.5), 2.4, kPinkDark, 0.6);
        oval(p, w - 4.5, 4.5, 2.2, 2.2, kPinkDark, 0.6);
    } else if (eat == 2) {
        limb(p, QPointF(cx + 12, cy - 1), QPointF(cx + 17, cy - 6), 2.4, kPinkDark, 0.6);
        oval(p, cx + 18, cy - 7, 2.4, 2, kBlack, 0.6);
    } else if (eat == 3) {
        oval(p, cx + 10, cy + 1, 4, 3, kFrog.lighter(115), kLine * 0.6);
    }
    arc(p, cx + 8, cy - 1, 6, 3, 200, 140, 1.1);
}

void insect(QPainter& p, double w, double h)
{
    // a little bee, facing left, at 0.9 about the middle of its canvas
    p.save();
    p.translate(w / 2, h / 2);
    p.scale(0.9, 0.9);
    p.translate(-w / 2, -h / 2);
    oval(p, 9, 4, 3, 2.6, QColor(230, 240, 255, 220), 0.8);
    oval(p, 11.6, 4, 3, 2.4, QColor(230, 240, 255, 220), 0.8);
    oval(p, 9, 9, 5, 3.6, kYellow, 0.9);
    limb(p, QPointF(9, 6), QPointF(9, 12), 1.4, kBlack, 0);
    oval(p, 4, 8.6, 2.6, 2.6, kBlack, 0.6);
    oval(p, 3.4, 8, 0.7, 0.7, kWhite, 0);
    p.restore();
}

// ---- crocodile (faces left) -----------------------------------------------------------------

void crocodile(QPainter& p, double w, double h, int n)
{
    static const double open[] = { 0, 0.4, 1, 0, 0.8, 0 };
    const double jaw = open[n - 1];
    // drawn a point left and a point and a half up: feet and tail clear of the edges
    p.save();
    p.translate(-1, -1.5);
    // tail and back
    QPainterPath body;
    body.moveTo(44, 42);
    body.cubicTo(60, 24, 110, 24, 128, 36);
    body.quadTo(140, 40, w - 2, 34);
    body.quadTo(136, 48, 120, 50);
    body.lineTo(50, 52);
    body.closeSubpath();
    shape(p, body, kCroc);
    for (int i = 0; i < 6; ++i) {
        QPainterPath ridge;
        const double x = 64 + i * 12;
        ridge.moveTo(x - 4, 29.5 + (i > 3) * 2);
        ridge.lineTo(x, 23 + (i > 3) * 2);
        ridge.lineTo(x + 4, 29.5 + (i > 3) * 2);
        shape(p, ridge, kCroc.darker(115), kLine * 0.6);
    }
    for (double lx : { 62.0, 108.0 })
        limb(p, QPointF(lx, 48), QPointF(lx - 4, 56), 6, kCroc);
    oval(p, 84, 48, 30, 5, QColor(214, 226, 150), 0);
    // head and jaws, hinged at (50, 40)
    rotated(p, 50, 42, jaw * 22, [&] {
        QPainterPath upper;
        upper.moveTo(52, 34);
        upper.cubicTo(40, 30, 12, 34, 6, 40);
        upper.lineTo(52, 44);
        upper.closeSubpath();
        shape(p, upper, kCroc);
        for (int t = 0; t < 5; ++t) {
            QPainterPath tooth;
            tooth.moveTo(12 + t * 7, 42);
            tooth.lineTo(14 + t * 7, 46);
            tooth.lineTo(16 + t * 7, 42);
            shape(p, tooth, kWhite, 0.6);
        }
        oval(p, 9, 37, 1.5, 1, kInk, 0);
        oval(p, 44, 30, 6, 5, kCroc);
        eye(p, 44, 30, 3.4, n == 6, -1, 0);
    });
    QPainterPath lower;
    lower.moveTo(52, 44);
    lower.lineTo(8, 44);
    lower.cubicTo(12, 52, 40, 52, 52, 50);
    lower.closeSubpath();
    shape(p, lower, kCroc.lighter(108));
    if (n == 6)
        arc(p, 30, 44, 10, 4, 200, 140, 1.1);
    p.restore();
}

// ---- eggs -----------------------------------------------------------------------------------

QPainterPath eggPath(double cx, double cy, double rx, double ry)
{
    QPainterPath e;
    e.moveTo(cx, cy - ry);
    e.cubicTo(cx + rx * 1.1, cy - ry, cx + rx, cy + ry, cx, cy + ry);
    e.cubicTo(cx - rx, cy + ry, cx - rx * 1.1, cy - ry, cx, cy - ry);
    return e;
}

void crack(QPainter& p, double x0, double y, double width, double depth)
{
    QPainterPath c(QPointF(x0, y));
    for (int i = 1; i <= 4; ++i)
        c.lineTo(x0 + width * i / 4, y + (i % 2 ? depth : -depth));
    p.setPen(ink(1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(c);
}

void babyCroc(QPainter& p, double cx, double cy, double s, bool mouth)
{
    oval(p, cx, cy, 5 * s, 4 * s, kCroc, kLine * 0.6);
    oval(p, cx - 4 * s, cy + 1 * s, 4 * s, 2.4 * s, kCroc, kLine * 0.6);
    dotEye(p, cx - 1 * s, cy - 2 * s, 1.1 * s);
    dotEye(p, cx + 2.5 * s, cy - 2 * s, 1.1 * s);
    if (mouth)
        line(p, QPointF(cx - 7 * s, cy + 2 * s), QPointF(cx - 2 * s, cy + 2.2 * s), 0.8);
}

// Two ways a crocodile egg hatches: 1 plain white, 2 speckled.
void crocEgg(QPainter& p, double w, double h, int kind, int n)
{
    const QColor shell = kind == 1 ? QColor(250, 248, 236) : QColor(236, 240, 214);
    const double cx = w / 2, cy = h / 2 + 1;
    // the egg stands on (cx, h - 2.2) and rocks about a point above that, rolling on its round bottom
    const double rx = 6.9, ry = 8.75, ey = h - 2.2 - ry;
    const double tilt = n == 3 ? (kind == 1 ? -10 : 10) : 0;
    rotated(p, cx, ey + ry - 5, tilt, [&] {
        if (n >= 4) {
            babyCroc(p, cx + 1, cy - 3 - (n == 5 ? 2 : 0), 0.95, n == 5);
            lowerShell(p, cx, cy - 1, 6.3, cy + 10, 2, shell);
            return;
        }
        shape(p, eggPath(cx, ey, rx, ry), shell, kLine * 0.7);
        if (kind == 2)
            for (const auto& d : { QPointF(-3, -4), QPointF(2, 1), QPointF(-2, 4), QPointF(3, -6) })
                oval(p, cx + d.x(), ey + d.y(), 1.2, 1.2, QColor(150, 170, 110), 0);
        if (n >= 2)
            crack(p, cx - 5.5, ey - 1, 11, n == 2 ? 1.5 : 2.5);
    });
}

// The third egg: a baby crocodile climbs right out and cheers.
void crocEgg3(QPainter& p, double w, double h, int n)
{
    const QColor shell(250, 244, 226);
    const double cx = w / 2, base = h - 2.5;
    if (n <= 3) {
        const double wob = n == 3 ? 6 : 0;
        rotated(p, cx, base, wob, [&] {
            shape(p, eggPath(cx, base - 11, 9, 11), shell, kLine * 0.7);
            if (n >= 2)
                crack(p, cx - 8, base - 13, 16, n == 2 ? 1.5 : 3);
        });
        return;
    }
    // baby standing in the lower shell, arms up on the last frame
    oval(p, cx, base - 18, 6, 6, kCroc, kLine * 0.7);
    oval(p, cx - 4.6, base - 16, 4.6, 3, kCroc, kLine * 0.7);
    dotEye(p, cx - 1, base - 20, 1.2);
    dotEye(p, cx + 3, base - 20, 1.2);
    arc(p, cx - 4, base - 16, 3, 1.6, 200, 140, 0.9);
    const double up = n == 5 ? -8 : -2;
    limb(p, QPointF(cx - 4, base - 10), QPointF(cx - 8.3, base - 10 + up), 2.6, kCroc, kLine * 0.6);
    limb(p, QPointF(cx + 4, base - 10), QPointF(cx + 8.3, base - 10 + up), 2.6, kCroc, kLine * 0.6);
    lowerShell(p, cx, base - 10, 9, base + 1, 2.5, shell);
    if (n == 5) {
        star(p, 5, 5, 3, kYellow, 0.5);
        star(p, w - 5, 7, 3, kYellow, 0.5);
    }
}

} // namespace

void registerPond(Registry& r)
{
    r.addFrames("hema", hippoIdle);
    r.addFrames("hema_", hippoWatches);
    r.add("heye.png", lilyPad);
    r.addFrames("qingwa", [](QPainter& p, double w, double h, int n) {
        frog(p, w, h, n == 2 ? 1 : n == 3 ? 2 : 0, 0);
    });
    r.addFrames("qingwa_", [](QPainter& p, double w, double h, int n) { frog(p, w, h, 0, n); });
    r.add("fchong.png", insect);
    r.addFrames("eyu", crocodile);
    r.addFrames("eyudan1_", [](QPainter& p, double w, double h, int n) { crocEgg(p, w, h, 1, n); });
    r.addFrames("eyudan2_", [](QPainter& p, double w, double h, int n) { crocEgg(p, w, h, 2, n); });
    r.addFrames("eyudan3_", crocEgg3);
}

} // namespace art
