#include "engine/core/VXLabelBMFont.h"

#include "tests/support/TextureFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A font of one glyph, "A" (2 x 2 pixels), with the given values as the description writes them.
struct FontValues {
    const char* lineHeight = "10";
    const char* xoffset = "0";
    const char* yoffset = "0";
    const char* xadvance = "3";
    const char* kerning = nullptr;  // the amount of the pair A, A when given
};

std::string description(const FontValues& v) {
    std::string text = std::string("common lineHeight=") + v.lineHeight + " base=8 scaleW=4 scaleH=4 pages=1\n" +
                       "page id=0 file=\"font.png\"\n" + "char id=65 x=0 y=0 width=2 height=2 xoffset=" + v.xoffset +
                       " yoffset=" + v.yoffset + " xadvance=" + v.xadvance + " page=0 chnl=0\n";
    if (v.kerning) text += std::string("kerning first=65 second=65 amount=") + v.kerning + "\n";
    return text;
}

}  // namespace

// Values at the reader's limits (it reads any number as at most 2147483647 either way) add up
// past 32 bits: each glyph lands where the plain sums put it, with no wrap to the other sign.
TEST(BMFontLayout, ValuesAtTheIntLimitsAddUpWithoutOverflow) {
    struct Case {
        const char* what;
        FontValues font;
        std::string text;
        std::vector<CGPoint> positions;  // of the glyphs in text order, line breaks left out
        CGSize size;
    };
    const Case cases[] = {
        {"largest x offset, three lines", {.xoffset = "2147483647"}, "AA\nAA\nAA",
         {{2147483648.f, 29}, {2147483648.f, 29}, {2147483648.f, 19}, {2147483648.f, 19}, {2147483648.f, 9}, {2147483648.f, 9}},
         {6, 30}},
        {"largest advance", {.xadvance = "2147483647"}, "AAA", {{1, 9}, {2147483648.f, 9}, {4294967296.f, 9}},
         {6442450944.f, 10}},
        {"largest line height, three lines", {.lineHeight = "2147483647"}, "A\nA\nA",
         {{1, 6442450944.f}, {1, 4294967296.f}, {1, 2147483648.f}}, {3, 6442450944.f}},
        {"most negative y offset", {.lineHeight = "2147483647", .yoffset = "-2147483648"}, "A", {{1, 4294967296.f}},
         {3, 2147483648.f}},
        {"most negative x offset and advance", {.xoffset = "-2147483648", .xadvance = "-2147483648"}, "AAA",
         {{-2147483648.f, 9}, {-4294967296.f, 9}, {-6442450944.f, 9}}, {0, 10}},
        {"largest kerning", {.kerning = "2147483647"}, "AAA", {{1, 9}, {2147483648.f, 9}, {4294967296.f, 9}},
         {4294967296.f, 10}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = description(c.font);
        const std::string file = folder.write("limits.fnt", std::vector<uint8_t>(text.begin(), text.end()));
        Ref<VXBMFontConfiguration> font = VXBMFontConfiguration::configurationWithFNTFile(file);
        ASSERT_TRUE(font);
        const VXBMFontLayout layout = layOutBMFontText(*font, c.text);
        ASSERT_EQ(layout.glyphs.size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) EXPECT_EQ(layout.glyphs[i].position, c.positions[i]) << i;
        EXPECT_EQ(layout.size, c.size);
    }
}
