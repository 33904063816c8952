/*
 * Checks VXTexturePVR::unpackPVRData on its own, without GL: how the data after the header is
 * split into mipmap levels, which files it refuses, and how driver support for non-power-of-two
 * sizes and BGRA changes that. Each test fixes the shared VXConfiguration before parsing, because
 * unpacking consults it, and clears it afterwards.
 */
#include "engine/core/VXTexturePVR.h"

#include "engine/core/VXConfiguration.h"
#include "tests/support/TextureFixtures.h"

#include <gtest/gtest.h>

namespace {
// Stands in for a driver with or without non-power-of-two and BGRA support.
void useDriver(bool npot, bool bgra) {
    VXConfiguration::GLFacts facts;
    facts.extensions = std::string(npot ? "GL_ARB_texture_non_power_of_two " : "") + (bgra ? "GL_EXT_bgra" : "");
    facts.version = "1.1";
    facts.maxTextureSize = 4096;
    Ref<VXConfiguration> c = makeRef<VXConfiguration>();
    c->initWithFacts(facts, "4.3");
    // Sets the shared configuration that unpackPVRData consults for non-power-of-two and BGRA
    // support.
    VXConfiguration::setSharedConfiguration(c);
}

// Lists each level's byte length so a whole split can be compared in one expectation.
std::vector<uint32_t> levelLengths(const VXTexturePVR& pvr) {
    std::vector<uint32_t> lengths;
    for (int i = 0; i < pvr.numberOfMipmaps(); ++i) lengths.push_back(pvr.mipmap(i).len);
    return lengths;
}

constexpr uint32_t kPVRTC4 = 0x19, kRGBA8888 = 0x12, kBGRA8888 = 0x1A, kRGB565 = 0x13;

class VXTexturePVRUnpack : public ::testing::Test {
protected:
    // Every test starts with neither feature, so only DriverSupportAdmitsNonPowerOfTwoAndBGRA sees
    // them allowed.
    void SetUp() override { useDriver(false, false); }
    // Clears the shared configuration so later tests do not inherit this driver.
    void TearDown() override { VXConfiguration::setSharedConfiguration(nullptr); }
};
}  // namespace

// In the full PVRTC4 chain the levels 256 down to 16 take width x height / 2 bytes, and each level
// from 8 x 8 down to 1 x 1 takes 32; 32768 + 8192 + 2048 + 512 + 128 + 4 x 32 = 43776. A
// compressed last level may be shorter than its size, and zero data bytes give zero levels.
TEST_F(VXTexturePVRUnpack, SplitsDataIntoMipmapLevels) {
    struct Case {
        const char* what;
        uint32_t w, h, flags, dataLength;
        std::vector<uint32_t> levels;
        VXTexture2DPixelFormat format;
    } cases[] = {
        {"PVRTC4 256x256 full chain", 256, 256, kPVRTC4, 43776,
         {32768, 8192, 2048, 512, 128, 32, 32, 32, 32}, VXTexture2DPixelFormat::PVRTC4},
        {"RGBA8888 64x64 level 0 only", 64, 64, kRGBA8888, 16384, {16384}, VXTexture2DPixelFormat::RGBA8888},
        {"PVRTC4 last level cut to the bytes left", 64, 64, kPVRTC4, 2048 + 100, {2048, 100}, VXTexture2DPixelFormat::PVRTC4},
        {"only the flags' low byte counts", 32, 32, 0xABCD0000 | kPVRTC4, 512, {512}, VXTexture2DPixelFormat::PVRTC4},
        {"RGB565 with two levels", 4, 4, kRGB565, 32 + 8, {32, 8}, VXTexture2DPixelFormat::RGB565},
        {"no data", 64, 64, kRGBA8888, 0, {}, VXTexture2DPixelFormat::RGBA8888},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = makePVR(c.w, c.h, c.flags, c.dataLength);
        VXTexturePVR pvr;
        ASSERT_TRUE(pvr.unpackPVRData(file.data(), uint32_t(file.size()))) << c.what;
        EXPECT_EQ(levelLengths(pvr), c.levels) << c.what;
        EXPECT_EQ(pvr.format(), c.format) << c.what;
        EXPECT_EQ(pvr.width(), c.w) << c.what;
        if (!c.levels.empty()) {
            // Level 0 points into the caller's buffer right after the 52-byte header, so that
            // buffer must outlive the levels.
            EXPECT_EQ(pvr.mipmap(0).address, file.data() + 52) << c.what;
        }
    }
}

TEST_F(VXTexturePVRUnpack, RefusesBadFilesWithoutReadingPastThem) {
    std::vector<uint8_t> badTag = makePVR(64, 64, kRGBA8888, 16);
    // Byte 44 lies in the tag, so the file fails the tag check.
    badTag[44] = 'X';
    // The header claims 16384 data bytes while only 100 follow it.
    std::vector<uint8_t> lyingLength = makePVR(64, 64, kRGBA8888, 16384, std::vector<uint8_t>(100, 0));
    std::vector<uint8_t> header(makePVR(4, 4, kRGBA8888, 0));
    // One byte short of the 52-byte header.
    header.resize(51);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"shorter than the header", header},
        {"no PVR! tag", badTag},
        {"data length past the end of the file", lyingLength},
        {"unknown pixel type", makePVR(4, 4, 0x42, 64)},
        {"non-power-of-two without support", makePVR(48, 64, kRGBA8888, 48 * 64 * 4)},
        {"BGRA without support", makePVR(4, 4, kBGRA8888, 64)},
        {"uncompressed level cut short", makePVR(64, 64, kRGBA8888, 16384 + 100)},
        // 4x4, 2x2, then 1x1 levels counted as 2x2 blocks: 64 + 16 x 16 bytes make 17 levels.
        {"more than 16 levels", makePVR(4, 4, kRGBA8888, 64 + 16 * 16)},
    };
    for (const Case& c : cases) {
        VXTexturePVR pvr;
        EXPECT_FALSE(pvr.unpackPVRData(c.file.data(), uint32_t(c.file.size()))) << c.what;
    }
}

// With both features present a 48 x 20 file is accepted, and BGRA data reports RGBA8888.
TEST_F(VXTexturePVRUnpack, DriverSupportAdmitsNonPowerOfTwoAndBGRA) {
    useDriver(true, true);
    std::vector<uint8_t> npot = makePVR(48, 20, kRGBA8888, 48 * 20 * 4);
    std::vector<uint8_t> bgra = makePVR(4, 4, kBGRA8888, 64);
    VXTexturePVR a, b;
    EXPECT_TRUE(a.unpackPVRData(npot.data(), uint32_t(npot.size())));
    EXPECT_TRUE(b.unpackPVRData(bgra.data(), uint32_t(bgra.size())));
    EXPECT_EQ(b.format(), VXTexture2DPixelFormat::RGBA8888);
}

TEST_F(VXTexturePVRUnpack, AlphaMaskSetsHasAlpha) {
    // The last argument sets the alpha bit mask, and any bit set there makes hasAlpha true.
    std::vector<uint8_t> file = makePVR(4, 4, kRGBA8888, 64, std::vector<uint8_t>(64, 0), 0xFF000000);
    VXTexturePVR pvr;
    ASSERT_TRUE(pvr.unpackPVRData(file.data(), uint32_t(file.size())));
    EXPECT_TRUE(pvr.hasAlpha());
}
