/*
 * Checks the decompression helpers: inflateVxzFile and inflateGzipFile read files, inflateBuffer
 * and inflateBufferWithHint inflate bytes in memory, and readWholeFile reads a file as it is. On
 * success they return the byte count and pass out a buffer that the caller releases with
 * std::free. On failure the file readers return -1, the buffer inflaters return 0, and all of them
 * set the output pointer to null.
 */
#include "engine/core/VXZipUtils.h"

#include "engine/core/VXFileUtils.h"
#include "tests/support/TextureFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {
using Buffer = std::unique_ptr<unsigned char, decltype(&std::free)>;
// Takes ownership of a returned buffer so std::free runs at the end of the scope.
Buffer owned(unsigned char* p) { return Buffer(p, &std::free); }

bool sameBytes(const unsigned char* p, const std::vector<uint8_t>& expected) {
    // A null buffer never matches, so failed output cannot pass as equal bytes.
    return p && std::equal(expected.begin(), expected.end(), p);
}

std::vector<uint8_t> gzipFile(const std::vector<uint8_t>& plain) { return deflateBytes(plain, true); }
}  // namespace

TEST(VXZipUtils, VxzContainerHeaderRules) {
    TempFolder dir;
    std::vector<uint8_t> plain = patternBytes(5000);
    std::vector<uint8_t> badMagic = makeVXZ(plain);
    badMagic[3] = '?';
    std::vector<uint8_t> short15(badMagic.begin(), badMagic.begin() + 15);
    // Keeps only 15 bytes, shorter than the header, and rewrites byte 3 so the length, not the
    // magic, decides this case.
    short15[3] = '!';
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int32_t expected;
    } cases[] = {
        {"version 2", makeVXZ(plain, 0, 2), 5000},
        {"version 0", makeVXZ(plain, 0, 0), 5000},
        {"version 3", makeVXZ(plain, 0, 3), -1},
        {"compression type 1", makeVXZ(plain, 1, 2), -1},
        {"bad magic", badMagic, -1},
        {"shorter than the header", short15, -1},
        {"length above 2^31 - 1", makeVXZ(plain, 0, 2, 0x80000000LL), -1},
        {"length too small for the data", makeVXZ(plain, 0, 2, 100), -1},
        {"length no deflate stream of this size can reach", makeVXZ(plain, 0, 2, 100000000), -1},
    };
    for (const Case& c : cases) {
        // Starts from a non-null value so a failure has to set the pointer to null.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        int32_t n = inflateVxzFile(dir.write("x.vxz", c.file).c_str(), &out);
        Buffer guard = owned(out);
        EXPECT_EQ(n, c.expected) << c.what;
        if (c.expected < 0) {
            EXPECT_EQ(out, nullptr) << c.what;
        } else {
            EXPECT_TRUE(sameBytes(out, plain)) << c.what;
        }
    }
}

// The header claims 4096 bytes but the stream produces 1000, and the answer is the 1000 really
// inflated.
TEST(VXZipUtils, VxzAnswersOnlyTheBytesReallyProduced) {
    TempFolder dir;
    std::vector<uint8_t> plain = patternBytes(1000);
    unsigned char* out = nullptr;
    int32_t n = inflateVxzFile(dir.write("x.vxz", makeVXZ(plain, 0, 2, 4096)).c_str(), &out);
    Buffer guard = owned(out);
    EXPECT_EQ(n, 1000);
    EXPECT_TRUE(sameBytes(out, plain));
}

TEST(VXZipUtils, VxzWithCorruptOrMissingDataFails) {
    TempFolder dir;
    std::vector<uint8_t> file = makeVXZ(patternBytes(3000));
    // Dropping the last 20 bytes cuts the deflate stream, so the read fails.
    file.resize(file.size() - 20);
    unsigned char* out = nullptr;
    EXPECT_EQ(inflateVxzFile(dir.write("cut.vxz", file).c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(inflateVxzFile(dir.path("missing.vxz").c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(VXZipUtils, GzipFileGrowsPastItsFirstBuffer) {
    TempFolder dir;
    std::vector<uint8_t> plain = patternBytes(700 * 1024);
    unsigned char* out = nullptr;
    // 700 KiB of output is larger than the first buffer, so the buffer has to grow during
    // inflation.
    int32_t n = inflateGzipFile(dir.write("big.gz", gzipFile(plain)).c_str(), &out);
    Buffer guard = owned(out);
    EXPECT_EQ(n, 700 * 1024);
    EXPECT_TRUE(sameBytes(out, plain));
}

TEST(VXZipUtils, GzipFileCutShortOrMissingFails) {
    TempFolder dir;
    std::vector<uint8_t> packed = gzipFile(patternBytes(100 * 1024));
    packed.resize(packed.size() / 2);
    unsigned char* out = nullptr;
    EXPECT_EQ(inflateGzipFile(dir.write("cut.gz", packed).c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(inflateGzipFile(dir.path("missing.gz").c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(VXZipUtils, InflatesZlibAndGzipStreamsPastTheHint) {
    std::vector<uint8_t> plain = patternBytes(600 * 1024);
    for (bool gzip : {false, true}) {
        std::vector<uint8_t> packed = deflateBytes(plain, gzip);
        unsigned char* out = nullptr;
        // inflateBuffer accepts both zlib and gzip headers and grows past its size hint until the
        // whole 600 KiB is out.
        unsigned n = inflateBuffer(packed.data(), unsigned(packed.size()), &out);
        Buffer guard = owned(out);
        EXPECT_EQ(n, 600u * 1024) << (gzip ? "gzip" : "zlib");
        EXPECT_TRUE(sameBytes(out, plain));
    }
}

TEST(VXZipUtils, BadStreamsFailInsteadOfGrowing) {
    std::vector<uint8_t> packed = deflateBytes(patternBytes(300 * 1024), false);
    std::vector<uint8_t> corrupt = packed;
    // Flips every seventh byte from offset 10 onward, so the stream cannot decode.
    for (size_t i = 10; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + long(packed.size() / 3));
    // Drops the last two bytes, which carry the checksum, so the stream never completes.
    std::vector<uint8_t> noTrailer(packed.begin(), packed.end() - 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> in;
        unsigned hint;
    } cases[] = {
        {"truncated, small hint", truncated, 16},
        {"truncated, default hint", truncated, 256 * 1024},
        {"missing checksum bytes", noTrailer, 1024},
        {"corrupt", corrupt, 1024},
        {"not compressed at all", patternBytes(4096), 1024},
        {"empty", {}, 1024},
    };
    for (const Case& c : cases) {
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(inflateBufferWithHint(c.in.data(), unsigned(c.in.size()), &out, c.hint), 0u) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
}

TEST(VXZipUtils, ReadWholeFile) {
    TempFolder dir;
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(readWholeFile(dir.path("missing").c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
    // An empty name gives the folder's own path, which must be refused like a missing file.
    EXPECT_EQ(readWholeFile(dir.path("").c_str(), &out), -1) << "a folder is not a file";

    // An empty file reads as 0 bytes, not as a failure.
    int32_t n = readWholeFile(dir.write("empty", {}).c_str(), &out);
    Buffer empty = owned(out);
    EXPECT_EQ(n, 0);

    std::vector<uint8_t> bytes = patternBytes(3333);
    n = readWholeFile(dir.write("data", bytes).c_str(), &out);
    Buffer data = owned(out);
    EXPECT_EQ(n, 3333);
    EXPECT_TRUE(sameBytes(out, bytes));
}
