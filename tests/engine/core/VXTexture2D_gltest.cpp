/*
 * Tests, against a live GL context, how images, raw data and text become textures and how those
 * textures are drawn. The checks cover padding to powers of two, the texture coordinate limits
 * maxS and maxT, premultiplied alpha, the choice of pixel format, packing into 16-bit formats,
 * size limits, filter parameters and drawing at whole and fractional positions. Most tests build a
 * texture through the fixture's helpers, then read level 0 back from GL or read the framebuffer.
 * The default alpha format and the shared configuration are process-wide, so each test that sets
 * one relies on TearDown to restore it.
 */
#include "engine/core/VXTexture2D.h"

#include "engine/core/VXConfiguration.h"
#include "engine/core/VXPointMath.h"
#include "platform/Exception.h"
#include "platform/Image.h"
#include "platform/TextRenderer.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

#include <QFontDatabase>
#include <QImage>

namespace {
class VXTexture2DTest : public GLTest {
protected:
    // Puts back the default alpha format and drops any test configuration, because both are static
    // and would otherwise change which format or size limit every later test gets.
    void TearDown() override {
        VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat::RGBA8888);
        VXConfiguration::setSharedConfiguration(nullptr);
        GLTest::TearDown();
    }

    // Yields a null Ref whenever initWithImage refuses, and several tests assert exactly that.
    static Ref<VXTexture2D> textureOf(Image* image) { return create<VXTexture2D>(&VXTexture2D::initWithImage, image); }

    // The texture's level 0 as GL holds it, read in the given format and type.
    template <class T>
    static std::vector<T> readTexture(const VXTexture2D& t, GLenum format, GLenum type, size_t perPixel) {
        std::vector<T> out(size_t(t.pixelsWide()) * t.pixelsHigh() * perPixel);
        glBindTexture(GL_TEXTURE_2D, t.name());
        // Packs rows tightly so GL writes exactly width × height × perPixel values. With the
        // default alignment of 4, an A8 row only 1 or 2 texels wide would be padded and overrun
        // the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, type, out.data());
        return out;
    }

    static Ref<Image> rgbaImage(unsigned w, unsigned h, std::vector<uint8_t> pixels, bool alpha = true) {
        return Image::imageWithRGBA(w, h, pixels, alpha);
    }

    // Returns the first family that TextRenderer can load at size 12, or an empty string when none
    // can, which the text tests treat as a failed precondition.
    static std::string anyInstalledFamily() {
        for (const QString& family : QFontDatabase::families()) {
            if (TextRenderer::findFont(family.toStdString(), 12)) return family.toStdString();
        }
        return {};
    }
};
}  // namespace

// Worked case: 100 × 50 pads to 128 × 64, so maxS = 100/128 = 0.78125 and maxT = 50/64 = 0.78125.
// For 3 × 130 the texture is 4 × 256 and maxS = 3/4.
TEST_F(VXTexture2DTest, ImagesArePaddedToPowersOfTwo) {
    struct Case {
        unsigned w, h, texW, texH;
        float maxS, maxT;
    } cases[] = {
        {100, 50, 128, 64, 0.78125f, 0.78125f},
        {128, 128, 128, 128, 1.0f, 1.0f},
        {1, 1, 1, 1, 1.0f, 1.0f},
        {3, 130, 4, 256, 0.75f, 130.0f / 256.0f},
    };
    for (const Case& c : cases) {
        Ref<VXTexture2D> t = textureOf(rgbaImage(c.w, c.h, std::vector<uint8_t>(c.w * c.h * 4, 200)));
        ASSERT_TRUE(t) << c.w << "x" << c.h;
        EXPECT_EQ(t->pixelsWide(), c.texW);
        EXPECT_EQ(t->pixelsHigh(), c.texH);
        EXPECT_EQ(t->contentSizeInPixels(), CGSizeMake(float(c.w), float(c.h)));
        EXPECT_FLOAT_EQ(t->maxS(), c.maxS);
        EXPECT_FLOAT_EQ(t->maxT(), c.maxT);
        // An RGBA image with alpha, under the default RGBA8888, is stored premultiplied.
        EXPECT_TRUE(t->hasPremultipliedAlpha());
        EXPECT_EQ(t->pixelFormat(), VXTexture2DPixelFormat::RGBA8888);
    }
    expectNoGLError();
}

// The half-transparent red, (255, 0, 0, 128), premultiplies to (128, 0, 0, 128) because 255 × 128
// / 255 = 128. Column 3 is padding and must repeat column 2 in each row.
TEST_F(VXTexture2DTest, TopRowFirstWithPremultipliedAlphaAndTheLastColumnRepeated) {
    // 3 x 2 in 4 x 2: top row half-transparent red, bottom row opaque blue.
    std::vector<uint8_t> pixels = {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128,
                                   0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    Ref<VXTexture2D> t = textureOf(rgbaImage(3, 2, pixels));
    ASSERT_TRUE(t);
    std::vector<uint8_t> texels = readTexture<uint8_t>(*t, GL_RGBA, GL_UNSIGNED_BYTE, 4);
    // Texel (x, y) of the 4-wide texture starts at byte (y × 4 + x) × 4.
    auto at = [&](int x, int y) { return std::vector<uint8_t>(&texels[(y * 4 + x) * 4], &texels[(y * 4 + x) * 4 + 4]); };
    EXPECT_EQ(at(0, 0), (std::vector<uint8_t>{128, 0, 0, 128}));
    EXPECT_EQ(at(2, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(at(3, 0), (std::vector<uint8_t>{128, 0, 0, 128}));
    EXPECT_EQ(at(3, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST_F(VXTexture2DTest, TheUploadHoldsThePaddedBitmapWhateverTheShape) {
    // The picture is sent without a padded copy, its edges sent again beside it and the rest of
    // the padding cleared in bands: every texel must still be that of the padded bitmap, with a
    // right strip, a band below and both large enough to take several bands, with and without
    // alpha.
    struct Case {
        unsigned w, h;
        bool alpha;
    } cases[] = {{600, 300, true}, {3, 130, true}, {257, 64, false}, {960, 640, true}, {64, 64, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(size_t(c.w) * c.h * 4);
        // Bytes run from 1 to 251 and are never zero, so a picture texel that wrongly lands in
        // cleared padding cannot match the expected bitmap by chance.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(1 + (i * 7 + i / 4093) % 251);
        Ref<Image> image = rgbaImage(c.w, c.h, pixels, c.alpha);
        Ref<VXTexture2D> t = textureOf(image);
        ASSERT_TRUE(t) << c.w << "x" << c.h;
        // drawRGBA renders the image into the full padded size, and that bitmap is the reference
        // every uploaded texel must equal.
        EXPECT_EQ(readTexture<uint8_t>(*t, GL_RGBA, GL_UNSIGNED_BYTE, 4),
                  image->drawRGBA(t->pixelsWide(), t->pixelsHigh(), c.alpha))
            << c.w << "x" << c.h;
    }
    expectNoGLError();
}

// Worked RGB565 case for (8, 4, 8): 8>>3 = 1, 4>>2 = 1, 8>>3 = 1, giving 1<<11 | 1<<5 | 1 =
// 0x0821. The 128 grey gives 16<<11 | 32<<5 | 16 = 0x8410.
TEST_F(VXTexture2DTest, SixteenBitFormatsDropTheLowBits) {
    // White, (8, 4, 8), red, and half-transparent white (premultiplied, or flattened onto black, to 128 grey).
    std::vector<uint8_t> pixels = {255, 255, 255, 255, 8, 4, 8, 255, 255, 0, 0, 255, 255, 255, 255, 128};
    struct Case {
        VXTexture2DPixelFormat format;
        GLenum glFormat, glType;
        std::vector<uint16_t> packed;
        bool premultiplied;
    } cases[] = {
        {VXTexture2DPixelFormat::RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {0xFFFF, 0x0821, 0xF800, 0x8410}, false},
        {VXTexture2DPixelFormat::RGBA4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {0xFFFF, 0x000F, 0xF00F, 0x8888}, true},
        {VXTexture2DPixelFormat::RGB5A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {0xFFFF, 0x0803, 0xF801, 0x8421}, true},
    };
    for (const Case& c : cases) {
        // Each case selects its format through the default, since an RGBA image with alpha follows
        // the default.
        VXTexture2D::setDefaultAlphaPixelFormat(c.format);
        Ref<VXTexture2D> t = textureOf(rgbaImage(4, 1, pixels));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->pixelFormat(), c.format);
        // RGB565 has no alpha channel, so the half-transparent pixel is flattened rather than
        // premultiplied. The two alpha formats keep it premultiplied, so RGBA4444 packs 128 as 8,
        // 8, 8, 8 = 0x8888.
        EXPECT_EQ(t->hasPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(readTexture<uint16_t>(*t, c.glFormat, c.glType, 1), c.packed) << int(c.format);
    }
    expectNoGLError();
}

TEST_F(VXTexture2DTest, FormatFollowsTheImageAndTheDefault) {
    TempFolder dir;
    // A one-bit image saved as PNG and loaded back. Without alpha it becomes RGB565 even while the
    // default is RGBA4444.
    QImage bitmap(8, 8, QImage::Format_Mono);
    bitmap.fill(1);
    Ref<Image> oneBit = Image::imageWithContentsOfFile(dir.writeImage("mono.png", bitmap));
    ASSERT_TRUE(oneBit);
    Ref<Image> opaque = rgbaImage(2, 2, std::vector<uint8_t>(16, 255), false);
    Ref<Image> mask = Image::maskWithAlpha(2, 2, {0, 64, 128, 255});

    VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat::RGBA4444);
    Ref<VXTexture2D> t = textureOf(opaque);
    EXPECT_EQ(t->pixelFormat(), VXTexture2DPixelFormat::RGBA4444);
    // An opaque image takes the default format but is not premultiplied.
    EXPECT_FALSE(t->hasPremultipliedAlpha());
    EXPECT_EQ(textureOf(oneBit)->pixelFormat(), VXTexture2DPixelFormat::RGB565);
    t = textureOf(mask);
    // An alpha-only mask becomes A8 whatever the default, and its values upload unchanged.
    EXPECT_EQ(t->pixelFormat(), VXTexture2DPixelFormat::A8);
    EXPECT_EQ(readTexture<uint8_t>(*t, GL_ALPHA, GL_UNSIGNED_BYTE, 1), (std::vector<uint8_t>{0, 64, 128, 255}));

    // I8 cannot serve as the default for colour images, so creating one throws. A mask still
    // becomes A8 under that default.
    VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat::I8);
    try {
        textureOf(opaque);
        ADD_FAILURE() << "I8 as the default must throw";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
        EXPECT_EQ(e.reason(), "Invalid pixel format");
    }
    EXPECT_EQ(textureOf(mask)->pixelFormat(), VXTexture2DPixelFormat::A8);
}

TEST_F(VXTexture2DTest, ImagesBeyondTheMaximumSizeAndNullImagesGiveNil) {
    VXConfiguration::GLFacts facts;
    facts.extensions = "";
    // A configuration built from fixed facts, so the size limit is 2048 whatever the driver
    // reports.
    facts.maxTextureSize = 2048;
    Ref<VXConfiguration> small = makeRef<VXConfiguration>();
    small->initWithFacts(facts, "4.3");
    VXConfiguration::setSharedConfiguration(small);

    // The limit is inclusive: 2049 wide is refused while 2048 is accepted.
    EXPECT_FALSE(textureOf(rgbaImage(2049, 1, std::vector<uint8_t>(2049 * 4, 1))));
    EXPECT_TRUE(textureOf(rgbaImage(2048, 1, std::vector<uint8_t>(2048 * 4, 1))));
    EXPECT_FALSE(textureOf(nullptr));
}

TEST_F(VXTexture2DTest, RawDataRefusesFormatsItCannotUpload) {
    uint8_t pixel[4] = {};
    // Formats that initWithData refuses each throw with an empty reason and upload nothing.
    for (int32_t f : {0, 4, 8, 9, 10, -1}) {
        VXTexture2D t;
        try {
            t.initWithData(pixel, VXTexture2DPixelFormat(f), 1, 1, CGSizeMake(1, 1));
            ADD_FAILURE() << "format " << f << " must throw";
        } catch (const VXException& e) {
            EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
            EXPECT_EQ(e.reason(), "");
        }
    }
    VXTexture2D none;
    // A texture never given data reports 0xFFFFFFFF bits per pixel, while AI88 reports 16.
    EXPECT_EQ(none.bitsPerPixelForFormat(), 0xFFFFFFFFu);
    Ref<VXTexture2D> ai88 = makeRef<VXTexture2D>();
    ai88->initWithData(pixel, VXTexture2DPixelFormat::AI88, 2, 1, CGSizeMake(2, 1));
    EXPECT_EQ(ai88->bitsPerPixelForFormat(), 16u);
    expectNoGLError();
}

TEST_F(VXTexture2DTest, FilterParameters) {
    Ref<VXTexture2D> t = textureOf(rgbaImage(2, 2, std::vector<uint8_t>(16, 9)));
    auto param = [&](GLenum p) {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_2D, t->name());
        glGetTexParameteriv(GL_TEXTURE_2D, p, &v);
        return v;
    };
    // A new texture starts with linear filtering and clamp-to-edge wrapping. setAliasTexParameters
    // switches both filters to nearest.
    EXPECT_EQ(param(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    t->setAliasTexParameters();
    EXPECT_EQ(param(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(param(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // The order here is min filter, mag filter, wrap S, wrap T, as the wrap T check confirms. A
    // mipmap min filter is set before generateMipmap.
    t->setTexParameters({GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_MIRRORED_REPEAT});
    t->generateMipmap();
    EXPECT_EQ(param(GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    expectNoGLError();
}

TEST_F(VXTexture2DTest, DrawInRectShowsThePictureUpright) {
    useFramebuffer(32, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Y runs upward, so "upright" means the picture's top row ends up at high y.
    glOrthof(0, 32, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // 3 x 3 picture in a 4 x 4 texture: red top row, green below.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::vector<uint8_t> p = y == 0 ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{0, 255, 0, 255};
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    }
    Ref<VXTexture2D> t = textureOf(rgbaImage(3, 3, pixels));
    // Nearest filtering keeps the red and green rows from blending, so sampled pixels match
    // exactly.
    t->setAliasTexParameters();
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    t->drawInRect(CGRectMake(0, 0, 30, 30));
    // Draws at the picture's own 3 × 3 pixel size from (30, 29), which covers rows 29 to 31. Its
    // red top row is therefore at row 31.
    t->drawAtPoint(CGPointMake(30, 29));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(pixelAt(15, 25), (RGBA{255, 0, 0, 255}));  // top third
    EXPECT_EQ(pixelAt(15, 5), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(31, 31), (RGBA{255, 0, 0, 255}));  // drawAtPoint's picture, 3 pixels high
    // Nothing is drawn below drawAtPoint's picture, so the cleared black shows.
    EXPECT_EQ(pixelAt(31, 5), (RGBA{0, 0, 0, 255}));
    expectNoGLError();
}

TEST_F(VXTexture2DTest, TextIsDrawnIntoAnAlphaTextureInsideItsBox) {
    std::string family = anyInstalledFamily();
    ASSERT_FALSE(family.empty()) << "no font installed";
    // The cast picks the overload that takes a string, a font family and a size.
    Ref<VXTexture2D> t = create<VXTexture2D>(static_cast<bool (VXTexture2D::*)(const std::string&, const std::string&, float)>(
                                                 &VXTexture2D::initWithString),
                                             std::string("Hello"), family, 20.0f);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelFormat(), VXTexture2DPixelFormat::A8);
    EXPECT_FALSE(t->hasPremultipliedAlpha());
    CGSize box = t->contentSizeInPixels();
    EXPECT_GT(box.width, 20);
    EXPECT_GT(box.height, 10);
    // Text textures pad only their storage. The width is the next power of two above the text box,
    // and no alpha may fall outside the box.
    EXPECT_EQ(t->pixelsWide(), nextPowerOfTwo(unsigned(box.width)));
    std::vector<uint8_t> alpha = readTexture<uint8_t>(*t, GL_ALPHA, GL_UNSIGNED_BYTE, 1);
    int inside = 0, outside = 0;
    for (unsigned y = 0; y < t->pixelsHigh(); ++y) {
        for (unsigned x = 0; x < t->pixelsWide(); ++x) {
            bool in = x < box.width && y < box.height;
            if (alpha[y * t->pixelsWide() + x]) (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(VXTexture2DTest, TextEdgeCases) {
    std::string family = anyInstalledFamily();
    ASSERT_FALSE(family.empty());
    using Boxed = bool (VXTexture2D::*)(const std::string&, CGSize, int, int, const std::string&, float);
    auto text = [&](const std::string& s, CGSize box, const std::string& font) {
        // Every call uses the boxed overload with the arguments 1 and 0 and size 14.
        return create<VXTexture2D>(static_cast<Boxed>(&VXTexture2D::initWithString), s, box, 1, 0, font, 14.0f);
    };
    // An empty string still gives a texture of the box's size, with every alpha value zero.
    Ref<VXTexture2D> empty = text("", CGSizeMake(32, 16), family);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pixelsWide(), 32u);
    EXPECT_EQ(empty->pixelsHigh(), 16u);
    std::vector<uint8_t> alpha = readTexture<uint8_t>(*empty, GL_ALPHA, GL_UNSIGNED_BYTE, 1);
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 0), long(alpha.size()));

    // Each of these is refused with no texture: an unknown family (no fallback font), a box wider
    // than the maximum texture size, and a box too large for 32 bits.
    EXPECT_FALSE(text("x", CGSizeMake(32, 16), "No Such Font Family 123")) << "no substitute font";
    EXPECT_FALSE(text("x", CGSizeMake(100000, 16), family)) << "larger than the maximum texture size";
    EXPECT_FALSE(text("x", CGSizeMake(5e9f, 16), family)) << "beyond 32 bits";
    // A negative width is not refused. It yields a texture zero texels wide, whose maxS is 0.
    Ref<VXTexture2D> negative = text("x", CGSizeMake(-5, 16), family);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->pixelsWide(), 0u);
    EXPECT_EQ(negative->maxS(), 0.0f);
}

TEST_F(VXTexture2DTest, PVRTCDataIsRefusedWithoutDriverSupport) {
    std::vector<uint8_t> data(32, 0);
    // With no PVRTC support from the driver, this init refuses the data and leaves no GL error.
    EXPECT_FALSE(create<VXTexture2D>(&VXTexture2D::initWithPVRTCData, static_cast<const void*>(data.data()), 0, 2, true, 8,
                                     VXTexture2DPixelFormat::PVRTC2));
    expectNoGLError();
}

TEST_F(VXTexture2DTest, PicturesAtFractionalPositionsShowNoSeamAtTheirEdges) {
    // A 48 x 12 opaque picture in a 64 x 16 texture, drawn texel for pixel with linear sampling
    // at fractional offsets: a covered pixel by the right or bottom edge samples within half a
    // texel of the padding, and must still show the picture's colour, never part background.
    const std::vector<uint8_t> yellow = [] {
        std::vector<uint8_t> p;
        for (int i = 0; i < 48 * 12; ++i) p.insert(p.end(), {255, 255, 0, 255});
        return p;
    }();
    struct Case {
        VXTexture2DPixelFormat format;
        Ref<Image> image;
        RGBA shown;
    } cases[] = {
        {VXTexture2DPixelFormat::RGBA8888, rgbaImage(48, 12, yellow), {255, 255, 0, 255}},
        {VXTexture2DPixelFormat::RGBA4444, rgbaImage(48, 12, yellow), {255, 255, 0, 255}},
        {VXTexture2DPixelFormat::RGB565, rgbaImage(48, 12, yellow), {255, 255, 0, 255}},
        {VXTexture2DPixelFormat::A8, Image::maskWithAlpha(48, 12, std::vector<uint8_t>(48 * 12, 255)),
         {255, 255, 255, 255}},
    };
    const RGBA background{0, 0, 255, 255};
    useFramebuffer(80, 44);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 80, 0, 44, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4ub(255, 255, 255, 255);
    glClearColor(0, 0, 1, 1);
    for (const Case& c : cases) {
        // A8 comes from the mask whatever the default, so that case keeps RGBA8888 as the default.
        VXTexture2D::setDefaultAlphaPixelFormat(c.format == VXTexture2DPixelFormat::A8 ? VXTexture2DPixelFormat::RGBA8888
                                                                                      : c.format);
        Ref<VXTexture2D> t = textureOf(c.image);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->pixelFormat(), c.format);
        // Premultiplied textures blend with GL_ONE, and straight-alpha ones blend with
        // GL_SRC_ALPHA.
        glBlendFunc(t->hasPremultipliedAlpha() ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (int i = 0; i < 64; ++i) {
            // There are 64 offsets in eighths of a pixel. For example, i = 13 gives dx = 5/8 and
            // dy = 1/8.
            const float dx = float(i % 8) / 8, dy = float(i / 8) / 8;
            glClear(GL_COLOR_BUFFER_BIT);
            t->drawInRect(CGRectMake(16 + dx, 16 + dy, 48, 12));
            int picture = 0, other = 0;
            for (const RGBA& p : readPixels(0, 0, width_, height_)) {
                picture += p == c.shown;
                other += !(p == c.shown) && !(p == background);
            }
            EXPECT_EQ(other, 0) << "format " << int(c.format) << " at +" << dx << ", +" << dy;
            // Exactly 48 × 12 = 576 pixels must show the picture's colour. Every other pixel must
            // be the cleared blue, so there is no blended fringe and no lost row or column.
            EXPECT_EQ(picture, 48 * 12) << "format " << int(c.format) << " at +" << dx << ", +" << dy;
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    expectNoGLError();
}
