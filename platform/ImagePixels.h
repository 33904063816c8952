#pragma once
// A bitmap for pixel-level work in game code: premultiplied bytes R, G, B, A per pixel, rows
// from the top, and the drawing the image utilities need (scaled draws, blend modes, fills).
// A value type: copies are independent. Images carry no orientation; they are always upright.
#include "platform/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Image;

class ImagePixels {
public:
    /// Four bytes of one pixel: R, G, B, A.
    using Pixel = std::array<uint8_t, 4>;
    /// How a draw or fill combines with what the bitmap holds.
    enum class Blend {
        SourceOver,     // painted over
        Multiply,       // colours multiplied where both are opaque
        SourceIn,       // the source only where the bitmap is covered, scaled by its alpha
        DestinationIn,  // the bitmap kept only where the source covers, scaled by its alpha
    };

    /// A null image (no pixels).
    ImagePixels();
    /// A transparent bitmap of width x height pixels; null when either is not positive.
    ImagePixels(int width, int height);
    ImagePixels(const ImagePixels& other);
    ImagePixels& operator=(const ImagePixels& other);
    ImagePixels(ImagePixels&&) noexcept;
    ImagePixels& operator=(ImagePixels&&) noexcept;
    ~ImagePixels();

    /// Decodes an image file (PNG, JPEG); null, with a log line, when it cannot be read.
    static ImagePixels fromFile(const std::string& path);
    /// The pixels of a decoded platform image (the bitmaps that textures and views load).
    static ImagePixels fromImage(const Image& image);
    /// A copy of width x height premultiplied RGBA bytes (4 x width per row, top row first);
    /// null when the sizes are not positive or bytes is null.
    static ImagePixels fromPremultipliedRGBA(int width, int height, const uint8_t* bytes);

    bool isNull() const;
    int width() const;
    int height() const;
    /// The pixel at column x and row y (from the top); all zero outside the bitmap.
    Pixel pixel(int x, int y) const;
    /// The pixel bytes, 4 x width() per row with no padding; null for a null image.
    const uint8_t* bits() const;
    /// 4 x width() x height().
    size_t byteCount() const;

    /// Draws image scaled into dest (points = pixels, y downward) with the blend; smooth scaling.
    void draw(const ImagePixels& image, CGRect dest, Blend blend);
    /// Fills the whole bitmap with a colour of straight (not premultiplied) components 0..1.
    void fill(float red, float green, float blue, float alpha, Blend blend);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // the QImage behind it; null for a null image
};
