/*
 * Tests the TrueType label, which renders its text into an alpha-only texture and draws it as a
 * sprite, by checking sizes, texture layout and the pixels drawn into small framebuffers. A label
 * without a box takes the measured text size, and a label with a box keeps the box and aligns or
 * wraps the text inside it. The cases also cover content scale 2, colour, replacing the string,
 * unknown fonts and font files in the bundle. The fixture resets the content scale after each
 * test.
 */
#include "engine/core/VXLabelTTF.h"

#include "engine/core/VXDirector.h"
#include "platform/Bundle.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {
// The family is installed on the test machine, so measuring and drawing need no bundled file.
constexpr const char* kFont = "DejaVu Sans";

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 48 & 47 is
// 32. Zero itself is excluded.
bool isPowerOfTwo(unsigned n) { return n != 0 && (n & (n - 1)) == 0; }

class LabelTTFTest : public GLTest {
protected:
    void TearDown() override {
        VXDirector::sharedDirector()->setContentScaleFactor(1);
        GLTest::TearDown();
    }
    // Draws the label with its bottom-left corner at the origin.
    void draw(VXLabelTTF* label) {
        label->setAnchorPoint(CGPointZero);
        label->setPosition(CGPointZero);
        beginSpriteFrame(width_, height_);
        label->visit();
        expectNoGLError();
    }
    // Whether any pixel of the block (GL rows, 0 at the bottom) holds text.
    bool inkIn(int x, int y, int w, int h) const {
        // Alpha of 60 or below does not count, so only clearly inked pixels decide the result.
        for (const RGBA& p : readPixels(x, y, w, h))
            if (p.a > 60) return true;
        return false;
    }
};
}  // namespace

TEST_F(LabelTTFTest, FittedLabelShowsTheWholeMeasuredText) {
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("Hello", kFont, 20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->string(), "Hello");
    VXTexture2D* texture = label->texture();
    ASSERT_NE(texture, nullptr);
    CGSize size = label->contentSize();
    EXPECT_GT(size.width, 20);
    EXPECT_GE(size.height, 20);
    EXPECT_EQ(size, texture->contentSize());
    EXPECT_EQ(label->textureRect(), CGRectMake(0, 0, size.width, size.height));
    // The texture is padded up to powers of two, so the quad's far texture coordinates are the
    // text size over the texture size, and they fall below 1 whenever padding was added.
    EXPECT_TRUE(isPowerOfTwo(texture->pixelsWide()) && isPowerOfTwo(texture->pixelsHigh()));
    EXPECT_GE(float(texture->pixelsWide()), size.width);
    EXPECT_GE(float(texture->pixelsHigh()), size.height);
    EXPECT_EQ(texture->pixelFormat(), VXTexture2DPixelFormat::A8);
    EXPECT_FLOAT_EQ(label->quad().br.texCoords.u, size.width / texture->pixelsWide());
    EXPECT_FLOAT_EQ(label->quad().br.texCoords.v, size.height / texture->pixelsHigh());
    EXPECT_EQ(label->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_FLOAT_EQ(label->fontSize(), 20);
    EXPECT_EQ(label->description().substr(0, 13), "<VXLabelTTF =");
    EXPECT_NE(label->description().find("| FontSize = 20.0>"), std::string::npos);
}

TEST_F(LabelTTFTest, AtContentScale2TheTextIsDrawnTwiceAsLargeAndKeepsItsPointSize) {
    Ref<VXLabelTTF> single = VXLabelTTF::labelWithString("Hello", kFont, 20);
    ASSERT_TRUE(single);
    VXDirector::sharedDirector()->setContentScaleFactor(2);
    Ref<VXLabelTTF> doubled = VXLabelTTF::labelWithString("Hello", kFont, 20);
    ASSERT_TRUE(doubled);
    // fontSize reports the point size times the content scale. The content size in points stays
    // within a pixel of the scale-1 label, and the texture holds about twice as many pixels
    // across.
    EXPECT_FLOAT_EQ(doubled->fontSize(), 40);
    EXPECT_NEAR(doubled->contentSize().width, single->contentSize().width, 1.0);
    EXPECT_NEAR(doubled->contentSize().height, single->contentSize().height, 1.0);
    EXPECT_NEAR(doubled->texture()->contentSizeInPixels().width, 2 * single->contentSize().width, 2.0);
}

TEST_F(LabelTTFTest, TwoLinesFollowTheAlignmentInTheirBox) {
    useFramebuffer(128, 64);
    // A box of 120 x 60 with a wide first line and a short second one; the second line's rows are
    // GL rows 15 to 33 (the box's top is row 60, a line is about 23 pixels high at size 20).
    struct Case {
        int alignment;
        bool left, middle, right;  // ink in the second line's left, middle and right thirds
    };
    // Alignments 0, 1 and 2 must put the short line's ink only in the left, middle or right third
    // of the 120-pixel box, which the checks sample as columns 0-30, 45-75 and 90-120.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Ref<VXLabelTTF> label =
            VXLabelTTF::labelWithString("WWWWW\nWW", CGSizeMake(120, 60), c.alignment, kFont, 20);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->contentSize(), CGSizeMake(120, 60));
        draw(label);
        EXPECT_TRUE(inkIn(0, 40, 120, 20));  // the first line
        EXPECT_EQ(inkIn(0, 15, 30, 18), c.left);
        EXPECT_EQ(inkIn(45, 15, 30, 18), c.middle);
        EXPECT_EQ(inkIn(90, 15, 30, 18), c.right);
        // Rows 0 to 8 lie below both lines, so ink there would mean an extra line.
        EXPECT_FALSE(inkIn(0, 0, 128, 8));  // no third line
    }
}

TEST_F(LabelTTFTest, WordWrapBreaksALineThatDoesNotFitTheBox) {
    useFramebuffer(64, 64);
    // "WW WW" is too wide for one line of the 60-pixel box, and the box keeps its size, so the
    // text has to continue on a second line.
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("WW WW", CGSizeMake(60, 60), 0, 0, kFont, 20);
    ASSERT_TRUE(label);
    draw(label);
    EXPECT_TRUE(inkIn(0, 40, 60, 20));
    EXPECT_TRUE(inkIn(0, 15, 60, 18));  // the second word on its own line
}

TEST_F(LabelTTFTest, ColourTintsTheText) {
    useFramebuffer(64, 32);
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("WW", kFont, 20);
    ASSERT_TRUE(label);
    label->setColor(ccc3(255, 0, 0));
    draw(label);
    int inked = 0;
    // The red tint removes all green and blue from every inked pixel, and fully opaque pixels show
    // full red; partly covered edge pixels may show less.
    for (const RGBA& p : readPixels(0, 0, 64, 32)) {
        if (p.a == 0) continue;
        ++inked;
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 0);
        if (p.a == 255) {
            EXPECT_EQ(p.r, 255);
        }
    }
    // The count keeps the test from passing when nothing was drawn.
    EXPECT_GT(inked, 20);
}

TEST_F(LabelTTFTest, EverySetStringMakesANewTextureAndTheSizeFollows) {
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("Hi", kFont, 20);
    ASSERT_TRUE(label);
    // Holding the first texture keeps it alive, so a new texture cannot reuse its address, and the
    // inequality then shows that even the same text builds a new texture.
    Ref<VXTexture2D> first = label->texture();
    float narrow = label->contentSize().width;
    label->setString("Hi");
    EXPECT_NE(label->texture(), first.get());
    label->setString("Hi there");
    EXPECT_GT(label->contentSize().width, narrow);
    EXPECT_EQ(label->string(), "Hi there");
}

TEST_F(LabelTTFTest, UnknownFontShowsNothing) {
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("Hello", "No Such Font Family", 20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_EQ(label->textureRect(), CGRectZero);
    EXPECT_EQ(label->contentSize(), CGSizeZero);
    // The label for the unknown family is still created, just empty, while creating one through
    // plain init must fail.
    EXPECT_FALSE(create<VXLabelTTF>(&VXLabelTTF::init));
}

TEST_F(LabelTTFTest, BoxWithoutHeightIsStillABox) {
    // A box of zero height is kept as given instead of falling back to the measured text size.
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("Hello", CGSizeMake(100, 0), 0, kFont, 20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->dimensions(), CGSizeMake(100, 0));
    EXPECT_EQ(label->contentSize(), CGSizeMake(100, 0));  // not fitted to the text: nothing shows
}

TEST_F(LabelTTFTest, SystemFontOfThePhoneIsDrawnInItsStandIn) {
    Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("Hello World", "Marker Felt", 32);
    ASSERT_TRUE(label);
    // The family name is reported as given, and the text is still rendered into a texture.
    EXPECT_NE(label->texture(), nullptr);
    EXPECT_EQ(label->fontName(), "Marker Felt");
}

TEST_F(LabelTTFTest, TrueTypeFileInTheBundleIsRegisteredAndDrawn) {
    TempFolder bundle;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", bundle.path("custom.ttf"));
    bundle.write("broken.ttf", {1, 2, 3, 4});
    // Font files are looked up in the bundle that APPBOX_BUNDLE names, and the change takes effect
    // only after resetMainBundle.
    setenv("APPBOX_BUNDLE", bundle.path("").c_str(), 1);
    Bundle::resetMainBundle();
    Ref<VXLabelTTF> custom = VXLabelTTF::labelWithString("Hello", "custom.ttf", 20);
    // The log capture starts after the valid font, so only messages from the four-byte file are
    // checked.
    LogCapture log;
    Ref<VXLabelTTF> broken = VXLabelTTF::labelWithString("Hello", "broken.ttf", 20);
    // The environment is restored before any ASSERT, so a failure cannot leave the bundle pointing
    // at this temporary folder for later tests.
    unsetenv("APPBOX_BUNDLE");
    Bundle::resetMainBundle();
    ASSERT_TRUE(custom);
    EXPECT_NE(custom->texture(), nullptr);
    EXPECT_GT(custom->contentSize().width, 0);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->texture(), nullptr);
    EXPECT_NE(log.text().find("broken.ttf"), std::string::npos);
}
