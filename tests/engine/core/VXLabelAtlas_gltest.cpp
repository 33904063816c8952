/*
 * Tests the character-map label, which picks a cell of a grid image for each byte of its text,
 * counting from a start character, and writes one texture-atlas quad per byte. The cases cover
 * which cell is chosen and its texture coordinates, content scale 2, growing and shrinking
 * strings, maps that are refused, the abstract base node, and how opacity reaches the drawn colour
 * for premultiplied and straight-alpha textures. After each test the fixture resets the content
 * scale and empties the texture cache, so no scale or cached texture carries over.
 */
#include "engine/core/VXLabelAtlas.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Exception.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <QImage>

#include <string>
#include <vector>

namespace {
// The frame counter's character map from the bundle: 12 cells of 16 x 24 in one row from '.'.
Ref<VXLabelAtlas> counterLabel(const std::string& text) {
    return VXLabelAtlas::labelWithString(text, "fps_images.png", 16, 24, '.');
}

// Expects quad i of the label to show cell `cell` at the i-th place, cells of iw x ih pixels.
void expectCell(VXLabelAtlas* label, uint32_t i, uint32_t cell, float iw, float ih) {
    VXTexture2D* texture = label->texture();
    float W = float(texture->pixelsWide()), H = float(texture->pixelsHigh());
    // A cell's texture origin is its column and row times the cell size over the texture size. For
    // example, cell 11 in a row of 12 cells of 16 x 24 starts at u = 11 * 16 / W, and because it
    // is in row 0 its v is 0.
    float left = (cell % label->itemsPerRow()) * iw / W, top = (cell / label->itemsPerRow()) * ih / H;
    _vxV3F_C4B_T2F_Quad q{};
    // Quad i covers x from i * iw to (i + 1) * iw and y from 0 to ih. Its top vertices take the
    // cell's top texture row, so v grows downwards in the image.
    q.tl = {{i * iw, ih, 0}, {}, {left, top}};
    q.bl = {{i * iw, 0, 0}, {}, {left, top + ih / H}};
    q.tr = {{(i + 1) * iw, ih, 0}, {}, {left + iw / W, top}};
    q.br = {{(i + 1) * iw, 0, 0}, {}, {left + iw / W, top + ih / H}};
    EXPECT_EQ(label->textureAtlas()->quads()[i], q) << "quad " << i;
}

class LabelAtlasTest : public GLTest {
protected:
    void TearDown() override {
        VXDirector::sharedDirector()->setContentScaleFactor(1);
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }
    TempFolder folder_;
};
}  // namespace

TEST_F(LabelAtlasTest, EachByteShowsItsCellCountedFromTheStartCharacter) {
    struct Case {
        std::string text;
        std::vector<uint32_t> cells;
    };
    // '5' is 53 and '.' is 46, so '5' takes cell 7, '.' itself is cell 0 and '9' is 57 - 46 = 11.
    // A space is 32 - 46 = -14, which becomes 242 when kept as a byte.
    const Case cases[] = {
        {"59.9", {7, 11, 0, 11}},
        {"0/", {2, 1}},
        {" ", {242}},  // below the start character: wraps around 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<VXLabelAtlas> label = counterLabel(c.text);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->itemsPerRow(), 12u);
        EXPECT_EQ(label->itemsPerColumn(), 1u);
        EXPECT_EQ(label->quadsToDraw(), c.cells.size());
        EXPECT_EQ(label->contentSize(), CGSizeMake(16.0f * c.cells.size(), 24));
        for (uint32_t i = 0; i < c.cells.size(); ++i) expectCell(label, i, c.cells[i], 16, 24);
    }
}

TEST_F(LabelAtlasTest, AtContentScale2CellsAreTwiceAsManyPixels) {
    VXDirector::sharedDirector()->setContentScaleFactor(2);
    Ref<VXLabelAtlas> label = counterLabel("59.9");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->itemWidth(), 32u);
    EXPECT_EQ(label->itemHeight(), 48u);
    EXPECT_EQ(label->itemsPerRow(), 12u);  // the "-hd" map
    // Four cells of 32 pixels make 128 x 48 pixels, which at scale 2 is 64 x 24 points, the same
    // as at scale 1.
    EXPECT_EQ(label->contentSizeInPixels(), CGSizeMake(128, 48));
    EXPECT_EQ(label->contentSize(), CGSizeMake(64, 24));
    expectCell(label, 1, 11, 32, 48);
}

TEST_F(LabelAtlasTest, LongerStringGrowsTheAtlasAndShorterOneDrawsFewerQuads) {
    Ref<VXLabelAtlas> label = counterLabel("00.0");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textureAtlas()->capacity(), 4u);
    // The atlas grows to the 8 quads the longer text needs but keeps that capacity when the text
    // shrinks. Only quadsToDraw and the width follow the length, and an empty string still leaves
    // the height of one cell.
    label->setString("123456.0");
    EXPECT_EQ(label->textureAtlas()->capacity(), 8u);
    EXPECT_EQ(label->quadsToDraw(), 8u);
    label->setString("1");
    EXPECT_EQ(label->string(), "1");
    EXPECT_EQ(label->textureAtlas()->capacity(), 8u);
    EXPECT_EQ(label->quadsToDraw(), 1u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(16, 24));
    label->setString("");
    EXPECT_EQ(label->quadsToDraw(), 0u);
    EXPECT_EQ(label->contentSize(), CGSizeMake(0, 24));
}

TEST_F(LabelAtlasTest, MapsThatHoldNoCellAreRefused) {
    // An 8-pixel-wide image holds no 16-pixel cell. Like zero cell sizes and a missing file, it
    // must make the factory return nothing and write to the log.
    std::string narrow = folder_.writeSolidPNG("narrow.png", 8, 24, 255, 255, 255);
    struct Case {
        std::string file;
        uint32_t w, h;
    };
    const Case cases[] = {{narrow, 16, 24}, {"fps_images.png", 0, 24}, {"fps_images.png", 16, 0},
                          {folder_.path("missing.png"), 16, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        LogCapture log;
        EXPECT_FALSE(VXLabelAtlas::labelWithString("12", c.file, c.w, c.h, '.'));
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST_F(LabelAtlasTest, PlainAtlasNodeCannotFillItsQuads) {
    Ref<VXAtlasNode> node = VXAtlasNode::atlasWithTileFile("fps_images.png", 16, 24, 3);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->quadsToDraw(), 3u);
    // The base node sets up its quad count but cannot fill the quads itself, so the call must
    // throw this exception with this name and reason.
    try {
        node->updateAtlasValues();
        ADD_FAILURE() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "VXAtlasNode:Abstract");
        EXPECT_EQ(e.reason(), "updateAtlasValue not overriden");
    }
}

TEST_F(LabelAtlasTest, OpacityIsMultipliedIntoTheColourOfAPremultipliedMap) {
    useFramebuffer(64, 32);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setPixelColor(31, 31, Qt::transparent);  // an alpha channel makes the texture premultiplied
    std::string white = folder_.writeImage("white.png", image);
    Ref<VXLabelAtlas> label = VXLabelAtlas::labelWithString("AB", white, 16, 16, 'A');
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->doesOpacityModifyRGB());
    EXPECT_EQ(label->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    label->setColor(ccc3(255, 255, 255));
    // White at opacity 128 is scaled to 128 in every channel before drawing, while color() still
    // reports the colour as it was set.
    label->setOpacity(128);
    EXPECT_EQ(label->color(), ccc3(255, 255, 255));
    beginSpriteFrame(width_, height_);
    label->draw();
    EXPECT_EQ(pixelAt(8, 8), (RGBA{128, 128, 128, 128}));
    EXPECT_EQ(pixelAt(24, 8), (RGBA{128, 128, 128, 128}));
    EXPECT_EQ(pixelAt(40, 8), (RGBA{0, 0, 0, 0}));  // past the two cells
    expectNoGLError();
}

TEST_F(LabelAtlasTest, StraightAlphaTextureBlendsWithSourceAlphaAndKeepsTheColour) {
    useFramebuffer(32, 32);
    Ref<VXLabelAtlas> label = counterLabel("0");
    ASSERT_TRUE(label);
    // A texture without premultiplied alpha switches the label to source-alpha blending, and
    // opacity no longer scales the colour.
    label->setTexture(solidTexture(32, 32, {255, 0, 0, 255}, false));
    EXPECT_FALSE(label->doesOpacityModifyRGB());
    EXPECT_EQ(label->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    label->setOpacity(51);
    EXPECT_EQ(label->color(), ccc3(255, 255, 255));
    beginSpriteFrame(width_, height_);
    label->draw();
    EXPECT_EQ(currentBlendFunc(), _vxBlendFunc{});  // the default blend is back after the draw
    RGBA p = pixelAt(4, 4);
    EXPECT_NEAR(p.r, 51, 1);  // red x source alpha 0.2
    EXPECT_EQ(p.g, 0);
}
