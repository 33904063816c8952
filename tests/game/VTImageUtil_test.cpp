/*
 * Tests the static image helpers of VTImageUtil on tiny images written by QImage to temporary PNGs
 * and decoded again, either straight from the file or through the platform Image. Pixel reads
 * answer premultiplied RGBA, and transparent black for any point outside the image or for a null
 * image. Colouring, stacking, masking and scaling each return a new image, and several tests read
 * the inputs again to show they are unchanged. Colours are compared exactly, except where smooth
 * scaling blends them and only the stronger channel is checked.
 */
#include "game/VTImageUtil.h"
#include "platform/Image.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Makes an ImagePixels through a PNG file written by QImage, the way bundle images arrive:
// decoded directly, or through the platform's image.
ImagePixels fromQImage(const QImage& image, bool viaPlatformImage = false) {
    // The serial keeps each image's file name distinct within one process, as one test writes
    // several images, and the process id separates processes.
    static int serial = 0;
    fs::path path = fs::temp_directory_path() /
                    ("appbox-image-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    ImagePixels pixels;
    // The platform route decodes into an Image and then takes its pixels; if decoding fails,
    // pixels stays null.
    if (!viaPlatformImage)
        pixels = ImagePixels::fromFile(path.string());
    else if (Ref<Image> decoded = Image::imageWithContentsOfFile(path.string()))
        pixels = ImagePixels::fromImage(*decoded);
    fs::remove(path);
    return pixels;
}

// Columns of colours, one per pixel, every row alike.
ImagePixels columns(const std::vector<QColor>& colours, int rows = 1) {
    QImage image(static_cast<int>(colours.size()), rows, QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, colours[static_cast<size_t>(x)]);
    return fromQImage(image);
}

// 2 x 2: opaque red, transparent / opaque blue, half-transparent green.
ImagePixels quad(bool viaPlatformImage = false) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    image.setPixelColor(0, 1, QColor(0, 0, 255, 255));
    // Half-transparent green reads back premultiplied: 255 scaled by alpha 128 gives green 128.
    image.setPixelColor(1, 1, QColor(0, 255, 0, 128));
    return fromQImage(image, viaPlatformImage);
}

constexpr PixelColor kClear{0, 0, 0, 0};
constexpr PixelColor kRed{255, 0, 0, 255};
constexpr PixelColor kBlue{0, 0, 255, 255};

TEST(VTImageUtilTest, PixelReadsAnswerPremultipliedBytesAndZerosOutside) {
    // Both decode routes must give the same bytes, so every case runs twice.
    for (bool viaPlatformImage : {false, true}) {
        ImagePixels image = quad(viaPlatformImage);
        ASSERT_EQ(image.width(), 2);
        struct Case { int x, y; PixelColor expected; };
        // (INT_MAX, INT_MIN) checks that coordinates at the limits of int are refused and never
        // wrap into the image.
        for (Case c : std::vector<Case>{{0, 0, kRed}, {1, 0, kClear}, {0, 1, kBlue}, {1, 1, {0, 128, 0, 128}},
                                        {-1, 0, kClear}, {2, 0, kClear}, {0, 2, kClear}, {INT_MAX, INT_MIN, kClear}})
            EXPECT_EQ(VTImageUtil::getRGBAsFromImage(image, c.x, c.y), c.expected)
                << c.x << "," << c.y << (viaPlatformImage ? " via Image" : "");
    }
    ImagePixels image = quad();

    // 0.9 truncates to column 0 and 1.7 to row 1, the opaque blue pixel; rounding would give
    // (1,2), which lies outside.
    EXPECT_EQ(VTImageUtil::getPixelColorAtPoint(CGPointMake(0.9f, 1.7f), image), kBlue) << "truncates";
    // NaN and a huge coordinate name no pixel, so the read answers clear.
    EXPECT_EQ(VTImageUtil::getPixelColorAtPoint(CGPointMake(NAN, 1e30f), image), kClear);
    // A null image answers clear at any coordinate.
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(ImagePixels(), 0, 0), kClear);
    // A missing file gives a null ImagePixels instead of failing.
    EXPECT_TRUE(ImagePixels::fromFile((fs::temp_directory_path() / "appbox-no-such.png").string()).isNull());
}

TEST(VTImageUtilTest, PointInRectIncludesAllFourEdges) {
    // The rect spans x from 10 to 40 and y from 20 to 60. All four corners and the centre count as
    // inside, and points a hundredth past any edge do not.
    CGRect rect = CGRectMake(10, 20, 30, 40);
    struct Case { float x, y; bool inside; };
    for (Case c : std::vector<Case>{{40, 60, true}, {10, 20, true}, {10, 60, true}, {40, 20, true}, {25, 40, true},
                                    {40.01f, 60, false}, {9.99f, 30, false}, {20, 60.01f, false}, {20, 19.99f, false}})
        EXPECT_EQ(VTImageUtil::isPoint(CGPointMake(c.x, c.y), rect), c.inside) << c.x << "," << c.y;
}

TEST(VTImageUtilTest, ColorizeTintsTheShapeAndLeavesTransparencyClear) {
    ImagePixels image = columns({QColor(255, 255, 255), QColor(0, 0, 0, 0), QColor(255, 0, 0)});
    // Each source channel is scaled by the tint's, so only blue survives. Alpha follows the
    // source, so column 1 stays clear.
    ImagePixels tinted = VTImageUtil::colorizeImage(image, {0, 0, 1, 1});
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(tinted, 0, 0), kBlue) << "white times blue";
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(tinted, 1, 0), kClear);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(tinted, 2, 0), (PixelColor{0, 0, 0, 255})) << "red times blue";
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(image, 0, 0), (PixelColor{255, 255, 255, 255})) << "input unchanged";
}

TEST(VTImageUtilTest, StackingAndMaskingKeepTheFirstImagesSize) {
    ImagePixels base = columns({QColor(255, 0, 0), QColor(255, 0, 0)});
    ImagePixels overlay = columns({QColor(0, 0, 0, 0), QColor(0, 0, 255)});
    // Each image is drawn over the one before it: red shows where the overlay is transparent, and
    // blue where it is opaque. The result takes the first image's size.
    ImagePixels stacked = VTImageUtil::maskImages({base, overlay});
    EXPECT_EQ(stacked.width(), 2);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(stacked, 0, 0), kRed);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(stacked, 1, 0), kBlue);
    // With no images to stack, the result is null.
    EXPECT_TRUE(VTImageUtil::maskImages({}).isNull());

    // The mask's alpha decides what stays of base; the mask's own blue never reaches the result.
    ImagePixels masked = VTImageUtil::maskImage(base, overlay);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(masked, 0, 0), kClear) << "mask transparent there";
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(masked, 1, 0), kRed) << "mask opaque there";
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(base, 0, 0), kRed) << "inputs unchanged";
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(overlay, 1, 0), kBlue);
}

TEST(VTImageUtilTest, ScalingStretchesOrFillsKeepingTheAspectRatio) {
    ImagePixels wide = columns({QColor(255, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 255)}, 2);
    // Stretching ignores the aspect ratio: 4 x 2 becomes 8 x 8, with the left half red and the
    // right half blue.
    ImagePixels stretched = VTImageUtil::imageWithImageScaledToSize(wide, CGSizeMake(8, 8));
    EXPECT_EQ(stretched.width(), 8);
    EXPECT_EQ(stretched.height(), 8);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(stretched, 0, 7), kRed);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(stretched, 7, 0), kBlue);
    // A width below one pixel cannot make an image, so the result is null.
    EXPECT_TRUE(VTImageUtil::imageWithImageScaledToSize(wide, CGSizeMake(0.5f, 8)).isNull());

    // 4 x 2 into 2 x 2: scale 1, centred horizontally, so source columns 1 and 2 show.
    ImagePixels filled = VTImageUtil::imageWithImageScaledToSizeWithSameAspectRatio(wide, CGSizeMake(2, 2));
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(filled, 0, 1), kRed);
    EXPECT_EQ(VTImageUtil::getRGBAsFromImage(filled, 1, 1), kBlue);

    // 1 x 4 (red, red, blue, blue from the top) into 2 x 2: scale 2, centred vertically.
    QImage tallImage(1, 4, QImage::Format_ARGB32);
    // The top two rows are red and the bottom two blue.
    for (int y = 0; y < 4; ++y) tallImage.setPixelColor(0, y, y < 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    ImagePixels tall = VTImageUtil::imageWithImageScaledToSizeWithSameAspectRatio(fromQImage(tallImage), CGSizeMake(2, 2));
    // The middle of the scaled image lies on the red/blue boundary: smooth scaling blends it.
    PixelColor top = VTImageUtil::getRGBAsFromImage(tall, 1, 0), bottom = VTImageUtil::getRGBAsFromImage(tall, 1, 1);
    // Only which colour dominates is checked, since the blend at the boundary is not exact.
    EXPECT_GT(top.red, top.blue);
    EXPECT_GT(bottom.blue, bottom.red);
    // A 1 x 4 image at scale 2 is 2 pixels wide, exactly the target width, so no transparent
    // margin is left.
    EXPECT_EQ(top.alpha, 255);

    // The target matches the source size: scale 1 and no offset, so every pixel must come through
    // unchanged.
    ImagePixels same = VTImageUtil::imageWithImageScaledToSizeWithSameAspectRatio(wide, CGSizeMake(4, 2));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(VTImageUtil::getRGBAsFromImage(same, x, 1), VTImageUtil::getRGBAsFromImage(wide, x, 1)) << x;
}
}  // namespace
