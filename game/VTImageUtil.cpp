/*
 * Static helpers that read single pixels and build new bitmaps by drawing their sources into fresh
 * ImagePixels with a blend mode, leaving the inputs untouched. drawnInto is the shared step: a
 * transparent bitmap of the target size with the image drawn source-over into a given rectangle.
 * The scaling and masking helpers build their results on it.
 */
#include "game/VTImageUtil.h"

#include "platform/Convert.h"

#include <algorithm>

using Blend = ImagePixels::Blend;

namespace {
CGRect wholeRect(const ImagePixels& image) {
    return CGRectMake(0, 0, static_cast<float>(image.width()), static_cast<float>(image.height()));
}
}  // namespace

PixelColor VTImageUtil::getPixelColorAtPoint(CGPoint point, const ImagePixels& image) {
    return getRGBAsFromImage(image, toInt(point.x), toInt(point.y));
}

PixelColor VTImageUtil::getRGBAsFromImage(const ImagePixels& image, int x, int y) {
    ImagePixels::Pixel p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

bool VTImageUtil::isPoint(CGPoint point, CGRect rect) {
    return point.x >= CGRectGetMinX(rect) && point.x <= CGRectGetMaxX(rect) && point.y >= CGRectGetMinY(rect) &&
           point.y <= CGRectGetMaxY(rect);
}

ImagePixels VTImageUtil::colorizeImage(const ImagePixels& image, _vxColor4F color) {
    ImagePixels out(image.width(), image.height());
    out.draw(image, wholeRect(image), Blend::SourceOver);
    // SourceIn keeps the fill only where the copy has alpha, giving a solid silhouette; the
    // Multiply pass then restores the image's shading over it.
    out.fill(color.r, color.g, color.b, color.a, Blend::SourceIn);
    out.draw(image, wholeRect(image), Blend::Multiply);
    return out;
}

ImagePixels VTImageUtil::maskImages(const std::vector<ImagePixels>& images) {
    if (images.empty()) return {};
    ImagePixels out(images.front().width(), images.front().height());
    // Every image, the first one included, is stretched to the first image's full rect; an empty
    // list gives a null image.
    for (const ImagePixels& image : images) out.draw(image, wholeRect(out), Blend::SourceOver);
    return out;
}

ImagePixels VTImageUtil::maskImage(const ImagePixels& image, const ImagePixels& mask) {
    ImagePixels out = drawnInto(image, CGSizeMake(static_cast<float>(image.width()), static_cast<float>(image.height())),
                                wholeRect(image));
    // DestinationIn keeps the image's pixels weighted by the mask's alpha and clears them where
    // the mask is transparent.
    out.draw(mask, wholeRect(out), Blend::DestinationIn);
    return out;
}

ImagePixels VTImageUtil::imageWithImageScaledToSize(const ImagePixels& image, CGSize size) {
    return drawnInto(image, size, CGRectMake(0, 0, size.width, size.height));
}

ImagePixels VTImageUtil::imageWithImageScaledToSizeWithSameAspectRatio(const ImagePixels& image, CGSize size) {
    const float width = static_cast<float>(image.width()), height = static_cast<float>(image.height());
    // A null image or an unchanged size is drawn at its own size, which also avoids dividing by a
    // zero width or height.
    if (image.isNull() || (size.width == width && size.height == height))
        return drawnInto(image, size, CGRectMake(0, 0, width, height));
    const float widthFactor = size.width / width, heightFactor = size.height / height;
    // The larger factor makes the image cover the whole target. Example: a 200 x 100 image into
    // 100 x 100 gives factors 0.5 and 1, so scale is 1. The rect is 200 x 100 with x origin (100 -
    // 200) / 2 = -50, cutting 50 pixels off each side.
    const float scale = std::max(widthFactor, heightFactor);
    CGRect dest = CGRectMake(0, 0, width * scale, height * scale);
    if (widthFactor > heightFactor)
        dest.origin.y = (size.height - dest.size.height) / 2;
    else if (widthFactor < heightFactor)
        dest.origin.x = (size.width - dest.size.width) / 2;
    return drawnInto(image, size, dest);
}

ImagePixels VTImageUtil::drawnInto(const ImagePixels& image, CGSize size, CGRect dest) {
    ImagePixels out(toInt(size.width), toInt(size.height));
    out.draw(image, dest, Blend::SourceOver);
    return out;
}
