// The app box's pictures: the roadside stops, the sign and its buttons, the car, panda and
// bird, the shelf's cards and buttons, the rest screens, the recommended list, the shop page
// and the About screen. Icons only, no words, so one set serves every language.

#include "resources/generator/Art.h"
#include "resources/generator/Scenery.h"

#include <QLinearGradient>
#include <cmath>

namespace art {

namespace {

// Draws the app shell's pictures with QPainter and binds each one to a file name in registerShell,
// which is the only function here besides backButton with outside linkage. Each drawing takes the
// painter and the picture's width and height. Families of frames also take a number n, which picks
// a pose or an angle. Lambdas in registerShell fix any extra argument, such as the stop, a colour
// or an icon kind, so one drawing can serve several names. The drawings share the palette
// constants below and the scenery pieces from Scenery.h.
const QColor kGrass(132, 196, 84);
const QColor kSand(236, 206, 140);
const QColor kWood(196, 140, 86);
const QColor kWoodDark(150, 100, 60);
const QColor kRoad(120, 120, 130);
const QColor kBlue(70, 150, 230);
const QColor kPurple(160, 110, 210);

// ---- stops ------------------------------------------------------------------------------

void road(QPainter& p, double w, double h)
{
    // The road runs a little past both side edges and the bottom edge, from x -2 to w+2 and from
    // h-70 to h+2, so its outline never shows along the picture's border.
    QPainterPath r;
    r.addRect(QRectF(-2, h - 70, w + 4, 72));
    shape(p, r, kRoad, kLine);
    // The centre dashes are 30 long, start every 60 from x 10, and sit on y h-34. For w 480 the
    // starts run 10, 70 … 430, which gives eight dashes, and the last one ends at 460.
    for (double x = 10; x < w; x += 60)
        limb(p, QPointF(x, h - 34), QPointF(x + 30, h - 34), 4, kWhite, 0);
}

// stop picks the scene. Stop 2 gets a warm tint, a sea band with small arcs, sand hills and curved
// trunks. Stop 1 gets grass, round trees and a bush. Any other value takes the stop-1 hills with
// the trunk drawings. Layers go from back to front: sky, sea, hills, plants, flowers, road.
void stopLandscape(QPainter& p, double w, double h, int stop)
{
    sky(p, w, h);
    if (stop == 2) { // the seaside stop, later in the day
        // The tint is drawn over the sky before anything else, so only the sky takes on the
        // evening colour.
        p.fillRect(QRectF(0, 0, w, h), QColor(255, 170, 90, 60));
        QPainterPath sea;
        sea.addRect(QRectF(-2, 150, w + 4, 60));
        shape(p, sea, kWater, kLine * 0.8);
        for (double x = 20; x < w; x += 70)
            arc(p, x, 170, 10, 4, 20, 140, 1.4);
    }
    QPainterPath hills;
    hills.moveTo(-2, h);
    // The hill edge is sampled every 6 points from -2 to w+2. Its base height is 165, or 200 at
    // the seaside so the sea band above it stays in view, and it is raised or lowered by 18 times
    // wave(). Passing stop+1 gives each stop its own shape.
    for (double x = -2; x <= w + 2; x += 6)
        hills.lineTo(x, (stop == 2 ? 200 : 165) + 18 * wave(x, w, stop + 1));
    hills.lineTo(w + 2, h);
    hills.closeSubpath();
    shape(p, hills, stop == 2 ? kSand : kGrass, kLine * 0.8);
    if (stop == 1) {
        roundTree(p, 80, 230, 60);
        roundTree(p, 560, 225, 70);
        bush(p, 300, 240, 40);
    } else {
        // Each trunk bends up from the ground at y 245 to a crown at (x+4, 170). Four leaves fan
        // out from the crown with x offsets of -27, -9, 9 and 27 (that is, (i-1.5)·18).
        // Odd-numbered leaves drop 6 lower.
        for (double x : { 120.0, 520.0 }) {
            QPainterPath trunk(QPointF(x, 245));
            trunk.quadTo(x + 10, 200, x + 4, 170);
            tube(p, trunk, 8, kBrownLight);
            for (int i = 0; i < 4; ++i)
                limb(p, QPointF(x + 4, 170), QPointF(x + 4 + (i - 1.5) * 18, 176 + (i % 2) * 6), 7, kGreen, kLine * 0.7);
        }
    }
    // Flowers stand every 130 from x 40, pink in the left half and yellow in the right. For w 480
    // that puts pink at 40 and 170 and yellow at 300 and 430.
    for (double x = 40; x < w; x += 130)
        flower(p, x, 246, x < w / 2 ? kPink : kYellow);
    road(p, w, h);
}

void signBoard(QPainter& p, double w, double h)
{
    // The post is drawn before the board, so the board covers its top end from y 300 to 310.
    limb(p, QPointF(w / 2, 300), QPointF(w / 2, h - 2), 10, kWoodDark);
    panel(p, QRectF(3, 20, w - 6, 290), 10, kWood);
    // Plank lines run across the board every 40 from y 60, which gives lines at 60, 100 … 280.
    for (double y = 60; y < 300; y += 40)
        line(p, QPointF(8, y), QPointF(w - 8, y), 0.8);
}

// Category icons for the sign buttons.
void icon(QPainter& p, double cx, double cy, double s, const std::string& kind)
{
    // The "renzhi" blocks step 0.7s to the right. The middle block is lifted a further 0.3s
    // because (i == 1) counts as 1 in the product.
    if (kind == "renzhi") { // picture blocks
        for (int i = 0; i < 3; ++i) {
            const QColor c[] = { kRed, kBlue, kYellow };
            QPainterPath b;
            b.addRoundedRect(QRectF(cx - s + i * s * 0.7, cy - s * 0.4 - (i == 1) * s * 0.3, s * 0.6, s * 0.6), 2, 2);
            shape(p, b, c[i], kLine * 0.6);
        }
    } else if (kind == "renzhi2") { // a puzzle piece
        QPainterPath pz;
        pz.addRoundedRect(QRectF(cx - s * 0.6, cy - s * 0.5, s * 1.2, s * 1.0), 2, 2);
        // The two ellipses stick out of the top edge and the right edge. merged() combines them
        // with the rectangle into a single outline before filling.
        pz.addEllipse(QPointF(cx, cy - s * 0.6), s * 0.25, s * 0.22);
        pz.addEllipse(QPointF(cx + s * 0.7, cy), s * 0.22, s * 0.25);
        shape(p, merged(pz), kGreen, kLine * 0.6);
    } else if (kind == "erge" || kind == "erge2") { // a note, or a drum
        if (kind == "erge") {
            limb(p, QPointF(cx + s * 0.2, cy + s * 0.4), QPointF(cx + s * 0.2, cy - s * 0.6), 2, kInk, 0);
            limb(p, QPointF(cx + s * 0.2, cy - s * 0.6), QPointF(cx + s * 0.6, cy - s * 0.3), 2.5, kInk, 0);
            oval(p, cx, cy + s * 0.45, s * 0.3, s * 0.22, kPurple, kLine * 0.6);
        } else {
            QPainterPath d;
            d.addRect(QRectF(cx - s * 0.6, cy - s * 0.3, s * 1.2, s * 0.7));
            shape(p, d, kRed, kLine * 0.6);
            oval(p, cx, cy - s * 0.3, s * 0.6, s * 0.2, kWhite, kLine * 0.6);
        }
    } else if (kind == "youxi") { // a game pad
        QPainterPath pad;
        pad.addRoundedRect(QRectF(cx - s * 0.8, cy - s * 0.4, s * 1.6, s * 0.8), s * 0.35, s * 0.35);
        shape(p, pad, kGrey, kLine * 0.6);
        limb(p, QPointF(cx - s * 0.55, cy), QPointF(cx - s * 0.25, cy), 2, kInk, 0);
        limb(p, QPointF(cx - s * 0.4, cy - s * 0.15), QPointF(cx - s * 0.4, cy + s * 0.15), 2, kInk, 0);
        oval(p, cx + s * 0.35, cy - s * 0.05, s * 0.1, s * 0.1, kRed, 0);
        oval(p, cx + s * 0.55, cy + s * 0.1, s * 0.1, s * 0.1, kBlue, 0);
    } else if (kind == "youxi2") { // a ball
        oval(p, cx, cy, s * 0.6, s * 0.6, kRed, kLine * 0.6);
        arc(p, cx, cy, s * 0.6, s * 0.25, 0, 360, 1.2);
    } else if (kind == "tuijian" || kind == "tuijianpian") { // a star, small or big
        star(p, cx, cy, s * (kind == "tuijian" ? 0.55 : 0.75), kYellow);
    } else if (kind == "xiayizhan" || kind == "shangyizhan") { // an arrow along the road
        // d is +1 for "xiayizhan" and -1 for "shangyizhan". It flips every x offset, so one path
        // gives an arrow that points right or left.
        const double d = kind == "xiayizhan" ? 1 : -1;
        QPainterPath a;
        a.moveTo(cx + d * s * 0.8, cy);
        a.lineTo(cx + d * s * 0.1, cy - s * 0.55);
        a.lineTo(cx + d * s * 0.1, cy - s * 0.2);
        a.lineTo(cx - d * s * 0.8, cy - s * 0.2);
        a.lineTo(cx - d * s * 0.8, cy + s * 0.2);
        a.lineTo(cx + d * s * 0.1, cy + s * 0.2);
        a.lineTo(cx + d * s * 0.1, cy + s * 0.55);
        a.closeSubpath();
        shape(p, a, kOrange, kLine * 0.6);
    }
}

// A kind with no branch in icon() gets only the rounded panel. The two stop arrows sit on a warmer
// yellow panel than the other buttons. The icon is scaled to 0.42 of the height.
void signButton(QPainter& p, double w, double h, const std::string& kind)
{
    const bool stopButton = kind == "xiayizhan" || kind == "shangyizhan";
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), 7, stopButton ? QColor(255, 236, 180) : QColor(255, 250, 236), kLine * 0.8);
    icon(p, w / 2, h / 2, h * 0.42, kind);
}

void infoButton(QPainter& p, double w, double h)
{
    oval(p, w / 2, h / 2, w / 2 - 2, h / 2 - 2, kBlue);
    text(p, QRectF(4, 4, w - 8, h - 8), "i", kWhite, QColor(30, 80, 160), h * 0.6);
}

void typeTip(QPainter& p, double w, double h) { star(p, w / 2, h / 2 + 0.5, w / 2 - 1, kRed, kLine * 0.5); }

void stopTip(QPainter& p, double w, double h, int n)
{
    // Frame 1 is a yellow tip with a bell. Any other frame number is a light blue tip with a red
    // "!".
    panel(p, QRectF(2, 2, w - 4, h - 4), 8, n == 1 ? kYellow : QColor(180, 220, 255), kLine * 0.8);
    if (n == 1) { // a bell
        QPainterPath bell;
        bell.moveTo(w / 2 - 9, h - 10);
        bell.cubicTo(w / 2 - 9, 6, w / 2 + 9, 6, w / 2 + 9, h - 10);
        bell.closeSubpath();
        shape(p, bell, kOrange, kLine * 0.7);
        oval(p, w / 2, h - 8, 2.5, 2.5, kOrange, kLine * 0.6);
    } else {
        text(p, QRectF(8, 4, w - 16, h - 8), "!", kRed, kWhite, h * 0.7);
    }
}

void countBadge(QPainter& p, double w, double h)
{
    QPainterPath b;
    // A corner radius of half the inner height makes the ends fully round, so a square badge comes
    // out as a circle.
    b.addRoundedRect(QRectF(1, 1, w - 2, h - 2), (h - 2) / 2, (h - 2) / 2);
    shape(p, b, kRed, kLine * 0.6);
}

// ---- the car: an open lorry whose bed holds the shelf; two wheel frames ----------------

void wheel(QPainter& p, double cx, double cy, double r, double turn)
{
    oval(p, cx, cy, r, r, kBlack);
    oval(p, cx, cy, r * 0.55, r * 0.55, kGreyLight, kLine * 0.7);
    // Each of the three lines crosses the centre, so together they show six spoke ends 60° apart.
    // cos and sin are measured with y pointing down.
    for (int i = 0; i < 3; ++i) {
        const double a = turn + i * M_PI / 3;
        line(p, QPointF(cx - std::cos(a) * r * 0.5, cy - std::sin(a) * r * 0.5),
            QPointF(cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5), 1.6);
    }
}

// stop sets the body colour: red for 1, blue for anything else. Frame 2 turns both wheels by 30°,
// half the spoke spacing, so frames 1 and 2 drawn in turn make the wheels look as if they roll. w
// and h are not read, because every coordinate is fixed.
void car(QPainter& p, double w, double h, int stop, int frame)
{
    const QColor body = stop == 1 ? kRed : kBlue;
    // the bed behind the shelf: x 10..322, y 19..121 of this picture
    QPainterPath bed;
    bed.addRoundedRect(QRectF(4, 14, 326, 116), 12, 12);
    // The bed is drawn first so that the chassis and the cab overlap its lower and right edges.
    shape(p, bed, QColor(255, 246, 220));
    QPainterPath chassis;
    chassis.addRoundedRect(QRectF(2, 124, 386, 66), 16, 16);
    shape(p, chassis, body);
    QPainterPath cab;
    cab.moveTo(332, 126);
    cab.lineTo(332, 40);
    cab.quadTo(332, 28, 346, 28);
    cab.lineTo(364, 28);
    cab.quadTo(386, 30, 388, 80);
    cab.lineTo(388, 126);
    cab.closeSubpath();
    shape(p, cab, body);
    QPainterPath window;
    window.addRoundedRect(QRectF(342, 40, 36, 40), 8, 8);
    shape(p, window, kWaterLight, kLine * 0.8);
    oval(p, 380, 150, 6, 8, kYellow, kLine * 0.8);
    // A lighter stripe runs along the chassis at y 150, from x 20 to 300.
    limb(p, QPointF(20, 150), QPointF(300, 150), 4, body.lighter(125), 0);
    const double turn = frame == 2 ? M_PI / 6 : 0;
    wheel(p, 70, 196, 30, turn);
    wheel(p, 318, 196, 30, turn);
}

void boxPanda(QPainter& p, double w, double h, int n)
{
    // 1 sits, 2 drinks from a bottle, 3 sits smiling, 4 waves
    p.translate(0, -1); // the body's outline keeps clear of the bottom edge
    // The body oval is drawn before the arms so that the arms lie over it. The face is drawn last
    // so that it covers the tops of the arms.
    oval(p, w / 2, 76, 30, 22, kWhite);
    limb(p, QPointF(w / 2 - 24, 72), QPointF(w / 2 - 30, 90), 14, kBlack);
    // Frame 4 lifts the hand high to the right. Frame 2 brings it up near the face so it can hold
    // the bottle. Frames 1 and 3 rest it low.
    const QPointF hand = n == 4 ? QPointF(w / 2 + 40, 34) : n == 2 ? QPointF(w / 2 + 6, 48) : QPointF(w / 2 + 30, 90);
    limb(p, QPointF(w / 2 + 24, 72), hand, 14, kBlack);
    if (n == 2) {
        QPainterPath bottle;
        // The bottle hangs from the hand point, running from hand.y-22 up to hand.y+2. Its orange
        // cap sits just above it at hand.y-24.
        bottle.addRoundedRect(QRectF(hand.x() - 4, hand.y() - 22, 10, 24), 3, 3);
        shape(p, bottle, QColor(220, 240, 255), kLine * 0.7);
        oval(p, hand.x() + 1, hand.y() - 24, 3, 3, kOrange, kLine * 0.6);
    }
    pandaFace(p, w / 2, 38, 28, n == 3 || n == 4);
}

void bird(QPainter& p, double w, double h, int n)
{
    p.translate(0, -1.5); // the feet keep clear of the bottom edge
    oval(p, w / 2, h / 2 + 6, 16, 13, kYellow);
    QPainterPath wing;
    wing.moveTo(w / 2 + 2, h / 2 + 4);
    // Frame 1 raises the wing tip to 14 above the centre. Every other frame lowers it to 18 below.
    wing.lineTo(w / 2 + 18, h / 2 + (n == 1 ? -14 : 18));
    wing.lineTo(w / 2 + 14, h / 2 + 8);
    wing.closeSubpath();
    shape(p, wing, kOrange, kLine * 0.8);
    QPainterPath beak;
    beak.moveTo(w / 2 - 14, h / 2);
    beak.lineTo(w / 2 - 24, h / 2 + 3);
    beak.lineTo(w / 2 - 14, h / 2 + 6);
    beak.closeSubpath();
    shape(p, beak, kOrange, kLine * 0.7);
    dotEye(p, w / 2 - 6, h / 2, 2.2);
    // The legs end at h-2. Together with the shift above, this leaves their tips about 3.5 points
    // clear of the bottom.
    limb(p, QPointF(w / 2 - 3, h / 2 + 19), QPointF(w / 2 - 4, h - 2), 2, kOrange, 0.6);
    limb(p, QPointF(w / 2 + 4, h / 2 + 19), QPointF(w / 2 + 5, h - 2), 2, kOrange, 0.6);
}

void startTip(QPainter& p, double w, double h)
{
    // a frame around the own logo (which sits at 7,4 45.6 x 45.6) with a pointer below
    QPainterPath f;
    // The frame body is 52 tall. The pointer triangle added below it reaches down to h-2.
    f.addRoundedRect(QRectF(2, 1, w - 4, 52), 10, 10);
    f.moveTo(w / 2 - 7, 52);
    f.lineTo(w / 2, h - 2);
    f.lineTo(w / 2 + 7, 52);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(7, 4, 45.6, 45.6), 8, 8);
    // The outline and the pointer are merged first, then the logo-sized rounded square is cut out.
    // This leaves a yellow ring the logo shows through.
    shape(p, merged(f).subtracted(hole), kYellow, kLine * 0.8);
}

void defaultLogo(QPainter& p, double w, double h)
{
    // The corner radius scales with the width at 0.2·w. The face sits 5% of the height below
    // centre.
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), w * 0.2, QColor(150, 210, 120), kLine * 0.8);
    pandaFace(p, w / 2, h / 2 + h * 0.05, w * 0.3, true);
}

void card(QPainter& p, double w, double h, const QColor& c)
{
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), 8, c, kLine * 0.8);
}

void placeholder(QPainter& p, double w, double h)
{
    card(p, w, h, QColor(240, 236, 224));
    pandaFace(p, w / 2, h * 0.42, w * 0.3, false);
}

void newTip(QPainter& p, double w, double h)
{
    star(p, w / 2, h / 2 + 1, w / 2 - 1, kRed, kLine * 0.6);
    // A small white dot sits just below the star's centre, at 0.12 of the width in radius.
    oval(p, w / 2, h / 2 + 1.5, w * 0.12, w * 0.12, kWhite, 0);
}

// The arrow's shaft spans from cy-s to cy-0.1s and is 0.6s wide. Its head is 1.5s wide and its
// point reaches cy+0.8s.
void arrowDown(QPainter& p, double cx, double cy, double s, const QColor& c)
{
    QPainterPath a;
    a.moveTo(cx - s * 0.3, cy - s);
    a.lineTo(cx + s * 0.3, cy - s);
    a.lineTo(cx + s * 0.3, cy - s * 0.1);
    a.lineTo(cx + s * 0.75, cy - s * 0.1);
    a.lineTo(cx, cy + s * 0.8);
    a.lineTo(cx - s * 0.75, cy - s * 0.1);
    a.lineTo(cx - s * 0.3, cy - s * 0.1);
    a.closeSubpath();
    shape(p, a, c, kLine * 0.6);
}

void downloadButton(QPainter& p, double w, double h, bool ready)
{
    // ready picks a green pill with a white arrow, or a grey pill with a clock. The corner radius
    // of half the height rounds the ends fully.
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), (h - 3) / 2, ready ? kGreen : kGreyLight, kLine * 0.8);
    if (ready) {
        arrowDown(p, w / 2, h / 2, h * 0.38, kWhite);
    } else { // a clock: waiting for review
        oval(p, w / 2, h / 2, h * 0.32, h * 0.32, kWhite, kLine * 0.6);
        // The clock's hands point up 0.2h and right 0.15h from the centre.
        line(p, QPointF(w / 2, h / 2), QPointF(w / 2, h / 2 - h * 0.2), 1.2);
        line(p, QPointF(w / 2, h / 2), QPointF(w / 2 + h * 0.15, h / 2), 1.2);
    }
}

void downloadAll(QPainter& p, double w, double h)
{
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), 10, kOrange, kLine * 0.8);
    // Three arrows sit at -14, 0 and +14 from the centre. Each is sized to 0.3 of the height.
    for (int i = -1; i <= 1; ++i)
        arrowDown(p, w / 2 + i * 14, h / 2 + 1, h * 0.3, kWhite);
}

void closeButton(QPainter& p, double w, double h)
{
    oval(p, w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, kRed, kLine * 0.8);
    // The pen is set here and stays set on the painter after this function returns.
    p.setPen(QPen(kWhite, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.33, h * 0.33), QPointF(w * 0.67, h * 0.67));
    p.drawLine(QPointF(w * 0.67, h * 0.33), QPointF(w * 0.33, h * 0.67));
}

// ---- rest screens -------------------------------------------------------------------------

void restDay(QPainter& p, double w, double h)
{
    sky(p, w, h);
    QPainterPath g;
    // The grass starts at y 230 and runs 92 down, past a bottom edge at 320.
    g.addRect(QRectF(-2, 230, w + 4, 92));
    shape(p, g, kGrass, kLine * 0.8);
    roundTree(p, 420, 240, 70);
}

void restNight(QPainter& p, double w, double h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(24, 30, 80));
    g.setColorAt(1, QColor(70, 60, 130));
    p.fillRect(QRectF(0, 0, w, h), g);
    QPainterPath hill;
    hill.moveTo(-2, h);
    hill.lineTo(-2, 250);
    // One quadratic curve from y 250 at each side, with its control point at (w/2, 200), makes a
    // single low hill that peaks in the middle.
    hill.quadTo(w / 2, 200, w + 2, 250);
    hill.lineTo(w + 2, h);
    hill.closeSubpath();
    shape(p, hill, QColor(40, 90, 70), kLine * 0.8);
}

void restCloud(QPainter& p, double w, double h)
{
    cloud(p, w / 2, h * 0.55, w * 0.42);
}

void restWord(QPainter& p, double w, double h)
{
    // A pill-shaped panel holds a crescent on the left and the "Zzz" text to its right.
    panel(p, QRectF(2, 2, w - 4, h - 4), (h - 4) / 2, QColor(255, 250, 232), kLine * 0.8);
    QPainterPath moon;
    moon.addEllipse(QPointF(22, h / 2), 11, 11);
    QPainterPath bite;
    bite.addEllipse(QPointF(28, h / 2 - 5), 10, 10);
    // The crescent is the moon circle minus a circle shifted 6 right and 5 up.
    shape(p, moon.subtracted(bite), kYellow, kLine * 0.7);
    text(p, QRectF(38, 4, w - 44, h - 8), "Zzz", QColor(90, 110, 200), kWhite, h * 0.6);
}

// The day panda that talks while the rest sound plays: the number picks mouth and arms.
void restPandaDay(QPainter& p, double w, double h, int n)
{
    // Even frames open the mouth. Frames 13–18 yawn with a larger 9 by 8 mouth. From frame 29 on,
    // the right arm waves, and its hand height steps 60, 68, 76 as n mod 3 cycles. For example,
    // frame 14 both opens and yawns, so it draws the larger mouth. h is not read.
    const bool mouthOpen = n % 2 == 0;
    const bool yawn = n >= 13 && n <= 18;
    const bool wave = n >= 29;
    oval(p, w / 2, 118, 52, 40, kWhite);
    limb(p, QPointF(w / 2 - 40, 110), QPointF(w / 2 - 56, 140), 22, kBlack);
    const QPointF hand = wave ? QPointF(w / 2 + 70, 60 + (n % 3) * 8) : QPointF(w / 2 + 56, 140);
    limb(p, QPointF(w / 2 + 40, 110), hand, 22, kBlack);
    // The feet are drawn after the arms and before the face.
    oval(p, w / 2 - 30, 152.5, 20, 10, kBlack);
    oval(p, w / 2 + 30, 152.5, 20, 10, kBlack);
    pandaFace(p, w / 2, 56, 44, yawn);
    if (mouthOpen || yawn)
        oval(p, w / 2, 78, yawn ? 9 : 6, yawn ? 8 : 4, kRed, kLine * 0.7);
}

// The night panda asleep: breathing in and out, a Z drifting up.
void restPandaNight(QPainter& p, double w, double h, int n)
{
    p.translate(1.5, 0); // the ear keeps clear of the left edge
    // The breath repeats every 11 frames and swings between -2 and +2. For n 3, sin(3π/5.5) is
    // about 0.99, so breathe is about 1.98. The body grows to about 20 tall and its centre rises
    // by about 1.
    const double breathe = std::sin(n * M_PI / 5.5) * 2;
    oval(p, w / 2 + 8, 52 - breathe / 2, 34, 18 + breathe, kWhite);
    oval(p, w / 2 + 30, 62, 12, 8, kBlack);
    pandaFace(p, w / 2 - 24, 44, 22, true);
    // The "z" box climbs 0, 3, 6, 9 as n mod 4 cycles. The last argument grows 14, 16, 18, 20 over
    // the same cycle, then both start over.
    text(p, QRectF(w - 30, 16 - (n % 4) * 3, 24, 20), "z", kYellow, QColor(40, 40, 90), 14 + (n % 4) * 2);
}

void stars(QPainter& p, double w, double h, int n)
{
    // Fourteen stars are placed by fmod, so x stays in [10, w-10) and y in [10, h-10). Adding n
    // moves every star on each frame. For w 480, i 5 and n 1: 485+31 = 516, fmod 460 gives 56, so
    // x is 66. Sizes cycle 4, 6, 8.
    for (int i = 0; i < 14; ++i) {
        const double x = std::fmod(i * 97.0 + n * 31, w - 20) + 10;
        const double y = std::fmod(i * 53.0 + n * 17, h - 20) + 10;
        star(p, x, y, 4 + (i % 3) * 2, kYellow, kLine * 0.5);
    }
}

void moon(QPainter& p, double w, double h)
{
    QPainterPath m;
    m.addEllipse(QPointF(w / 2, h / 2), w * 0.42, h * 0.42);
    QPainterPath bite;
    // The bite circle is shifted up and right from the moon's centre. Taking it away leaves a
    // crescent that opens toward the upper right.
    bite.addEllipse(QPointF(w * 0.66, h * 0.38), w * 0.36, h * 0.36);
    shape(p, m.subtracted(bite), kYellow);
}

// ---- recommended list, shop, About -------------------------------------------------------

void recBackground(QPainter& p, double w, double h)
{
    sky(p, w, h);
    QPainterPath g;
    g.addRect(QRectF(-2, 250, w + 4, 72));
    shape(p, g, kSand, kLine * 0.8);
}

void ground(QPainter& p, double w, double h)
{
    QPainterPath g;
    g.moveTo(-2, h + 2);
    // The top edge of the strip sits at 8 + 4·wave(), sampled every 8 points. The path's bottom
    // corners at h+2 keep the lower outline out of sight.
    for (double x = -2; x <= w + 2; x += 8)
        g.lineTo(x, 8 + 4 * wave(x, w, 3));
    g.lineTo(w + 2, h + 2);
    g.closeSubpath();
    shape(p, g, kSand.darker(108), kLine * 0.8);
}

void snail(QPainter& p, double w, double h, int n)
{
    // a little smaller about the middle and nudged right and up, so the foot and the feeler
    // keep clear of the edges
    p.translate(w / 2 + 0.75, h / 2 - 0.5);
    p.scale(0.88, 0.88);
    p.translate(-w / 2, -h / 2);
    // Frame 2 moves the foot's front end 0.9 further right and the feeler tip 0.9 further left, so
    // the snail seems to stretch as it creeps.
    const double stretch = n == 2 ? 3 : 0;
    limb(p, QPointF(3, h - 4), QPointF(w - 6 + stretch * 0.3, h - 4), 6, QColor(200, 200, 140), kLine * 0.6);
    QPainterPath shell;
    shell.addEllipse(QPointF(w / 2 + 2, h / 2), 9, 9);
    shape(p, shell, kOrange, kLine * 0.7);
    arc(p, w / 2 + 2, h / 2, 4.5, 4.5, 0, 300, 1.0);
    limb(p, QPointF(5, h - 6), QPointF(3 - stretch * 0.3, 4), 1.4, kInk, 0);
    oval(p, 3 - stretch * 0.3, 4, 1.6, 1.6, kBlack, 0);
}

void ostrich(QPainter& p, double w, double h, int n)
{
    p.translate(0, -1); // the feet keep clear of the bottom edge
    // The stride repeats every 7 frames. The two feet swing in opposite directions by up to 10
    // points, and the top of the neck sways by up to 2 with cos(a).
    const double a = n * 2 * M_PI / 7;
    limb(p, QPointF(30, 50), QPointF(30 + std::sin(a) * 10, h - 3), 3, kPink, kLine * 0.6);
    limb(p, QPointF(34, 50), QPointF(34 - std::sin(a) * 10, h - 3), 3, kPink, kLine * 0.6);
    oval(p, 34, 44, 18, 12, QColor(70, 60, 60));
    QPainterPath neck(QPointF(22, 40));
    neck.quadTo(14, 26, 16 + std::cos(a) * 2, 10);
    tube(p, neck, 4, kPink, kLine * 0.6);
    oval(p, 16, 9, 6, 5, kPink, kLine * 0.7);
    dotEye(p, 15, 8, 1.3);
    QPainterPath beak;
    beak.moveTo(11, 9);
    beak.lineTo(5, 11);
    beak.lineTo(11, 12);
    beak.closeSubpath();
    shape(p, beak, kOrange, kLine * 0.6);
}

void toolbarButton(QPainter& p, double w, double h, const std::string& kind)
{
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), 6, QColor(255, 250, 240), kLine * 0.7);
    const double cx = w / 2, cy = h / 2, s = h * 0.3;
    // d is +1 for "next" and -1 for "back". It decides which side the triangle's tip points to.
    if (kind == "back" || kind == "next") {
        const double d = kind == "next" ? 1 : -1;
        QPainterPath t;
        t.moveTo(cx + d * s, cy);
        t.lineTo(cx - d * s * 0.6, cy - s);
        t.lineTo(cx - d * s * 0.6, cy + s);
        t.closeSubpath();
        shape(p, t, kBlue, kLine * 0.6);
    } else if (kind == "refresh") {
        // The circular stroke is paired with a small filled arrowhead near its top right end.
        arc(p, cx, cy, s, s, 60, 280, 2.4);
        QPainterPath t;
        t.moveTo(cx + s * 0.5, cy - s * 1.3);
        t.lineTo(cx + s * 1.1, cy - s * 0.7);
        t.lineTo(cx + s * 0.3, cy - s * 0.5);
        t.closeSubpath();
        shape(p, t, kInk, 0.6);
    } else if (kind == "home") {
        QPainterPath house;
        // The roof runs out to ±s, while the walls are inset to ±0.7s, so the roof overhangs the
        // walls.
        house.moveTo(cx - s, cy);
        house.lineTo(cx, cy - s);
        house.lineTo(cx + s, cy);
        house.lineTo(cx + s * 0.7, cy);
        house.lineTo(cx + s * 0.7, cy + s);
        house.lineTo(cx - s * 0.7, cy + s);
        house.lineTo(cx - s * 0.7, cy);
        house.closeSubpath();
        shape(p, house, kOrange, kLine * 0.6);
    } else {
        p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - s, cy - s), QPointF(cx + s, cy + s));
        p.drawLine(QPointF(cx + s, cy - s), QPointF(cx - s, cy + s));
    }
}

// The shop's walking panda: 1-2 walk left, 3-4 walk right, 5 faces the viewer.
void shopPanda(QPainter& p, double w, double h, int n)
{
    // sw swaps sign between steps 1 and 2. It swings the legs in opposite directions and moves the
    // arm and bag with them. The legs are drawn before the body so that the body covers their
    // tops.
    auto walker = [&](int step) {
        const double sw = step == 1 ? 10 : -10;
        limb(p, QPointF(w / 2 - 14, 120), QPointF(w / 2 - 14 + sw, 153.5), 18, kBlack);
        limb(p, QPointF(w / 2 + 14, 120), QPointF(w / 2 + 14 - sw, 153.5), 18, kBlack);
        oval(p, w / 2, 108, 40, 32, kWhite);
        limb(p, QPointF(w / 2 - 8, 96), QPointF(w / 2 - 30 - sw, 124), 16, kBlack);
        QPainterPath bag;
        bag.addRoundedRect(QRectF(w / 2 - 44 - sw, 118, 24, 22), 4, 4);
        shape(p, bag, kRed, kLine * 0.8);
        pandaFace(p, w / 2 - 6, 56, 34, true);
    };
    // Frames 3 and 4 draw steps 1 and 2 through mirrored() with the picture's width. Frame 5 and
    // any higher n fall through to the front view.
    if (n <= 2)
        walker(n);
    else if (n <= 4)
        mirrored(p, w, [&] { walker(n - 2); });
    else {
        oval(p, w / 2, 112, 44, 36, kWhite);
        limb(p, QPointF(w / 2 - 36, 100), QPointF(w / 2 - 56, 70), 16, kBlack);
        limb(p, QPointF(w / 2 + 36, 100), QPointF(w / 2 + 56, 70), 16, kBlack);
        oval(p, w / 2 - 22, 150, 16, 9, kBlack);
        oval(p, w / 2 + 22, 150, 16, 9, kBlack);
        pandaFace(p, w / 2, 54, 36, true);
    }
}

void shopButton(QPainter& p, double w, double h)
{
    // A line hangs from the top edge down to y 30, above the bag. The handle arc and the star are
    // centred on the bag.
    line(p, QPointF(w / 2, 0), QPointF(w / 2, 30), 1.6);
    QPainterPath bag;
    bag.addRoundedRect(QRectF(6, 34, w - 12, h - 38), 8, 8);
    shape(p, bag, kRed);
    arc(p, w / 2, 36, 9, 9, 0, 180, 2.2);
    star(p, w / 2, 34 + (h - 38) / 2, 10, kYellow, kLine * 0.6);
}

void adBanner(QPainter& p, double w, double h)
{
    panel(p, QRectF(2, 2, w - 4, h - 4), 14, QColor(255, 226, 120));
    pandaFace(p, 50, h / 2 + 4, 30, true);
    // Five stars step 40 apart from x 110. They alternate 10 below and 10 above the centre and
    // swap between blue and red.
    for (int i = 0; i < 5; ++i)
        star(p, 110 + i * 40, h / 2 + (i % 2 ? -10 : 10), 12, i % 2 ? kRed : kBlue, kLine * 0.6);
}

// The maker's own banner shown by the banner stand-ins: a panda face and a row of stars,
// scaled to the banner's height.
void makerBanner(QPainter& p, double w, double h)
{
    panel(p, QRectF(1, 1, w - 2, h - 2), h * 0.2, QColor(255, 226, 120));
    pandaFace(p, h * 0.7, h / 2 + h * 0.05, h * 0.36, true);
    // Stars start at 1.6h and step 0.8h while x stays below w-0.3h. The colour comes from the
    // whole part of x/h. For a 320 by 50 banner: x 80, 120, 160, 200, 240, 280 gives six stars,
    // coloured red, blue, red, blue, blue, red.
    for (double x = h * 1.6; x < w - h * 0.3; x += h * 0.8)
        star(p, x, h / 2, h * 0.22, static_cast<int>(x / h) % 2 ? kRed : kBlue, kLine * 0.5);
}

void plainBackground(QPainter& p, double w, double h, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, w, h), g);
    // Twelve translucent white dots are scattered by fmod. Their radii cycle 6, 9, 12, 15 as i mod
    // 4 goes 0 to 3, because % and * bind left to right.
    for (int i = 0; i < 12; ++i)
        oval(p, std::fmod(i * 83.0, w), std::fmod(i * 47.0 + 20, h), 6 + i % 4 * 3, 6 + i % 4 * 3,
            QColor(255, 255, 255, 50), 0);
}

void sendButton(QPainter& p, double w, double h)
{
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), (h - 3) / 2, kGreen, kLine * 0.8);
    QPainterPath plane;
    // Four points make a paper-plane dart that points up and to the right.
    plane.moveTo(w / 2 - 10, h / 2);
    plane.lineTo(w / 2 + 10, h / 2 - 6);
    plane.lineTo(w / 2 + 2, h / 2 + 7);
    plane.lineTo(w / 2 - 1, h / 2 + 2);
    plane.closeSubpath();
    shape(p, plane, kWhite, kLine * 0.6);
}

} // namespace

// This function sits outside the unnamed namespace, so it has outside linkage. The corner radius
// is capped at 10. For h 16 it is 6.5, giving round ends; for h 40 the cap of 10 applies.
void backButton(QPainter& p, double w, double h, const QColor& c)
{
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), std::min(10.0, (h - 3) / 2), c, kLine * 0.8);
    QPainterPath a;
    // The arrow's x coordinates scale with the width and its y coordinates with the height, so it
    // stretches with the button. Its point is at 22% of the width.
    a.moveTo(w * 0.22, h / 2);
    a.lineTo(w * 0.45, h * 0.2);
    a.lineTo(w * 0.45, h * 0.38);
    a.lineTo(w * 0.78, h * 0.38);
    a.lineTo(w * 0.78, h * 0.62);
    a.lineTo(w * 0.45, h * 0.62);
    a.lineTo(w * 0.45, h * 0.8);
    a.closeSubpath();
    shape(p, a, kWhite, kLine * 0.6);
}

void registerShell(Registry& r)
{
    // The background frames pass their frame number straight in as the stop. This is what makes
    // stop 2 the seaside picture.
    r.addFrames("box_background_", [](QPainter& p, double w, double h, int n) { stopLandscape(p, w, h, n); });
    r.add("box_vell_stop.png", signBoard);
    // Each name is copied into a std::string that the lambda captures by value. The same string
    // builds the file name and picks the icon.
    for (const char* k : { "renzhi", "erge", "youxi", "tuijian", "xiayizhan", "renzhi2", "youxi2", "erge2",
             "tuijianpian", "shangyizhan" }) {
        const std::string kind = k;
        r.add(kind + ".png", [kind](QPainter& p, double w, double h) { signButton(p, w, h, kind); });
    }
    r.add("nimbolo_i.png", infoButton);
    r.add("current_type_tip.png", typeTip);
    r.addFrames("vell_stop_tip_", stopTip);
    // The same badge drawing is registered under two names.
    r.add("updateNum_z.png", countBadge);
    r.add("updateNum_t.png", countBadge);
    // The two car families fix the stop, which sets the body colour, and pass on the frame number,
    // which sets the wheel turn.
    r.addFrames("box_car_1_", [](QPainter& p, double w, double h, int n) { car(p, w, h, 1, n); });
    r.addFrames("box_car_2_", [](QPainter& p, double w, double h, int n) { car(p, w, h, 2, n); });
    r.addFrames("box_panda_", boxPanda);
    r.add("selfApp_Tip.png", startTip);
    r.add("defaultlogo57x57.png", defaultLogo);
    r.addFrames("box_bird_car_", bird);
    // This card is also registered below under "AppDetailBackground.png", with the same colour.
    r.add("SingleAppBackground.png", [](QPainter& p, double w, double h) { card(p, w, h, QColor(255, 248, 230)); });
    r.add("defaultlogo119x145.png", placeholder);
    r.add("appNewTip.png", newTip);
    r.add("AppDetailBackground.png", [](QPainter& p, double w, double h) { card(p, w, h, QColor(255, 248, 230)); });
    r.add("box_down.png", [](QPainter& p, double w, double h) { downloadButton(p, w, h, true); });
    r.add("box_inreview.png", [](QPainter& p, double w, double h) { downloadButton(p, w, h, false); });
    r.add("akeydown.png", downloadAll);
    r.add("BoxIndexClose.png", closeButton);
    r.add("rest_back.png", [](QPainter& p, double w, double h) { backButton(p, w, h, kOrange); });
    r.add("rest_cloud.png", restCloud);
    r.add("rest_word.png", restWord);
    r.add("rest_1_bg.png", restDay);
    r.addFrames("rest_1_", restPandaDay);
    r.add("rest_2_bg.png", restNight);
    r.addFrames("rest_2_star_", stars);
    r.add("rest_2_moon.png", moon);
    r.addFrames("rest_2_", restPandaNight);
    r.add("rec_app_bg.png", recBackground);
    // The alpha of 235 leaves this card slightly see-through.
    r.add("rec_app_data_bg.png", [](QPainter& p, double w, double h) { card(p, w, h, QColor(255, 252, 240, 235)); });
    r.add("rec_app_data_top.png", [](QPainter& p, double w, double h) {
        QPainterPath b;
        b.addRoundedRect(QRectF(1, 1, w - 2, h - 2), (h - 2) / 2, (h - 2) / 2);
        shape(p, b, kOrange, kLine * 0.6);
    });
    r.add("rec_app_chaodi.png", ground);
    r.add("backToBoxIndex.png", [](QPainter& p, double w, double h) { backButton(p, w, h, kBlue); });
    r.addFrames("rec_app_wo_niu_", snail);
    r.addFrames("rec_app_tuo_niao_", ostrich);
    r.add("rec_app_single_line.png", [](QPainter& p, double w, double h) {
        // The pen set here stays on the painter after the lambda returns.
        p.setPen(QPen(QColor(200, 180, 150), 1.2, Qt::DashLine));
        p.drawLine(QPointF(2, h / 2), QPointF(w - 2, h / 2));
    });
    r.add("tmall_bg.png", [](QPainter& p, double w, double h) {
        plainBackground(p, w, h, QColor(255, 214, 160), QColor(255, 180, 130));
    });
    r.add("tmall_toolbar.png", [](QPainter& p, double w, double h) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(250, 120, 90));
        g.setColorAt(1, QColor(220, 80, 60));
        p.fillRect(QRectF(0, 0, w, h), g);
        line(p, QPointF(0, 0.5), QPointF(w, 0.5), 1.0);
    });
    // Each toolbar name is built as "tmall_" + kind + "_on.png". Each lambda keeps its own copy of
    // kind.
    for (const char* k : { "back", "next", "refresh", "home", "close" }) {
        const std::string kind = k;
        r.add("tmall_" + kind + "_on.png", [kind](QPainter& p, double w, double h) { toolbarButton(p, w, h, kind); });
    }
    r.addFrames("tmall_welcome_", shopPanda);
    r.add("tmall_button.png", shopButton);
    r.add("going.ad.default.png", adBanner);
    // All three banner sizes share one drawing. It scales with the height it is given.
    for (const char* banner : { "ad_banner_320x50.png", "ad_banner_468x60.png", "ad_banner_728x90.png" })
        r.add(banner, makerBanner);
    r.add("aboutBackground.png", [](QPainter& p, double w, double h) {
        plainBackground(p, w, h, QColor(170, 220, 250), QColor(220, 244, 255));
    });
    r.add("submit.png", sendButton);
}

} // namespace art
