#pragma once
// One tile layer of a TMX map: a sprite batch node that draws every non-empty cell as a quad of
// its tileset's texture without keeping a sprite per tile. One reused sprite writes the quads; a
// sorted array of tile keys (x + y x width, y = 0 the top row) maps each cell to its quad, so tiles
// can be added, changed and removed while the quads stay in row order. Real sprites are made only
// for the tiles a caller asks for with tileAt; they share their cell's quad.
#include "engine/core/VXSpriteBatchNode.h"
#include "engine/extras/VXTMXMapInfo.h"
#include "platform/Value.h"

#include <cstdint>
#include <string>
#include <vector>

class VXSprite;

class VXTMXLayer : public VXSpriteBatchNode {
public:
    /// A layer of the record's tiles drawn with the tileset (null tileset: no texture).
    static Ref<VXTMXLayer> layerWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo,
                                                VXTMXMapInfo* mapInfo);

    VXTMXLayer();
    ~VXTMXLayer() override;

    /// The batch of the tileset's image with room for 35 % of the cells, the record's name, size,
    /// GIDs (taken over from the record), opacity and properties, and the map's tile size and
    /// orientation; placed at the record's offset. False when the record holds no tile data.
    virtual bool initWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo);
    /// Sets the tileset's image size from the texture, aliased filtering, the engine properties,
    /// and one quad per non-empty cell in row order.
    void setupTiles();
    /// Frees the GIDs and the key array; afterwards only drawing is possible.
    void releaseMap();

    /// The layer property of that name; null when there is none.
    const Value* propertyNamed(const std::string& name) const;
    /// The cell's GID; 0 for an empty cell, a cell outside the layer, or after releaseMap.
    uint32_t tileGIDAt(CGPoint position) const;
    /// The cell's sprite, made on first request and sharing the cell's quad: moving, scaling or
    /// tinting it changes that tile. Null for an empty cell or one outside the layer.
    VXSprite* tileAt(CGPoint position);
    /// Puts a tile in the cell (0 removes it); nothing for a cell outside the layer.
    void setTileGID(uint32_t gid, CGPoint position);
    /// Empties the cell; nothing for an empty cell or one outside the layer.
    void removeTileAt(CGPoint position);
    /// The cell's position in pixels for the layer's orientation.
    CGPoint positionAt(CGPoint position) const;

    using VXSpriteBatchNode::addChild;
    /// Does nothing: tiles are added only through setTileGID and tileAt.
    void addChild(VXNode* child, int z, int tag) override;
    /// Removes a tile sprite and empties its cell; null and non-children are ignored.
    void removeChild(VXNode* child, bool cleanup) override;
    /// Removes every tile sprite as removeChild does; the other tiles stay.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Changes only the child's z among the children: quads keep the order of their cells.
    void reorderChild(VXNode* child, int z) override;
    /// The batch's drawing, with alpha testing around it when the vertex z is automatic.
    void draw() override;

    const std::string& layerName() const { return layerName_; }
    void setLayerName(std::string name) { layerName_ = std::move(name); }
    CGSize layerSize() const { return layerSize_; }
    void setLayerSize(CGSize size) { layerSize_ = size; }
    /// Width x height GIDs, row by row from the top row (empty after releaseMap).
    const std::vector<uint32_t>& tiles() const { return tiles_; }
    VXTMXTilesetInfo* tileset() const { return tileset_.get(); }
    void setTileset(VXTMXTilesetInfo* tileset) { tileset_ = tileset; }
    uint32_t layerOrientation() const { return layerOrientation_; }
    void setLayerOrientation(uint32_t orientation) { layerOrientation_ = orientation; }
    CGSize mapTileSize() const { return mapTileSize_; }
    void setMapTileSize(CGSize size) { mapTileSize_ = size; }
    const Value::Dictionary& properties() const { return properties_; }
    void setProperties(Value::Dictionary properties) { properties_ = std::move(properties); }
    uint32_t minGID() const { return minGID_; }
    uint32_t maxGID() const { return maxGID_; }
    uint8_t opacity() const { return opacity_; }
    int32_t vertexZvalue() const { return vertexZvalue_; }
    bool useAutomaticVertexZ() const { return useAutomaticVertexZ_; }
    float alphaFuncValue() const { return alphaFuncValue_; }
    /// The keys of the cells that have a quad, ascending; a key's position is its quad's index.
    const std::vector<uint32_t>& atlasIndexArray() const { return atlasIndexArray_; }

protected:
    /// Writes the sprite's quad into the atlas at `index` (later quads move up), growing the atlas
    /// as needed; the sprite draws through this batch but does not become a child. False (with a
    /// log line) when the atlas cannot grow.
    bool addQuadFromSprite(VXSprite* sprite, uint32_t index);
    /// Adds the sprite as a child at atlas index `index` without adding a quad: it takes over the
    /// quad already there.
    void addSpriteWithoutQuad(VXSprite* sprite, uint32_t index, int tag);

private:
    bool contains(CGPoint position) const;
    uint32_t keyAt(CGPoint position) const;
    CGPoint calculateLayerOffset(CGPoint offset) const;
    int32_t vertexZForPos(CGPoint position) const;
    void parseInternalProperties();
    /// Re-initialises the reused sprite for the GID at the cell: rectangle, position, vertex z,
    /// anchor and opacity.
    VXSprite* reusedTileFor(uint32_t gid, CGPoint position);
    void appendTileForGID(uint32_t gid, CGPoint position);
    void insertTileForGID(uint32_t gid, CGPoint position);
    void updateTileForGID(uint32_t gid, CGPoint position);
    /// The position of an existing key in the key array; kNoIndex when it is missing.
    uint32_t atlasIndexForExistantZ(uint32_t z) const;
    /// The number of keys up to and including `z`.
    uint32_t atlasIndexForNewZ(uint32_t z) const;
    /// Moves the atlas index of every child sprite at `from` or above by `delta`.
    void shiftChildIndexes(uint32_t from, int delta);

    static constexpr uint32_t kNoIndex = UINT32_MAX;

    Ref<VXTMXTilesetInfo> tileset_;        // the one tileset of the layer; null when none fits
    std::string layerName_;                // layer name
    CGSize layerSize_;                     // tiles
    CGSize mapTileSize_;                   // the map's tile size in pixels
    std::vector<uint32_t> tiles_;          // width x height GIDs; owned
    uint32_t layerOrientation_ = 0;        // the map orientation
    Value::Dictionary properties_;         // a copy of the record's properties
    uint8_t opacity_ = 255;                // of every tile
    uint32_t minGID_ = 100000;             // smallest non-zero GID found while building
    uint32_t maxGID_ = 0;                  // largest GID found while building
    int32_t vertexZvalue_ = 0;             // fixed vertex z of all tiles
    bool useAutomaticVertexZ_ = false;     // vertex z computed per tile
    float alphaFuncValue_ = 0;             // alpha-test reference with automatic vertex z
    Ref<VXSprite> reusedTile_;             // writes the quads
    std::vector<uint32_t> atlasIndexArray_;  // sorted tile keys; owned
};
