// Pages 11, 12, 15 and 16: dinosaur and its eggs, camel, three penguins, dog, cat, mouse
// and sausage.

#include "resources/generator/Art.h"
#include "resources/generator/Scenery.h"

#include <cmath>

namespace art {

namespace {

// Body fill shared by every dinosaur frame and the hatchling in dinoEggFrame; the far leg and far
// foot use this colour darkened by 10 percent.
const QColor kDino(120, 190, 110);

// ---- dinosaur (faces left) -------------------------------------------------------------

void dinosaurBody(QPainter& p, double w, double roar, double headBack, int footUp, bool blink, double tail, bool dust)
{
    // Which foot is raised 10 points: footUp 1 lifts the near leg drawn after the body, 2 lifts
    // the far, darker leg drawn before it, and 0 keeps both on the ground.
    const double lift1 = footUp == 1 ? 10 : 0, lift2 = footUp == 2 ? 10 : 0;
    QPainterPath t(QPointF(80, 84));
    // Tail tip ends at (w - 6, 108 - tail * 6): with tail 1 it swings up 6 points, and the middle
    // control point moves from x 116 to 120.
    t.cubicTo(104, 92, 116 + tail * 4, 96, w - 6, 108 - tail * 6);
    tube(p, t, 12, kDino);
    limb(p, QPointF(78, 94), QPointF(80, 124 - lift2), 13, kDino.darker(110));
    // back plates
    for (int i = 0; i < 5; ++i) {
        // Five plates spread along an arc about (68, 80) with radii 30 and 34, from a = -2.3 to
        // -1.02 radians. For example, i = 0 gives a centre near (48.0, 54.6). They are drawn
        // before the body oval so it covers their bases.
        const double a = -2.3 + i * 0.32;
        const QPointF c(68 + std::cos(a) * 30, 80 + std::sin(a) * 34);
        QPainterPath plate;
        plate.moveTo(c.x() - 5, c.y() + 3);
        plate.lineTo(c.x() + std::cos(a) * 9, c.y() + std::sin(a) * 9);
        plate.lineTo(c.x() + 5, c.y() + 3);
        plate.closeSubpath();
        shape(p, plate, kOrange, kLine * 0.7);
    }
    oval(p, 66, 82, 28, 30, kDino);
    oval(p, 56, 90, 14, 18, QColor(236, 236, 170), 0);
    for (int i = 0; i < 3; ++i)
        arc(p, 56, 80 + i * 8, 10, 3, 200, 140, 0.8);
    limb(p, QPointF(58, 98), QPointF(56, 125 - lift1), 13, kDino);
    oval(p, 53, 126 - lift1, 8, 3.5, kDino, kLine * 0.8);
    oval(p, 80, 125 - lift2, 8, 3.5, kDino.darker(110), kLine * 0.8);
    if (dust)
        for (int i = -1; i <= 1; ++i)
            cloud(p, (footUp == 0 ? 56 : 80) + i * 12, 124, 5);
    // Small arm; at roar 1 its paw rises 6 points.
    limb(p, QPointF(44, 72), QPointF(34, 80 - roar * 6), 5, kDino);
    // head on a short neck
    const double hx = 30 + headBack * 6, hy = 36 - headBack * 4;
    limb(p, QPointF(52, 62), QPointF(hx + 8, hy + 8), 18, kDino);
    rotated(p, hx + 6, hy, -headBack * 18, [&] {
        QPainterPath head;
        head.addEllipse(QPointF(hx + 6, hy - 2), 16, 14);
        head.addEllipse(QPointF(hx - 8, hy + 3), 14, 9);
        shape(p, merged(head), kDino);
        // The open mouth is a triangle whose lower corner drops roar * 12 points, so roar 0.5
        // opens it by 6. A closed mouth is just a smile arc.
        if (roar > 0) {
            QPainterPath m;
            m.moveTo(hx - 20, hy + 4);
            m.lineTo(hx + 2, hy + 4);
            m.lineTo(hx - 18, hy + 4 + roar * 12);
            m.closeSubpath();
            shape(p, m, kRed, kLine * 0.7);
            for (int i = 0; i < 3; ++i) {
                QPainterPath tooth;
                tooth.moveTo(hx - 18 + i * 6, hy + 4);
                tooth.lineTo(hx - 16 + i * 6, hy + 7);
                tooth.lineTo(hx - 14 + i * 6, hy + 4);
                shape(p, tooth, kWhite, 0.5);
            }
        } else {
            arc(p, hx - 12, hy + 4, 8, 3, 200, 140, 1.2);
        }
        oval(p, hx - 18, hy, 1.4, 1.2, kInk, 0);
        eye(p, hx + 6, hy - 6, 4.2, blink, -1, 0);
    });
    // Sound arcs appear only for roar above 0.8, which in dinoRoars means frames 3 and 4.
    if (roar > 0.8)
        for (int i = 0; i < 3; ++i)
            arc(p, hx - 24, hy + 4, 5 + i * 3.5, 5 + i * 3.5, 150, 60, 1.4);
}

// Drawn a little smaller about the sprite's centre and a point higher, so the feet, the tail and
// the roar keep clear of the canvas edges.
void dinosaur(QPainter& p, double w, double h, double roar, double headBack, int footUp, bool blink, double tail,
    bool dust)
{
    // Scales by 0.95 about the canvas centre and shifts up one point before the body is drawn, so
    // every coordinate in dinosaurBody is in unscaled canvas points.
    fitted(p, w / 2, h / 2, 0.95, 0, -1, [&] { dinosaurBody(p, w, roar, headBack, footUp, blink, tail, dust); });
}

// Frame 2 blinks and lifts the tail; every other frame is the plain rest pose.
void dinoIdle(QPainter& p, double w, double h, int n) { dinosaur(p, w, h, 0, 0, 0, n == 2, n == 2 ? 1 : 0, false); }

void dinoRoars(QPainter& p, double w, double h, int n)
{
    // One roar amount per frame, so n must be 1 to 5. Frames 3 and 4 also throw the head fully
    // back, and odd frames swing the tail.
    static const double roar[] = { 0.2, 0.5, 1, 1, 0.3 };
    dinosaur(p, w, h, roar[n - 1], n == 3 || n == 4 ? 1 : 0.3, 0, false, n % 2, false);
}

void dinoStomps(QPainter& p, double w, double h, int n)
{
    // Per frame: lift the near foot, both down, lift the far foot, both down. Dust appears on the
    // frames with both feet down (2 and 4), and frame 4 also blinks.
    static const int foot[] = { 1, 0, 2, 0 };
    dinosaur(p, w, h, 0, 0, foot[n - 1], n == 4, n % 2, foot[n - 1] == 0);
}

// Dinosaur eggs: kind 1 only wobbles and cracks, kind 2 hatches a baby.
void dinoEggFrame(QPainter& p, double w, double h, int kind, int n)
{
    const QColor shell(248, 236, 200), spot(150, 196, 120);
    // base is the egg's bottom line: the shell ellipse is centred 9.5 above it with a 9.5 vertical
    // radius, so the egg just touches it.
    const double cx = w / 2, base = h - 1;
    auto whole = [&](double tilt, int cracks) {
        // Rotating about (cx, base) rocks the egg on its bottom point rather than spinning it
        // about its middle.
        rotated(p, cx, base, tilt, [&] {
            QPainterPath e;
            e.addEllipse(QPointF(cx, base - 9.5), 8, 9.5);
            shape(p, e, shell, kLine * 0.7);
            oval(p, cx - 3, base - 12, 1.8, 1.8, spot, 0);
            oval(p, cx + 3, base - 6, 2, 1.6, spot, 0);
            oval(p, cx + 2, base - 15, 1.3, 1.3, spot, 0);
            if (cracks > 0) {
                QPainterPath c(QPointF(cx - 7, base - 10));
                // Zigzag crack in four steps from cx - 7 to cx + 7: odd steps dip by 1.5 + cracks
                // and even steps rise by 1.5 + cracks * 0.5. With cracks 2, the first point is (cx
                // - 3.5, base - 6.5).
                for (int i = 1; i <= 4; ++i)
                    c.lineTo(cx - 7 + 14 * i / 4.0, base - 10 + (i % 2 ? 1.5 + cracks : -1.5 - cracks * 0.5));
                p.setPen(ink(1.0));
                p.setBrush(Qt::NoBrush);
                p.drawPath(c);
            }
        });
    };
    if (kind == 1) {
        // One tilt per frame, so n must be 1 to 5. Frames 4 and 5 get one and two cracks, and
        // frame 5 adds short shake marks near both side edges.
        static const double tilt[] = { 0, -14, 14, 0, 0 };
        whole(tilt[n - 1], n >= 4 ? n - 3 : 0);
        if (n == 5)
            for (double sx : { 3.0, w - 3.0 })
                line(p, QPointF(sx, 6), QPointF(sx + (sx < cx ? 2 : -2), 9), 1.0);
        return;
    }
    if (n <= 3) {
        // First hatching frames: frame 2 rocks by -8 degrees, and the crack deepens from 0 to 2
        // over frames 1 to 3.
        whole(n == 2 ? -8 : 0, n - 1);
        return;
    }
    // the baby dinosaur comes out: 4 lid off, 5 peeks, 6 head up, 7 calls, 8 smiles with the lid
    // on its head as a hat. The broken shell rests on the whole egg's bottom line.
    const double hb = base + 1.3;
    // How far the head rises above its lowest place: frame 4 is 2 below it, frames 5 and 8 are 1
    // up, and frames 6 and 7 are 4 up. For frame 6, hy = base + 1.3 - 10 - 4 = base - 12.7.
    const double rise = n == 4 ? -2 : n == 5 || n == 8 ? 1 : 4;
    const double hy = hb - 10 - rise; // centre of the head
    oval(p, cx, hy, 6, 5.5, kDino, kLine * 0.7);
    oval(p, cx - 5, hy + 2, 4, 3, kDino, kLine * 0.7);
    if (n >= 5) {
        dotEye(p, cx - 1, hy - 2, 1.1);
        dotEye(p, cx + 3, hy - 2, 1.1);
    }
    if (n == 7)
        oval(p, cx - 7, hy + 1.5, 1.6, 1.3, kRed, 0.6);
    // Drawn after the head, so the broken shell covers the baby's lower half.
    lowerShell(p, cx, hb - 9, 8, hb + 1, 2, shell);
    if (n != 4 && n != 8)
        return;
    // the lid: tumbling off to the right, or a hat on the crown with its rim just above the eyes
    const double ly = n == 4 ? base - 15.5 : hy - 4.6 - 3;
    const double lx = n == 4 ? cx + 5.5 : cx + 1;
    const double size = n == 4 ? 1.0 : 0.85;
    rotated(p, lx, ly, n == 4 ? 20 : 0, [&] {
        fitted(p, lx, ly + 3, size, 0, 0, [&] {
            QPainterPath lid;
            lid.moveTo(lx - 6, ly + 3);
            lid.cubicTo(lx - 6, ly - 4, lx + 6, ly - 4, lx + 6, ly + 3);
            // The lid's broken lower edge runs from right to left, alternating 1.5 points up and
            // down, and closes back to the start of the dome.
            for (int i = 3; i >= 0; --i)
                lid.lineTo(lx - 6 + 12 * i / 4.0, ly + 3 + (i % 2 ? -1.5 : 1.5));
            lid.closeSubpath();
            // The pen width is divided by the scale so the outline keeps the same drawn thickness
            // as the other shell strokes after fitted shrinks it.
            shape(p, lid, shell, kLine * 0.7 / size);
        });
    });
}

// The egg fills the canvas height: drawn a little smaller about the sprite's centre so its shell
// keeps clear of the top and bottom edges in every frame.
void dinoEgg(QPainter& p, double w, double h, int kind, int n)
{
    // Scales by 0.92 about a point half a point below the centre, then shifts up half a point.
    fitted(p, w / 2, h / 2 + 0.5, 0.92, 0, -0.5, [&] { dinoEggFrame(p, w, h, kind, n); });
}

// ---- camel (faces left, drinks from the pool at its feet) ---------------------------------

void camelBody(QPainter& p, int n)
{
    const QColor coat(220, 176, 110);
    // neck bend per frame: 0 up, 1 down at the water
    static const double down[] = { 0, 0.5, 1, 1, 1, 1, 1, 0.5, 0 };
    const double d = down[n - 1];
    // The far legs are drawn first and darker, so the hump body covers their tops; the near legs
    // follow the body.
    for (double lx : { 66.0, 118.0 })
        limb(p, QPointF(lx, 78), QPointF(lx, 126), 8, coat.darker(110));
    QPainterPath tail(QPointF(132, 62));
    tail.quadTo(142, 76, 138, 90);
    tube(p, tail, 3, coat, kLine * 0.7);
    QPainterPath body;
    body.moveTo(56, 84);
    body.cubicTo(50, 60, 64, 54, 74, 54);
    body.cubicTo(78, 30, 94, 30, 96, 52);
    body.cubicTo(100, 30, 118, 30, 120, 52);
    body.cubicTo(136, 54, 140, 70, 134, 84);
    body.closeSubpath();
    shape(p, body, coat);
    for (double lx : { 76.0, 128.0 })
        limb(p, QPointF(lx, 80), QPointF(lx, 127), 8, coat);
    // neck from the chest to the head
    const QPointF head(28 - d * 10, 44 + d * 66);
    QPainterPath neck(QPointF(64, 66));
    neck.cubicTo(48, 60, 40 - d * 8, 40 + d * 50, head.x() + 8, head.y() - 2);
    tube(p, neck, 13, coat);
    if (n >= 4 && n <= 7) { // a gulp of water travelling up the neck
        // The neck path runs from the chest to the head, so the percent falls from 0.9 at frame 4
        // to 0.65, 0.4 and 0.15 at frame 7, carrying the bulge from the head toward the chest.
        const QPointF g = neck.pointAtPercent(1.0 - (n - 4) / 4.0 - 0.1);
        oval(p, g.x(), g.y(), 6, 5, coat.lighter(105), kLine * 0.7);
    }
    rotated(p, head.x(), head.y(), d * 40, [&] {
        const double hx = head.x(), hy = head.y();
        oval(p, hx + 8, hy - 8, 3, 4, coat, kLine * 0.8);
        QPainterPath hd;
        hd.addEllipse(QPointF(hx, hy), 10, 7.5);
        hd.addEllipse(QPointF(hx - 9, hy + 2), 6, 5.5);
        shape(p, merged(hd), coat);
        oval(p, hx - 13, hy, 1.2, 1.6, kInk, 0);
        // The eye closes only on the last frame, 9.
        eye(p, hx + 1, hy - 3, 2.8, n == 9, -1, 0);
        // Drips fall from the mouth while it is at the water, bobbing 2 points on odd frames.
        if (n >= 3 && n <= 7)
            for (int i = 0; i < 2; ++i)
                oval(p, hx - 15 + i * 4, hy + 8 + (n % 2) * 2, 1.5, 2, kWaterLight, 0.6);
        arc(p, hx - 9, hy + 5, 4, 2, 200, 140, 1.1);
    });
}

// A little smaller about the sprite's centre (which its touch zone "dianji" is placed by) and
// half a point higher, so the feet and the drinking head keep clear of the canvas edges.
void camel(QPainter& p, double w, double h, int n)
{
    fitted(p, w / 2, h / 2, 0.95, 0, -0.5, [&] { camelBody(p, n); });
}

// ---- penguins (face the viewer) ----------------------------------------------------------

struct PenguinPose {
    // Positive values lower the head and shorten the body, as when gathering for a jump; a
    // negative value stretches the penguin up.
    double crouch = 0;
    // Values above 1 are also used and swing the flippers past horizontal, as the angle formula in
    // penguin shows.
    double flap = 0;      // flippers: 0 down .. 1 up
    bool blink = false, happy = false, surprised = false;
    bool feetDangle = false;
};

void penguin(QPainter& p, double w, double h, int kind, const PenguinPose& s)
{
    const double cx = w / 2, dy = s.crouch;
    const double size = kind == 3 ? 0.82 : kind == 2 ? 1.0 : 0.92;
    // every kind stands on the same line, two points above the canvas bottom
    p.save();
    p.translate(cx, h - 4);
    p.scale(size, size);
    p.translate(-cx, -(h - 2));
    const double fy = s.feetDangle ? 74 : 76;
    oval(p, cx - 7, fy, 6, 3, kOrange, kLine * 0.7);
    oval(p, cx + 7, fy, 6, 3, kOrange, kLine * 0.7);
    // The flipper angle is flap * 1.3 radians. At flap 0 the tip hangs 18 points straight below
    // the shoulder; at flap 1 (1.3 rad) the tip moves 25.2 out and only 4.8 down; from about flap
    // 1.21 up, the cosine turns negative and the tip rises above the shoulder.
    auto flipper = [&](double side) {
        const double a = s.flap * 1.3;
        const QPointF base(cx + side * 14, 40 + dy);
        const QPointF tip(cx + side * (16 + std::sin(a) * 9.5), 40 + dy + std::cos(a) * 18);
        limb(p, base, tip, 7, QColor(50, 56, 74));
    };
    flipper(-1);
    flipper(1);
    // The body and belly move down with crouch at 0.6 of its rate and shrink by 0.4 of it, so the
    // penguin squats rather than sinking.
    oval(p, cx, 48 + dy * 0.6, 17, 26 - dy * 0.4, QColor(50, 56, 74));
    oval(p, cx, 54 + dy * 0.6, 12, 19 - dy * 0.4, kWhite, kLine * 0.6);
    const double hy = 24 + dy;
    oval(p, cx, hy, 14, 13, QColor(50, 56, 74));
    oval(p, cx, hy + 3, 10, 8.5, kWhite, 0);
    const double er = s.surprised ? 3.6 : 2.8;
    // A happy face uses the same closed eye as a blink.
    eye(p, cx - 4.5, hy, er, s.blink || s.happy);
    eye(p, cx + 4.5, hy, er, s.blink || s.happy);
    QPainterPath beak;
    beak.moveTo(cx - 4, hy + 5);
    beak.lineTo(cx + 4, hy + 5);
    beak.lineTo(cx, hy + (s.surprised || s.happy ? 11 : 9));
    beak.closeSubpath();
    shape(p, beak, kOrange, kLine * 0.7);
    oval(p, cx - 9, hy + 6, 2.5, 1.6, QColor(250, 160, 170), 0);
    oval(p, cx + 9, hy + 6, 2.5, 1.6, QColor(250, 160, 170), 0);
    // Kind 1 wears the bow, kind 2 the bow tie, and every other kind the scarf.
    if (kind == 1) { // a pink bow on her head
        QPainterPath bow;
        bow.moveTo(cx + 6, hy - 11);
        bow.lineTo(cx + 1, hy - 16);
        bow.lineTo(cx + 1, hy - 8);
        bow.closeSubpath();
        bow.moveTo(cx + 6, hy - 11);
        bow.lineTo(cx + 11, hy - 16);
        bow.lineTo(cx + 11, hy - 8);
        bow.closeSubpath();
        shape(p, bow, kPinkDark, kLine * 0.7);
    } else if (kind == 2) { // a red bow tie
        QPainterPath tie;
        tie.moveTo(cx, hy + 14);
        tie.lineTo(cx - 6, hy + 10);
        tie.lineTo(cx - 6, hy + 18);
        tie.closeSubpath();
        tie.moveTo(cx, hy + 14);
        tie.lineTo(cx + 6, hy + 10);
        tie.lineTo(cx + 6, hy + 18);
        tie.closeSubpath();
        shape(p, tie, kRed, kLine * 0.7);
    } else { // a blue scarf
        QPainterPath scarf;
        scarf.addRoundedRect(QRectF(cx - 11, hy + 11, 22, 5), 2.5, 2.5);
        scarf.addRoundedRect(QRectF(cx + 4, hy + 13, 5, 12), 2, 2);
        shape(p, merged(scarf), QColor(80, 150, 230), kLine * 0.7);
    }
    p.restore();
}

void penguinIdle(QPainter& p, double w, double h, int kind, int n)
{
    PenguinPose s;
    s.blink = n == 2;
    // The blink frame also lifts the flippers slightly.
    s.flap = n == 2 ? 0.25 : 0;
    penguin(p, w, h, kind, s);
}

// 1 crouch, 2-3 flapping, 4 stretched up, 5 top of the jump, 6 falling
void penguinJump(QPainter& p, double w, double h, int kind, int n)
{
    PenguinPose s;
    switch (n) {
    case 1: s.crouch = 6; break;
    case 2: s.flap = 1; break;
    case 3: s.flap = 0.4; break;
    case 4: s.flap = 1.2; s.crouch = -3; break;
    case 5: s.flap = 1.5; s.happy = true; break;
    // Frame 6 and any later frame use the falling pose.
    default: s.flap = 1.8; s.surprised = true; s.feetDangle = true; break;
    }
    penguin(p, w, h, kind, s);
}

// ---- dog (faces right) ---------------------------------------------------------------

void dogBody(QPainter& p, double w, int pose, int run)
{
    // pose: 0 sitting, 1 barking, 2 alert, 3 running (run: leg phase 0..3)
    const QColor coat(200, 146, 90), patch(250, 240, 224), ear(120, 80, 50);
    // The dog is built facing left and mirrored across the canvas width, so all x values below are
    // in left-facing coordinates.
    mirrored(p, w, [&] {
        const bool running = pose == 3;
        const double by = running ? 44 : 50;
        QPainterPath tail(QPointF(68, by));
        tail.quadTo(82, by - 10 - (running ? 4 : 0), 80, by - 22 + (run % 2) * 4);
        tube(p, tail, 5, coat);
        if (running) {
            // Leg phase: run 0 to 3 steps by quarter turns. Each pair's two legs are half a turn
            // apart, and the near legs lead the far ones by a quarter turn, so no two legs swing
            // alike.
            const double ph = run * M_PI / 2;
            for (int i = 0; i < 2; ++i) {
                const double a = ph + i * M_PI;
                // The far legs are darker and drawn before the body so it covers their hips.
                limb(p, QPointF(34 + i * 30, by + 8), QPointF(34 + i * 30 + std::sin(a) * 10, 74), 7, coat.darker(110));
            }
            oval(p, 50, by, 26, 14, coat);
            oval(p, 44, by + 6, 14, 7, patch, 0);
            for (int i = 0; i < 2; ++i) {
                const double a = ph + i * M_PI + M_PI / 2;
                limb(p, QPointF(38 + i * 28, by + 8), QPointF(38 + i * 28 + std::sin(a) * 10, 75), 7, coat);
            }
            // Speed lines behind the running dog, at the right of the left-facing drawing.
            for (int i = 0; i < 2; ++i)
                line(p, QPointF(84 - i * 3, 52 + i * 8), QPointF(89 - i * 3, 52 + i * 8), 1.4);
        } else {
            oval(p, 52, 56, 20, 18, coat);
            oval(p, 44, 60, 10, 13, patch, 0);
            limb(p, QPointF(40, 60), QPointF(38, 76), 7, coat);
            limb(p, QPointF(50, 62), QPointF(50, 77), 7, coat);
            oval(p, 64, 72, 12, 6, coat);
        }
        const double hx = running ? 26 : 32, hy = running ? 30 : 30;
        const double up = pose == 2 ? -6 : 0;
        // The alert pose turns the head up by 6 degrees about a point near the ears, and both ears
        // are raised 6 points.
        rotated(p, hx + 10, hy - 8, up, [&] {
            QPainterPath e1;
            e1.addEllipse(QPointF(hx + 12, hy - 2 + (pose == 2 ? -6 : 0)), 5, 10);
            shape(p, e1, ear);
            oval(p, hx, hy, 15, 13, coat);
            oval(p, hx - 12, hy + 5, 9, 7, patch);
            oval(p, hx - 19, hy + 2, 3, 2.5, kBlack, 0.6);
            eye(p, hx - 4, hy - 3, 3.2, false, -1, 0);
            // Barking opens a round red mouth; running shows a flatter open mouth.
            if (pose == 1 || running) {
                oval(p, hx - 12, hy + 11, 4.5, pose == 1 ? 4.5 : 2.5, kRed, kLine * 0.7);
            } else {
                arc(p, hx - 12, hy + 9, 4, 2.5, 200, 140, 1.1);
            }
            QPainterPath e2;
            e2.addEllipse(QPointF(hx + 6, hy - 1 + (pose == 2 ? -6 : 0)), 5, 10);
            shape(p, e2, ear);
        });
        if (pose == 1) {
            for (int i = 0; i < 3; ++i)
                arc(p, hx - 22, hy + 10, 3.5 + i * 3, 3.5 + i * 3, 140, 80, 1.4);
        }
        // The exclamation mark sits near the top of the canvas above the head.
        if (pose == 2)
            text(p, QRectF(hx - 10, 1, 14, 16), "!", kRed, kWhite, 15);
    });
}

// A little smaller about the sprite's centre and a point higher, so the paws, the bark and the
// speed lines keep clear of the canvas edges; the cat, mouse and sausage are placed by that centre.
void dog(QPainter& p, double w, double h, int pose, int run)
{
    // Scales by 0.95 about the centre and shifts up one point.
    fitted(p, w / 2, h / 2, 0.95, 0, -1, [&] { dogBody(p, w, pose, run); });
}

// ---- cat (faces right) ---------------------------------------------------------------

void catBody(QPainter& p, double w, int n)
{
    const QColor coat(244, 170, 80), stripe(208, 120, 40);
    mirrored(p, w, [&] {
        // Frame 1 is lying asleep, frame 2 is mid-pounce, and frame 3 is sitting and grumpy
        // afterwards. Any later frame lies down with open eyes.
        const bool pounce = n == 2, after = n == 3;
        const double by = pounce ? 36 : 50;
        QPainterPath tail(QPointF(58, by + 4));
        if (pounce)
            tail.cubicTo(72, by - 14, 78, by - 20, 76, by - 28);
        else
            tail.cubicTo(74, by + 14, 78, by, 72, by - 8 - (after ? 6 : 0));
        tube(p, tail, 5, coat);
        if (pounce) {
            limb(p, QPointF(50, by + 6), QPointF(66, by + 22), 6, coat);
            limb(p, QPointF(24, by + 6), QPointF(8, by + 16), 6, coat);
            oval(p, 38, by, 22, 11, coat);
        } else if (after) {
            oval(p, 42, 53, 18, 14, coat);
            limb(p, QPointF(34, 57), QPointF(32, 66), 6, coat);
            limb(p, QPointF(44, 59), QPointF(44, 66), 6, coat);
        } else { // resting, lying down
            oval(p, 42, 58, 26, 10, coat);
            limb(p, QPointF(24, 62), QPointF(12, 66), 5, coat);
        }
        const double hx = pounce ? 18 : after ? 30 : 20, hy = pounce ? 28 : after ? 32 : 46;
        QPainterPath ears;
        ears.moveTo(hx - 10, hy - 6);
        ears.lineTo(hx - 8, hy - 18);
        ears.lineTo(hx - 1, hy - 10);
        ears.closeSubpath();
        ears.moveTo(hx + 10, hy - 6);
        ears.lineTo(hx + 8, hy - 18);
        ears.lineTo(hx + 1, hy - 10);
        ears.closeSubpath();
        shape(p, ears, coat);
        QPainterPath head;
        head.addEllipse(QPointF(hx, hy), 12, 10.5);
        shape(p, head, coat);
        p.save();
        // The forehead stripes are clipped to the head ellipse so their ends do not show outside
        // it; save and restore remove the clip before the eyes are drawn.
        p.setClipPath(head);
        for (int i = -1; i <= 1; ++i)
            limb(p, QPointF(hx + i * 4, hy - 11), QPointF(hx + i * 4, hy - 6), 2, stripe, 0);
        p.restore();
        if (n == 1) {
            eye(p, hx - 5, hy - 1, 2.8, true);
            eye(p, hx + 5, hy - 1, 2.8, true);
        } else {
            // After the pounce the eyes are smaller and take 0.5 for their last parameter, where
            // the other frames pass 0.
            eye(p, hx - 5, hy - 1, after ? 2.6 : 3.2, false, -1, after ? 0.5 : 0);
            eye(p, hx + 5, hy - 1, after ? 2.6 : 3.2, false, -1, after ? 0.5 : 0);
        }
        oval(p, hx, hy + 3.5, 1.8, 1.3, kPinkDark, 0.5);
        if (pounce)
            oval(p, hx, hy + 7, 3, 2.5, kRed, kLine * 0.6);
        else if (after)
            line(p, QPointF(hx - 3, hy + 7), QPointF(hx + 3, hy + 6), 1.1);
        else
            arc(p, hx, hy + 5.5, 3, 2, 200, 140, 1.0);
        // Two whiskers on each side, with s = -1 for the left and 1 for the right.
        for (int s = -1; s <= 1; s += 2) {
            line(p, QPointF(hx + s * 4, hy + 4), QPointF(hx + s * 14, hy + 2), 0.7);
            line(p, QPointF(hx + s * 4, hy + 5), QPointF(hx + s * 14, hy + 7), 0.7);
        }
        if (after) { // a grumpy cloud over its head
            cloud(p, hx + 24, 12, 7);
        }
    });
}

// A little smaller about the sprite's centre, so the paws and the tail keep clear of the canvas edges.
void cat(QPainter& p, double w, double h, int n)
{
    // Scales by 0.95 about the centre with no shift.
    fitted(p, w / 2, h / 2, 0.95, 0, 0, [&] { catBody(p, w, n); });
}

// ---- mouse: frames 1-3 face left, 4-5 face right, 6 frightened ---------------------------

void mouseFrame(QPainter& p, double w, int n)
{
    const QColor fur(170, 170, 184);
    auto body = [&](int step, bool scared) {
        QPainterPath tail(QPointF(26, 16));
        tail.cubicTo(32, 10, 34, 20 - step * 2, 35, 12);
        // The tail is a bare stroke, so the brush is cleared to keep the curve unfilled.
        p.setPen(QPen(kPinkDark, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tail);
        // The stepping frame lifts the whole body 2 points while the feet stay on the ground line
        // at 21.7.
        const double lift = step == 1 ? 2 : 0;
        for (int i = 0; i < 2; ++i) {
            // The leg splay flips with the step: step 0 gives +3 then -3 and step 1 gives -3 then
            // +3, so the legs alternate between frames.
            const double sx = (step == 1) == (i == 0) ? -3 : 3;
            limb(p, QPointF(12 + i * 10, 18 - lift), QPointF(12 + i * 10 + sx, 21.7), 2.2, kPinkDark, 0.6);
        }
        oval(p, 18, 15 - lift, 10, 6.5, fur, kLine * 0.7);
        oval(p, 12, 8 - lift, 4.5, 4.5, fur, kLine * 0.7);
        oval(p, 12, 8 - lift, 2.5, 2.5, kPink, 0);
        oval(p, 8, 14 - lift, 5.5, 4.5, fur, kLine * 0.7);
        oval(p, 3, 14.5 - lift, 1.3, 1.3, kPinkDark, 0);
        if (scared) {
            eye(p, 7, 12 - lift, 2.2, false, 0, 0);
            oval(p, 6, 18.5, 1.6, 1.2, kBlack, 0);
            for (int i = 0; i < 3; ++i)
                line(p, QPointF(16 + i * 4, 6), QPointF(17 + i * 4, 2), 0.8);
        } else {
            dotEye(p, 7, 12.5 - lift, 1.2);
        }
    };
    // Frames 1 to 3 face left with a step at 2, frames 4 and 5 are mirrored with a step at 4, and
    // frame 6 on is the mirrored fright pose.
    if (n <= 3) {
        body(n == 2 ? 1 : 0, false);
    } else if (n <= 5) {
        mirrored(p, w, [&] { body(n == 4 ? 1 : 0, false); });
    } else {
        mirrored(p, w, [&] { body(0, true); });
    }
}

// The mouse fills its small canvas: drawn a little smaller about the sprite's centre, so the
// tail, the ears and the feet keep clear of the canvas edges.
void mouse(QPainter& p, double w, double h, int n)
{
    // Scales by 0.92 about the centre with no shift.
    fitted(p, w / 2, h / 2, 0.92, 0, 0, [&] { mouseFrame(p, w, n); });
}

void sausageBody(QPainter& p, double w, double h)
{
    QPainterPath s;
    // A corner radius of half the height gives fully round ends.
    s.addRoundedRect(QRectF(4, 3, w - 8, h - 6), (h - 6) / 2, (h - 6) / 2);
    shape(p, s, QColor(214, 92, 80));
    limb(p, QPointF(2, h / 2), QPointF(5, h / 2), 3, QColor(160, 60, 50), 0.6);
    limb(p, QPointF(w - 5, h / 2), QPointF(w - 2, h / 2), 3, QColor(160, 60, 50), 0.6);
    // A translucent white highlight runs along the top.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 5.5), QPointF(w - 14, 5.5));
}

// A little smaller about the sprite's centre, so the tied ends keep clear of the canvas edges.
void sausage(QPainter& p, double w, double h)
{
    // Scales by 0.93 about the centre with no shift.
    fitted(p, w / 2, h / 2, 0.93, 0, 0, [&] { sausageBody(p, w, h); });
}

} // namespace

void registerMore(Registry& r)
{
    // The frame numbering n used by every drawer in this file starts at 1, as the per-frame tables
    // indexed with n - 1 show.
    r.addFrames("konglong", dinoIdle);
    r.addFrames("konglong1_", dinoRoars);
    r.addFrames("konglong2_", dinoStomps);
    r.addFrames("kldan1_", [](QPainter& p, double w, double h, int n) { dinoEgg(p, w, h, 1, n); });
    r.addFrames("kldan2_", [](QPainter& p, double w, double h, int n) { dinoEgg(p, w, h, 2, n); });
    r.addFrames("luotuo", camel);
    r.add("dianji.png", [](QPainter&, double, double) {}); // transparent zone over the camel's head
    // Index k gives penguin kind k + 1, so the order sets which one gets the bow, the bow tie or
    // the scarf. Idle frames use the plain prefix and jump frames the prefix with an underscore.
    const char* const kinds[] = { "mqie", "pqie", "sqie" };
    for (int k = 0; k < 3; ++k) {
        r.addFrames(kinds[k], [k](QPainter& p, double w, double h, int n) { penguinIdle(p, w, h, k + 1, n); });
        r.addFrames(std::string(kinds[k]) + "_",
            [k](QPainter& p, double w, double h, int n) { penguinJump(p, w, h, k + 1, n); });
    }
    // Frame 2 barks and every other frame sits.
    r.addFrames("gou", [](QPainter& p, double w, double h, int n) { dog(p, w, h, n == 2 ? 1 : 0, 0); });
    // The first frame is the alert pose; the rest run with leg phase n % 4.
    r.addFrames("gou_", [](QPainter& p, double w, double h, int n) {
        if (n == 1)
            dog(p, w, h, 2, 0);
        else
            dog(p, w, h, 3, n % 4);
    });
    r.addFrames("mao", cat);
    r.addFrames("shu", mouse);
    r.add("xiangchang.png", sausage);
}

} // namespace art
