/*
 * Checks the TGA loader by writing files built by makeTGA to a temporary folder and loading them
 * with tgaLoadFile. Successful loads must give the pixels bottom row first whatever the file's row
 * order, with blue-green-red turned into red-green-blue. Run-length data must expand to the same
 * layout as raw data. Failing files must still return an image that carries the status; for the
 * size and truncation checks there is also no pixel data and one log line. Each loaded image is
 * owned by an Image handle that frees it through tgaFreeImage.
 */
#include "engine/extras/VXImageTGA.h"

#include "tests/engine/extras/TGATestSupport.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
struct Freed {
    // Lets Image free a loaded image through tgaFreeImage when the handle goes out of scope, even
    // when an assertion ends a test early.
    void operator()(sImageTGA* p) const { tgaFreeImage(p); }
};
using Image = std::unique_ptr<sImageTGA, Freed>;

// A 3 x 2 image of distinct pixels, bottom row first, as blue-green-red triples.
const std::vector<uint8_t> kBottomUp = {
    1, 2, 3, 4, 5, 6, 7, 8, 9,          // bottom row
    11, 12, 13, 14, 15, 16, 17, 18, 19  // top row
};
// The same pixels after loading: red-green-blue.
const std::vector<uint8_t> kLoaded = {3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17};

class TGATest : public ::testing::Test {
protected:
    // Each call writes the bytes to the same file name in the folder, then loads that file.
    Image load(const std::vector<uint8_t>& bytes) { return Image(tgaLoadFile(folder_.write("image.tga", bytes).c_str())); }
    static std::vector<uint8_t> pixels(const Image& image) {
        // Bytes of pixel data: width x height x bytes per pixel, here 3 x 2 x 3 = 18.
        size_t n = size_t(image->width) * size_t(image->height) * (image->pixelDepth / 8);
        return std::vector<uint8_t>(image->imageData, image->imageData + n);
    }
    TempFolder folder_;
};
}  // namespace

TEST_F(TGATest, StoredBottomUpTopDownOrWithAnImageIdAllLoadTheSamePixels) {
    // Top-down copy: the top row's 9 bytes first, then the bottom row's.
    std::vector<uint8_t> topDown(kBottomUp.begin() + 9, kBottomUp.end());
    topDown.insert(topDown.end(), kBottomUp.begin(), kBottomUp.begin() + 9);
    // makeTGA is called with type, width, height, bits per pixel and data, then an optional
    // top-down flag and image id length.
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"bottom-up", makeTGA(2, 3, 2, 24, kBottomUp)},
        {"top-down", makeTGA(2, 3, 2, 24, topDown, true)},
        {"image id", makeTGA(2, 3, 2, 24, kBottomUp, false, 5)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        Image image = load(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->status, TGA_OK);
        EXPECT_EQ(image->type, 2);
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(image->pixelDepth, 24);
        EXPECT_EQ(image->flipped, 0);
        EXPECT_EQ(pixels(image), kLoaded);
    }
}

TEST_F(TGATest, RunLengthPacketsExpandAndMayCrossRows) {
    // 3 x 2: a run of 4 (0x83) over the row end, then a raw packet of 3 pixels cut to the 2 left.
    std::vector<uint8_t> rle = {0x83, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Image image = load(makeTGA(10, 3, 2, 24, rle));
    ASSERT_EQ(image->status, TGA_OK);
    // Four copies of the run's pixel, then the first two raw pixels; the third raw pixel, (10, 11,
    // 12), is dropped.
    EXPECT_EQ(pixels(image), (std::vector<uint8_t>{3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}));

    // A run longer than the image stops at its last pixel.
    Image over = load(makeTGA(10, 2, 1, 32, {0xFF, 1, 2, 3, 4, 0xFF, 9, 9, 9, 9}));
    ASSERT_EQ(over->status, TGA_OK);
    // 0xFF asks for 128 pixels but only 2 fit, so the second packet is never read; the 32-bit
    // pixel keeps its alpha 4 while blue and red swap.
    EXPECT_EQ(pixels(over), (std::vector<uint8_t>{3, 2, 1, 4, 3, 2, 1, 4}));
}

TEST_F(TGATest, GreyImagesKeepTheirBytes) {
    // Type 3 at 8 bits per pixel: the four grey bytes come back unchanged.
    Image image = load(makeTGA(3, 2, 2, 8, {10, 20, 30, 40}));
    ASSERT_EQ(image->status, TGA_OK);
    EXPECT_EQ(pixels(image), (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST_F(TGATest, FilesWithoutTheirPixelDataOrOverTheSizeLimitsDoNotLoad) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t status;
        bool allocates;  // whether the check can only come after the pixel data is allocated
    };
    // A header with an id length of 5, with the file cut to the 18-byte header, so the image id
    // runs past the end.
    std::vector<uint8_t> idPastTheEnd = makeTGA(2, 1, 1, 24, {}, false, 5);
    idPastTheEnd.resize(18);
    // Eleven bytes of pixel data make, with the 18-byte header, a 29-byte file, far too short for
    // 4096 x 4096 pixels.
    const std::vector<uint8_t> elevenBytes = {0xFF, 1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 7, 8};
    // 4097 wide fails as a memory error, while 4096 x 4096 gets as far as the read check, so the
    // width limit lies between them. Only the cut run-length packet is found after the pixel
    // buffer exists: 0x05 asks for 6 raw pixels and only 2 are given.
    const Case cases[] = {
        {"header of 32767 x 32767", makeTGA(2, 32767, 32767, 32, {}), TGA_ERROR_MEMORY, false},
        {"4097 wide", makeTGA(2, 4097, 1, 8, std::vector<uint8_t>(4097, 0)), TGA_ERROR_MEMORY, false},
        {"29 bytes run-length for 4096 x 4096", makeTGA(10, 4096, 4096, 24, elevenBytes), TGA_ERROR_READING_FILE, false},
        {"29 bytes raw for 4096 x 4096", makeTGA(2, 4096, 4096, 24, elevenBytes), TGA_ERROR_READING_FILE, false},
        {"raw cut by one byte", makeTGA(2, 3, 2, 24, std::vector<uint8_t>(kBottomUp.begin(), kBottomUp.end() - 1)),
         TGA_ERROR_READING_FILE, false},
        {"image id past the end", idPastTheEnd, TGA_ERROR_READING_FILE, false},
        {"run-length packet cut short", makeTGA(10, 3, 2, 24, {0x05, 1, 2, 3, 4, 5, 6}), TGA_ERROR_READING_FILE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Image image = load(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->status, c.status);
        // When the failure comes after allocation, imageData may be set, so it is not checked.
        if (!c.allocates) {
            EXPECT_EQ(image->imageData, nullptr);
        }
        // Each failure logs exactly one line.
        EXPECT_EQ(LogCapture::lines().size(), 1u) << log.text();
    }
}

TEST_F(TGATest, UnsupportedOrBrokenFilesReportTheirStatus) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t status;
    };
    // The 18-byte header cut to 12 bytes.
    std::vector<uint8_t> header = makeTGA(2, 2, 2, 24, {});
    header.resize(12);
    // Types 9 and 11, run-length colour-mapped and grey, report TGA_ERROR_COMPRESSED_FILE, as does
    // each bad size or depth here; 0xFFFF and 0x8000 read as negative 16-bit sizes.
    const Case cases[] = {
        {"colour-mapped", makeTGA(1, 2, 2, 8, {0, 0, 0, 0}), TGA_ERROR_INDEXED_COLOR},
        {"run-length colour-mapped", makeTGA(9, 2, 2, 8, {0, 0, 0, 0}), TGA_ERROR_COMPRESSED_FILE},
        {"run-length grey", makeTGA(11, 2, 2, 8, {0, 0, 0, 0}), TGA_ERROR_COMPRESSED_FILE},
        {"header cut short", header, TGA_ERROR_READING_FILE},
        {"zero width", makeTGA(2, 0, 2, 24, {}), TGA_ERROR_COMPRESSED_FILE},
        {"negative height", makeTGA(2, 2, 0xFFFF, 24, {}), TGA_ERROR_COMPRESSED_FILE},
        {"both sizes negative", makeTGA(10, 0x8000, 0x8000, 24, {0xFF, 1, 2, 3}), TGA_ERROR_COMPRESSED_FILE},
        {"12 bits per pixel", makeTGA(2, 2, 2, 12, {0, 0, 0, 0, 0, 0}), TGA_ERROR_COMPRESSED_FILE},
        {"0 bits per pixel", makeTGA(10, 2, 2, 0, {0x81}), TGA_ERROR_COMPRESSED_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = load(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->status, c.status);
    }
    // A missing file still returns an image, carrying the open error and no pixel data.
    Image missing(tgaLoadFile(folder_.path("none.tga").c_str()));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, TGA_ERROR_FILE_OPEN);
    EXPECT_EQ(missing->imageData, nullptr);
    // Freeing null must be accepted.
    tgaFreeImage(nullptr);
}
