// The launch theme's pictures (packed into "nimbolo.zip"): two pandas that jump in, look up,
// sit on a sign board and show a heart, the board in each language, the background and the heart.
// Every panda frame shares one 90 x 100 canvas: panda 1 (drawn facing right) comes from the
// left, panda 2 (mirrored, with a bow) from the right.

#include "resources/generator/Art.h"

#include <QLinearGradient>
#include <cmath>

namespace art {

namespace {

const QColor kBow(236, 96, 150);

// Where the paws of a standing or sitting panda end: the rounded paw stays clear of the
// canvas's bottom edge, on the line the frames stand on.
constexpr double kPawY = 90.5;

QPointF lerp(QPointF a, QPointF b, double k)
{
    return a + (b - a) * k;
}

double lerp(double a, double b, double k)
{
    return a + (b - a) * k;
}

// One panda pose: body oval, head, and the four limbs (hip/shoulder -> paw).
struct Pose {
    QPointF body { 45, 66 };
    double bodyRx = 22, bodyRy = 20, bodyTilt = 0;
    QPointF head { 50, 32 };
    double headTilt = 0;
    bool happy = false;
    QPointF backLeg[2] { { 36, 72 }, { 32, kPawY } };
    QPointF frontLeg[2] { { 54, 72 }, { 58, kPawY } };
    QPointF backArm[2] { { 38, 56 }, { 30, 76 } };
    QPointF frontArm[2] { { 54, 56 }, { 62, 76 } };
    bool frontView = false; // facing the viewer: both arms in front of the body
    bool soles = false;     // sitting: the soles of the feet face the viewer
    bool blush = false;
};

void bow(QPainter& p, double cx, double cy)
{
    for (int s = -1; s <= 1; s += 2) {
        QPainterPath wing;
        wing.moveTo(cx, cy);
        wing.lineTo(cx + s * 9, cy - 6);
        wing.lineTo(cx + s * 9, cy + 6);
        wing.closeSubpath();
        shape(p, wing, kBow, kLine * 0.6);
    }
    oval(p, cx, cy, 2.6, 2.6, kBow, kLine * 0.6);
}

void panda(QPainter& p, const Pose& pose, bool second)
{
    const double limbWidth = 13;
    if (!pose.frontView)
        limb(p, pose.backArm[0], pose.backArm[1], limbWidth, kBlack);
    limb(p, pose.backLeg[0], pose.backLeg[1], limbWidth + 1, kBlack);
    limb(p, pose.frontLeg[0], pose.frontLeg[1], limbWidth + 1, kBlack);
    if (pose.soles) {
        for (const QPointF foot : { pose.backLeg[1], pose.frontLeg[1] }) {
            oval(p, foot.x(), foot.y(), 7, 6, kBlack, kLine * 0.8);
            oval(p, foot.x(), foot.y() + 0.5, 3.4, 2.8, kPink, 0);
        }
    }
    rotated(p, pose.body.x(), pose.body.y(), pose.bodyTilt,
        [&] { oval(p, pose.body.x(), pose.body.y(), pose.bodyRx, pose.bodyRy, kWhite); });
    if (pose.frontView)
        limb(p, pose.backArm[0], pose.backArm[1], limbWidth, kBlack);
    limb(p, pose.frontArm[0], pose.frontArm[1], limbWidth, kBlack);
    rotated(p, pose.head.x(), pose.head.y(), pose.headTilt, [&] {
        pandaFace(p, pose.head.x(), pose.head.y(), 22, pose.happy);
        if (pose.blush) {
            oval(p, pose.head.x() - 14, pose.head.y() + 7, 4.5, 2.6, kPinkDark, 0);
            oval(p, pose.head.x() + 14, pose.head.y() + 7, 4.5, 2.6, kPinkDark, 0);
        }
        if (second)
            bow(p, pose.head.x() - 17, pose.head.y() - 19);
    });
}

// Draws the pose facing right for panda 1, mirrored for panda 2.
void drawPanda(QPainter& p, double w, const Pose& pose, int which)
{
    if (which == 1)
        panda(p, pose, false);
    else
        mirrored(p, w, [&] { panda(p, pose, true); });
}

// Jump frames: 1 stands ready, 2 leaps (stretched forward), 3 lands in a crouch.
Pose jumpPose(int n)
{
    Pose pose;
    if (n == 2) {
        pose.body = { 46, 56 };
        pose.bodyTilt = -22;
        pose.head = { 60, 30 };
        pose.headTilt = -10;
        pose.backLeg[0] = { 36, 62 };
        pose.backLeg[1] = { 16, 80 };
        pose.frontLeg[0] = { 50, 68 };
        pose.frontLeg[1] = { 36, 90 };
        pose.backArm[0] = { 48, 46 };
        pose.backArm[1] = { 70, 30 };
        pose.frontArm[0] = { 56, 50 };
        pose.frontArm[1] = { 80, 38 };
    } else if (n == 3) {
        pose.body = { 45, 76 };
        pose.bodyRx = 26;
        pose.bodyRy = 15;
        pose.head = { 50, 46 };
        pose.backLeg[0] = { 32, 82 };
        pose.backLeg[1] = { 22, kPawY };
        pose.frontLeg[0] = { 58, 82 };
        pose.frontLeg[1] = { 68, kPawY };
        pose.backArm[0] = { 34, 70 };
        pose.backArm[1] = { 14, 64 };
        pose.frontArm[0] = { 58, 70 };
        pose.frontArm[1] = { 80, 62 };
    }
    return pose;
}

// Look-up frames: the head tilts further back each frame, settling a little onto the neck so
// the ear stays inside the top edge; at 3 a paw points at the sky.
Pose lookPose(int n)
{
    Pose pose;
    pose.headTilt = -12.0 * n;
    pose.head = QPointF(50 - n, 32 + n / 3.0);
    if (n == 3) {
        pose.frontArm[1] = { 72, 30 };
        pose.happy = false;
    }
    return pose;
}

// Front view, from standing (k = 0) to sitting (k = 1).
Pose frontPose(double k)
{
    Pose pose;
    pose.body = { 45, lerp(64, 78, k) };
    pose.bodyRx = lerp(22, 26, k);
    pose.bodyRy = lerp(20, 17, k);
    pose.head = { 45, lerp(30, 44, k) };
    pose.backLeg[0] = { 36, lerp(72, 84, k) };
    pose.backLeg[1] = lerp(QPointF(34, kPawY), QPointF(22, kPawY), k);
    pose.frontLeg[0] = { 54, lerp(72, 84, k) };
    pose.frontLeg[1] = lerp(QPointF(56, kPawY), QPointF(68, kPawY), k);
    pose.backArm[0] = { 27, lerp(56, 68, k) };
    pose.backArm[1] = lerp(QPointF(22, 76), QPointF(32, 84), k);
    pose.frontArm[0] = { 63, lerp(56, 68, k) };
    pose.frontArm[1] = lerp(QPointF(68, 76), QPointF(58, 84), k);
    pose.frontView = true;
    pose.soles = k > 0.6;
    return pose;
}

// Both paws up at the cheeks, eyes smiling: the last frame of either panda.
void pawsToCheeks(Pose& pose)
{
    pose.happy = true;
    pose.blush = true;
    pose.backArm[1] = pose.head + QPointF(-18, 14);
    pose.frontArm[1] = pose.head + QPointF(18, 14);
}

void wave(Pose& pose, bool high)
{
    pose.happy = true;
    pose.frontArm[1] = high ? QPointF(80, 30) : QPointF(80, 44);
}

// Panda 1 sits down over frames 1-9, smiles at 11, waves at 13 and holds its cheeks at 15.
Pose sitPose1(int n)
{
    Pose pose = frontPose(std::min(1.0, (n - 1) / 8.0));
    if (n == 11)
        pose.happy = true;
    else if (n == 13)
        wave(pose, true);
    else if (n >= 15)
        pawsToCheeks(pose);
    return pose;
}

// Panda 2 sits down over frames 1-11, waves from 13 to 23, smiles at 25 and holds its cheeks at 28.
Pose sitPose2(int n)
{
    Pose pose = frontPose(std::min(1.0, (n - 1) / 10.0));
    if (n >= 13 && n <= 23)
        wave(pose, (n / 2) % 2 == 0);
    else if (n == 25)
        pose.happy = true;
    else if (n >= 28)
        pawsToCheeks(pose);
    return pose;
}

void heart(QPainter& p, double w, double h)
{
    p.translate(0, -1); // the tip's outline keeps clear of the bottom edge
    const double cx = w / 2;
    QPainterPath path;
    path.moveTo(cx, h - 2);
    path.cubicTo(cx - w * 0.55, h * 0.55, cx - w * 0.42, -h * 0.12, cx, h * 0.28);
    path.cubicTo(cx + w * 0.42, -h * 0.12, cx + w * 0.55, h * 0.55, cx, h - 2);
    shape(p, path, kRed, kLine * 0.9);
    oval(p, cx - w * 0.2, h * 0.3, w * 0.08, h * 0.06, QColor(255, 255, 255, 200), 0);
}

// The sign board: a plank with the maker's name and a greeting, on two posts.
void board(QPainter& p, double w, double h, const QString& greeting)
{
    for (const double x : { 34.0, w - 46 }) {
        QPainterPath post;
        post.addRoundedRect(QRectF(x, 60, 12, h - 62), 3, 3);
        shape(p, post, kBrown, kLine * 0.9);
    }
    panel(p, QRectF(3, 3, w - 6, 80), 14, kBrownLight);
    for (int i = 0; i < 3; ++i)
        arc(p, 40 + i * 70, 18 + i * 24, 18, 5, 200, 140, 1.0);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(14, 10, w - 28, 66), 10, 10);
    shape(p, inner, kTan, kLine * 0.6);
    text(p, QRectF(18, 12, w - 36, 38), "Nimbolo", kOrange, kInk, 34);
    text(p, QRectF(18, 48, w - 36, 26), greeting, kGreen, kWhite, 20);
    for (const double x : { 40.0, w - 40 })
        for (int i = -2; i <= 2; ++i)
            limb(p, QPointF(x + i * 4, h - 2), QPointF(x + i * 6, h - 12 + std::abs(i) * 3), 2.4, kGreen, 0);
}

void background(QPainter& p, double w, double h)
{
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, kSky);
    sky.setColorAt(1, QColor(220, 242, 255));
    p.fillRect(QRectF(0, 0, w, h), sky);
    oval(p, w - 60, 52, 26, 26, kYellow, kLine * 0.8);
    for (const auto& c : { QPointF(80, 60), QPointF(260, 40), QPointF(380, 110) }) {
        QPainterPath cloud;
        for (const auto& d : { QPointF(-22, 6), QPointF(0, -4), QPointF(22, 6), QPointF(0, 10) })
            cloud.addEllipse(c + d, 20, 14);
        shape(p, merged(cloud), kWhite, kLine * 0.8);
    }
    QPainterPath hills(QPointF(0, 250));
    hills.cubicTo(90, 200, 170, 230, 240, 236);
    hills.cubicTo(320, 242, 400, 196, w, 232);
    hills.lineTo(w, h + 4);
    hills.lineTo(0, h + 4);
    hills.closeSubpath();
    shape(p, hills, kGreenLight, kLine);
    QPainterPath ground;
    ground.addRect(QRectF(-4, 288, w + 8, h - 284));
    shape(p, ground, kGreen, kLine);
    for (int i = 0; i < 9; ++i) {
        const double x = 20 + i * 52 + (i % 3) * 7;
        const double y = 300 + (i % 2) * 10;
        for (int k = 0; k < 5; ++k)
            oval(p, x + 4 * std::cos(k * 2 * M_PI / 5), y + 4 * std::sin(k * 2 * M_PI / 5), 3, 3,
                i % 2 ? kWhite : kPink, 0.8);
        oval(p, x, y, 2.2, 2.2, kYellow, 0.6);
    }
}

} // namespace

void registerLaunch(Registry& r)
{
    for (int which = 1; which <= 2; ++which) {
        r.addFrames("start_panda_jump_" + std::to_string(which) + "_",
            [which](QPainter& p, double w, double, int n) { drawPanda(p, w, jumpPose(n), which); });
        r.addFrames("start_panda_look_" + std::to_string(which) + "_",
            [which](QPainter& p, double w, double, int n) { drawPanda(p, w, lookPose(n), which); });
        r.addFrames("start_panda_sit_" + std::to_string(which) + "_", [which](QPainter& p, double w, double, int n) {
            drawPanda(p, w, which == 1 ? sitPose1(n) : sitPose2(n), which);
        });
    }
    r.add("start_panda_heart.png", heart);
    const std::pair<const char*, const char*> greetings[] = { { "en", "Hello!" }, { "zh-Hans", "你好！" },
        { "zh-Hant", "你好！" }, { "ja", "こんにちは！" } };
    for (const auto& [lang, greeting] : greetings) {
        const QString text = QString::fromUtf8(greeting);
        r.add(std::string("start_board_") + lang + ".png",
            [text](QPainter& p, double w, double h) { board(p, w, h, text); });
        r.add(std::string("start_bg_") + lang + ".png", background);
    }
}

} // namespace art
