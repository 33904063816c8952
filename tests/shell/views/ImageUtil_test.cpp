/*
 * Checks createRoundedRectImage, which scales a picture to a requested size and clears its corners
 * to transparent by a radius. The helpers build a solid colour image from RGBA bytes and read one
 * pixel back premultiplied, so transparency and colour can be checked at chosen points.
 */
#include "shell/views/ImageUtil.h"

#include "platform/Image.h"

#include <gtest/gtest.h>

namespace {

// A w x h image of one opaque colour.
Ref<Image> solid(unsigned w, unsigned h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    // Four bytes per pixel with alpha 255, so every pixel is opaque.
    for (unsigned i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return Image::imageWithRGBA(w, h, rgba);
}

// Pixel (x, y) as premultiplied R, G, B, A.
std::array<uint8_t, 4> pixel(const Ref<Image>& image, unsigned x, unsigned y) {
    // The whole image is drawn at its own size just to read one pixel; the final true asks for
    // premultiplied values.
    std::vector<uint8_t> rgba = image->drawRGBA(image->width(), image->height(), true);
    // Rows are width pixels of 4 bytes each, so pixel (x, y) starts at (y * width + x) * 4.
    const uint8_t* p = &rgba[(size_t(y) * image->width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageUtil, RoundedCornersAreTransparentAndTheMiddleIsThePicture) {
    // A 4x4 picture is scaled up to 57x57 with radius 10. The four corner pixels and (1, 1) lie
    // outside the arcs and must be fully transparent.
    Ref<Image> rounded = ImageUtil::createRoundedRectImage(solid(4, 4, 200, 40, 40), CGSize{57, 57}, 10);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->width(), 57u);
    EXPECT_EQ(rounded->height(), 57u);
    EXPECT_TRUE(rounded->hasAlpha());
    for (auto [x, y] : {std::pair{0u, 0u}, {56u, 0u}, {0u, 56u}, {56u, 56u}, {1u, 1u}})
        EXPECT_EQ(pixel(rounded, x, y)[3], 0) << x << "," << y;
    // inside the arcs and along the edges between them
    for (auto [x, y] : {std::pair{28u, 28u}, {5u, 5u}, {28u, 0u}, {0u, 28u}, {56u, 28u}, {28u, 56u}}) {
        const auto p = pixel(rounded, x, y);
        EXPECT_EQ(p[3], 255) << x << "," << y;
        // Red 200 with alpha 255 shows the picture's colour came through unchanged where the
        // result is opaque.
        EXPECT_EQ(p[0], 200) << x << "," << y;
    }
}

TEST(ImageUtil, RadiusZeroGivesASquareCopyAtTheRequestedSize) {
    // With radius 0 the result is a plain scaled copy. The width of 20.7 comes out as 20 pixels,
    // so the size is truncated rather than rounded.
    Ref<Image> copy = ImageUtil::createRoundedRectImage(solid(3, 3, 10, 120, 250), CGSize{20.7f, 10}, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 20u);
    EXPECT_EQ(copy->height(), 10u);
    for (auto [x, y] : {std::pair{0u, 0u}, {19u, 0u}, {0u, 9u}, {19u, 9u}, {10u, 5u}})
        EXPECT_EQ(pixel(copy, x, y), (std::array<uint8_t, 4>{10, 120, 250, 255})) << x << "," << y;
}

TEST(ImageUtil, NoImageOrNoSizeGivesNoImage) {
    // A null source, a zero width or a negative height all give no image.
    EXPECT_FALSE(ImageUtil::createRoundedRectImage(nullptr, CGSize{57, 57}, 10));
    EXPECT_FALSE(ImageUtil::createRoundedRectImage(solid(2, 2, 0, 0, 0), CGSize{0, 57}, 10));
    EXPECT_FALSE(ImageUtil::createRoundedRectImage(solid(2, 2, 0, 0, 0), CGSize{57, -1}, 10));
}

}  // namespace
