/*
 * The image is kept as a flat byte vector with 4 bytes per pixel. Every read and write goes
 * through pixelOffset, which refuses coordinates outside pixelsWidth_ x pixelsHeight_ and any
 * pixel whose 4 bytes would run past the end of the buffer in question. initWithUIImage and
 * createEmptyBitsArray set the pixel size, and convertUIImageIntoBitsData draws at whatever size
 * is current, so the size must be set first. changeToColor reads this object's buffer but writes
 * the caller's span, and does nothing while sleep_ is set.
 */
#include "game/VTImageDataUtil.h"

#include "platform/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
PixelColor readPixel(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
void writePixel(uint8_t* p, PixelColor c) {
    p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = c.alpha;
}
}  // namespace

bool VTImageDataUtil::initWithUIImage(const ImagePixels& image) {
    size_ = CGSizeMake(static_cast<float>(image.width()), static_cast<float>(image.height()));
    // Must come before the conversion, which builds its bitmap at pixelsWidth_ x pixelsHeight_.
    setPixelSize(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()));
    convertUIImageIntoBitsData(image);
    return true;
}

void VTImageDataUtil::setPixelSize(size_t width, size_t height) {
    pixelsWidth_ = width;
    pixelsHeight_ = height;
    // Example: width 100 gives 400 bytes a row, and height 50 then gives 20000 bytes.
    bitmapBytesPerRow_ = 4 * width;
    bitmapByteCount_ = bitmapBytesPerRow_ * height;
}

uint8_t* VTImageDataUtil::convertUIImageIntoBitsData(const ImagePixels& image) {
    ImagePixels bitmap(static_cast<int>(pixelsWidth_), static_cast<int>(pixelsHeight_));
    bitmap.draw(image, CGRectMake(0, 0, static_cast<float>(image.width()), static_cast<float>(image.height())),
                ImagePixels::Blend::SourceOver);
    bitsData_.assign(bitmapByteCount_, 0);
    // The copy is capped at the smaller of the two sizes, so a bitmap of a different byte count is
    // cut off or leaves the tail zero; a null bitmap leaves the buffer all zero.
    if (!bitmap.isNull()) std::memcpy(bitsData_.data(), bitmap.bits(), std::min(bitmap.byteCount(), bitsData_.size()));
    return getBitsData();
}

// The buffer is copied: an image sharing it would read freed memory once this object is gone.
ImagePixels VTImageDataUtil::convertBitsDataIntoUIImage() const {
    // A buffer shorter than the layout (e.g. from createEmptyBitsArray with fewer than 4 layers)
    // yields a null image instead of a read past its end.
    if (bitsData_.size() < bitmapByteCount_) return {};
    return ImagePixels::fromPremultipliedRGBA(static_cast<int>(pixelsWidth_), static_cast<int>(pixelsHeight_),
                                              bitsData_.data());
}

// Example: width 10, x 3, y 2 gives (3 + 2 x 10) x 4 = 92.
size_t VTImageDataUtil::getIndexofXY(size_t y, size_t x) const { return (x + y * pixelsWidth_) * 4; }

bool VTImageDataUtil::pixelOffset(int64_t x, int64_t y, size_t bufferSize, size_t& offset) const {
    // The sign tests come first, so the unsigned comparisons only ever see non-negative values.
    if (x < 0 || y < 0 || static_cast<uint64_t>(x) >= pixelsWidth_ || static_cast<uint64_t>(y) >= pixelsHeight_)
        return false;
    offset = getIndexofXY(static_cast<size_t>(y), static_cast<size_t>(x));
    // A pixel inside the image is still refused when the buffer is shorter than the layout.
    return offset + 4 <= bufferSize;
}

PixelColor VTImageDataUtil::getPixelColor(int x, int y) {
    size_t offset = 0;
    pixelColor_ = pixelOffset(x, y, bitsData_.size(), offset) ? readPixel(&bitsData_[offset]) : PixelColor{};
    return pixelColor_;
}

void VTImageDataUtil::setPixelColor(int x, int y, PixelColor color) { setPixelColor(x, y, color, bitsData_); }

void VTImageDataUtil::setPixelColor(int x, int y, PixelColor color, std::span<uint8_t> bits) {
    size_t offset = 0;
    if (pixelOffset(x, y, bits.size(), offset)) writePixel(&bits[offset], color);
}

int VTImageDataUtil::countPixeColor(PixelColor color) const {
    int count = 0;
    // Only whole 4-byte pixels are compared, over the shorter of the layout and the buffer,
    // rounded down; e.g. 10 bytes covers 2 pixels.
    const size_t whole = std::min(bitmapByteCount_, bitsData_.size()) / 4 * 4;
    for (size_t i = 0; i < whole; i += 4)
        if (readPixel(&bitsData_[i]) == color) ++count;
    return count;
}

// Every pixel of the colour under point is replaced, connected to the point or not. The colour
// is read from this object's buffer; only bits is written.
void VTImageDataUtil::changeToColor(PixelColor newColor, CGPoint point, std::span<uint8_t> bits) {
    if (sleep_) return;
    // A point left of or above the image lies outside it (a plain unsigned conversion would not).
    const int64_t px = std::isnan(point.x) ? -1 : saturatingCast<int64_t>(point.x);
    const int64_t py = std::isnan(point.y) ? -1 : saturatingCast<int64_t>(point.y);
    size_t offset = 0;
    const PixelColor c = pixelOffset(px, py, bitsData_.size(), offset) ? readPixel(&bitsData_[offset]) : PixelColor{};
    // A transparent new colour, or a transparent pixel under the point, ends the call without
    // writing. A point outside the image reads as all zero, so it ends the call too.
    if (newColor.alpha == 0 || c.alpha == 0) return;
    for (size_t x = 0; x < pixelsWidth_; ++x)
        for (size_t y = 0; y < pixelsHeight_; ++y) {
            size_t at = 0;
            if (!pixelOffset(static_cast<int64_t>(x), static_cast<int64_t>(y), bitsData_.size(), at)) continue;
            const PixelColor here = readPixel(&bitsData_[at]);
            // Transparent pixels are never replaced, and each write is checked against bits' own
            // size, so a shorter destination is written only as far as it reaches.
            if (here.alpha != 0 && here == c && at + 4 <= bits.size()) writePixel(&bits[at], newColor);
        }
}

uint8_t* VTImageDataUtil::createEmptyBitsArray(size_t width, size_t height, size_t layers) {
    size_t bytes = 0;
    // Each product is checked, the final x 4 included. Any overflow zeroes width, height and
    // buffer rather than keeping a wrapped size.
    if (__builtin_mul_overflow(width, height, &bytes) || __builtin_mul_overflow(bytes, layers, &bytes) ||
        __builtin_mul_overflow(bytes, size_t{4}, &bytes))  // 4 x w x h must fit too: the layout is 32-bit
        width = height = bytes = 0;
    else
        bytes = width * height * layers;
    size_ = CGSizeMake(static_cast<float>(width), static_cast<float>(height));
    setPixelSize(width, height);
    bitsData_.assign(bytes, 0);
    return getBitsData();
}
