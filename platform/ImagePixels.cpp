/*
 * Holds a mutable premultiplied RGBA canvas for drawing images into one another. An ImagePixels
 * owns at most one QImage in kFormat, and a missing Impl is the null state: the accessors answer
 * it with zeros or nullptr, and draw and fill ignore it. The size constructor, fromFile, fromImage
 * and fromPremultipliedRGBA all produce that format. draw and fill then paint onto it with
 * QPainter under the chosen Blend. A copy makes a new Impl holding a QImage copy, whose pixels Qt
 * shares until one side writes; a move transfers the Impl.
 */
#include "platform/ImagePixels.h"

#include "platform/Image.h"
#include "platform/ImageReader.h"
#include "platform/Log.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <vector>

namespace {
// Bytes R, G, B, A in memory with premultiplied colour, the layout that pixel(), bits() and
// fromPremultipliedRGBA rely on.
constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

QPainter::CompositionMode toQt(ImagePixels::Blend blend) {
    switch (blend) {
    case ImagePixels::Blend::SourceOver: return QPainter::CompositionMode_SourceOver;
    case ImagePixels::Blend::Multiply: return QPainter::CompositionMode_Multiply;
    case ImagePixels::Blend::SourceIn: return QPainter::CompositionMode_SourceIn;
    case ImagePixels::Blend::DestinationIn: return QPainter::CompositionMode_DestinationIn;
    }
    // Reached only for a value outside the enum; such values fall back to SourceOver.
    return QPainter::CompositionMode_SourceOver;
}
}  // namespace

struct ImagePixels::Impl {
    QImage image;  // always kFormat with rows of exactly 4 x width bytes
};

ImagePixels::ImagePixels() = default;

ImagePixels::ImagePixels(int width, int height) {
    // A non-positive size leaves the object null.
    if (width <= 0 || height <= 0) return;
    QImage image(width, height, kFormat);
    if (image.isNull()) return;  // too large to allocate
    // A new QImage's memory is not initialised, so it is cleared to transparent here.
    image.fill(Qt::transparent);
    impl_ = std::make_unique<Impl>(Impl{image});
}

ImagePixels::ImagePixels(const ImagePixels& other)
    : impl_(other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr) {}

ImagePixels& ImagePixels::operator=(const ImagePixels& other) {
    if (this != &other) impl_ = other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr;
    return *this;
}

ImagePixels::ImagePixels(ImagePixels&&) noexcept = default;
ImagePixels& ImagePixels::operator=(ImagePixels&&) noexcept = default;
ImagePixels::~ImagePixels() = default;

ImagePixels ImagePixels::fromFile(const std::string& path) {
    ImageReader::Outcome outcome;
    std::string openError;
    QImage decoded = ImageReader::decodeFile(path, &outcome, &openError);
    if (decoded.isNull()) {
        // Only Outcome::Failed is logged here, together with the reader's open error.
        if (outcome != ImageReader::Outcome::Failed) return {};  // the reader has logged why
        vxLog("ImagePixels: cannot open image \"%s\": %s", path.c_str(), openError.c_str());
        return {};
    }
    ImagePixels result;
    // The conversion premultiplies the decoded colours by alpha.
    result.impl_ = std::make_unique<Impl>(Impl{decoded.convertToFormat(kFormat)});
    return result;
}

ImagePixels ImagePixels::fromImage(const Image& image) {
    // At the image's own size drawRGBA returns tightly packed premultiplied RGBA, exactly the
    // input fromPremultipliedRGBA expects; a zero-sized image yields a null result.
    std::vector<uint8_t> bytes = image.drawRGBA(image.width(), image.height(), true);
    return fromPremultipliedRGBA(static_cast<int>(image.width()), static_cast<int>(image.height()), bytes.data());
}

// bytes must hold width x height x 4 tightly packed bytes. Example: for 3x2, row is 12, so bytes 0
// to 11 fill scanline 0 and bytes 12 to 23 fill scanline 1.
ImagePixels ImagePixels::fromPremultipliedRGBA(int width, int height, const uint8_t* bytes) {
    ImagePixels result(width, height);
    if (result.isNull() || !bytes) return {};
    QImage& image = result.impl_->image;
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), bytes + row * static_cast<size_t>(y), row);
    return result;
}

bool ImagePixels::isNull() const { return !impl_; }
int ImagePixels::width() const { return impl_ ? impl_->image.width() : 0; }
int ImagePixels::height() const { return impl_ ? impl_->image.height() : 0; }

ImagePixels::Pixel ImagePixels::pixel(int x, int y) const {
    // A null canvas or a point outside it gives transparent black.
    if (!impl_ || x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    const uint8_t* p = impl_->image.constScanLine(y) + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

const uint8_t* ImagePixels::bits() const { return impl_ ? impl_->image.constBits() : nullptr; }

// Equals the span behind bits(), because rows are exactly 4 x width bytes; it is zero when null.
size_t ImagePixels::byteCount() const { return static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4; }

void ImagePixels::draw(const ImagePixels& image, CGRect dest, Blend blend) {
    if (!impl_ || image.isNull()) return;
    // The painter ends when it goes out of scope, which writes its drawing into the image.
    QPainter painter(&impl_->image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(toQt(blend));
    // dest may be fractional; the source is scaled into it with smooth sampling.
    painter.drawImage(QRectF(dest.origin.x, dest.origin.y, dest.size.width, dest.size.height), image.impl_->image);
}

void ImagePixels::fill(float red, float green, float blue, float alpha, Blend blend) {
    if (!impl_) return;
    QPainter painter(&impl_->image);
    painter.setCompositionMode(toQt(blend));
    // The components range from 0 to 1. Under SourceOver, an alpha of 0.5 mixes the colour half
    // into each pixel.
    painter.fillRect(impl_->image.rect(), QColor::fromRgbF(red, green, blue, alpha));
}
