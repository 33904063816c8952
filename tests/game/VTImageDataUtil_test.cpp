/*
 * Exercises VTImageDataUtil, a byte buffer of pixels built from decoded image pixels. The tests
 * read and write pixels by coordinate, count colours, turn the buffer back into an image, replace
 * a colour into a buffer the caller passes, and reset the buffer to an empty size. Every test
 * starts from the same 3 x 2 image, saved to a temporary PNG and decoded again. Throughout,
 * coordinates outside the current buffer must be refused: reads answer transparent black and
 * writes leave every byte as it was.
 */
#include "game/VTImageDataUtil.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Transparent black, the answer every refused read must give.
constexpr PixelColor kClear{0, 0, 0, 0};
constexpr PixelColor kRed{255, 0, 0, 255};
constexpr PixelColor kBlue{0, 0, 255, 255};
constexpr PixelColor kGreen{0, 255, 0, 255};

// 3 x 2 image written by QImage: red, blue, red / transparent, red, blue.
Ref<VTImageDataUtil> makeUtil() {
    QImage image(3, 2, QImage::Format_ARGB32);
    const QColor colours[2][3] = {{Qt::red, Qt::blue, Qt::red}, {QColor(0, 0, 0, 0), Qt::red, Qt::blue}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.setPixelColor(x, y, colours[y][x]);
    // The process id keeps test processes running at once from sharing one file. The file is
    // removed right after decoding, so the util keeps nothing that depends on it.
    fs::path path = fs::temp_directory_path() / ("appbox-imagedata-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    ImagePixels pixels = ImagePixels::fromFile(path.string());
    fs::remove(path);
    return create<VTImageDataUtil>(&VTImageDataUtil::initWithUIImage, pixels);
}

TEST(VTImageDataUtilTest, ReadsWritesAndCountsWithinTheImageOnly) {
    Ref<VTImageDataUtil> util = makeUtil();
    ASSERT_TRUE(util);
    EXPECT_EQ(util->pixelsWidth(), 3u);
    // Four bytes per pixel: 3 pixels make 12 bytes per row, and 2 rows make 24 bytes.
    EXPECT_EQ(util->bitmapBytesPerRow(), 12u);
    EXPECT_EQ(util->bitmapByteCount(), 24u);
    // The first argument picks the row: 1 times 12 bytes per row plus 2 times 4 bytes per pixel
    // gives 20.
    EXPECT_EQ(util->getIndexofXY(1, 2), 20u) << "row first";

    struct Case { int x, y; PixelColor expected; };
    // The last four cases each lie one step past an edge, where a careless index would land in a
    // neighbouring row or outside the buffer.
    for (Case c : std::vector<Case>{{0, 0, kRed}, {1, 0, kBlue}, {0, 1, kClear}, {2, 1, kBlue},
                                    {3, 0, kClear}, {0, 2, kClear}, {-1, 0, kClear}, {0, -1, kClear}}) {
        EXPECT_EQ(util->getPixelColor(c.x, c.y), c.expected) << c.x << "," << c.y;
        // pixelColor repeats the answer of the last getPixelColor, including the clear answer for
        // a refused coordinate.
        EXPECT_EQ(util->pixelColor(), c.expected);
    }

    // Red sits at (0,0), (2,0) and (1,1), and all four channels must match exactly.
    EXPECT_EQ(util->countPixeColor(kRed), 3);
    EXPECT_EQ(util->countPixeColor(PixelColor{255, 0, 0, 254}), 0) << "alpha off by one";

    // Snapshot of every byte, so that writes at refused coordinates, including one far past the
    // end of the row, can be shown to change nothing.
    std::vector<uint8_t> before(util->getBitsData(), util->getBitsData() + util->bitsDataSize());
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT32_MAX, 0}})
        util->setPixelColor(x, y, kGreen);
    EXPECT_EQ(std::vector<uint8_t>(util->getBitsData(), util->getBitsData() + util->bitsDataSize()), before);
    // (2,1) is the last pixel and fills the last four bytes, so a write at the very end of the
    // buffer is accepted.
    util->setPixelColor(2, 1, kGreen);
    EXPECT_EQ(util->getPixelColor(2, 1), kGreen);
}

TEST(VTImageDataUtilTest, ImageFromTheBufferOutlivesTheUtilAndIsAnIndependentCopy) {
    Ref<VTImageDataUtil> util = makeUtil();
    ImagePixels image = util->convertBitsDataIntoUIImage();
    util->setPixelColor(0, 0, kGreen);
    // The red expected here shows that the image took its pixels when it was made, before the
    // green write.
    EXPECT_EQ(image.pixel(0, 0), (ImagePixels::Pixel{255, 0, 0, 255})) << "later edits do not reach the image";
    util = nullptr;  // frees the buffer; the image must still read its own pixels
    EXPECT_EQ(image.pixel(1, 0), (ImagePixels::Pixel{0, 0, 255, 255}));
}

TEST(VTImageDataUtilTest, ColourReplacementWritesEveryPixelOfThatColourIntoTheGivenBuffer) {
    Ref<VTImageDataUtil> util = makeUtil();
    const std::vector<uint8_t> original(util->getBitsData(), util->getBitsData() + util->bitsDataSize());
    std::vector<uint8_t> target(original.size(), 0);
    // (2.5, 0.2) falls in pixel (2,0), which is red, so red is the colour replaced.
    util->changeToColor(kGreen, CGPointMake(2.5f, 0.2f), target);  // red under the point
    std::vector<uint8_t> expected(original.size(), 0);
    // Builds the expected bytes with the overload of setPixelColor that writes into a given
    // buffer, at the three red pixels.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}}) util->setPixelColor(x, y, kGreen, expected);
    EXPECT_EQ(target, expected) << "every red pixel, connected or not, and nothing else";
    EXPECT_EQ(std::vector<uint8_t>(util->getBitsData(), util->getBitsData() + util->bitsDataSize()), original)
        << "the util's own buffer is only read";

    struct Case { const char* what; PixelColor colour; CGPoint point; bool sleep; };
    // Each case must leave a buffer of sevens as it was: a transparent new colour, a transparent
    // pixel under the point, a point outside the image, or a sleeping util each stop the
    // replacement.
    for (Case c : std::vector<Case>{{"transparent new colour", {0, 255, 0, 0}, {0, 0}, false},
                                    {"transparent pixel under the point", kGreen, {0, 1}, false},
                                    {"point left of the image", kGreen, {-1.5f, 0}, false},
                                    {"point below the image", kGreen, {0, 7}, false},
                                    {"asleep", kGreen, {0, 0}, true}}) {
        std::vector<uint8_t> untouched(original.size(), 7);
        // Sleep is set per case, so only the last case runs asleep; unSleep afterwards makes the
        // final check run awake.
        util->setSleep(c.sleep);
        util->changeToColor(c.colour, c.point, untouched);
        EXPECT_EQ(untouched, std::vector<uint8_t>(original.size(), 7)) << c.what;
    }
    util->unSleep();
    std::vector<uint8_t> small(8, 0);  // two pixels: writes beyond it are refused
    util->changeToColor(kGreen, CGPointMake(0, 0), small);
    // Pixel (0,0) turns green. (1,0) is blue and stays zero, and the red pixels at (2,0) and (1,1)
    // lie past byte 8, so they are skipped.
    EXPECT_EQ(small, (std::vector<uint8_t>{0, 255, 0, 255, 0, 0, 0, 0}));
}

TEST(VTImageDataUtilTest, EmptyBufferTakesItsNewSizeSoOldCoordinatesAreRefused) {
    Ref<VTImageDataUtil> util = makeUtil();
    // 2 by 1 pixels at 4 bytes each makes an 8-byte buffer of zeros, and the width and height
    // follow it.
    util->createEmptyBitsArray(2, 1, 4);
    EXPECT_EQ(util->pixelsWidth(), 2u);
    EXPECT_EQ(util->pixelsHeight(), 1u);
    EXPECT_EQ(util->bitsDataSize(), 8u);
    util->setPixelColor(2, 1, kGreen);  // inside the old image, outside the new buffer
    EXPECT_EQ(util->getPixelColor(2, 1), kClear);
    // Both pixels of the zeroed buffer count as clear.
    EXPECT_EQ(util->countPixeColor(kClear), 2);
    // The util's own buffer is the target. The colour under (0,0) is transparent, which refuses
    // the replacement, as in the earlier cases.
    util->changeToColor(kGreen, CGPointMake(0, 0), std::span<uint8_t>(util->getBitsData(), util->bitsDataSize()));
    EXPECT_EQ(util->countPixeColor(kClear), 2) << "nothing to replace in a transparent buffer";

    util->createEmptyBitsArray(2, 2, 3);  // 12 bytes: only pixels wholly inside are reachable
    // Pixel (1,1) would need bytes past the twelfth, so this write is refused, while (0,1) fits
    // wholly and is written.
    util->setPixelColor(1, 1, kGreen);
    util->setPixelColor(0, 1, kGreen);
    EXPECT_EQ(util->getPixelColor(1, 1), kClear);
    EXPECT_EQ(util->getPixelColor(0, 1), kGreen);
    EXPECT_TRUE(util->convertBitsDataIntoUIImage().isNull()) << "the buffer is too small for a whole image";

    util->createEmptyBitsArray(SIZE_MAX / 2, 3, 4);  // would overflow: no buffer, no pixels
    EXPECT_EQ(util->bitsDataSize(), 0u);
    // An empty buffer makes every coordinate, even (0,0), refused.
    EXPECT_EQ(util->getPixelColor(0, 0), kClear);
}
}  // namespace
