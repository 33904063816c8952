#include "shell/views/ImageUtil.h"

#include "platform/Convert.h"
#include "platform/Image.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// The w x h rectangle with quarter-circle corners of radius r; square corners when r is not positive.
QPainterPath roundedPath(double w, double h, double r) {
    QPainterPath path;
    if (!(r > 0)) {
        path.addRect(0, 0, w, h);
        return path;
    }
    path.addRoundedRect(0, 0, w, h, r, r);
    return path;
}

}  // namespace

Ref<Image> ImageUtil::createRoundedRectImage(const Ref<Image>& image, CGSize size, float round) {
    const int w = toInt(size.width), h = toInt(size.height);
    if (!image || w <= 0 || h <= 0 || image->width() == 0 || image->height() == 0) return nullptr;
    std::vector<uint8_t> source = image->drawRGBA(image->width(), image->height(), true);
    const QImage picture(source.data(), int(image->width()), int(image->height()), int(image->width() * 4),
                         QImage::Format_RGBA8888_Premultiplied);

    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setClipPath(roundedPath(w, h, round));
    p.drawImage(QRectF(0, 0, w, h), picture);
    p.end();

    const QImage straight = canvas.convertToFormat(QImage::Format_RGBA8888);
    std::vector<uint8_t> rgba(straight.constBits(), straight.constBits() + size_t(w) * h * 4);
    return Image::imageWithRGBA(unsigned(w), unsigned(h), rgba);
}
