// The engine's own pictures: the frame counter's character map and the particle texture.

#include "resources/generator/Art.h"

#include <QRadialGradient>

namespace art {

namespace {

// Cells of 16 x 24 points in one row, starting at '.': ". / 0 1 ... 9".
void fpsImages(QPainter& p, double w, double h)
{
    const QString chars = "./0123456789";
    for (int i = 0; i < chars.size(); ++i)
        text(p, QRectF(i * 16.0, 0, 16, 24), chars.mid(i, 1), kWhite, kBlack, 20);
}

// A soft white disc fading to transparent at its rim.
void fire(QPainter& p, double w, double h)
{
    QRadialGradient g(QPointF(w / 2, h / 2), w / 2);
    g.setColorAt(0.0, QColor(255, 255, 255, 255));
    g.setColorAt(0.5, QColor(255, 255, 255, 150));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0, 0, w, h));
}

} // namespace

void registerEngine(Registry& r)
{
    r.add("fps_images.png", fpsImages);
    r.add("fire.png", fire);
}

} // namespace art
