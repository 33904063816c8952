#pragma once
// Pixel reads and small image operations on platform bitmaps (not engine textures): the
// toolbox behind the per-pixel hit tests. Images are premultiplied RGBA, rows from the top.
#include "engine/core/VXTypes.h"
#include "platform/Geometry.h"
#include "platform/ImagePixels.h"

#include <cstdint>
#include <vector>

/// One pixel's bytes as a bitmap holds them (colours premultiplied by alpha).
struct PixelColor {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const PixelColor&) const = default;
};

class VTImageUtil {
public:
    /// The pixel under point (x and y truncated to integers, y from the top); zeros outside.
    static PixelColor getPixelColorAtPoint(CGPoint point, const ImagePixels& image);
    /// The pixel at column x and row y from the top; all four bytes 0 outside the image.
    static PixelColor getRGBAsFromImage(const ImagePixels& image, int x, int y);
    /// True when point lies in rect, all four edges included.
    static bool isPoint(CGPoint point, CGRect rect);

    /// The image's shape filled with color, then the image multiplied over it.
    static ImagePixels colorizeImage(const ImagePixels& image, _vxColor4F color);
    /// The images drawn over each other in order, each scaled to the first one's size.
    static ImagePixels maskImages(const std::vector<ImagePixels>& images);
    /// The image kept where the mask (scaled to the image's size) covers, weighted by its alpha.
    static ImagePixels maskImage(const ImagePixels& image, const ImagePixels& mask);
    /// The image scaled to size (pixels); null when the size has no whole pixel.
    static ImagePixels imageWithImageScaledToSize(const ImagePixels& image, CGSize size);
    /// The image scaled to fill size, keeping its aspect ratio and centred on the axis that overflows.
    static ImagePixels imageWithImageScaledToSizeWithSameAspectRatio(const ImagePixels& image, CGSize size);

private:
    /// A transparent bitmap of size with image drawn into dest.
    static ImagePixels drawnInto(const ImagePixels& image, CGSize size, CGRect dest);
};
