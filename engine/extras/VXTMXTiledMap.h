#pragma once
// A node built from a TMX file: one VXTMXLayer child per visible tile layer (z and tag counting
// the layers added), plus the map's object groups and properties for the caller to query.
#include "engine/core/VXNode.h"
#include "engine/extras/VXTMXLayer.h"
#include "engine/extras/VXTMXMapInfo.h"
#include "platform/Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VXTMXTiledMap : public VXNode {
public:
    /// A map of the file; a file that cannot be read gives a map without layers.
    static Ref<VXTMXTiledMap> tiledMapWithTMXFile(const std::string& file);

    /// Reads the file and adds its visible layers; a layer without readable tile data is skipped
    /// with a log line. The content size covers every layer.
    virtual bool initWithTMXFile(const std::string& file);

    /// The first layer child with that name; null when none has it.
    VXTMXLayer* layerNamed(const std::string& name) const;
    /// The first object group with that name; null when none has it.
    VXTMXObjectGroup* objectGroupNamed(const std::string& name) const;
    /// The map property of that name; null when there is none.
    const Value* propertyNamed(const std::string& name) const;
    /// The properties of the tile with that GID; null when it has none.
    const Value::Dictionary* propertiesForGID(uint32_t gid) const;

    CGSize mapSize() const { return mapSize_; }
    CGSize tileSize() const { return tileSize_; }
    int32_t mapOrientation() const { return mapOrientation_; }
    const std::vector<Ref<VXTMXObjectGroup>>& objectGroups() const { return objectGroups_; }
    const Value::Dictionary& properties() const { return properties_; }

private:
    /// The layer node of the record, its tiles set up; null when it cannot be built.
    Ref<VXTMXLayer> parseLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo);
    /// The last tileset whose first GID some non-empty cell of the layer reaches; null when none.
    static VXTMXTilesetInfo* tilesetForLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo);

    CGSize mapSize_;                                        // tiles
    CGSize tileSize_;                                       // pixels
    int32_t mapOrientation_ = VXTMXOrientationOrtho;        // 0 orthogonal, 1 hexagonal, 2 isometric
    std::vector<Ref<VXTMXObjectGroup>> objectGroups_;       // from the reader
    Value::Dictionary properties_;                          // map properties
    std::map<uint32_t, Value::Dictionary> tileProperties_;  // GID to that tile's properties
};
