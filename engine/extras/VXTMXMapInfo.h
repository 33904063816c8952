#pragma once
// Reads a TMX tile map (the XML file tile-map editors write) into plain records: the map's size,
// tile size and orientation, its tilesets, its tile layers with their GIDs, its object groups, and
// the properties of the map, layers, groups, objects and single tiles. VXTMXTiledMap builds its
// nodes from them. Map files are outside input: sizes are checked, decompression is bounded, and
// external files are looked up only inside the map's folder.
#include "engine/extras/VXTMXObjectGroup.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// Map orientations, numbered as the map's `orientation`.
inline constexpr int32_t VXTMXOrientationOrtho = 0;
inline constexpr int32_t VXTMXOrientationHex = 1;
inline constexpr int32_t VXTMXOrientationIso = 2;

/// Tile-data flags of a data element (a bit set).
enum : int32_t {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

/// What a property element belongs to.
enum class TMXProperty : int32_t { None = 0, Map = 1, Layer = 2, ObjectGroup = 3, Object = 4, Tile = 5 };

/// A tileset: one image cut into equal tiles, covering the GIDs from its first GID upwards.
class VXTMXTilesetInfo : public Object {
public:
    /// The tile's rectangle in the image, in pixels. A zero rectangle when the image size gives
    /// no whole column (image size unset or too small) or the GID lies below the first GID.
    CGRect rectForGID(uint32_t gid) const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    uint32_t firstGid() const { return firstGid_; }
    void setFirstGid(uint32_t gid) { firstGid_ = gid; }
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    uint32_t spacing() const { return spacing_; }
    void setSpacing(uint32_t spacing) { spacing_ = spacing; }
    uint32_t margin() const { return margin_; }
    void setMargin(uint32_t margin) { margin_ = margin; }
    const std::string& sourceImage() const { return sourceImage_; }
    void setSourceImage(std::string path) { sourceImage_ = std::move(path); }
    CGSize imageSize() const { return imageSize_; }
    void setImageSize(CGSize size) { imageSize_ = size; }

private:
    std::string name_;         // tileset name
    uint32_t firstGid_ = 0;    // GID of the first tile
    CGSize tileSize_;          // pixels
    uint32_t spacing_ = 0;     // pixels between tiles in the image
    uint32_t margin_ = 0;      // pixels around the tiles in the image
    std::string sourceImage_;  // the map's folder joined with the image's source
    CGSize imageSize_;         // pixels; 0 until a layer sets it from its texture
};

/// A tile layer as read: its size, GIDs, visibility, opacity, offset and properties.
class VXTMXLayerInfo : public Object {
public:
    /// True once tile data of width x height GIDs has been read.
    bool hasTiles() const { return !tiles_.empty(); }
    /// Hands the GID buffer over to the caller; the record keeps none afterwards.
    std::vector<uint32_t> takeTiles() { return std::move(tiles_); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    CGSize layerSize() const { return layerSize_; }
    void setLayerSize(CGSize size) { layerSize_ = size; }
    /// Width x height GIDs, row by row from the top row; empty until the data is read.
    const std::vector<uint32_t>& tiles() const { return tiles_; }
    void setTiles(std::vector<uint32_t> tiles) { tiles_ = std::move(tiles); }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint32_t minGID() const { return minGID_; }
    void setMinGID(uint32_t gid) { minGID_ = gid; }
    uint32_t maxGID() const { return maxGID_; }
    void setMaxGID(uint32_t gid) { maxGID_ = gid; }
    const Value::Dictionary& properties() const { return properties_; }
    Value::Dictionary& properties() { return properties_; }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }

private:
    std::string name_;               // layer name
    CGSize layerSize_;               // tiles
    std::vector<uint32_t> tiles_;    // owned until handed to a layer node
    bool visible_ = true;            // the layer is shown
    uint8_t opacity_ = 255;          // 0-255
    uint32_t minGID_ = 100000;       // kept by the layer node
    uint32_t maxGID_ = 0;            // kept by the layer node
    Value::Dictionary properties_;   // the layer's properties
    CGPoint offset_;                 // tiles
};

class VXTMXMapInfo : public Object {
public:
    /// The most cells a layer may have (width x height); larger layers get no tile data.
    static constexpr uint64_t kMaxLayerCells = uint64_t(1) << 24;
    /// How deep external tilesets may refer to further external tilesets.
    static constexpr int kMaxTilesetNesting = 4;

    /// A reader that has read the file (records stay empty when it cannot be read).
    static Ref<VXTMXMapInfo> formatWithTMXFile(const std::string& file);

    /// Stores the file name and reads the file; answers true (a bad file leaves the records empty
    /// or as far as they were read).
    virtual bool initWithTMXFile(const std::string& file);
    /// Reads the file (a bundle name or path) whole and parses it into the records; false when it
    /// cannot be read or the XML is malformed (what was read before the error stays).
    bool parseXMLFile(const std::string& file);

    /// Parser events: an element opens with its attributes (name, value pairs, null-terminated).
    void startElement(const char* name, const char** attributes);
    /// Parser events: character data inside an element.
    void foundCharacters(const char* s, int length);
    /// Parser events: an element closes.
    void endElement(const char* name);

    int32_t orientation() const { return orientation_; }
    void setOrientation(int32_t orientation) { orientation_ = orientation; }
    CGSize mapSize() const { return mapSize_; }
    void setMapSize(CGSize size) { mapSize_ = size; }
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    const std::vector<Ref<VXTMXLayerInfo>>& layers() const { return layers_; }
    const std::vector<Ref<VXTMXTilesetInfo>>& tilesets() const { return tilesets_; }
    const std::string& filename() const { return filename_; }
    const std::vector<Ref<VXTMXObjectGroup>>& objectGroups() const { return objectGroups_; }
    const Value::Dictionary& properties() const { return properties_; }
    /// GID to the properties of that tile.
    const std::map<uint32_t, Value::Dictionary>& tileProperties() const { return tileProperties_; }

private:
    void startMap(const Value::Dictionary& a);
    void startTileset(const Value::Dictionary& a);
    void startTile(const Value::Dictionary& a);
    void startLayer(const Value::Dictionary& a);
    void startObjectGroup(const Value::Dictionary& a);
    void startImage(const Value::Dictionary& a);
    void startData(const Value::Dictionary& a);
    void startObject(const Value::Dictionary& a);
    void startProperty(const Value::Dictionary& a);
    void endData();
    /// The GIDs of the collected data for a layer of `cells` cells; empty when they cannot be read.
    std::vector<uint32_t> decodeTiles(uint64_t cells) const;
    /// The map's folder joined with a source attribute; empty (with a log line) for a source that
    /// is absolute or climbs out of the folder.
    std::string pathInMapFolder(const std::string& source) const;

    std::string currentString;                 // characters collected inside a data element
    bool storingCharacters = false;            // characters are being collected
    int32_t layerAttribs = TMXLayerAttribNone; // tile-data flags of the current data element
    TMXProperty parentElement = TMXProperty::None;  // what a property element belongs to
    uint32_t parentGID_ = 0;                   // GID of the tile whose properties are being read
    std::string filename_;                     // the map file name passed in
    int32_t orientation_ = VXTMXOrientationOrtho;  // map orientation
    CGSize mapSize_;                           // tiles
    CGSize tileSize_;                          // pixels
    std::vector<Ref<VXTMXLayerInfo>> layers_;          // in file order
    std::vector<Ref<VXTMXTilesetInfo>> tilesets_;      // in file order
    std::vector<Ref<VXTMXObjectGroup>> objectGroups_;  // in file order
    Value::Dictionary properties_;             // map properties
    std::map<uint32_t, Value::Dictionary> tileProperties_;  // GID to that tile's properties
    std::optional<uint32_t> externalFirstGid_; // first GID of the external tileset being read
    int tilesetNesting_ = 0;                   // external tileset files being read
};
