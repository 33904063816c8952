// Pages 4 to 7 and 10: giraffe, lion and its apple, the two monkeys, rabbit, elephant with
// its spray and ripple, rock and tiger.

#include "resources/generator/Art.h"

#include <cmath>

namespace art {

namespace {

// ---- giraffe (faces left; one canvas, tall) --------------------------------------------

void giraffeBody(QPainter& p, int n)
{
    // Both tables have seven entries indexed by n - 1, so n must be 1 to 7.
    static const double lean[] = { 0, 8, 18, 19, 18, 6, 0 };     // neck lean to the left
    static const double lift[] = { 0, 3, 7, 8, 7, 2, 0 };        // head raised
    // l moves the head left and u moves it up. In frame 4, for example, the head centre is at (38
    // - 19, 24 - 8) = (19, 16).
    const double l = lean[n - 1], u = lift[n - 1];
    const QColor coat(246, 200, 90), spot(196, 120, 50);
    // The far legs are drawn darker before the body, which covers their tops. The near legs follow
    // after it.
    for (double lx : { 50.0, 84.0 })
        limb(p, QPointF(lx, 150), QPointF(lx + 1, 196), 7, coat.darker(108));
    QPainterPath tail(QPointF(94, 134));
    tail.quadTo(102, 150, 100, 162);
    tube(p, tail, 2.5, coat, kLine * 0.7);
    QPainterPath body;
    body.addRoundedRect(QRectF(40, 118, 58, 38), 16, 16);
    shape(p, body, coat);
    for (double lx : { 58.0, 92.0 })
        limb(p, QPointF(lx, 150), QPointF(lx - 1, 197), 7, coat);
    const double hx = 38 - l, hy = 24 - u;
    QPainterPath neck(QPointF(52, 128));
    // The neck curve runs from the body top at (52, 128) to just below the head centre, so it
    // follows every lean.
    neck.cubicTo(50, 90, hx + 10, hy + 40, hx + 6, hy + 8);
    tube(p, neck, 15, coat);
    // The spots are drawn under a clip built from the body and the neck path. The clip is pushed
    // and popped with save and restore so later strokes aren't clipped.
    p.save();
    p.setClipPath(merged(QPainterPathStroker().createStroke(neck)).united(body));
    const double spots[][2] = { { 56, 128 }, { 72, 124 }, { 86, 136 }, { 66, 142 }, { 48, 140 } };
    for (const auto& s : spots)
        oval(p, s[0], s[1], 6, 5, spot, 0);
    // The neck spots sit at 20%, 40%, 60% and 80% along the neck path, so they move with its lean.
    for (int i = 1; i <= 4; ++i) {
        const QPointF c = neck.pointAtPercent(i / 5.0);
        oval(p, c.x() + 2, c.y(), 3.5, 3, spot, 0);
    }
    p.restore();
    // mane along the neck
    QPainterPath mane(QPointF(58, 124));
    mane.cubicTo(56, 90, hx + 18, hy + 40, hx + 14, hy + 10);
    p.setPen(QPen(spot, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mane);
    // head
    limb(p, QPointF(hx + 2, hy - 6), QPointF(hx, hy - 16), 3, spot, kLine * 0.7);
    limb(p, QPointF(hx + 9, hy - 6), QPointF(hx + 9, hy - 16), 3, spot, kLine * 0.7);
    oval(p, hx + 14, hy - 6, 5, 2.5, coat);
    QPainterPath head;
    // The head merges two ellipses: the skull, and a smaller muzzle 10 px left and 5 px down. The
    // nostril dot goes at its tip.
    head.addEllipse(QPointF(hx + 4, hy), 10, 9);
    head.addEllipse(QPointF(hx - 6, hy + 5), 8, 6);
    shape(p, merged(head), coat);
    oval(p, hx - 11, hy + 4, 1.3, 1.6, kInk, 0);
    // The eye is shut on frame 7 and looks left throughout. It also looks up on frames 3 to 5,
    // while the leaf is reached.
    eye(p, hx + 2, hy - 2, 3, n == 7, -1, n >= 3 && n <= 5 ? -1 : 0);
    if (n == 4) { // the long tongue takes a leaf
        limb(p, QPointF(hx - 10, hy + 8), QPointF(hx - 14, hy - 2), 2.5, kPinkDark, 0.7);
        oval(p, hx - 15, hy - 6, 5, 2.5, kGreen, kLine * 0.6);
    } else if (n == 5 || n == 6) {
        // Frames 5 and 6 chew: the leaf sits at the muzzle and the mouth is a downward half arc.
        oval(p, hx - 12, hy + 9, 4, 2, kGreen, kLine * 0.6);
        arc(p, hx - 6, hy + 9, 3, 2, 180, 180, 1.2);
    } else {
        arc(p, hx - 8, hy + 7, 4, 2.5, 200, 140, 1.2);
    }
    if (n >= 2 && n <= 4) { // leaves just above, where the tree hangs
        for (int i = 0; i < 3; ++i)
            oval(p, 11 + i * 7, 9 + (i % 2) * 4, 5, 3, kGreen, kLine * 0.6);
    }
}

void giraffe(QPainter& p, double w, double h, int n)
{
    fitted(p, w / 2, h / 2, 0.96, 1.5, 0.5, [&] { giraffeBody(p, n); });
}

// ---- lion (faces the viewer) ----------------------------------------------------------

struct LionPose {
    double look = 0;      // -1 left .. 1 right
    double lookUp = 0;
    bool squint = false;  // eyes shut tight
    bool dizzy = false;   // spiral eyes
    int starTurn = -1;    // circling stars, by turn
    bool bump = false;
    bool question = false;
    bool scratch = false;
    bool blink = false;
    // Scale of the tail tip's sideways shift. The callers give it 0 or 1.
    double tail = 0;
};

void lionBody(QPainter& p, double w, const LionPose& s)
{
    const QColor mane(214, 118, 38), coat(246, 196, 84);
    // tail
    QPainterPath tail(QPointF(68, 74));
    // The tail tip and its tuft both shift 4 px right per unit of s.tail, so the tuft stays on the
    // tip.
    tail.cubicTo(90, 76, 92 + s.tail * 2, 58, 86 + s.tail * 4, 52);
    tube(p, tail, 3, coat, kLine * 0.7);
    oval(p, 86 + s.tail * 4, 50, 4, 5, mane, kLine * 0.7);
    // sitting body
    oval(p, 50, 64, 22, 18, coat);
    limb(p, QPointF(40, 66), QPointF(38, 79), 8, coat);
    limb(p, QPointF(60, 66), QPointF(62, 79), 8, coat);
    // mane and face
    const double fx = 50 + s.look * 5, fy = 30 - s.lookUp * 2;
    QPainterPath m;
    // The mane is twelve radius-9 circles, 30 degrees apart on a 20 by 18 ellipse around the face.
    // Merging them removes their inner outlines.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        m.addEllipse(QPointF(fx + std::cos(a) * 20, fy + std::sin(a) * 18), 9, 9);
    }
    shape(p, merged(m), mane);
    oval(p, fx - 13, fy - 13, 5, 5, coat);
    oval(p, fx + 13, fy - 13, 5, 5, coat);
    oval(p, fx, fy, 18, 17, coat);
    // ex moves the muzzle, nose and mouth by only 0.3 of it, so at most 0.9 px. ey goes to the
    // eyes.
    const double ex = s.look * 3, ey = -s.lookUp;
    if (s.squint) {
        // Each shut eye is two lines meeting at an inner point (fx ± 4, fy - 3), making a pair of
        // chevrons.
        line(p, QPointF(fx - 10, fy - 6), QPointF(fx - 4, fy - 3), 1.6);
        line(p, QPointF(fx - 10, fy), QPointF(fx - 4, fy - 3), 1.6);
        line(p, QPointF(fx + 10, fy - 6), QPointF(fx + 4, fy - 3), 1.6);
        line(p, QPointF(fx + 10, fy), QPointF(fx + 4, fy - 3), 1.6);
    } else if (s.dizzy) {
        for (double sx : { -7.0, 7.0 }) {
            QPainterPath spiral;
            // Each spiral has 25 points at 0.55 rad steps, with the radius growing 0.2 a step.
            // That ends at radius 4.8 after about 13.2 rad, a little over two turns.
            for (int i = 0; i <= 24; ++i) {
                const double a = i * 0.55, r = i * 0.2;
                const QPointF pt(fx + sx + std::cos(a) * r, fy - 3 + std::sin(a) * r);
                if (i == 0)
                    spiral.moveTo(pt);
                else
                    spiral.lineTo(pt);
            }
            p.setPen(ink(1.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(spiral);
        }
    } else {
        eye(p, fx - 7, fy - 3, 3.6, s.blink, s.look, ey);
        eye(p, fx + 7, fy - 3, 3.6, s.blink, s.look, ey);
    }
    oval(p, fx + ex * 0.3, fy + 6, 7, 5.5, QColor(255, 236, 200), kLine * 0.7);
    QPainterPath nose;
    nose.moveTo(fx - 3 + ex * 0.3, fy + 3);
    nose.lineTo(fx + 3 + ex * 0.3, fy + 3);
    nose.lineTo(fx + ex * 0.3, fy + 6);
    nose.closeSubpath();
    shape(p, nose, kBrown, 0.8);
    // The mouth is a small open oval while squinting or dizzy, and a smile arc otherwise.
    if (s.squint || s.dizzy)
        oval(p, fx + ex * 0.3, fy + 10, 3, 2, kRed, kLine * 0.6);
    else
        arc(p, fx + ex * 0.3, fy + 8, 4, 3, 200, 140, 1.2);
    if (s.bump)
        oval(p, fx + 4, fy - 16, 5, 4, QColor(240, 120, 100), kLine * 0.7);
    if (s.starTurn >= 0) {
        for (int i = 0; i < 3; ++i) {
            // Three stars 120 degrees apart circle a flat 22 by 5 ellipse above the head. Each
            // starTurn advances them 0.9 rad, so frames 2 and 3 show them moving.
            const double a = s.starTurn * 0.9 + i * 2 * M_PI / 3;
            star(p, fx + std::cos(a) * 22, fy - 18.5 + std::sin(a) * 5, 4.5, kYellow);
        }
    }
    if (s.question)
        text(p, QRectF(w - 26, 1, 24, 26), "?", kWhite, QColor(60, 110, 200), 24);
    if (s.scratch) {
        // The scratching paw runs from the body up to the side of the head. It is drawn last so it
        // lies over the mane.
        limb(p, QPointF(40, 58), QPointF(fx - 14, fy - 10), 7, coat);
    }
}

void lion(QPainter& p, double w, double h, const LionPose& s)
{
    fitted(p, w / 2, h / 2, 0.95, 0, 0, [&] { lionBody(p, w, s); });
}

void lionIdle(QPainter& p, double w, double h, int n)
{
    LionPose s;
    // The idle pose has two frames: frame 2 blinks and swings the tail.
    s.blink = n == 2;
    s.tail = n == 2 ? 1 : 0;
    lion(p, w, h, s);
}

// hit by the apple (1-3), looks around (4-8), wonders (9), looks up and scratches (10-11)
void lionHit(QPainter& p, double w, double h, int n)
{
    // There are eleven entries, so n is 1 to 11. Frames 4 to 8 sweep the gaze from left (-1) to
    // right (1).
    static const double look[] = { 0, 0, 0, -1, -0.5, 0, 0.5, 1, 0, 0, 0 };
    LionPose s;
    s.bump = true;
    s.squint = n == 1;
    s.dizzy = n == 2 || n == 3;
    // Frames 2 and 3 pass their own number as the star turn. Every other frame gets -1, which
    // hides the stars.
    s.starTurn = n == 2 || n == 3 ? n : -1;
    s.look = look[n - 1];
    s.lookUp = n == 10 || n == 11 ? 1 : 0;
    s.question = n == 9;
    s.scratch = n == 11;
    // The tail alternates 1 and 0 between odd and even frames.
    s.tail = n % 2;
    lion(p, w, h, s);
}

void apple(QPainter& p, double w, double h, int n)
{
    fitted(p, w / 2, h / 2, 0.95, 0, 0, [&] {
        if (n == 2) { // squashed on impact
            oval(p, w / 2, h / 2 + 3.5, 8.5, 5, kRed);
            limb(p, QPointF(w / 2, h / 2 - 1), QPointF(w / 2 + 1, h / 2 - 5), 2, kBrown, 0.7);
            return;
        }
        if (n == 3) // at rest, a shadow under it
            oval(p, w / 2, h - 3.2, 9.5, 1.8, QColor(0, 0, 0, 50), 0);
        oval(p, w / 2, h / 2 + 1, 8, 7.5, kRed);
        limb(p, QPointF(w / 2, h / 2 - 5), QPointF(w / 2 + 1, h / 2 - 8), 2, kBrown, 0.7);
        oval(p, w / 2 + 4.5, h / 2 - 7, 3.5, 1.8, kGreen, 0.7);
        // A translucent white highlight on the apple's upper left.
        oval(p, w / 2 - 3, h / 2 - 1, 1.6, 2.6, QColor(255, 255, 255, 130), 0);
    });
}

// ---- monkeys (face the viewer, in a tree) ---------------------------------------------

struct MonkeyPose {
    double armL = 0, armR = 0;  // raised, -1 .. 1
    double spin = 0;            // body turn in degrees
    // Vertical offset of the whole monkey; a positive value is lower.
    double dy = 0;
    bool banana = false, peeled = false, eat = false;
    bool clap = false, happy = false, blink = false, mouth = false;
    double tail = 0;
};

void monkey(QPainter& p, double w, double h, const MonkeyPose& s, const QColor& fur, const QColor& face)
{
    // the branch it sits on, its rounded ends inside the canvas
    limb(p, QPointF(7, 64 - 28 / w), QPointF(w - 7, 60 + 28 / w), 8, kBrown);
    // Everything but the branch turns by s.spin degrees about the body centre (w / 2, 50 + dy).
    rotated(p, w / 2, 50 + s.dy, s.spin, [&] {
        const double cx = w / 2, cy = 50 + s.dy;
        QPainterPath tail(QPointF(cx + 8, cy + 18));
        tail.cubicTo(cx + 30, cy + 30, cx + 34 + s.tail * 4, cy + 8, cx + 26, cy + 2);
        tube(p, tail, 3.5, fur, kLine * 0.7);
        limb(p, QPointF(cx - 8, cy + 16), QPointF(cx - 12, cy + 32), 7, fur);
        limb(p, QPointF(cx + 8, cy + 16), QPointF(cx + 12, cy + 32), 7, fur);
        oval(p, cx, cy + 10, 14, 16, fur);
        oval(p, cx, cy + 13, 8, 10, face, kLine * 0.6);
        // The shoulder is at cx ± 11. A clap puts the hand at cx ± 3, cy - 2. Otherwise raise 1
        // gives an offset of 16 at cy - 16, raise 0 an offset of 20 at cy + 14, and raise -0.2 an
        // offset of 19.2 at cy + 20.
        auto arm = [&](double side, double raise) {
            const QPointF a(cx + side * 11, cy + 2);
            const QPointF b = s.clap ? QPointF(cx + side * 3, cy - 2)
                                     : QPointF(cx + side * (20 - std::abs(raise) * 4), cy + 14 - raise * 30);
            limb(p, a, b, 6, fur);
            oval(p, b.x(), b.y(), 3.5, 3.5, face, kLine * 0.6);
            return b;
        };
        arm(-1, s.armL);
        // The right hand's position is kept so the banana can be anchored to it.
        const QPointF hand = arm(1, s.armR);
        // The banana is drawn after the arm, so it lies in front of the hand. The two peel strips
        // hang down either side.
        if (s.banana) {
            QPainterPath b(QPointF(hand.x() - 2, hand.y() - 2));
            b.quadTo(hand.x() + 8, hand.y() - 6, hand.x() + 4, hand.y() - 16);
            tube(p, b, 4.5, kYellow, kLine * 0.7);
            if (s.peeled) {
                limb(p, QPointF(hand.x(), hand.y() - 3), QPointF(hand.x() - 5, hand.y() + 3), 2.5, kYellow, 0.7);
                limb(p, QPointF(hand.x() + 3, hand.y() - 3), QPointF(hand.x() + 8, hand.y() + 3), 2.5, kYellow, 0.7);
            }
        }
        // The head comes after the body and arms, so it covers the shoulders. The ears come before
        // the head oval, so only their outer halves show.
        const double hx = cx, hy = cy - 16;
        oval(p, hx - 15, hy, 6, 6, fur);
        oval(p, hx + 15, hy, 6, 6, fur);
        oval(p, hx - 15, hy, 3, 3, face, 0);
        oval(p, hx + 15, hy, 3, 3, face, 0);
        oval(p, hx, hy, 13, 12, fur);
        QPainterPath mask;
        mask.addEllipse(QPointF(hx - 4, hy - 1), 5.5, 6);
        mask.addEllipse(QPointF(hx + 4, hy - 1), 5.5, 6);
        mask.addEllipse(QPointF(hx, hy + 5), 8, 5.5);
        shape(p, merged(mask), face, kLine * 0.6);
        // A happy face shows closed eyes, the same as a blink.
        eye(p, hx - 4, hy - 2, 2.6, s.blink || s.happy);
        eye(p, hx + 4, hy - 2, 2.6, s.blink || s.happy);
        if (s.eat || s.mouth)
            oval(p, hx, hy + 6, 3.5, 2.5, kRed, kLine * 0.6);
        else
            arc(p, hx, hy + 4, 4.5, 3, 200, 140, 1.2);
    });
}

void monkeyA(QPainter& p, double w, double h, int n, bool tap)
{
    const QColor fur(150, 96, 56), face(240, 208, 160);
    MonkeyPose s;
    if (!tap) {
        // The idle monkey bobs 1.5 px lower on even frames.
        s.dy = n % 2 ? 0 : 1.5;
        s.armR = n == 3 ? 0.6 : 0;
        s.blink = n == 4;
        s.tail = n % 2;
    } else { // swings, eats a banana, claps
        // The tap sequence has eleven frames. Frames 1 to 4 swing between -12, 12, -20 and 20
        // degrees with the left arm up.
        static const double spin[] = { -12, 12, -20, 20, 0, 0, 0, 0, 0, 0, 0 };
        s.spin = spin[n - 1];
        s.armL = n <= 4 ? 1 : 0;
        // The right arm is at 0.5 while holding the banana on frames 5 to 8, -0.2 during the
        // swing, and 0 otherwise.
        s.armR = n >= 5 && n <= 8 ? 0.5 : n <= 4 ? -0.2 : 0;
        s.banana = n >= 5 && n <= 8;
        s.peeled = n >= 6;
        s.eat = n == 7 || n == 8;
        s.clap = n == 9 || n == 10;
        s.happy = n == 11;
        s.mouth = n == 11 || n == 10;
        // Frame 11 overrides both arms to 0.8 after the settings above.
        s.armL = n == 11 ? 0.8 : s.armL;
        s.armR = n == 11 ? 0.8 : s.armR;
    }
    monkey(p, w, h, s, fur, face);
}

void monkeyB(QPainter& p, double w, double h, int n, bool tap)
{
    const QColor fur(120, 110, 104), face(246, 196, 180);
    MonkeyPose s;
    if (!tap) {
        s.tail = n % 2 ? 1 : -1;
        s.blink = n == 3;
        s.armL = n == 2 ? 0.4 : 0;
    } else { // jumps and turns a somersault, then waves
        // These eight frames somersault. The monkey rises to -12 while turning 90, 180 and 270
        // degrees on frames 3 to 5, then lands upright on frame 6 at +2.
        static const double dy[] = { 2, -8, -12, -12, -8, 2, 0, 0 };
        static const double spin[] = { 0, 0, 90, 180, 270, 0, 0, 0 };
        s.dy = dy[n - 1];
        s.spin = spin[n - 1];
        // Frame 2 raises both arms. Frame 7 raises only the left and frame 8 only the right. All
        // other frames hold them at 0.3.
        s.armL = n == 2 || n == 7 ? 1 : 0.3;
        s.armR = n == 2 || n == 8 ? 1 : 0.3;
        s.mouth = n >= 6;
        s.happy = n == 8;
    }
    monkey(p, w, h, s, fur, face);
}

// ---- rabbit (faces right) ---------------------------------------------------------------

// `ear` tips the ears apart (-1 .. 1); `back` lays both back in degrees, the far one a little more.
void rabbit(QPainter& p, double w, double h, double lift, double crouch, double ear, double back, bool nose, bool happy)
{
    // The head is laid out at x 24 and the tail at 48, so the mirrored call is what turns the
    // rabbit to face right.
    fitted(p, w / 2, h / 2, 0.95, 0, 0, [&] { mirrored(p, w, [&] {
        // Lift raises the body and crouch lowers it. The shadow stays on the ground and shrinks
        // with lift, so lift 10 gives a radius of 11.
        const double dy = -lift + crouch;
        oval(p, 32, 71, 14 - lift * 0.3, 2.5, QColor(0, 0, 0, 40), 0);
        oval(p, 48, 52 + dy, 5, 5, kWhite);
        // The hind foot moves only half as far, so it trails the body during a hop.
        oval(p, 38, 66 + dy * 0.5 - lift * 0.5, 10, 4, kWhite);
        oval(p, 36, 52 + dy, 15, 13 - crouch * 0.4, kWhite);
        limb(p, QPointF(26, 56 + dy), QPointF(24, 67 + dy * 0.4), 5, kWhite);
        const double hx = 24, hy = 34 + dy;
        // The near ear turns by -ear * 10 + back and the far ear by ear * 6 + back * 1.12. With
        // ear 1 they tip 10 and 6 degrees apart. With back 50 they lie at 50 and 56.
        rotated(p, hx + 4, hy - 8, -ear * 10 + back, [&] {
            oval(p, hx + 6, hy - 18, 4, 12, kWhite);
            oval(p, hx + 6, hy - 18, 2, 8, kPink, 0);
        });
        rotated(p, hx - 2, hy - 8, ear * 6 + back * 1.12, [&] {
            oval(p, hx - 3, hy - 19, 4, 12, kWhite);
            oval(p, hx - 3, hy - 19, 2, 8, kPink, 0);
        });
        oval(p, hx, hy, 11, 10, kWhite);
        eye(p, hx - 3, hy - 2, 2.8, happy, -1, 0);
        oval(p, hx - 10, hy + 2, nose ? 2.4 : 1.8, 1.8, kPinkDark, 0.6);
        arc(p, hx - 8, hy + 5, 2.5, 2, 200, 140, 1.0);
    }); });
}

void rabbitIdle(QPainter& p, double w, double h, int n)
{
    // Frame 3 crouches. Frames 2 and 4 tip the ears one way and then the other. The nose twitches
    // wider on even frames.
    rabbit(p, w, h, 0, n == 3 ? 1 : 0, n == 2 ? 1 : n == 4 ? -1 : 0, 0, n % 2 == 0, false);
}

void rabbitHops(QPainter& p, double w, double h, int n)
{
    static const double lift[] = { 0, 6, 10, 2, 0, 6, 10, 0 };
    static const double crouch[] = { 5, 0, 0, 4, 5, 0, 0, 0 };
    static const double back[] = { 0, 36, 50, 0, 0, 36, 50, 0 }; // ears laid back in the air
    // Both tables index eight frames. While lift is above 5 the ears close together (ear 0);
    // otherwise they stay apart. Frame 8 lands happy.
    rabbit(p, w, h, lift[n - 1], crouch[n - 1], lift[n - 1] > 5 ? 0 : 1, back[n - 1], false, n == 8);
}

// ---- elephant (faces right) --------------------------------------------------------------

void elephantBody(QPainter& p, int trunk, double ear, bool happy)
{
    const QColor hide(150, 160, 184), inner(226, 170, 182);
    // legs behind
    for (double lx : { 64.0, 124.0 })
        limb(p, QPointF(lx, 100), QPointF(lx, 130), 18, hide.darker(110));
    QPainterPath tail(QPointF(48, 76));
    tail.quadTo(38, 92, 40, 104);
    tube(p, tail, 3, hide, kLine * 0.7);
    oval(p, 92, 80, 48, 36, hide);
    for (double lx : { 78.0, 138.0 })
        limb(p, QPointF(lx, 104), QPointF(lx, 131), 19, hide);
    // Three toenails go across each near foot, at x - 5, x and x + 5.
    for (double lx : { 78.0, 138.0 })
        for (int t = -1; t <= 1; ++t)
            oval(p, lx + t * 5, 129, 2, 1.5, kWhite, 0.6);
    // head
    const double hx = 150, hy = 56;
    // trunk: 0 hanging, 1 down to the water, 2 curled up, 3 raised, spraying
    QPainterPath t(QPointF(hx + 14, hy + 10));
    switch (trunk) {
    case 0: t.cubicTo(hx + 30, hy + 30, hx + 26, hy + 50, hx + 34, hy + 58); break;
    case 1: t.cubicTo(hx + 30, hy + 30, hx + 34, hy + 60, hx + 40, hy + 74); break;
    case 2: t.cubicTo(hx + 34, hy + 12, hx + 40, hy - 8, hx + 32, hy - 18); break;
    // Any trunk value other than 0, 1 or 2 takes the raised shape, like 3.
    default: t.cubicTo(hx + 30, hy, hx + 37, hy - 26, hx + 44, hy - 38); break;
    }
    tube(p, t, 11, hide);
    if (trunk == 3) {
        // Water drops rise above the raised trunk tip, whose end is at hy - 38.
        for (int i = 0; i < 3; ++i)
            oval(p, hx + 46 + i * 2, hy - 44 - i * 5, 2.2, 3, kWaterLight, 0.7);
    }
    oval(p, hx, hy, 24, 22, hide);
    // ear in front of the head, flapping
    QPainterPath e;
    e.moveTo(hx - 8, hy - 14);
    // ear pushes the flap's control points 6 to 8 px further left, which widens the ear.
    e.cubicTo(hx - 40 - ear * 6, hy - 30, hx - 44 - ear * 8, hy + 18, hx - 10, hy + 22);
    e.closeSubpath();
    shape(p, e, hide);
    QPainterPath ein;
    ein.moveTo(hx - 11, hy - 9);
    ein.cubicTo(hx - 34 - ear * 5, hy - 22, hx - 36 - ear * 6, hy + 12, hx - 12, hy + 16);
    ein.closeSubpath();
    shape(p, ein, inner, 0);
    // tusk and eye
    QPainterPath tusk(QPointF(hx + 10, hy + 14));
    tusk.quadTo(hx + 20, hy + 26, hx + 26, hy + 20);
    tube(p, tusk, 4, QColor(255, 250, 236), kLine * 0.7);
    // The eye looks up while the trunk is curled or raised.
    eye(p, hx + 8, hy - 4, 4, happy, 1, trunk >= 2 ? -1 : 0);
    if (trunk == 2)
        oval(p, hx + 12, hy + 8, 6, 5, hide.lighter(110), kLine * 0.6); // cheeks full of water
}

void elephant(QPainter& p, double w, double h, int trunk, double ear, bool happy)
{
    fitted(p, w / 2, h / 2, 0.95, 0, 0, [&] { elephantBody(p, trunk, ear, happy); });
}

void spray(QPainter& p, double w, double h, int n)
{
    // the jet arcs from the trunk on the left down towards the right
    const double reach = 0.35 + 0.2 * std::min(n, 3);
    QPainterPath jet(QPointF(6.5, 31));
    jet.cubicTo(22, 4, 44, 4, 7 + (w - 14) * reach, 18 + 40 * reach);
    // The jet is stroked three times, 9 dark, 6 light and 1.6 white, giving an outlined stream
    // with a highlight. Frame 4 shows only falling drops.
    if (n <= 3) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 140, 210), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(jet);
        p.setPen(QPen(kWaterLight, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(jet);
        p.setPen(QPen(kWhite, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(jet);
    }
    // This gives 4, 6 and 8 drops on frames 1 to 3, and 9 on frame 4.
    const int drops = n == 4 ? 9 : 2 + n * 2;
    for (int i = 0; i < drops; ++i) {
        // The drops are spread from 35% to 100% along the jet. max(1, drops - 1) keeps the
        // division off zero, and min keeps the percent at 1.0 or below.
        const double t = 0.35 + 0.65 * i / std::max(1, drops - 1);
        const QPointF c = jet.pointAtPercent(std::min(1.0, t));
        // The sideways offset cycles -1, 0, 1 times 4, or times 5 on frame 4. Height alternates +4
        // and -3, and frame 4 sits 6 lower.
        const double off = (i % 3 - 1) * (n == 4 ? 5 : 4);
        oval(p, c.x() + off, c.y() + (i % 2 ? 4 : -3) + (n == 4 ? 6 : 0), 2.3, 3, kWaterLight, 0.7);
    }
}

void splash(QPainter& p, double w, double h, int n)
{
    fitted(p, w / 2, h / 2, 0.88, 0, -1, [&] {
        const double cx = w / 2, cy = h - 8;
        // Frame n draws n rings. Each outer ring is fainter, with alpha 230, 170 and then 110, and
        // every ring widens by 2 per frame.
        for (int i = 0; i < n; ++i) {
            p.setPen(QPen(QColor(255, 255, 255, 230 - i * 60), 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(cx, cy), 8 + i * 8 + n * 2, 3 + i * 2.2);
        }
        // Frames 1 and 2 add five drops in an arch. On frame 1 the centre drop is 6 px above the
        // outer ones, and on frame 2 it is 4.
        if (n < 3) {
            for (int d = -2; d <= 2; ++d)
                oval(p, cx + d * 6, cy - 5 - (2 - std::abs(d)) * (n == 1 ? 3 : 2), 1.8, 2.4, kWaterLight, 0.7);
        }
    });
}

void rock(QPainter& p, double w, double h)
{
    QPainterPath r;
    // The outline is a bottom edge plus two cubics that meet at the peak near (34, 5).
    r.moveTo(4, h - 3);
    r.cubicTo(0, h - 22, 16, 4, 34, 5);
    r.cubicTo(52, 4, 64, 18, w - 3, h - 3);
    r.closeSubpath();
    shape(p, r, kGreyLight);
    arc(p, 24, 16, 8, 4, 120, 80, 1.2);
    oval(p, 44, 24, 6, 3, QColor(180, 186, 196), 0);
}

// ---- tiger (faces right) -----------------------------------------------------------------

struct TigerPose {
    double crouch = 0;
    int barbell = 0;   // 0 none, 1 at the chest, 2 overhead, 3 dropped
    double laugh = 0;  // 0 .. 1 mouth open and eyes shut
    double shake = 0;  // head tilt
    bool blink = false;
    double tail = 0;
    bool belly = false;
};

void stripes(QPainter& p, const QPainterPath& clip, const std::vector<QLineF>& lines)
{
    // The stripes are clipped to the given outline, so lines that start on its edge end there
    // cleanly.
    p.save();
    p.setClipPath(clip);
    for (const QLineF& l : lines)
        limb(p, l.p1(), l.p2(), 3.2, kBlack, 0);
    p.restore();
}

void tigerBody(QPainter& p, double w, const TigerPose& s)
{
    const QColor coat(244, 148, 48), cream(255, 240, 214);
    const double dy = s.crouch;
    QPainterPath tail(QPointF(20, 60 + dy));
    tail.cubicTo(4, 56, 4 + s.tail * 4, 34, 12 + s.tail * 6, 28);
    tube(p, tail, 5, coat);
    for (double lx : { 30.0, 72.0 })
        limb(p, QPointF(lx, 70 + dy), QPointF(lx, 93), 10, coat.darker(108));
    QPainterPath body;
    body.addRoundedRect(QRectF(18, 44 + dy, 66, 34), 16, 16);
    shape(p, body, coat);
    // Stripe coordinates are absolute and carry dy, so they sink with the crouch.
    stripes(p, body, { { 34, 44 + dy, 30, 58 + dy }, { 46, 44 + dy, 42, 60 + dy }, { 58, 44 + dy, 54, 58 + dy },
                          { 26, 78 + dy, 30, 66 + dy }, { 70, 78 + dy, 66, 66 + dy } });
    oval(p, 60, 72 + dy, 16, 6, cream, 0);
    for (double lx : { 40.0, 80.0 })
        limb(p, QPointF(lx, 70 + dy), QPointF(lx, 94), 10, coat);
    // arms holding the barbell
    const double hx = 84, hy = 36 + dy;
    // The bar is at the chest at 58 + dy, or overhead at a fixed y 11 whatever the crouch. It
    // spans x 54 to w - 6 with a plate at each end.
    if (s.barbell == 1 || s.barbell == 2) {
        const double by = s.barbell == 1 ? 58 + dy : 11;
        limb(p, QPointF(70, 50 + dy), QPointF(74, by), 8, coat);
        limb(p, QPointF(92, 50 + dy), QPointF(96, by), 8, coat);
        limb(p, QPointF(54, by), QPointF(w - 6, by), 4, kGrey, kLine * 0.8);
        oval(p, 56, by, 5, 10, kBlack, kLine * 0.8);
        oval(p, w - 8, by, 5, 10, kBlack, kLine * 0.8);
    } else if (s.barbell == 3) {
        // A dropped barbell lies flat on the ground at y 91, with smaller plates seen edge on.
        limb(p, QPointF(40, 91), QPointF(100, 91), 4, kGrey, kLine * 0.8);
        oval(p, 42, 89, 5, 6, kBlack, kLine * 0.8);
        oval(p, 98, 89, 5, 6, kBlack, kLine * 0.8);
    }
    if (s.belly)
        limb(p, QPointF(76, 52 + dy), QPointF(66, 66 + dy), 8, coat);
    // The ears, head, face and mouth all tilt together by s.shake degrees about the head centre.
    rotated(p, hx, hy, s.shake, [&] {
        oval(p, hx - 12, hy - 14, 6, 6, coat);
        oval(p, hx + 12, hy - 14, 6, 6, coat);
        oval(p, hx - 12, hy - 14, 3, 3, cream, 0);
        oval(p, hx + 12, hy - 14, 3, 3, cream, 0);
        QPainterPath head;
        head.addEllipse(QPointF(hx, hy), 19, 17);
        shape(p, head, coat);
        stripes(p, head, { { hx - 4, hy - 17, hx - 2, hy - 10 }, { hx + 4, hy - 17, hx + 2, hy - 10 },
                             { hx - 19, hy - 2, hx - 12, hy }, { hx + 19, hy - 2, hx + 12, hy } });
        oval(p, hx, hy + 8, 11, 7, cream, kLine * 0.6);
        oval(p, hx, hy + 3, 3.5, 2.5, kPinkDark, 0.7);
        // Laughs above 0.5 shut the eyes, so frame 3 (0.6) has them closed.
        const bool shut = s.blink || s.laugh > 0.5;
        eye(p, hx - 7, hy - 4, 3.4, shut, 0.5, 0);
        eye(p, hx + 7, hy - 4, 3.4, shut, 0.5, 0);
        if (s.laugh > 0) {
            QPainterPath m;
            m.moveTo(hx - 7, hy + 7);
            // The mouth deepens with laugh: the control point at hy + 8 + 10 * laugh is hy + 14 at
            // 0.6 and hy + 18 at 1.
            m.quadTo(hx, hy + 8 + 10 * s.laugh, hx + 7, hy + 7);
            m.closeSubpath();
            shape(p, m, kRed, kLine * 0.7);
        } else {
            arc(p, hx - 3, hy + 7, 3, 2.5, 200, 140, 1.1);
            arc(p, hx + 3, hy + 7, 3, 2.5, 200, 140, 1.1);
        }
    });
    if (s.laugh > 0.5) {
        text(p, QRectF(2, 0, 30, 18), "ha", kRed, kWhite, 14);
        // A second "ha" appears only when the head tilts positively, which is frame 5.
        if (s.shake > 0)
            text(p, QRectF(24, 10, 30, 18), "ha", kRed, kWhite, 13);
    }
}

void tiger(QPainter& p, double w, double h, const TigerPose& s)
{
    fitted(p, w / 2, h / 2, 0.96, 0, 0, [&] { tigerBody(p, w, s); });
}

void tigerIdle(QPainter& p, double w, double h, int n)
{
    TigerPose s;
    s.tail = n % 2 ? 1 : -1;
    s.blink = n == 3;
    s.crouch = n == 2 ? 1 : 0;
    tiger(p, w, h, s);
}

void tigerTap(QPainter& p, double w, double h, int n)
{
    TigerPose s;
    switch (n) {
    // Frame 1 crouches 3 px to lift. Frame 2 is overhead. Frames 3 onward have the bar dropped
    // while the tiger laughs and shakes its head.
    case 1: s.barbell = 1; s.crouch = 3; break;
    case 2: s.barbell = 2; break;
    case 3: s.barbell = 3; s.laugh = 0.6; break;
    case 4: s.barbell = 3; s.laugh = 1; s.shake = -10; break;
    case 5: s.barbell = 3; s.laugh = 1; s.shake = 10; break;
    case 6: s.barbell = 3; s.laugh = 1; s.shake = -6; s.belly = true; break;
    default: s.barbell = 3; s.laugh = 0.7; s.belly = true; break;
    }
    // The tail alternates side between odd and even frames.
    s.tail = n % 2 ? 1 : -1;
    tiger(p, w, h, s);
}

} // namespace

void registerWild(Registry& r)
{
    r.addFrames("changjinglu", giraffe);
    r.addFrames("shizi", lionIdle);
    r.addFrames("shizi_", lionHit);
    r.addFrames("pingguo", apple);
    // Each lambda binds the fixed flag, so one painter serves both of its registered sequences.
    r.addFrames("ghouzi", [](QPainter& p, double w, double h, int n) { monkeyA(p, w, h, n, false); });
    r.addFrames("ghouzi_", [](QPainter& p, double w, double h, int n) { monkeyA(p, w, h, n, true); });
    r.addFrames("mhouzi", [](QPainter& p, double w, double h, int n) { monkeyB(p, w, h, n, false); });
    r.addFrames("mhouzi_", [](QPainter& p, double w, double h, int n) { monkeyB(p, w, h, n, true); });
    r.addFrames("tuzi", rabbitIdle);
    r.addFrames("tuzi_", rabbitHops);
    r.addFrames("daxiang", [](QPainter& p, double w, double h, int n) { elephant(p, w, h, 0, n == 2 ? 1 : 0, false); });
    // The frame number doubles as the trunk shape, and frame 3 also shuts the eye in a smile.
    r.addFrames("daxiang_", [](QPainter& p, double w, double h, int n) { elephant(p, w, h, n, n == 2 ? 1 : 0, n == 3); });
    r.addFrames("penshui", spray);
    r.addFrames("dxshuiwen", splash);
    r.add("shitou.png", rock);
    r.addFrames("laohu", tigerIdle);
    r.addFrames("laohu_", tigerTap);
}

} // namespace art
