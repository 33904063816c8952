/*
 * Tests the bitmap-font label against a small font description written to a temporary folder
 * beside a 64 x 64 white image. The configuration is parsed from the description lines, cached per
 * file and shared by labels until a purge. Each label lays its text out as child sprites tagged
 * with the character's index, and it reuses those sprites when the text changes. The cases cover
 * parsing with both line endings, a bad page line, a missing file, glyph placement, sprite reuse,
 * anchor and colour, caching, and the drawn pixels.
 */
#include "engine/core/VXLabelBMFont.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <QImage>

#include <string>
#include <vector>

namespace {
// Glyph A sits at (2, 3) in the image, is 10 x 12 and advances 11; B and C follow it, and the pair
// A then B is kerned by -2. Ids 5000 and -7 probe the reader's bounds, and only 5000 is checked,
// as an empty entry.
const char* const kFont[] = {
    "info face=\"Test\" size=32 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=1,2,3,4 spacing=1,1",
    "common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1 packed=0",
    "page id=0 file=\"font.png\"",
    "chars count=5",
    "char id=65   x=2     y=3     width=10    height=12    xoffset=0     yoffset=4     xadvance=11    page=0  chnl=0",
    "char id=66   x=20    y=3     width=8     height=12    xoffset=1     yoffset=4     xadvance=9     page=0  chnl=0",
    "char id=67   x=40    y=3     width=6     height=10    xoffset=2     yoffset=6     xadvance=8     page=0  chnl=0",
    "char id=5000 x=1     y=1     width=4     height=4     xoffset=0     yoffset=0     xadvance=99    page=0  chnl=0",
    "char id=-7   x=1     y=1     width=4     height=4     xoffset=0     yoffset=0     xadvance=99    page=0  chnl=0",
    "kernings count=1",
    "kerning first=65  second=66  amount=-2",
};

class LabelBMFontTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // The one transparent pixel gives the image an alpha channel, so its texture is
        // premultiplied and the label's opacity modifies RGB, as a later test checks.
        image.setPixelColor(63, 63, Qt::transparent);
        folder_.writeImage("font.png", image);
        fnt_ = writeFnt("font.fnt", "\n");
    }
    void TearDown() override {
        VXLabelBMFont::purgeCachedData();
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }
    // Writes the lines of the test font, with `replace` standing for the "page" line when given.
    std::string writeFnt(const std::string& name, const std::string& eol, const std::string& pageLine = "") {
        std::string text;
        // Only the page line begins with "page", so at most one line is swapped. Every line, the
        // last one included, ends with eol.
        for (const char* line : kFont) text += (pageLine.size() && std::string(line).rfind("page", 0) == 0 ? pageLine : line) + eol;
        return folder_.write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static VXSprite* glyph(VXLabelBMFont* label, int index) {
        // The label tags each glyph sprite with its character's index in the text, so tag 1 is the
        // second character.
        return static_cast<VXSprite*>(label->getChildByTag(index));
    }
    TempFolder folder_;
    std::string fnt_;
};
}  // namespace

TEST_F(LabelBMFontTest, DescriptionLinesAreReadByPosition) {
    // The same lines with CRLF endings must parse to the same values, so the carriage return must
    // not reach the image name or any number.
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        std::string file = writeFnt(eol[0] == '\r' ? "crlf.fnt" : "lf.fnt", eol);
        Ref<VXBMFontConfiguration> config = VXBMFontConfiguration::configurationWithFNTFile(file);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->commonHeight(), 32u);
        EXPECT_EQ(config->atlasName(), folder_.path("font.png"));
        const _BMFontDef& a = config->fontDef(65);
        EXPECT_EQ(a.charID, 65u);
        EXPECT_EQ(a.rect, CGRectMake(2, 3, 10, 12));
        EXPECT_EQ(a.xOffset, 0);
        EXPECT_EQ(a.yOffset, 4);
        EXPECT_EQ(a.xAdvance, 11);
        EXPECT_EQ(config->kerningAmount(65, 66), -2);
        EXPECT_EQ(config->kerningAmount(66, 65), 0);
        EXPECT_EQ(config->kerningCount(), 1u);
        EXPECT_EQ(config->fontDef(5000).xAdvance, 0);  // outside the table: skipped
        // Id 2047 is not in the description, so its entry stays zeroed.
        EXPECT_EQ(config->fontDef(2047).xAdvance, 0);
        EXPECT_EQ(config->description().find("<VXBMFontConfiguration = "), 0u);
        EXPECT_NE(config->description().find(" | Kernings:1 | Image = " + folder_.path("font.png") + ">"),
                  std::string::npos);
    }
}

TEST_F(LabelBMFontTest, PageLineWithoutQuotesGivesNoImage) {
    LogCapture log;
    std::string file = writeFnt("noquotes.fnt", "\n", "page id=0 file=font.png");
    Ref<VXBMFontConfiguration> config = VXBMFontConfiguration::configurationWithFNTFile(file);
    ASSERT_TRUE(config);
    // Without quotes no image name is read, yet the glyph lines still are. The label is then made
    // without a texture, and a message is logged.
    EXPECT_EQ(config->atlasName(), "");
    EXPECT_EQ(config->fontDef(65).xAdvance, 11);
    Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString("A", file);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(LabelBMFontTest, UnreadableDescriptionGivesAnEmptyLabel) {
    LogCapture log;
    Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString("AB", folder_.path("missing.fnt"));
    ASSERT_TRUE(label);
    // A missing description still yields a label, with an empty configuration, so nothing is laid
    // out and the size is zero.
    EXPECT_EQ(label->configuration()->commonHeight(), 0u);
    EXPECT_EQ(label->contentSize(), CGSizeZero);
}

TEST_F(LabelBMFontTest, GlyphsAreLaidOutWithOffsetsAdvancesKerningAndLines) {
    struct Glyph {
        int index;
        CGPoint position;  // pixels
    };
    struct Case {
        std::string text;
        std::vector<Glyph> glyphs;
        CGSize size;
    };
    // A sprite's pixel position is its centre: x is pen + xoffset + width / 2, and y is line top -
    // yoffset - height / 2. For A alone that gives 0 + 0 + 5 = 5 and 32 - 4 - 6 = 22. B after A
    // gives 11 - 2 + 1 + 4 = 14, for a width of 11 - 2 + 9 = 18. With two lines the height is 64,
    // A rises to 54, and B starts its line at -2 from the kerning, so it lands at 3.
    const Case cases[] = {
        {"A", {{0, {5, 22}}}, {11, 32}},
        {"AB", {{0, {5, 22}}, {1, {14, 22}}}, {18, 32}},               // B kerned 2 to the left
        {"A\nB", {{0, {5, 54}}, {2, {3, 22}}}, {11, 64}},              // B kerned against A across the break
        {"A\n", {{0, {5, 22}}}, {11, 32}},                             // a trailing break adds no line
        {"A\xE2\x82\xAC" "C", {{0, {5, 22}}, {2, {16, 21}}}, {19, 32}},  // the euro sign has no glyph
        {"", {}, {0, 0}},
    };
    // The three bytes of the euro sign count as one character with no glyph and no advance. C
    // therefore keeps index 2 and sits at 11 + 2 + 3 = 16, 32 - 6 - 5 = 21, and the width is 11 +
    // 8 = 19.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString(c.text, fnt_);
        ASSERT_TRUE(label);
        for (const Glyph& g : c.glyphs) {
            VXSprite* s = glyph(label, g.index);
            ASSERT_NE(s, nullptr) << g.index;
            EXPECT_EQ(s->positionInPixels(), g.position) << g.index;
            EXPECT_TRUE(s->visible());
        }
        EXPECT_EQ(label->contentSizeInPixels(), c.size);
    }
}

TEST_F(LabelBMFontTest, ShorterStringHidesTheRestAndReusesTheSprites) {
    Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString("ABC", fnt_);
    ASSERT_TRUE(label);
    VXSprite* a = glyph(label, 0);
    // A sprite's texture rect is its glyph's rect in the image. After "CA" the same sprite shows
    // C's rect.
    EXPECT_EQ(a->textureRect(), CGRectMake(2, 3, 10, 12));
    // Shortening the text keeps the unused sprites as hidden children instead of removing them,
    // and the size shrinks to A's 11 x 32.
    label->setString("A");
    EXPECT_EQ(glyph(label, 0), a);
    EXPECT_TRUE(a->visible());
    EXPECT_FALSE(glyph(label, 1)->visible());
    EXPECT_FALSE(glyph(label, 2)->visible());
    EXPECT_EQ(label->contentSizeInPixels(), CGSizeMake(11, 32));
    label->setCString("CA");
    EXPECT_EQ(glyph(label, 0), a);
    EXPECT_EQ(a->textureRect(), CGRectMake(40, 3, 6, 10));  // now the C
    EXPECT_EQ(label->string(), "CA");
    label->setString("");
    EXPECT_EQ(label->contentSize(), CGSizeZero);
    EXPECT_FALSE(a->visible());
}

TEST_F(LabelBMFontTest, AnchorPlacesTheLabelAndColourReachesEveryGlyph) {
    Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString("AB", fnt_);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->anchorPoint(), CGPointMake(0.5f, 0.5f));
    // The anchor in pixels is half the 18 x 32 content size.
    EXPECT_EQ(label->anchorPointInPixels(), CGPointMake(9, 16));
    EXPECT_TRUE(label->doesOpacityModifyRGB());
    label->setAnchorPoint(CGPointZero);
    EXPECT_EQ(label->anchorPointInPixels(), CGPointZero);
    // Moving the anchor leaves the glyphs at their laid-out positions inside the label.
    EXPECT_EQ(glyph(label, 1)->positionInPixels(), CGPointMake(14, 22));
    label->setColor(ccc3(255, 0, 0));
    label->setOpacity(128);
    for (int i : {0, 1}) {
        EXPECT_EQ(glyph(label, i)->color(), ccc3(255, 0, 0));
        EXPECT_EQ(glyph(label, i)->opacity(), 128);
    }
    label->setString("BA");  // glyphs reused keep the label's opacity
    EXPECT_EQ(glyph(label, 0)->opacity(), 128);
}

TEST_F(LabelBMFontTest, LabelsShareAConfigurationUntilTheCacheIsPurged) {
    Ref<VXLabelBMFont> first = VXLabelBMFont::labelWithString("A", fnt_);
    Ref<VXLabelBMFont> second = VXLabelBMFont::labelWithString("B", fnt_);
    ASSERT_TRUE(first && second);
    // Labels made from the same file hold the same configuration object. Either purge drops it, so
    // the next label parses the file again.
    EXPECT_EQ(first->configuration(), second->configuration());
    VXLabelBMFont::purgeCachedData();
    Ref<VXLabelBMFont> third = VXLabelBMFont::labelWithString("C", fnt_);
    EXPECT_NE(third->configuration(), first->configuration());
    VXDirector::sharedDirector()->purgeCachedData();
    Ref<VXLabelBMFont> fourth = VXLabelBMFont::labelWithString("C", fnt_);
    EXPECT_NE(fourth->configuration(), third->configuration());
}

TEST_F(LabelBMFontTest, WholeTextDrawsFromTheFontImage) {
    useFramebuffer(32, 32);
    Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString("A", fnt_);
    ASSERT_TRUE(label);
    label->setAnchorPoint(CGPointZero);
    beginSpriteFrame(width_, height_);
    label->visit();
    expectNoGLError();
    // The A covers x 0..10 and y 16..28 (bottom = 22 - 6).
    EXPECT_EQ(pixelAt(5, 22), (RGBA{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(5, 10), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(20, 22), (RGBA{0, 0, 0, 0}));
}
