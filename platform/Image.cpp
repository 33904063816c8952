/*
 * Wraps a QImage behind Image. Every factory here decodes or copies pixels into a QImage and hands
 * it to ImageFactory::wrap, which turns a null QImage into a null Ref, so an Image built by these
 * factories always has an impl_. The export methods convert the held image when they are called:
 * encode writes PNG or JPEG through an in-memory buffer, while drawRGBA and drawAlpha convert to
 * premultiplied RGBA or Alpha8 and pad the result with placeTopLeft. roundedRectImage reads the
 * picture back through drawRGBA and paints it onto a new canvas.
 */
#include "platform/Image.h"

#include "platform/ImageReader.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

struct Image::Impl {
    QImage image;
};

// The friend that may set Image's private impl_; a null QImage from a failed decode, copy or
// conversion yields nullptr rather than an empty Image.
struct ImageFactory {
    static Ref<Image> wrap(QImage image) {
        if (image.isNull()) return nullptr;
        Ref<Image> r = makeRef<Image>();
        r->impl_ = new Image::Impl{std::move(image)};
        return r;
    }
};

namespace {
Ref<Image> wrap(QImage image) { return ImageFactory::wrap(std::move(image)); }

// The QBuffer writes straight into bytes; a quality of -1 lets Qt choose its default, and a failed
// save gives an empty vector.
std::vector<uint8_t> encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Copies the rows of src (bpp bytes per pixel) into the top-left of a zeroed w x h buffer and
// repeats its last column and last row once into the padding beside them, corner included, so
// linear sampling at the picture's edge finds the picture there and not the cleared padding.
std::vector<uint8_t> placeTopLeft(const QImage& src, unsigned w, unsigned h, unsigned bpp) {
    // Example: a 3x2 source with w=4, h=4 and bpp=4 gives rows=2, columns=3, rowBytes=12 and
    // stride=16. Each row copies 12 bytes and then repeats pixel 2 into column 3; row 2 repeats
    // all 16 bytes of row 1, and row 3 stays zero. A source larger than w x h is cropped. src must
    // already hold bpp bytes per pixel.
    std::vector<uint8_t> out(size_t(w) * h * bpp, 0);
    unsigned rows = std::min<unsigned>(h, unsigned(src.height()));
    unsigned columns = std::min<unsigned>(w, unsigned(src.width()));
    if (rows == 0 || columns == 0) return out;
    const size_t rowBytes = size_t(columns) * bpp, stride = size_t(w) * bpp;
    for (unsigned y = 0; y < rows; ++y) {
        uint8_t* row = &out[y * stride];
        std::memcpy(row, src.constScanLine(int(y)), rowBytes);
        if (columns < w) std::memcpy(row + rowBytes, row + rowBytes - bpp, bpp);
    }
    // Only one padding row is filled, and it includes the repeated column when there is one; the
    // rows below it stay zero.
    if (rows < h) std::memcpy(&out[rows * stride], &out[(rows - 1) * stride], rowBytes + (columns < w ? bpp : 0));
    return out;
}
}  // namespace

Ref<Image> Image::imageWithContentsOfFile(const std::string& path) {
    return wrap(ImageReader::decodeFile(path));
}

Ref<Image> Image::imageWithData(const std::vector<uint8_t>& data) {
    // fromRawData does not copy, so bytes is only valid while data lives, which covers the decode
    // call made here.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    return wrap(ImageReader::decode(bytes, "picture data"));
}

Ref<Image> Image::imageWithRGBA(unsigned w, unsigned h, const std::vector<uint8_t>& rgba, bool hasAlpha) {
    // The check keeps the QImage from reading past the vector; a longer vector is accepted and its
    // extra bytes are ignored.
    if (rgba.size() < size_t(w) * h * 4) return nullptr;
    // The QImage over the caller's bytes is copied before they go.
    QImage image = QImage(rgba.data(), int(w), int(h), int(w * 4), QImage::Format_RGBA8888).copy();
    // Converting to RGB888 drops the alpha bytes, so hasAlpha() then answers false.
    return wrap(hasAlpha ? image : image.convertToFormat(QImage::Format_RGB888));
}

Ref<Image> Image::maskWithAlpha(unsigned w, unsigned h, const std::vector<uint8_t>& alpha) {
    if (alpha.size() < size_t(w) * h) return nullptr;
    // One byte per pixel, so the row stride is w; the copy is needed for the same reason as above.
    return wrap(QImage(alpha.data(), int(w), int(h), int(w), QImage::Format_Alpha8).copy());
}

Image::~Image() { delete impl_; }

unsigned Image::width() const { return unsigned(impl_->image.width()); }
unsigned Image::height() const { return unsigned(impl_->image.height()); }
bool Image::hasAlpha() const { return impl_->image.hasAlphaChannel(); }
// True only for pixels held as Alpha8, which is how maskWithAlpha stores them.
bool Image::isMask() const { return impl_->image.format() == QImage::Format_Alpha8; }

int Image::bitsPerComponent() const {
    switch (impl_->image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_RGB444:
    case QImage::Format_ARGB4444_Premultiplied: return 4;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_ARGB8555_Premultiplied:
    case QImage::Format_ARGB8565_Premultiplied: return 5;
    case QImage::Format_RGB666:
    case QImage::Format_ARGB6666_Premultiplied: return 6;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16: return 16;
    default: return 8;
    }
}

std::vector<uint8_t> Image::pngRepresentation() const { return encode(impl_->image, "PNG", -1); }

std::vector<uint8_t> Image::jpegRepresentation(float quality) const {
    // Example: a quality of 0.75 gives 75, and 1.5 is clamped to 1, giving 100.
    return encode(impl_->image, "JPEG", int(std::clamp(quality, 0.0f, 1.0f) * 100));
}

namespace {
// The image as bytes R, G, B, A premultiplied; without keepAlpha flattened onto black, which is
// what premultiplying does to the colours: only alpha changes.
QImage premultipliedRGBA(const QImage& image, bool keepAlpha) {
    // Example without keepAlpha: straight (255,0,0,128) becomes about (128,0,0) after
    // premultiplying, and then its alpha is set to 255, which is red at half strength over black.
    QImage premultiplied = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (!keepAlpha) {
        for (int y = 0; y < premultiplied.height(); ++y) {
            uint8_t* row = premultiplied.scanLine(y);
            for (int x = 0; x < premultiplied.width(); ++x) row[x * 4 + 3] = 255;
        }
    }
    return premultiplied;
}
}  // namespace

// Passing the image's own size gives no padding; a larger w or h adds the repeated edge described
// at placeTopLeft.
std::vector<uint8_t> Image::drawRGBA(unsigned w, unsigned h, bool keepAlpha) const {
    return placeTopLeft(premultipliedRGBA(impl_->image, keepAlpha), w, h, 4);
}

void Image::withRGBA(bool keepAlpha, const std::function<void(const uint8_t* rows, size_t bytesPerRow)>& use) const {
    const QImage premultiplied = premultipliedRGBA(impl_->image, keepAlpha);
    // premultiplied is local, so the pointer given to use is only valid during that call.
    use(premultiplied.constBits(), size_t(premultiplied.bytesPerLine()));
}

std::vector<uint8_t> Image::drawAlpha(unsigned w, unsigned h) const {
    // Converting an image that has no alpha channel gives 255 in every byte.
    return placeTopLeft(impl_->image.convertToFormat(QImage::Format_Alpha8), w, h, 1);
}

Ref<Image> Image::roundedRectImage(unsigned w, unsigned h, float radius) const {
    if (w == 0 || h == 0) return nullptr;
    // At the image's own size drawRGBA adds no padding. picture wraps source without copying it,
    // which works because source outlives the painter, and the painter ends before the return.
    std::vector<uint8_t> source = drawRGBA(width(), height(), true);
    const QImage picture(source.data(), int(width()), int(height()), int(width() * 4),
                         QImage::Format_RGBA8888_Premultiplied);
    QPainterPath clip;
    // The clip lies in target coordinates, so radius is measured in output pixels.
    if (radius > 0) clip.addRoundedRect(0, 0, w, h, radius, radius);
    else clip.addRect(0, 0, w, h);

    QImage canvas(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setClipPath(clip);
    // The whole picture is stretched to w x h, and the aspect ratio is not kept.
    p.drawImage(QRectF(0, 0, w, h), picture);
    p.end();
    // The result is converted to straight-alpha RGBA8888.
    return wrap(canvas.convertToFormat(QImage::Format_RGBA8888));
}
