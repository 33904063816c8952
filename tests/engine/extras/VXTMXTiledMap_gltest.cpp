/*
 * Exercises the TMX tiled map loader and its layers against a real GL context. Each test writes a
 * tileset image and a map document into a temporary folder, then loads them through
 * tiledMapWithTMXFile. It then checks the layer's cell keys, quads, tile sprites, positions and
 * drawn pixels. A layer keeps a sorted array of keys, one per non-empty cell, where key = x + y *
 * layer width, and quad i of its texture atlas belongs to key i. Most tests edit cells or tile
 * sprites and then recheck that pairing with expectQuadsInKeyOrder. TearDown purges the shared
 * texture cache, so no texture cached in one test carries into the next.
 */
#include "engine/extras/VXTMXTiledMap.h"

#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/engine/extras/TMXTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {
// Tileset image of 128 x 64 pixels: 4 x 2 tiles of 32 pixels, GIDs 1 to 8.
const std::string kTileset = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
                             "<image source=\"tiles.png\"/></tileset>\n";

class TMXTiledMapTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        writeTileImage(folder_, "tiles.png", 4, 2, 32);
    }
    void TearDown() override {
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }
    // Every call writes the same map.tmx, so only the latest document is on disk; tw and th set
    // the map's tile size, while kTileset always declares 32 x 32 tiles.
    Ref<VXTMXTiledMap> map(const std::string& body, int w = 3, int h = 2, const std::string& orientation = "orthogonal",
                           int tw = 32, int th = 32) {
        return VXTMXTiledMap::tiledMapWithTMXFile(writeText(folder_, "map.tmx", mapDocument(orientation, w, h, tw, th, body)));
    }
    // A 3 x 2 layer with GIDs (0, 1, 1 / 1, 0, 1), as a single-layer map.
    VXTMXLayer* smallLayer() {
        // map_ holds the map so the returned raw layer pointer stays valid until map_ is replaced;
        // the non-zero cells give keys 1, 2, 3 and 5, e.g. cell (2,1) has key 2 + 1 * 3 = 5.
        map_ = map(kTileset + layerElement("ground", 3, 2, {0, 1, 1, 1, 0, 1}));
        return map_ ? map_->layerNamed("ground") : nullptr;
    }
    // The layer's bookkeeping after a draw: keys ascending, quad i lying where cell key i belongs.
    void expectQuadsInKeyOrder(VXTMXLayer* layer) {
        // The layer is drawn before its arrays are read, so a draw must leave keys and quads still
        // paired.
        beginSpriteFrame(width_, height_);
        layer->visit();
        const std::vector<uint32_t>& keys = layer->atlasIndexArray();
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        ASSERT_EQ(layer->textureAtlas()->totalQuads(), keys.size());
        uint32_t width = uint32_t(layer->layerSize().width);
        for (size_t i = 0; i < keys.size(); ++i) {
            // Key k maps back to cell (k % width, k / width); with width 3, key 5 is cell (2,1),
            // and quad i's bottom-left vertex must equal that cell's positionAt.
            CGPoint at = layer->positionAt(CGPointMake(float(keys[i] % width), float(keys[i] / width)));
            const _vxV3F_C4B_T2F_Quad& q = layer->textureAtlas()->quads()[i];
            EXPECT_EQ(CGPointMake(q.bl.vertices.x, q.bl.vertices.y), at) << "quad " << i;
        }
    }
    void expectColour(int x, int y, int tile) {
        RGBAColour c = tileColour(tile);
        EXPECT_EQ(pixelAt(x, y), (RGBA{c.r, c.g, c.b, 255})) << "at " << x << "," << y;
    }
    TempFolder folder_;
    Ref<VXTMXTiledMap> map_;
};
}  // namespace

TEST_F(TMXTiledMapTest, TilesKeepTheirQuadsInKeyOrderThroughInsertAndRemove) {
    VXTMXLayer* layer = smallLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{1, 2, 3, 5}));
    EXPECT_EQ(layer->minGID(), 1u);
    EXPECT_EQ(layer->maxGID(), 1u);
    expectQuadsInKeyOrder(layer);

    VXSprite* sprite = layer->tileAt(CGPointMake(2, 1));  // key 5, quad 3
    ASSERT_TRUE(sprite);
    // Inserting key 0 ahead of all others shifts every later quad up by one, so the sprite on key
    // 5 goes from atlas index 3 to 4.
    layer->setTileGID(1, CGPointMake(0, 0));
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(sprite->atlasIndex(), 4u);
    expectQuadsInKeyOrder(layer);

    layer->removeTileAt(CGPointMake(1, 1));  // empty: nothing
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 1, 2, 3, 5}));
    layer->removeTileAt(CGPointMake(1, 0));  // no sprite: its quad goes, the sprite moves down
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 2, 3, 5}));
    EXPECT_EQ(sprite->atlasIndex(), 3u);
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(1, 0)), 0u);
    expectQuadsInKeyOrder(layer);

    layer->setTileGID(3, CGPointMake(1, 0));  // back in the middle
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(sprite->atlasIndex(), 4u);
    expectQuadsInKeyOrder(layer);
}

TEST_F(TMXTiledMapTest, TileSpritesShareTheirQuadAndFollowChanges) {
    VXTMXLayer* layer = smallLayer();
    ASSERT_TRUE(layer);
    // Held by Ref so the sprite can still be inspected after removeTileAt detaches it at the end
    // of the test.
    Ref<VXSprite> sprite = layer->tileAt(CGPointMake(1, 0));
    ASSERT_TRUE(sprite);
    // A second tileAt on the same cell returns the same sprite, and making the sprite reuses the
    // cell's existing quad, so the atlas still holds 4 quads.
    EXPECT_EQ(layer->tileAt(CGPointMake(1, 0)), sprite.get());
    EXPECT_EQ(layer->tileAt(CGPointMake(0, 0)), nullptr);  // empty
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 4u);     // no quad added
    EXPECT_EQ(sprite->atlasIndex(), 0u);
    EXPECT_EQ(sprite->tag(), 1);
    // Cell (1,0) on a two-row orthogonal map of 32-pixel tiles: x = 1 * 32, y = (2 - 1 - 0) * 32 =
    // 32.
    EXPECT_EQ(sprite->positionInPixels(), CGPointMake(32, 32));

    layer->setTileGID(6, CGPointMake(1, 0));  // tile 5: column 1, row 1 of the image
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(1, 0)), 6u);
    // Tile 5 is GID 6 minus firstgid 1, and the sprite's texture rect follows its cell's new GID.
    EXPECT_EQ(sprite->textureRect(), CGRectMake(32, 32, 32, 32));

    layer->setTileGID(4, CGPointMake(2, 0));  // no sprite: the quad is rewritten in place
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{1, 2, 3, 5}));
    // A 96 x 64 framebuffer matches the 3 x 2 map, so each probe sits at a cell centre: (48,48) is
    // cell (1,0), (80,48) is cell (2,0), now tile 3, and (16,16) is cell (0,1), GID 1, which is
    // tile 0.
    useFramebuffer(96, 64);
    beginSpriteFrame(width_, height_);
    map_->visit();
    expectColour(48, 48, 5);
    expectColour(80, 48, 3);
    expectColour(16, 16, 0);

    sprite->setPositionInPixels(CGPointMake(0, 32));  // moves that tile on screen
    beginSpriteFrame(width_, height_);
    map_->visit();
    expectColour(16, 48, 5);
    // The sprite and its cell share one quad, so moving the sprite leaves the cell's old area at
    // (48,48) transparent.
    EXPECT_EQ(pixelAt(48, 48), (RGBA{0, 0, 0, 0}));

    layer->removeTileAt(CGPointMake(1, 0));  // the sprite goes with its quad
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{2, 3, 5}));
    expectQuadsInKeyOrder(layer);
}

TEST_F(TMXTiledMapTest, RemovingATileSpriteEmptiesItsCellAndOtherNodesAreIgnored) {
    VXTMXLayer* layer = smallLayer();
    ASSERT_TRUE(layer);
    VXSprite* low = layer->tileAt(CGPointMake(2, 0));   // quad 1
    VXSprite* high = layer->tileAt(CGPointMake(2, 1));  // quad 3
    // keep holds low so it outlives removeFromParentAndCleanup; later it is passed to removeChild
    // as a node that is no longer a child.
    Ref<VXSprite> keep(low);
    low->removeFromParentAndCleanup(true);
    // Removing a tile sprite through the node API also clears its cell to GID 0 and drops key 2
    // with its quad, so high moves from index 3 to 2.
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(2, 0)), 0u);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(high->atlasIndex(), 2u);
    expectQuadsInKeyOrder(layer);

    Ref<VXSprite> stranger = VXSprite::node();
    layer->removeChild(stranger, true);
    layer->removeChild(nullptr, true);
    layer->removeChild(keep, true);  // no longer a child
    layer->addChild(VXSprite::node(), 0, 7);
    // The count stays 1, the tile sprite at (2,1), so the plain sprite added with tag 7 was not
    // taken in, and the removals above changed nothing.
    EXPECT_EQ(layer->childrenCount(), 1u);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{1, 3, 5}));
}

TEST_F(TMXTiledMapTest, RemovingAllTileSpritesEmptiesOnlyTheirCells) {
    VXTMXLayer* layer = smallLayer();
    ASSERT_TRUE(layer);
    Ref<VXSprite> sprite = layer->tileAt(CGPointMake(1, 0));
    // Creates a second tile sprite, on key 3 (0 + 1 * 3), without keeping a reference to it.
    layer->tileAt(CGPointMake(0, 1));
    layer->reorderChild(sprite, 9);  // quads keep their cells' order
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(1, 0)), 1u);
    EXPECT_EQ(sprite->parent(), layer);
    expectQuadsInKeyOrder(layer);
    layer->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(layer->childrenCount(), 0u);
    // Keys 1 and 3, the two cells that had sprites, are gone; 2 and 5 stay because their cells
    // never had sprites.
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{2, 5}));
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(1, 0)), 0u);
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(2, 0)), 1u);
    expectQuadsInKeyOrder(layer);
}

TEST_F(TMXTiledMapTest, CellsOutsideTheLayerOrAfterReleaseAreRejected) {
    VXTMXLayer* layer = smallLayer();
    ASSERT_TRUE(layer);
    // (0, -0.5) is fractional and above row 0, and it is rejected like the whole-number cells
    // outside the 3 x 2 layer.
    for (CGPoint outside : {CGPointMake(-1, 0), CGPointMake(3, 0), CGPointMake(0, 2), CGPointMake(0, -0.5f)}) {
        EXPECT_EQ(layer->tileGIDAt(outside), 0u);
        EXPECT_EQ(layer->tileAt(outside), nullptr);
        layer->setTileGID(2, outside);
        layer->removeTileAt(outside);
    }
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{1, 2, 3, 5}));
    // After releaseMap, queries answer 0 or null and edits do nothing, yet the 4 quads already
    // built remain.
    layer->releaseMap();
    EXPECT_EQ(layer->tileGIDAt(CGPointMake(1, 0)), 0u);
    EXPECT_EQ(layer->tileAt(CGPointMake(1, 0)), nullptr);
    layer->setTileGID(2, CGPointMake(0, 0));
    layer->removeTileAt(CGPointMake(1, 0));
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 4u);  // still drawn
}

TEST_F(TMXTiledMapTest, PositionsPerOrientation) {
    struct Case {
        const char* orientation;
        int w, h, tw, th;
        CGPoint cell, position;
    };
    // Worked values. Orthogonal flips rows: y = (h - 1 - row) * th, so (3,2) on 10 rows gives (96,
    // 224). Isometric (2,1) on 4 x 3 with 64 x 32 tiles: x = 32 * (4 + 2 - 1 - 1) = 128, y = 16 *
    // (6 - 2 - 1 - 2) = 16. Hexagonal: x = col * 32 * 3/4, y = (h - 1 - row) * 32, minus 16 on odd
    // columns.
    const Case cases[] = {
        {"orthogonal", 10, 10, 32, 32, CGPointMake(0, 0), CGPointMake(0, 288)},
        {"orthogonal", 10, 10, 32, 32, CGPointMake(0, 9), CGPointMake(0, 0)},
        {"orthogonal", 10, 10, 32, 32, CGPointMake(3, 2), CGPointMake(96, 224)},
        {"isometric", 4, 3, 64, 32, CGPointMake(0, 0), CGPointMake(96, 64)},
        {"isometric", 4, 3, 64, 32, CGPointMake(2, 1), CGPointMake(128, 16)},
        {"hexagonal", 4, 3, 32, 32, CGPointMake(2, 1), CGPointMake(48, 32)},
        {"hexagonal", 4, 3, 32, 32, CGPointMake(1, 1), CGPointMake(24, 16)},  // odd column half a tile down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + std::to_string(int(c.cell.x)) + "," + std::to_string(int(c.cell.y)));
        Ref<VXTMXTiledMap> m = map(kTileset + layerElement("l", c.w, c.h, std::vector<uint32_t>(size_t(c.w * c.h), 1)), c.w,
                                   c.h, c.orientation, c.tw, c.th);
        ASSERT_TRUE(m && m->layerNamed("l"));
        EXPECT_EQ(m->layerNamed("l")->positionAt(c.cell), c.position);
    }
}

TEST_F(TMXTiledMapTest, LayerOffsetPerOrientation) {
    // Layer offset x=2, y=3 with 32-pixel tiles. Orthogonal gives (2 * 32, -3 * 32). Isometric
    // gives (16 * (2 - 3), -16 * (2 + 3)) = (-16, -80). Hexagonal stays at (0, 0).
    const std::pair<const char*, CGPoint> cases[] = {
        {"orthogonal", CGPointMake(64, -96)}, {"isometric", CGPointMake(-16, -80)}, {"hexagonal", CGPointMake(0, 0)}};
    for (const auto& [orientation, offset] : cases) {
        SCOPED_TRACE(orientation);
        Ref<VXTMXTiledMap> m = map(kTileset + layerElement("l", 1, 1, {1}, "x=\"2\" y=\"3\""), 1, 1, orientation);
        ASSERT_TRUE(m && m->layerNamed("l"));
        EXPECT_EQ(m->layerNamed("l")->positionInPixels(), offset);
    }
}

TEST_F(TMXTiledMapTest, VertexZFromTheLayerProperty) {
    // Each call replaces map_, so only the most recently returned layer is backed by a held map.
    auto layerWith = [&](const std::string& value) {
        std::string body = kTileset + "<layer name=\"l\" width=\"1\" height=\"10\"><properties>"
                                      "<property name=\"vx_vertexz\" value=\"" + value + "\"/>"
                                      "<property name=\"vx_alpha_func\" value=\"0.5\"/></properties>" +
                           dataElement(std::vector<uint32_t>(10, 1)) + "</layer>";
        map_ = map(body, 1, 10);
        return map_->layerNamed("l");
    };
    VXTMXLayer* automatic = layerWith("automatic");
    ASSERT_TRUE(automatic);
    EXPECT_TRUE(automatic->useAutomaticVertexZ());
    EXPECT_FLOAT_EQ(automatic->alphaFuncValue(), 0.5f);
    // With automatic vertex Z on a 1 x 10 layer, z runs from -10 at row 0 to -1 at row 9; the quad
    // for key 0 carries the same -10.
    EXPECT_FLOAT_EQ(automatic->tileAt(CGPointMake(0, 0))->vertexZ(), -10);
    EXPECT_FLOAT_EQ(automatic->tileAt(CGPointMake(0, 9))->vertexZ(), -1);
    EXPECT_FLOAT_EQ(automatic->textureAtlas()->quads()[0].bl.vertices.z, -10);
    beginSpriteFrame(width_, height_);
    map_->visit();
    // The alpha test set up for vx_alpha_func is not left enabled once the map has drawn.
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    expectNoGLError();

    VXTMXLayer* fixed = layerWith("-5");
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(fixed->useAutomaticVertexZ());
    for (uint32_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(fixed->textureAtlas()->quads()[i].bl.vertices.z, -5);
}

TEST_F(TMXTiledMapTest, MapAddsItsVisibleLayersAndAnswersQueries) {
    std::vector<uint32_t> gids(6, 2);
    LogCapture log;
    Ref<VXTMXTiledMap> m = map(
        "<properties><property name=\"music\" value=\"rain\"/></properties>" + kTileset +
        "<tileset firstgid=\"9\" name=\"more\" tilewidth=\"32\" tileheight=\"32\"><image source=\"tiles.png\"/>"
        "<tile id=\"1\"><properties><property name=\"solid\" value=\"1\"/></properties></tile></tileset>" +
        layerElement("first", 3, 2, gids) + layerElement("hidden", 3, 2, gids, "visible=\"0\"") +
        "<layer name=\"csv\" width=\"3\" height=\"2\"><data encoding=\"csv\">2,2,2,2,2,2</data></layer>" +
        layerElement("third", 2, 4, {0, 10, 0, 0, 0, 0, 0, 0}) +
        "<objectgroup name=\"spawn\"><object name=\"hero\" x=\"1\" y=\"2\"/></objectgroup>");
    ASSERT_TRUE(m);
    // Only first and third become children: hidden has visible="0", and csv stores its data as
    // csv, so neither is added.
    ASSERT_EQ(m->childrenCount(), 2u);
    VXTMXLayer* first = m->layerNamed("first");
    VXTMXLayer* third = m->layerNamed("third");
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->zOrder(), 0);
    EXPECT_EQ(first->tag(), 0);
    // zOrder and tag count only the added layers, so third, the fourth layer in the file, gets 1.
    EXPECT_EQ(third->zOrder(), 1);
    EXPECT_EQ(third->tag(), 1);
    EXPECT_EQ(m->layerNamed("hidden"), nullptr);
    EXPECT_EQ(m->layerNamed("csv"), nullptr);
    EXPECT_EQ(first->tileset()->name(), "t");
    // third's only GID, 10, lies at or above the second tileset's firstgid of 9, so third uses
    // "more".
    EXPECT_EQ(third->tileset()->name(), "more");
    EXPECT_EQ(third->tileset()->imageSize(), CGSizeMake(128, 64));
    // Width 96 comes from first's 3 columns of 32 pixels, and height 128 from third's 4 rows of 32
    // pixels.
    EXPECT_EQ(m->contentSize(), CGSizeMake(96, 128));
    EXPECT_EQ(m->mapSize(), CGSizeMake(3, 2));
    EXPECT_EQ(m->tileSize(), CGSizeMake(32, 32));
    EXPECT_EQ(m->mapOrientation(), VXTMXOrientationOrtho);
    EXPECT_EQ(*m->propertyNamed("music"), Value("rain"));
    EXPECT_EQ(m->propertyNamed("none"), nullptr);
    // GID 10 is tile id 1 of the tileset with firstgid 9, the tile carrying the solid property;
    // GID 2 has no properties and gives nullptr.
    ASSERT_TRUE(m->propertiesForGID(10));
    EXPECT_EQ((*m->propertiesForGID(10))["solid"], Value("1"));
    EXPECT_EQ(m->propertiesForGID(2), nullptr);
    ASSERT_TRUE(m->objectGroupNamed("spawn"));
    EXPECT_TRUE(m->objectGroupNamed("spawn")->objectNamed("hero"));
    EXPECT_EQ(m->objectGroupNamed("nobody"), nullptr);
}

TEST_F(TMXTiledMapTest, LayersWithoutATilesetOrImageDrawNothingAndDoNotCrash) {
    LogCapture log;
    Ref<VXTMXTiledMap> noTileset = map(layerElement("l", 3, 2, {1, 2, 3, 0, 0, 0}));
    ASSERT_TRUE(noTileset && noTileset->layerNamed("l"));
    VXTMXLayer* layer = noTileset->layerNamed("l");
    EXPECT_EQ(layer->tileset(), nullptr);
    EXPECT_EQ(layer->texture(), nullptr);
    // Without a tileset the layer still gets one quad per non-zero cell, 3 here, with no texture.
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 3u);
    EXPECT_TRUE(layer->tileAt(CGPointMake(0, 0)));
    layer->setTileGID(5, CGPointMake(0, 1));

    Ref<VXTMXTiledMap> noImage =
        map("<tileset firstgid=\"1\" name=\"gone\" tilewidth=\"32\" tileheight=\"32\"><image source=\"gone.png\"/></tileset>" +
            layerElement("l", 3, 2, {1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(noImage && noImage->layerNamed("l"));
    EXPECT_EQ(noImage->layerNamed("l")->textureAtlas()->totalQuads(), 6u);
    beginSpriteFrame(width_, height_);
    noTileset->visit();
    noImage->visit();
    expectNoGLError();

    // A missing TMX file still yields a map object, just one with no layers.
    Ref<VXTMXTiledMap> missing = VXTMXTiledMap::tiledMapWithTMXFile(folder_.path("none.tmx"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->childrenCount(), 0u);
}

TEST_F(TMXTiledMapTest, DrawsEachOrientationsTilesWhereTheyBelong) {
    struct Probe {
        int x, y, tile;  // tile -1: nothing drawn
    };
    struct Case {
        const char* orientation;
        int tw, th;
        std::vector<Probe> probes;
    };
    // A 2 x 2 layer of GIDs 1, 2, 3, 8 (tiles 0, 1, 2, 7) drawn with 32 x 32 pixel tiles.
    const Case cases[] = {
        // Cells (0,0) at (0,32), (1,0) at (32,32), (0,1) at (0,0), (1,1) at (32,0).
        {"orthogonal", 32, 32, {{16, 48, 0}, {48, 48, 1}, {16, 16, 2}, {48, 16, 7}}},
        // Cells 32 x 16: (0,0) at (16,16), (1,0) at (32,8), (0,1) at (0,8), (1,1) at (16,0), drawn in that order.
        {"isometric", 32, 16, {{32, 44, 0}, {60, 12, 1}, {4, 12, 2}, {32, 4, 7}, {4, 60, -1}}},
        // (0,0) at (0,32), (1,0) at (24,16), (0,1) at (0,0), (1,1) at (24,-16).
        {"hexagonal", 32, 32, {{4, 60, 0}, {50, 40, 1}, {4, 4, 2}, {50, 4, 7}, {50, 60, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        Ref<VXTMXTiledMap> m = map(kTileset + layerElement("l", 2, 2, {1, 2, 3, 8}), 2, 2, c.orientation, c.tw, c.th);
        ASSERT_TRUE(m);
        beginSpriteFrame(width_, height_);
        m->visit();
        for (const Probe& p : c.probes) {
            if (p.tile >= 0) expectColour(p.x, p.y, p.tile);
            else EXPECT_EQ(pixelAt(p.x, p.y), (RGBA{0, 0, 0, 0})) << "at " << p.x << "," << p.y;
        }
    }
}
