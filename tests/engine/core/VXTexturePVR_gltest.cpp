/*
 * Loads PVR files through VXTexture2D on a live GL context and reads texels back to check each
 * uncompressed pixel type, the gzip and VXZ wrappers, and the cases that must yield no texture.
 * Each case builds its file with makePVR in a temporary folder, loads it with pvrTexture, and
 * compares the first texel of each mipmap level against the bytes GL returns.
 */
#include "engine/core/VXTexturePVR.h"

#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

namespace {
// Builds the texture through initWithPVRFile, so a refused file comes back as an empty Ref.
Ref<VXTexture2D> pvrTexture(const std::string& path) { return create<VXTexture2D>(&VXTexture2D::initWithPVRFile, path); }

// The first texel of level `level`, read back as bytes R, G, B, A.
std::vector<uint8_t> firstTexel(GLuint name, int level, GLint* width) {
    // Binds the texture so the width query and the read below act on it, and leaves it bound
    // afterwards.
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, width);
    // Makes room for width x 64 RGBA rows, so any level up to 64 rows high fits; a 4-wide level
    // gets 1024 bytes while 4 x 4 needs only 64.
    std::vector<uint8_t> all(size_t(*width) * 64 * 4);
    // Packs the rows tightly, so the first four bytes are exactly the first texel.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    return {all.begin(), all.begin() + 4};
}
}  // namespace

// Each row pairs a file's pixel type flags and one source pixel with the RGBA that GL returns and
// the pixel format the texture reports.
TEST_F(GLTest, PVRFilesUploadEveryUncompressedFormat) {
    TempFolder dir;
    struct Case {
        const char* what;
        uint32_t flags;
        std::vector<uint8_t> texel;  // one source pixel
        std::vector<uint8_t> rgba;   // what GL reads back (luminance comes back in red only)
        VXTexture2DPixelFormat format;
    } cases[] = {
        {"RGBA8888", 0x12, {10, 20, 30, 40}, {10, 20, 30, 40}, VXTexture2DPixelFormat::RGBA8888},
        {"BGRA8888", 0x1A, {30, 20, 10, 40}, {10, 20, 30, 40}, VXTexture2DPixelFormat::RGBA8888},
        {"RGB565", 0x13, {0x00, 0xF8}, {255, 0, 0, 255}, VXTexture2DPixelFormat::RGB565},
        {"RGBA4444", 0x10, {0x0F, 0xF0}, {255, 0, 0, 255}, VXTexture2DPixelFormat::RGBA4444},
        {"RGBA5551", 0x11, {0x3F, 0x00}, {0, 0, 255, 255}, VXTexture2DPixelFormat::RGB5A1},
        {"A8", 0x1B, {77}, {0, 0, 0, 77}, VXTexture2DPixelFormat::A8},
        {"I8", 0x16, {99}, {99, 0, 0, 255}, VXTexture2DPixelFormat::I8},
        {"AI88", 0x17, {99, 33}, {99, 0, 0, 33}, VXTexture2DPixelFormat::AI88},
    };
    for (const Case& c : cases) {
        // 4 x 4 level 0 and a 2 x 2 level 1, every pixel the same.
        std::vector<uint8_t> payload;
        // 16 pixels for the 4 x 4 level and 4 for the 2 x 2 level, so an RGBA8888 payload is 20 x
        // 4 = 80 bytes and an RGB565 payload is 20 x 2 = 40 bytes.
        for (int i = 0; i < 16 + 4; ++i) payload.insert(payload.end(), c.texel.begin(), c.texel.end());
        std::string path = dir.write(std::string(c.what) + ".pvr", makePVR(4, 4, c.flags, uint32_t(payload.size()), payload));
        Ref<VXTexture2D> t = pvrTexture(path);
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->pixelFormat(), c.format) << c.what;
        EXPECT_EQ(t->pixelsWide(), 4u);
        // A power-of-two size fills the whole texture, so the used width in texture coordinates is
        // 1.
        EXPECT_EQ(t->maxS(), 1.0f);
        EXPECT_FALSE(t->hasPremultipliedAlpha());
        GLint width = 0;
        EXPECT_EQ(firstTexel(t->name(), 0, &width), c.rgba) << c.what;
        EXPECT_EQ(firstTexel(t->name(), 1, &width), c.rgba) << c.what << " level 1";
        // width holds the value from the last call, the level-1 read, whose width is half of 4.
        EXPECT_EQ(width, 2) << c.what;
    }
    expectNoGLError();
}

// Wraps the same 4 x 4 RGBA8888 file in gzip and in VXZ; the upper-case suffix of the second name
// checks that it is recognised in that case too.
TEST_F(GLTest, PVRFilesInsideGzipAndVXZ) {
    TempFolder dir;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {1, 2, 3, 4});
    std::vector<uint8_t> pvr = makePVR(4, 4, 0x12, 64, pixels);
    for (const std::string& path : {dir.write("a.pvr.gz", deflateBytes(pvr, true)), dir.write("b.PVR.VXZ", makeVXZ(pvr))}) {
        Ref<VXTexture2D> t = pvrTexture(path);
        ASSERT_TRUE(t) << path;
        GLint width = 0;
        EXPECT_EQ(firstTexel(t->name(), 0, &width), (std::vector<uint8_t>{1, 2, 3, 4})) << path;
    }
}

// Each refusal returns an empty Ref rather than a half-made texture.
TEST_F(GLTest, PVRRefusalsGiveNoTexture) {
    TempFolder dir;
    EXPECT_FALSE(pvrTexture(dir.path("missing.pvr")));
    EXPECT_FALSE(pvrTexture(dir.write("t.pvr", makePVR(16, 16, 0x19, 128)))) << "PVRTC on a driver without it";
    // Twenty bytes cannot hold the 52-byte header.
    EXPECT_FALSE(pvrTexture(dir.write("short.pvr", std::vector<uint8_t>(20, 0))));
    // Only file URLs are read, so an http URL gives nothing.
    EXPECT_FALSE(VXTexturePVR::pvrTextureWithContentsOfURL("http://example.invalid/a.pvr"));
    // A file with no data loads as a reader without a GL texture.
    Ref<VXTexturePVR> empty = VXTexturePVR::pvrTextureWithContentsOfURL("file://" + dir.write("e.pvr", makePVR(8, 8, 0x12, 0)));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name(), 0u);
    EXPECT_EQ(empty->numberOfMipmaps(), 0);
    expectNoGLError();
}
