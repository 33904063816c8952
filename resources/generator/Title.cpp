// The title scene's figures: the waving panda and the PLAY button; the shell's badges that
// stand in the title scene (back-to-box vehicle, download sign, update badge).

#include "resources/generator/Art.h"

#include <cmath>

namespace art {

namespace {

// A panda's head centred on (cx, cy) with radius r.
void pandaHead(QPainter& p, double cx, double cy, double r, bool happy, bool blink)
{
    // The ears come first so the face oval drawn next covers their inner halves. Each ear has
    // radius 0.32r and sits 0.78r out and 0.72r up, so it still shows beyond the face's r by 0.9r
    // outline.
    oval(p, cx - r * 0.78, cy - r * 0.72, r * 0.32, r * 0.32, kBlack);
    oval(p, cx + r * 0.78, cy - r * 0.72, r * 0.32, r * 0.32, kBlack);
    oval(p, cx, cy, r, r * 0.9, kWhite);
    // s takes only -1 and then +1, which mirrors every offset. The patch tilt of s * -25 degrees
    // also flips sign, so the two eye patches slant as mirror images.
    for (int s = -1; s <= 1; s += 2) {
        rotated(p, cx + s * r * 0.36, cy - r * 0.05, s * -25, [&] {
            oval(p, cx + s * r * 0.36, cy - r * 0.05, r * 0.22, r * 0.3, kBlack, 0);
        });
        if (blink || happy)
            arc(p, cx + s * r * 0.36, cy - r * 0.02, r * 0.1, r * 0.08, 20, 140, std::max(1.0, r * 0.05));
        else {
            // In the open eye the black pupil is 0.02r nearer the centre and 0.02r lower than its
            // white.
            oval(p, cx + s * r * 0.36, cy - r * 0.05, r * 0.1, r * 0.1, kWhite, 0);
            oval(p, cx + s * r * 0.34, cy - r * 0.03, r * 0.05, r * 0.05, kBlack, 0);
        }
    }
    // The nose comes first, then two arcs meet under it to form the mouth.
    oval(p, cx, cy + r * 0.22, r * 0.12, r * 0.08, kBlack, 0);
    arc(p, cx - r * 0.1, cy + r * 0.32, r * 0.1, r * 0.08, 200, 140, std::max(1.0, r * 0.04));
    arc(p, cx + r * 0.1, cy + r * 0.32, r * 0.1, r * 0.08, 200, 140, std::max(1.0, r * 0.04));
    // Pink cheek ovals, drawn last so they sit over the face.
    oval(p, cx - r * 0.62, cy + r * 0.28, r * 0.12, r * 0.07, QColor(250, 170, 180), 0);
    oval(p, cx + r * 0.62, cy + r * 0.28, r * 0.12, r * 0.07, QColor(250, 170, 180), 0);
}

// The title panda: 1 at rest, 2 and 3 waving its right arm at two heights. The feet stand
// just above the bottom edge; the raised paw and the wave marks over it keep clear of the
// right edge.
void titlePanda(QPainter& p, double w, double h, int n)
{
    const double cx = w / 2;
    // Only x follows the canvas centre; every y here is absolute. The legs are drawn before the
    // body so its oval hides the hips.
    limb(p, QPointF(cx - 26, 200), QPointF(cx - 34, 232.5), 30, kBlack);
    limb(p, QPointF(cx + 26, 200), QPointF(cx + 34, 232.5), 30, kBlack);
    oval(p, cx - 36, 237.5, 18, 10, kBlack);
    oval(p, cx + 36, 237.5, 18, 10, kBlack);
    oval(p, cx, 168, 58, 60, kWhite);
    QPainterPath band;
    // The black band is drawn over the white body, and the arms start on it at y 134.
    band.addRoundedRect(QRectF(cx - 56, 118, 112, 30), 14, 14);
    shape(p, band, kBlack, kLine);
    limb(p, QPointF(cx - 44, 134), QPointF(cx - 62, 190), 26, kBlack);
    // The arm angle in radians is 0, 1.0 or 1.4 for frames 1, 2 and 3. With the shoulder at
    // (cx+44, 134), the hand lands at about (cx+58, 190) hanging, (cx+71, 142) and (cx+73, 113).
    const double angle = n == 1 ? 0 : n == 2 ? 1.0 : 1.4;
    const QPointF shoulder(cx + 44, 134);
    const QPointF hand(shoulder.x() + 14 + std::sin(angle) * 15, shoulder.y() + std::cos(angle) * 56 - angle * 22);
    limb(p, shoulder, hand, 26, kBlack);
    // Two concentric wave arcs, of radius 20 and 28, are drawn beside the hand only while it
    // waves.
    if (n != 1)
        for (int i = 0; i < 2; ++i)
            arc(p, hand.x() + 2, hand.y() - 4, 20 + i * 8, 20 + i * 8, 55, 50, 2);
    // The head is drawn last so it overlaps the body top. It smiles with closed eyes on every
    // waving frame.
    pandaHead(p, cx, 70, 62, n != 1, false);
}

void playButton(QPainter& p, double w, double h)
{
    // A corner radius of half the inset height gives fully round ends. The 3 px inset leaves room
    // for the thicker outline.
    panel(p, QRectF(3, 3, w - 6, h - 6), (h - 6) / 2, kGreen, kLine * 1.2);
    QPainterPath tri;
    // The triangle spans x 18 to 34 and 30% to 70% of the height. The label box starts at x 36,
    // just past its tip.
    tri.moveTo(18, h * 0.3);
    tri.lineTo(34, h / 2);
    tri.lineTo(18, h * 0.7);
    tri.closeSubpath();
    shape(p, tri, kWhite, kLine * 0.7);
    text(p, QRectF(36, 6, w - 44, h - 12), "PLAY", kWhite, kGreenDark, h * 0.5);
}

// The back-to-box badge: a little bus; its eye and panda are separate pictures.
void vellBody(QPainter& p, double w, double h)
{
    QPainterPath bus;
    // The body stops 10 px above the bottom. The wheels are centred at h - 9 with radius 6, so
    // they hang below it.
    bus.addRoundedRect(QRectF(3, 6, w - 6, h - 16), 8, 8);
    shape(p, bus, kOrange);
    QPainterPath window;
    window.addRoundedRect(QRectF(20, 10, 18, 12), 3, 3);
    shape(p, window, kWaterLight, kLine * 0.7);
    oval(p, 15, h - 9, 6, 6, kBlack);
    oval(p, w - 15, h - 9, 6, 6, kBlack);
    // Grey hubs go inside the black wheels, with no outline.
    oval(p, 15, h - 9, 2.4, 2.4, kGreyLight, 0);
    oval(p, w - 15, h - 9, 2.4, 2.4, kGreyLight, 0);
    // A short yellow stub at the top right of the bus, drawn after the body so it lies on top.
    limb(p, QPointF(w - 8, 14), QPointF(w - 4, 14), 4, kYellow, kLine * 0.6);
}

// The eye fills the canvas, with its radius kept 1 px inside half the width.
void vellEye(QPainter& p, double w, double h) { eye(p, w / 2, h / 2, w / 2 - 1, false, 1, 0); }

// The head has radius 0.38w and sits 2 px low. The ears reach 1.04r above the centre, so on a
// 50-wide canvas their top is at about 7.
void vellPanda(QPainter& p, double w, double h) { pandaHead(p, w / 2, h / 2 + 2, w * 0.38, true, false); }

void vellDownloadAll(QPainter& p, double w, double h)
{
    // The two posts run from h - 8 to h - 1. The sign panel ends at h - 8, so the posts show below
    // it.
    limb(p, QPointF(w / 2 - 10, h - 8), QPointF(w / 2 - 10, h - 1), 3, kBrown, kLine * 0.6);
    limb(p, QPointF(w / 2 + 10, h - 8), QPointF(w / 2 + 10, h - 1), 3, kBrown, kLine * 0.6);
    panel(p, QRectF(2, 2, w - 4, h - 10), 6, QColor(60, 150, 230));
    text(p, QRectF(6, 5, w - 30, h - 16), "ALL", kWhite, QColor(30, 80, 160), 14);
}

void vellDownload(QPainter& p, double w, double h)
{
    // a bobbing download arrow
    QPainterPath a;
    // The shaft spans 32% to 68% of the width down to 45% of the height. The head then widens to 2
    // and w - 2 and comes to a point at the bottom centre.
    a.moveTo(w * 0.32, 2);
    a.lineTo(w * 0.68, 2);
    a.lineTo(w * 0.68, h * 0.45);
    a.lineTo(w - 2, h * 0.45);
    a.lineTo(w / 2, h - 2);
    a.lineTo(2, h * 0.45);
    a.lineTo(w * 0.32, h * 0.45);
    a.closeSubpath();
    shape(p, a, kYellow, kLine * 0.7);
}

void newBadge(QPainter& p, double w, double h)
{
    // This pill is built the same way as the PLAY button, with a thinner outline and an inset of
    // 1.5.
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), (h - 3) / 2, kRed, kLine * 0.7);
    text(p, QRectF(4, 2, w - 8, h - 4), "NEW", kWhite, QColor(150, 30, 30), h * 0.6);
}

} // namespace

// This is the public wrapper for the panda head, and it never blinks.
void pandaFace(QPainter& p, double cx, double cy, double r, bool happy) { pandaHead(p, cx, cy, r, happy, false); }

void registerTitle(Registry& r)
{
    // addFrames takes a painter that also receives the frame number n. add takes a single picture
    // under a file name.
    r.addFrames("xiongmao", titlePanda);
    r.add("PLAY.png", playButton);
    r.add("vell_body.png", vellBody);
    r.add("vell_eye.png", vellEye);
    r.add("vell_panda.png", vellPanda);
    r.add("vell_download_all.png", vellDownloadAll);
    r.add("vell_download.png", vellDownload);
    r.add("appsbox_new.png", newBadge);
}

} // namespace art
