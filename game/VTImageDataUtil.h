#pragma once
// A whole image kept as an editable buffer of 32-bit pixels (premultiplied R, G, B, A, rows
// from the top; pixel (x, y) at byte (x + y x pixelsWidth) x 4) with pixel reads and writes,
// colour counting and colour replacement. Every access is checked against the buffer's size.
#include "game/VTImageUtil.h"
#include "platform/Geometry.h"
#include "platform/ImagePixels.h"
#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class VTImageDataUtil : public Object {
public:
    /// Takes the image's size and pixels.
    bool initWithUIImage(const ImagePixels& image);

    /// Draws image into a new buffer of the current pixel size, keeps it and answers it.
    uint8_t* convertUIImageIntoBitsData(const ImagePixels& image);
    /// A new image with a copy of the buffer's pixels (later edits do not reach it).
    ImagePixels convertBitsDataIntoUIImage() const;

    /// The pixel at (x, y), also kept as pixelColor(); all 0 outside the image.
    PixelColor getPixelColor(int x, int y);
    /// Writes the pixel at (x, y) into the buffer; a pixel outside the image is not written.
    void setPixelColor(int x, int y, PixelColor color);
    /// Writes the pixel at (x, y) into another buffer of the same layout; nothing outside it.
    void setPixelColor(int x, int y, PixelColor color, std::span<uint8_t> bits);
    /// The byte offset of column x in row y (note the order: row first).
    size_t getIndexofXY(size_t y, size_t x) const;
    /// The number of pixels whose four bytes all equal color.
    int countPixeColor(PixelColor color) const;
    /// Writes newColor into bits over every pixel of the colour under point; see the .cpp.
    void changeToColor(PixelColor newColor, CGPoint point, std::span<uint8_t> bits);

    /// Replaces the buffer with a zeroed one of width x height x layers bytes and takes
    /// width x height as the pixel size; pixels that do not fit whole in it are refused.
    uint8_t* createEmptyBitsArray(size_t width, size_t height, size_t layers);
    /// The buffer (null when there is none).
    uint8_t* getBitsData() { return bitsData_.empty() ? nullptr : bitsData_.data(); }
    /// The buffer's size in bytes.
    size_t bitsDataSize() const { return bitsData_.size(); }

    /// Lets colour replacement work again.
    void unSleep() { sleep_ = false; }
    bool sleep() const { return sleep_; }
    void setSleep(bool sleep) { sleep_ = sleep; }

    PixelColor pixelColor() const { return pixelColor_; }
    CGSize size() const { return size_; }
    size_t pixelsWidth() const { return pixelsWidth_; }
    size_t pixelsHeight() const { return pixelsHeight_; }
    size_t bitmapBytesPerRow() const { return bitmapBytesPerRow_; }
    size_t bitmapByteCount() const { return bitmapByteCount_; }

private:
    /// The offset of a whole pixel (x, y) inside a buffer of bufferSize bytes, or nothing.
    bool pixelOffset(int64_t x, int64_t y, size_t bufferSize, size_t& offset) const;
    void setPixelSize(size_t width, size_t height);

    std::vector<uint8_t> bitsData_;  // the pixel buffer (owned)
    PixelColor pixelColor_;          // the colour read last
    CGSize size_;                    // the image's size
    size_t pixelsWidth_ = 0;         // width in pixels
    size_t pixelsHeight_ = 0;        // height in pixels
    size_t bitmapBytesPerRow_ = 0;   // 4 x pixelsWidth
    size_t bitmapByteCount_ = 0;     // bitmapBytesPerRow x pixelsHeight
    bool sleep_ = false;             // when set, colour replacement does nothing
};
