/*
 * Tests the tile map atlas, which reads a TGA map whose red channel picks a tile from a 4 x 4 grid
 * of 16-pixel tiles. It builds one quad per cell whose red is non-zero. Each test writes the tile
 * image and a small TGA through makeTGA, loads them with tileMapAtlasWithTileFile, then checks the
 * quads, the position-to-index map, setTile edits and drawn pixels. makeTGA's first argument is
 * the TGA image type (1 colour-mapped, 2 truecolour, 3 grey), followed by width, height, bits per
 * pixel and pixel data.
 */
#include "engine/extras/VXTileMapAtlas.h"

#include "engine/core/VXTextureCache.h"
#include "platform/Exception.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/engine/extras/TGATestSupport.h"
#include "tests/engine/extras/TMXTestSupport.h"

namespace {
// Tile images of 64 x 64 pixels: 4 x 4 tiles of 16 pixels.
class TileMapAtlasTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        tiles_ = writeTileImage(folder_, "tiles.png", 4, 4, 16);
    }
    void TearDown() override {
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }
    // A 2 x 2 map whose reds are, bottom row, 3 and 0, and, top row, 0 and 7.
    Ref<VXTileMapAtlas> twoByTwo() {
        // Cells are listed bottom row first, so (0,0) with red 3 and (1,1) with red 7 get quads,
        // while the two red-0 cells get none.
        std::string map = folder_.write("map.tga", makeTGA(2, 2, 2, 24, redCells({3, 0, 0, 7})));
        return VXTileMapAtlas::tileMapAtlasWithTileFile(tiles_, map, 16, 16);
    }
    // Expects quad `index` to lie on the cell and show the tile.
    static void expectQuad(VXTileMapAtlas* atlas, uint32_t index, int x, int y, int tile) {
        const _vxV3F_C4B_T2F_Quad& q = atlas->textureAtlas()->quads()[index];
        // Texture coordinates span 0 to 1 across the image four tiles wide, so each column and row
        // steps by 1/4: tile 7 starts at (0.75, 0.25).
        float left = float(tile % 4) / 4, top = float(tile / 4) / 4;
        EXPECT_EQ(q.bl.vertices, (_vxVertex3F{x * 16.0f, y * 16.0f, 0})) << "quad " << index;
        EXPECT_EQ(q.tr.vertices, (_vxVertex3F{x * 16.0f + 16, y * 16.0f + 16, 0})) << "quad " << index;
        EXPECT_EQ(q.tl.texCoords, (_vxTex2F{left, top})) << "quad " << index;
        EXPECT_EQ(q.br.texCoords, (_vxTex2F{left + 0.25f, top + 0.25f})) << "quad " << index;
    }
    TempFolder folder_;
    std::string tiles_;
};
}  // namespace

TEST_F(TileMapAtlasTest, EachRedCellGetsAQuadNumberedColumnByColumn) {
    Ref<VXTileMapAtlas> atlas = twoByTwo();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->itemsToRender(), 2);
    EXPECT_EQ(atlas->quadsToDraw(), 2u);
    // Four 16-pixel tiles fit across the 64-pixel image.
    EXPECT_EQ(atlas->itemsPerRow(), 4u);
    expectQuad(atlas, 0, 0, 0, 3);
    expectQuad(atlas, 1, 1, 1, 7);  // tile 7: column 3, row 1
    EXPECT_EQ(atlas->posToAtlasIndex(), (std::unordered_map<std::string, uint32_t>{{"0,0", 0}, {"1,1", 1}}));
    EXPECT_EQ(atlas->contentSizeInPixels(), CGSizeMake(32, 32));
    // Only red was given; green 0x20 and blue 0x30 are what redCells fills in.
    EXPECT_EQ(atlas->tileAt({1, 1}), (_vxColor3B{7, 0x20, 0x30}));
}

TEST_F(TileMapAtlasTest, SetTileRedrawsOnlyCellsThatHaveATile) {
    Ref<VXTileMapAtlas> atlas = twoByTwo();
    ASSERT_TRUE(atlas);
    atlas->setTile({9, 1, 2}, {1, 0});  // red 0: no tile there
    EXPECT_EQ(atlas->tileAt({1, 0}), (_vxColor3B{0, 0x20, 0x30}));
    atlas->setTile({9, 1, 2}, {5, 5});  // outside the map
    atlas->setTile({9, 1, 2}, {1, 1});
    EXPECT_EQ(atlas->tileAt({1, 1}), (_vxColor3B{9, 1, 2}));
    // Red 9 rewrites quad 1 in place (tile 9 is column 1, row 2), and quad 0 is left untouched.
    expectQuad(atlas, 1, 1, 1, 9);
    expectQuad(atlas, 0, 0, 0, 3);
    for (_vxGridSize outside : {_vxGridSize{-1, 0}, _vxGridSize{0, 2}, _vxGridSize{2, 0}})
        EXPECT_EQ(atlas->tileAt(outside), kVXBlack);
    // After releaseMap the colour data is gone, so reads return black and setTile does nothing.
    atlas->releaseMap();
    EXPECT_EQ(atlas->tgaInfo(), nullptr);
    EXPECT_EQ(atlas->tileAt({0, 0}), kVXBlack);
    atlas->setTile({1, 1, 1}, {0, 0});
}

TEST_F(TileMapAtlasTest, DrawsEachTileOnItsCell) {
    Ref<VXTileMapAtlas> atlas = twoByTwo();
    ASSERT_TRUE(atlas);
    beginSpriteFrame(width_, height_);
    atlas->visit();
    auto expectColour = [&](int x, int y, RGBAColour c) {
        EXPECT_EQ(pixelAt(x, y), (RGBA{c.r, c.g, c.b, 255})) << x << "," << y;
    };
    expectColour(8, 8, tileColour(3));
    expectColour(24, 24, tileColour(7));
    // The two cells with red 0 stay transparent.
    EXPECT_EQ(pixelAt(24, 8), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(8, 24), (RGBA{0, 0, 0, 0}));
    expectNoGLError();
}

TEST_F(TileMapAtlasTest, UnusableMapsRaiseTheLoadException) {
    // Each map is a file the loader rejects, and every rejection raises the same exception name
    // and reason; a missing file throws as well.
    const std::pair<const char*, std::vector<uint8_t>> maps[] = {
        {"32 bits", makeTGA(2, 1, 1, 32, {1, 2, 3, 4})},
        {"grey", makeTGA(3, 1, 1, 8, {1})},
        {"colour-mapped", makeTGA(1, 1, 1, 8, {1})},
        {"empty file", {}},
    };
    for (const auto& [what, bytes] : maps) {
        SCOPED_TRACE(what);
        std::string map = folder_.write("bad.tga", bytes);
        try {
            VXTileMapAtlas::tileMapAtlasWithTileFile(tiles_, map, 16, 16);
            ADD_FAILURE() << "no exception";
        } catch (const VXException& e) {
            EXPECT_EQ(e.name(), "TileMapAtlasLoadTGA");
            EXPECT_EQ(e.reason(), "TileMapAtas cannot load TGA file");
        }
    }
    EXPECT_THROW(VXTileMapAtlas::tileMapAtlasWithTileFile(tiles_, folder_.path("none.tga"), 16, 16), VXException);
}

TEST_F(TileMapAtlasTest, MapsWithoutTilesOrTileImagesWithoutACellAreHandled) {
    // A 2 x 1 map whose reds are both 0 loads with no quads, and drawing it raises no GL error.
    std::string empty = folder_.write("empty.tga", makeTGA(2, 2, 1, 24, redCells({0, 0})));
    Ref<VXTileMapAtlas> atlas = VXTileMapAtlas::tileMapAtlasWithTileFile(tiles_, empty, 16, 16);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->quadsToDraw(), 0u);
    beginSpriteFrame(width_, height_);
    atlas->visit();
    expectNoGLError();

    std::string map = folder_.write("map.tga", makeTGA(2, 1, 1, 24, redCells({1})));
    EXPECT_FALSE(VXTileMapAtlas::tileMapAtlasWithTileFile(tiles_, map, 128, 16));  // wider than the image
    EXPECT_FALSE(VXTileMapAtlas::tileMapAtlasWithTileFile(tiles_, map, -16, 16));
    EXPECT_FALSE(VXTileMapAtlas::tileMapAtlasWithTileFile(folder_.path("none.png"), map, 16, 16));
}
