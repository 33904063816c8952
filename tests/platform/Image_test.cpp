#include "platform/Image.h"
#include "platform/ImagePixels.h"
#include "platform/InputLimits.h"

#include "tests/platform/PlatformTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void appendBigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// One PNG chunk: length, type, data and the CRC of type and data; declared overrides the length field.
Bytes pngChunk(const char* type, const Bytes& data, int64_t declared = -1) {
    Bytes out;
    appendBigEndian(out, declared < 0 ? uint32_t(data.size()) : uint32_t(declared));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBigEndian(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    return out;
}

// A PNG signature and an IHDR of w x h 8-bit RGBA, followed by the chunks given.
Bytes pngWith(uint32_t w, uint32_t h, const std::vector<Bytes>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBigEndian(header, w);
    appendBigEndian(header, h);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Bytes ihdr = pngChunk("IHDR", header);
    out.insert(out.end(), ihdr.begin(), ihdr.end());
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A real 2 x 2 picture encoded by Qt, with optional text metadata.
Bytes encoded(const char* format, const QString& text = {}) {
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 10));
    if (!text.isEmpty()) image.setText("Comment", text);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return Bytes(bytes.begin(), bytes.end());
}

// The JPEG with the frame header's height and width replaced.
Bytes jpegDeclaring(uint16_t w, uint16_t h) {
    Bytes jpeg = encoded("JPEG");
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(h >> 8), jpeg[i + 6] = uint8_t(h);
            jpeg[i + 7] = uint8_t(w >> 8), jpeg[i + 8] = uint8_t(w);
            return jpeg;
        }
    }
    return {};
}

bool loggedRefusal(const LogCapture& log) {
    return LogCapture::lines().size() == 1 && log.text().find("refused the picture") != std::string::npos;
}

}  // namespace

TEST(Image, PngAndJpegDecodeAndTextChunksAreSkipped) {
    const Bytes withText = encoded("PNG", QString(3000, 'x'));
    ASSERT_NE(std::search(withText.begin(), withText.end(), "TXt", "TXt" + 3), withText.end());
    for (const Bytes& file : {encoded("PNG"), withText, encoded("JPEG")}) {
        LogCapture log;
        Ref<Image> image = Image::imageWithData(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 2u);
        EXPECT_NEAR(image->drawRGBA(1, 1, true)[0], 200, 8);  // JPEG is close, not exact
        EXPECT_TRUE(LogCapture::lines().empty());
    }
}

TEST(Image, ChunksThatClaimMoreThanTheFileHoldsAreRefusedBeforeDecoding) {
    // 80 bytes whose text chunk claims 2 GB: refused from the chunk layout, nothing allocated.
    Bytes claimsTwoGigabytes = pngWith(1, 1, {pngChunk("tEXt", Bytes(35, 'a'), 0x7FFFFFF0)});
    ASSERT_EQ(claimsTwoGigabytes.size(), 80u);
    Bytes criticalPastTheEnd = pngWith(1, 1, {pngChunk("IDAT", Bytes(4, 0), 5000)});
    for (const Bytes& file : {claimsTwoGigabytes, criticalPastTheEnd}) {
        LogCapture log;
        EXPECT_FALSE(Image::imageWithData(file));
        EXPECT_TRUE(loggedRefusal(log)) << log.text();
    }
}

TEST(Image, AncillaryChunksOverTheLimitAreRefused) {
    LogCapture log;
    Bytes profile(InputLimits::kMaxPngAncillaryChunkBytes + 1, 0);
    EXPECT_FALSE(Image::imageWithData(pngWith(1, 1, {pngChunk("iCCP", profile), pngChunk("IEND", {})})));
    EXPECT_TRUE(loggedRefusal(log)) << log.text();
}

TEST(Image, DimensionsOverTheLimitAreRefusedFromTheHeader) {
    const uint32_t over = InputLimits::kMaxPictureSide + 1;
    const std::pair<const char*, Bytes> files[] = {
        {"PNG wide", pngWith(over, 1, {pngChunk("IEND", {})})},
        {"PNG 32767 square", pngWith(32767, 32767, {pngChunk("IEND", {})})},
        {"JPEG tall", jpegDeclaring(8, uint16_t(over))},
    };
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(file.empty());
        LogCapture log;
        EXPECT_FALSE(Image::imageWithData(file));
        EXPECT_TRUE(loggedRefusal(log)) << log.text();
    }
}

TEST(Image, FilesOverTheByteLimitAreRefusedUnreadAndLoggedOnce) {
    ScratchDir dir;
    // A sparse file: its size is over the limit without taking the disk space.
    const std::string path = dir.path() + "/large.png";
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(InputLimits::kMaxPictureFileBytes) + 1), 0);
    ::close(fd);
    {
        LogCapture log;
        EXPECT_FALSE(Image::imageWithContentsOfFile(path));
        EXPECT_TRUE(loggedRefusal(log)) << log.text();
    }
    LogCapture log;
    EXPECT_TRUE(ImagePixels::fromFile(path).isNull());
    EXPECT_TRUE(loggedRefusal(log)) << log.text();
}

// A picture file replaced by something that is no picture says so once, naming the file and
// why, through each reader of files; a file that is missing stays silent in Image.
TEST(Image, FilesThatDoNotDecodeLogOneLineNamingTheFileAndWhy) {
    ScratchDir dir;
    Bytes cutJpeg = encoded("JPEG");
    cutJpeg.resize(cutJpeg.size() / 2);
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0x00, 0xFF, 0x7F};
    const std::tuple<const char*, Bytes, const char*> files[] = {
        {"garbage.png", garbage, "Unsupported image format"},
        {"empty.png", {}, "it is empty"},
        {"cut.jpg", cutJpeg, "the JPEG data ends before its end-of-image marker"},
    };
    for (const auto& [name, bytes, why] : files) {
        SCOPED_TRACE(name);
        const std::string path = dir.write(name, std::string(bytes.begin(), bytes.end()));
        const std::string line = std::string("ImageReader: cannot decode the picture \"") + path + "\": " + why + "\n";
        {
            LogCapture log;
            EXPECT_FALSE(Image::imageWithContentsOfFile(path));
            EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{line});
        }
        LogCapture log;
        EXPECT_TRUE(ImagePixels::fromFile(path).isNull());
        EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{line});
    }
    LogCapture log;
    EXPECT_FALSE(Image::imageWithContentsOfFile(dir.path() + "/missing.png"));
    EXPECT_TRUE(LogCapture::lines().empty());
}

// A picture file that cannot be opened (a folder in its place here: the tests may run as root,
// whom permissions do not stop) or is missing gives one line from ImagePixels, with the reason.
TEST(Image, PixelsOfAFileThatCannotBeOpenedLogOneLineNamingTheFileAndWhy) {
    ScratchDir dir;
    const std::string folder = dir.path() + "/folder.png", missing = dir.path() + "/missing.png";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::pair<std::string, std::string> files[] = {
        {folder, "file to open is a directory"},
        {missing, "No such file or directory"},
    };
    for (const auto& [path, why] : files) {
        LogCapture log;
        EXPECT_TRUE(ImagePixels::fromFile(path).isNull());
        EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{"ImagePixels: cannot open image \"" + path + "\": " + why + "\n"});
    }
}

TEST(Image, PaddedDrawingRepeatsTheLastColumnAndRowOnce) {
    // Linear sampling at a picture's edge reaches half a texel into the padding: the one texel
    // beside the last column and row (and the corner) holds their pixels, the rest stays clear.
    Ref<Image> mask = Image::maskWithAlpha(2, 2, {10, 20, 30, 40});
    ASSERT_TRUE(mask);
    struct Case {
        unsigned w, h;
        Bytes alpha;
    } cases[] = {
        {4, 4, {10, 20, 20, 0, 30, 40, 40, 0, 30, 40, 40, 0, 0, 0, 0, 0}},
        {4, 2, {10, 20, 20, 0, 30, 40, 40, 0}},
        {2, 3, {10, 20, 30, 40, 30, 40}},
        {2, 2, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(mask->drawAlpha(c.w, c.h), c.alpha) << c.w << "x" << c.h;

    Ref<Image> colours = Image::imageWithRGBA(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->drawRGBA(4, 2, true), (Bytes{1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 0, 0, 0, 0,  //
                                                    1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 0, 0, 0, 0}));
}
