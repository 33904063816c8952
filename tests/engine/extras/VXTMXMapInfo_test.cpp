/*
 * Tests VXTMXMapInfo reading TMX files written to a temporary folder. It covers map attributes,
 * inline and external tilesets, and tile layers in plain, gzip and zlib base64 data. It also
 * covers object groups and properties at each level. Each read() writes a 10 x 10 map of 32 x 32
 * tiles to maps/map.tmx, so relative sources resolve against maps/ and object y values flip
 * against a 320-pixel map height. Many cases feed broken tile data, references leaving the map
 * folder, truncated or missing files, or entity declarations, and expect what was read before to
 * survive. VXTMXTilesetInfo::rectForGID is tested separately with hand-set sizes.
 */
#include "engine/extras/VXTMXMapInfo.h"

#include "tests/engine/extras/TMXTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {
// Margin 1 and spacing 2. The image element's width and height are not taken as the tileset's
// image size, which the first test expects to stay 0 x 0.
const std::string kTileset =
    "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" margin=\"1\">"
    "<image source=\"ground.png\" width=\"256\" height=\"64\"/></tileset>\n";

std::vector<uint32_t> countingGids(size_t n, uint32_t first = 1) {
    std::vector<uint32_t> gids(n);
    // Fills n consecutive GIDs starting at first; for example, n 3 with first 300 gives 300, 301,
    // 302.
    std::iota(gids.begin(), gids.end(), first);
    return gids;
}

class TMXMapInfoTest : public ::testing::Test {
protected:
    Ref<VXTMXMapInfo> read(const std::string& body, const std::string& orientation = "orthogonal") {
        // The map lives one folder down, so paths in it resolve against maps/ within the temporary
        // folder.
        return VXTMXMapInfo::formatWithTMXFile(writeText(folder_, "maps/map.tmx", mapDocument(orientation, 10, 10, 32, 32, body)));
    }
    TempFolder folder_;
};
}  // namespace

TEST_F(TMXMapInfoTest, ReadsMapAttributesForEachOrientation) {
    const std::pair<std::string, int32_t> cases[] = {
        {"orthogonal", VXTMXOrientationOrtho}, {"isometric", VXTMXOrientationIso},
        {"hexagonal", VXTMXOrientationHex},    {"staggered", VXTMXOrientationOrtho},  // unknown: left as it was
    };
    for (const auto& [name, orientation] : cases) {
        SCOPED_TRACE(name);
        Ref<VXTMXMapInfo> info = read(kTileset, name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->orientation(), orientation);
        EXPECT_EQ(info->mapSize(), CGSizeMake(10, 10));
        EXPECT_EQ(info->tileSize(), CGSizeMake(32, 32));
        ASSERT_EQ(info->tilesets().size(), 1u);
        VXTMXTilesetInfo* tileset = info->tilesets()[0];
        EXPECT_EQ(tileset->name(), "ground");
        EXPECT_EQ(tileset->firstGid(), 1u);
        EXPECT_EQ(tileset->spacing(), 2u);
        EXPECT_EQ(tileset->margin(), 1u);
        EXPECT_EQ(tileset->tileSize(), CGSizeMake(32, 32));
        // The image's relative source is joined with the map's folder.
        EXPECT_EQ(tileset->sourceImage(), folder_.path("maps/ground.png"));
        EXPECT_EQ(tileset->imageSize(), CGSizeMake(0, 0));
    }
}

TEST_F(TMXMapInfoTest, ReadsGzipPlainAndZlibLayersEachByItsOwnAttributes) {
    std::vector<uint32_t> a = countingGids(100, 1), b = countingGids(100, 300), c(100, 7);
    // The last GID's four bytes all differ, so the 32-bit values must come back with each byte in
    // place.
    c[99] = 0x01020304;
    Ref<VXTMXMapInfo> info = read(kTileset + layerElement("a", 10, 10, a, "", TileEncoding::Gzip) +
                                  layerElement("b", 10, 10, b, "", TileEncoding::Plain) +
                                  layerElement("c", 10, 10, c, "", TileEncoding::Zlib));
    ASSERT_EQ(info->layers().size(), 3u);
    // Layers appear in document order, each decoded by its own encoding and compression
    // attributes.
    EXPECT_EQ(info->layers()[0]->tiles(), a);
    EXPECT_EQ(info->layers()[1]->tiles(), b);
    EXPECT_EQ(info->layers()[2]->tiles(), c);
    EXPECT_EQ(info->layers()[0]->name(), "a");
    EXPECT_EQ(info->layers()[0]->layerSize(), CGSizeMake(10, 10));
}

TEST_F(TMXMapInfoTest, CompressedDataLongerThanTheLayerIsReadUpToTheLayerOnly) {
    // 100 cells declared, a stream of 100000 GIDs given: only the first 100 are inflated.
    std::vector<uint32_t> many = countingGids(100000);
    Ref<VXTMXMapInfo> info = read(kTileset + layerElement("a", 10, 10, many, "", TileEncoding::Zlib));
    ASSERT_EQ(info->layers().size(), 1u);
    EXPECT_EQ(info->layers()[0]->tiles(), countingGids(100));
}

TEST_F(TMXMapInfoTest, LayerVisibilityOpacityAndOffset) {
    std::vector<uint32_t> gids(100, 1);
    Ref<VXTMXMapInfo> info = read(kTileset + layerElement("hidden", 10, 10, gids, "visible=\"0\"") +
                                  layerElement("word", 10, 10, gids, "visible=\"false\" opacity=\"0.5\" x=\"2\" y=\"3\"") +
                                  layerElement("plain", 10, 10, gids));
    ASSERT_EQ(info->layers().size(), 3u);
    EXPECT_FALSE(info->layers()[0]->visible());
    // Only visible="0" hides a layer; the word false leaves it visible.
    EXPECT_TRUE(info->layers()[1]->visible());
    // Opacity 0.5 becomes 0.5 x 255 = 127.5, stored as 127. The x and y attributes become the
    // offset without scaling by tile size.
    EXPECT_EQ(info->layers()[1]->opacity(), 127);
    EXPECT_EQ(info->layers()[1]->offset(), CGPointMake(2, 3));
    EXPECT_EQ(info->layers()[2]->opacity(), 255);
    // The reader leaves the GID range at min 100000 and max 0 rather than computing it from the
    // tiles.
    EXPECT_EQ(info->layers()[2]->minGID(), 100000u);
    EXPECT_EQ(info->layers()[2]->maxGID(), 0u);
}

TEST_F(TMXMapInfoTest, ObjectsAreFlippedToABottomUpOriginAndOffsetByTheirGroup) {
    Ref<VXTMXMapInfo> info = read(
        "<objectgroup name=\"things\"><object name=\"door\" type=\"exit\" x=\"40\" y=\"32\" width=\"8\" height=\"16\"/>"
        "<object name=\"bare\" x=\"5\" y=\"0\"/></objectgroup>"
        "<objectgroup name=\"moved\" x=\"1\" y=\"2\"><object name=\"key\" x=\"0\" y=\"0\" height=\"4\"/></objectgroup>");
    ASSERT_EQ(info->objectGroups().size(), 2u);
    VXTMXObjectGroup* things = info->objectGroups()[0];
    EXPECT_EQ(things->groupName(), "things");
    const Value::Dictionary* door = things->objectNamed("door");
    ASSERT_TRUE(door);
    EXPECT_EQ((*door)["x"], Value(40));
    // y becomes the map height in pixels minus y minus height: 320 - 32 - 16 = 272. x comes back
    // as a number, while width, height and type stay text.
    EXPECT_EQ((*door)["y"], Value(320 - 32 - 16));
    EXPECT_EQ((*door)["type"], Value("exit"));
    EXPECT_EQ((*door)["width"], Value("8"));
    EXPECT_EQ((*door)["height"], Value("16"));
    // With no height attribute, y 0 maps to the full 320.
    EXPECT_EQ((*things->objectNamed("bare"))["y"], Value(320));
    // objectNamed returns null for a name no object has.
    EXPECT_EQ(things->objectNamed("nobody"), nullptr);

    VXTMXObjectGroup* moved = info->objectGroups()[1];
    // The group's x 1 and y 2 are multiplied by the 32 x 32 tile size.
    EXPECT_EQ(moved->positionOffset(), CGPointMake(32, 64));
    const Value::Dictionary* key = moved->objectNamed("key");
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)["x"], Value(32));
    // The group offset is added to x (0 + 32) and taken off the flipped y: 320 - 64 - 4 = 252.
    EXPECT_EQ((*key)["y"], Value(320 - 64 - 4));
}

TEST_F(TMXMapInfoTest, PropertiesLandWithTheElementThatHoldsThem) {
    Ref<VXTMXMapInfo> info = read(
        "<properties><property name=\"level\" value=\"1\"/></properties>" + kTileset +
        "<tileset firstgid=\"50\" name=\"more\" tilewidth=\"32\" tileheight=\"32\">"
        "<tile id=\"3\"><properties><property name=\"old\" value=\"x\"/></properties></tile>"
        "<tile id=\"4\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile>"
        "<tile id=\"3\"><properties><property name=\"new\" value=\"y\"/></properties></tile></tileset>" +
        layerElement("a", 10, 10, std::vector<uint32_t>(100, 1)) +
        "<objectgroup name=\"g\"><properties><property name=\"team\" value=\"red\"/></properties>"
        "<object name=\"o\" x=\"0\" y=\"0\"><properties><property name=\"hp\" value=\"3\"/></properties></object>"
        "</objectgroup>");
    EXPECT_EQ(info->properties()["level"], Value("1"));
    // Tile properties are keyed by the tileset's first GID plus the tile id: 50 + 3 = 53.
    ASSERT_EQ(info->tileProperties().count(53), 1u);
    // A second tile element with id 3 replaces the earlier properties rather than merging with
    // them.
    EXPECT_FALSE(info->tileProperties().at(53).contains("old"));
    EXPECT_EQ(info->tileProperties().at(53)["new"], Value("y"));
    EXPECT_EQ(info->tileProperties().at(54)["solid"], Value("yes"));
    VXTMXObjectGroup* group = info->objectGroups()[0];
    EXPECT_EQ(*group->propertyNamed("team"), Value("red"));
    // An object's properties stay on that object and do not appear on its group.
    EXPECT_EQ(group->propertyNamed("hp"), nullptr);
    EXPECT_EQ((*group->objectNamed("o"))["hp"], Value("3"));
    // Properties held by the map, tileset, group and object do not spill onto the layer.
    EXPECT_TRUE(info->layers()[0]->properties().empty());
}

TEST_F(TMXMapInfoTest, LayerPropertiesGoToTheLastLayer) {
    std::string layer = "<layer name=\"a\" width=\"1\" height=\"1\"><properties><property name=\"vx_vertexz\" "
                        "value=\"automatic\"/></properties>" +
                        dataElement({1}) + "</layer>";
    Ref<VXTMXMapInfo> info = read(kTileset + layer);
    ASSERT_EQ(info->layers().size(), 1u);
    // A properties element inside a layer attaches to the layer being read, and the tile data
    // after it still decodes.
    EXPECT_EQ(info->layers()[0]->properties()["vx_vertexz"], Value("automatic"));
    EXPECT_EQ(info->layers()[0]->tiles(), std::vector<uint32_t>{1});
}

TEST_F(TMXMapInfoTest, ExternalTilesetTakesTheFirstGidOfItsReference) {
    writeText(folder_, "maps/sets/ext.tsx",
              "<?xml version=\"1.0\"?><tileset name=\"ext\" tilewidth=\"16\" tileheight=\"16\">"
              "<image source=\"ext.png\"/><tile id=\"2\"><properties><property name=\"kind\" value=\"water\"/>"
              "</properties></tile></tileset>");
    Ref<VXTMXMapInfo> info = read(kTileset + "<tileset firstgid=\"5\" source=\"sets/ext.tsx\"/>");
    ASSERT_EQ(info->tilesets().size(), 2u);
    VXTMXTilesetInfo* ext = info->tilesets()[1];
    EXPECT_EQ(ext->name(), "ext");
    // The firstgid comes from the map's reference, since the external file gives none.
    EXPECT_EQ(ext->firstGid(), 5u);
    EXPECT_EQ(ext->sourceImage(), folder_.path("maps/ext.png"));  // joined with the map's folder
    ext->setImageSize(CGSizeMake(64, 64));
    // With a 64 x 64 image, GID 5, the set's first, is the 16 x 16 tile at the origin.
    EXPECT_EQ(ext->rectForGID(5), CGRectMake(0, 0, 16, 16));
    ASSERT_EQ(info->tileProperties().count(7), 1u);
    // Tile id 2 of the external set is keyed as 5 + 2 = 7.
    EXPECT_EQ(info->tileProperties().at(7)["kind"], Value("water"));
    EXPECT_EQ(info->tilesets()[0]->firstGid(), 1u);
}

TEST_F(TMXMapInfoTest, ExternalFilesOutsideTheMapFolderOrMissingChangeNothing) {
    writeText(folder_, "secret.tsx", "<tileset name=\"secret\" tilewidth=\"8\" tileheight=\"8\"/>");
    writeText(folder_, "maps/self.tsx", "<tileset source=\"self.tsx\" firstgid=\"9\"/>");
    LogCapture log;
    // Each reference here is rejected: a parent-folder path, an absolute path, a missing file, and
    // a tileset file pointing at itself. The last inline tileset is kept, but its image path
    // climbs out of the map folder.
    Ref<VXTMXMapInfo> info = read(kTileset + "<tileset firstgid=\"20\" source=\"../secret.tsx\"/>"
                                             "<tileset firstgid=\"30\" source=\"" + folder_.path("secret.tsx") + "\"/>"
                                             "<tileset firstgid=\"40\" source=\"missing.tsx\"/>"
                                             "<tileset firstgid=\"50\" source=\"self.tsx\"/>"
                                             "<tileset firstgid=\"60\" name=\"up\"><image source=\"a/../../x.png\"/></tileset>");
    // Only ground and up are added; no rejected reference creates a tileset.
    ASSERT_EQ(info->tilesets().size(), 2u);
    EXPECT_EQ(info->tilesets()[0]->name(), "ground");
    EXPECT_EQ(info->tilesets()[0]->firstGid(), 1u);  // not overwritten by the failed references
    EXPECT_EQ(info->tilesets()[1]->name(), "up");
    // The image path that escapes the map folder is dropped, leaving an empty source.
    EXPECT_EQ(info->tilesets()[1]->sourceImage(), "");
}

TEST(TMXTilesetInfoTest, RectForGIDCountsColumnsFromTheImageWidth) {
    struct Case {
        float imageWidth;
        uint32_t margin, spacing, gid;
        CGRect rect;
    };
    // Columns are (image width - 2 x margin + spacing) / (tile width + spacing), and the GID's
    // index from firstGid fills rows left to right. For example, 256 wide gives 8 columns, and
    // index 4 with 3 columns is row 1, column 1.
    const Case cases[] = {
        {256, 0, 0, 10 + 9, CGRectMake(32, 32, 32, 32)},  // 8 columns: first + 9 is row 1, column 1
        {256, 0, 0, 10, CGRectMake(0, 0, 32, 32)},
        {104, 1, 2, 10 + 4, CGRectMake(1 + 34, 1 + 34, 32, 32)},  // (104 - 2 + 2) / 34 = 3 columns
        {0, 0, 0, 11, CGRectZero},    // image size not set yet
        {31, 0, 0, 11, CGRectZero},   // narrower than a tile
        {256, 0, 0, 9, CGRectZero},   // below the tileset's first GID
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gid);
        Ref<VXTMXTilesetInfo> tileset = makeRef<VXTMXTilesetInfo>();
        tileset->setFirstGid(10);
        tileset->setTileSize(CGSizeMake(32, 32));
        tileset->setMargin(c.margin);
        tileset->setSpacing(c.spacing);
        tileset->setImageSize(CGSizeMake(c.imageWidth, 64));
        EXPECT_EQ(tileset->rectForGID(c.gid), c.rect);
    }
    Ref<VXTMXTilesetInfo> zeroTiles = makeRef<VXTMXTilesetInfo>();
    zeroTiles->setImageSize(CGSizeMake(64, 64));
    // A tileset left at its defaults apart from the image size also yields CGRectZero.
    EXPECT_EQ(zeroTiles->rectForGID(1), CGRectZero);
}

TEST_F(TMXMapInfoTest, UnreadableTileDataLeavesTheLayerWithoutTiles) {
    std::vector<uint32_t> gids(100, 1);
    std::string plain = base64(gidBytes(gids));
    std::vector<uint8_t> zipped = deflateBytes(gidBytes(gids), true);
    // Keeps only the first half of the compressed stream.
    std::vector<uint8_t> cut(zipped.begin(), zipped.begin() + long(zipped.size() / 2));
    std::vector<uint8_t> corrupt = zipped;
    // Flips every bit of one byte inside the compressed stream.
    corrupt[12] ^= 0xFF;
    // Each case fails to yield 100 GIDs in a different way: short base64, only 99 GIDs, cut,
    // altered or mislabelled compression, csv, or no text at all.
    const std::pair<std::string, std::string> cases[] = {
        {"truncated base64", "<data encoding=\"base64\">" + plain.substr(0, plain.size() - 3) + "</data>"},
        {"short plain data", "<data encoding=\"base64\">" + base64(gidBytes(std::vector<uint32_t>(99, 1))) + "</data>"},
        {"cut gzip stream", "<data encoding=\"base64\" compression=\"gzip\">" + base64(cut) + "</data>"},
        {"corrupt gzip stream", "<data encoding=\"base64\" compression=\"gzip\">" + base64(corrupt) + "</data>"},
        {"not compressed as said", "<data encoding=\"base64\" compression=\"zlib\">" + plain + "</data>"},
        {"csv", "<data encoding=\"csv\">1,1,1</data>"},
        {"empty", "<data encoding=\"base64\"></data>"},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        LogCapture log;
        // A good layer follows each bad one, showing the reader recovers for the next element.
        Ref<VXTMXMapInfo> info = read(kTileset + "<layer name=\"bad\" width=\"10\" height=\"10\">" + data + "</layer>" +
                                      layerElement("good", 10, 10, gids));
        ASSERT_EQ(info->layers().size(), 2u);
        EXPECT_FALSE(info->layers()[0]->hasTiles());
        EXPECT_EQ(info->layers()[1]->tiles(), gids);  // flags and text were reset after the bad element
    }
}

TEST_F(TMXMapInfoTest, LayersWithoutCellsOrTooManyAreNotDecoded) {
    std::string zipped = dataElement({1, 2}, TileEncoding::Zlib);
    LogCapture log;
    // Data before any layer adds no layer. The width-0, negative and 100000 x 100000 layers are
    // still listed, but none is decoded.
    Ref<VXTMXMapInfo> info = read(zipped +  // data before any layer
                                  "<layer name=\"flat\" width=\"0\" height=\"5\">" + zipped + "</layer>"
                                  "<layer name=\"negative\" width=\"-2\" height=\"-1\">" + zipped + "</layer>"
                                  "<layer name=\"huge\" width=\"100000\" height=\"100000\">" + zipped + "</layer>");
    ASSERT_EQ(info->layers().size(), 3u);
    for (const auto& layer : info->layers()) EXPECT_FALSE(layer->hasTiles()) << layer->name();
}

TEST_F(TMXMapInfoTest, MalformedOrMissingFilesKeepWhatWasRead) {
    LogCapture log;
    std::string whole = mapDocument("isometric", 4, 4, 16, 16, kTileset + layerElement("a", 1, 1, {3}));
    // 8 is the length of </layer>, so the cut keeps the closed layer and ends inside an unfinished
    // objectgroup tag.
    std::string cut = whole.substr(0, whole.find("</layer>") + 8) + "<objectgroup";
    Ref<VXTMXMapInfo> truncated = VXTMXMapInfo::formatWithTMXFile(writeText(folder_, "cut.tmx", cut));
    ASSERT_TRUE(truncated);
    // Everything read before the parse failed is kept.
    EXPECT_EQ(truncated->orientation(), VXTMXOrientationIso);
    ASSERT_EQ(truncated->layers().size(), 1u);
    EXPECT_EQ(truncated->layers()[0]->tiles(), std::vector<uint32_t>{3});

    Ref<VXTMXMapInfo> missing = VXTMXMapInfo::formatWithTMXFile(folder_.path("none.tmx"));
    // A missing file still yields an object, empty apart from its filename.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->layers().empty());
    EXPECT_TRUE(missing->tilesets().empty());
    EXPECT_EQ(missing->mapSize(), CGSizeMake(0, 0));
    EXPECT_EQ(missing->filename(), folder_.path("none.tmx"));
}

TEST_F(TMXMapInfoTest, EntityDeclarationsStopTheParse) {
    LogCapture log;
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                       "<map width=\"3\" height=\"3\"><properties><property name=\"p\" value=\"&b;\"/></properties></map>";
    // The DOCTYPE declares entities and reading stops there, so neither the map's size nor the
    // property is taken.
    Ref<VXTMXMapInfo> info = VXTMXMapInfo::formatWithTMXFile(writeText(folder_, "bomb.tmx", bomb));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->properties().empty());
    EXPECT_EQ(info->mapSize(), CGSizeMake(0, 0));
}
