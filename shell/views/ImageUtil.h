#pragma once
// Rounded logo images.
#include "platform/Geometry.h"
#include "platform/Object.h"

class Image;

class ImageUtil {
public:
    ImageUtil() = delete;

    /// A new image of size (whole pixels) holding image scaled to fill it, clipped to a rectangle
    /// whose corners are quarter circles of radius round (square corners for 0); outside the clip
    /// it is transparent. Null for a null image or an empty size.
    static Ref<Image> createRoundedRectImage(const Ref<Image>& image, CGSize size, float round);
};
