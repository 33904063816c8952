/*
 * Builds the map node from a VXTMXMapInfo reader. It copies the reader's sizes, orientation,
 * object groups and properties, then turns each visible layer record that has tile data into a
 * VXTMXLayer child, choosing the tileset from the layer's GIDs. Later lookups search the children,
 * the copied groups and the copied property tables.
 */
#include "engine/extras/VXTMXTiledMap.h"

#include "platform/Log.h"

#include <algorithm>

Ref<VXTMXTiledMap> VXTMXTiledMap::tiledMapWithTMXFile(const std::string& file) {
    return create<VXTMXTiledMap>(&VXTMXTiledMap::initWithTMXFile, file);
}

bool VXTMXTiledMap::initWithTMXFile(const std::string& file) {
    if (!VXNode::init()) return false;
    // Content size starts at zero so that the loop can grow it to the largest layer; layers of
    // 320x480 and 640x240 give 640x480.
    setContentSize(CGSizeZero);
    Ref<VXTMXMapInfo> mapInfo = VXTMXMapInfo::formatWithTMXFile(file);
    if (!mapInfo) return false;
    mapSize_ = mapInfo->mapSize();
    tileSize_ = mapInfo->tileSize();
    mapOrientation_ = mapInfo->orientation();
    objectGroups_ = mapInfo->objectGroups();
    properties_ = mapInfo->properties();
    tileProperties_ = mapInfo->tileProperties();
    // n counts only the layers actually added, so z and tag stay consecutive; if the third record
    // is hidden, the fourth gets 2.
    int n = 0;
    for (VXTMXLayerInfo* layerInfo : mapInfo->layers()) {
        if (!layerInfo->visible()) continue;
        Ref<VXTMXLayer> layer = parseLayer(layerInfo, mapInfo);
        if (!layer) continue;
        VXNode::addChild(layer, n, n);
        ++n;
        CGSize current = contentSize(), size = layer->contentSize();
        // The size is the maximum on each axis, not a sum of the layers.
        setContentSize(CGSizeMake(std::max(current.width, size.width), std::max(current.height, size.height)));
    }
    return true;
}

Ref<VXTMXLayer> VXTMXTiledMap::parseLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) {
    // A record without tile data yields no node, and the caller moves on to the next layer.
    if (!layerInfo->hasTiles()) {
        vxLog("VXTMXTiledMap: layer \"%s\" has no readable tile data; it is left out", layerInfo->name().c_str());
        return nullptr;
    }
    // The tileset may be null here; it is passed on unchanged, and a null layer is skipped by the
    // caller.
    VXTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    Ref<VXTMXLayer> layer = VXTMXLayer::layerWithTilesetInfo(tileset, layerInfo, mapInfo);
    if (!layer) return nullptr;
    layer->setupTiles();
    return layer;
}

VXTMXTilesetInfo* VXTMXTiledMap::tilesetForLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) {
    const std::vector<uint32_t>& tiles = layerInfo->tiles();
    const auto& tilesets = mapInfo->tilesets();
    // The search runs from the last tileset backwards, and the first one reached wins. With first
    // GIDs 1 and 65, GIDs {0, 3, 70} pick the second tileset because 70 >= 65, while {0, 3} pick
    // the first. GID 0 marks an empty cell and never counts.
    for (auto tileset = tilesets.rbegin(); tileset != tilesets.rend(); ++tileset) {
        uint32_t first = (*tileset)->firstGid();
        bool reached = std::any_of(tiles.begin(), tiles.end(), [first](uint32_t gid) { return gid != 0 && gid >= first; });
        if (reached) return tileset->get();
    }
    vxLog("VXTMXTiledMap: layer \"%s\" uses no tileset of the map", layerInfo->name().c_str());
    return nullptr;
}

VXTMXLayer* VXTMXTiledMap::layerNamed(const std::string& name) const {
    // Before any child is added there is no children array, so the answer is null.
    if (!children_) return nullptr;
    for (VXNode* child : children_->objects<VXNode>()) {
        // Children that are not layers fail the cast and are skipped.
        auto* layer = dynamic_cast<VXTMXLayer*>(child);
        if (layer && layer->layerName() == name) return layer;
    }
    return nullptr;
}

VXTMXObjectGroup* VXTMXTiledMap::objectGroupNamed(const std::string& name) const {
    // Groups are searched in file order, and the first match is returned.
    for (VXTMXObjectGroup* group : objectGroups_)
        if (group->groupName() == name) return group;
    return nullptr;
}

const Value* VXTMXTiledMap::propertyNamed(const std::string& name) const { return properties_.find(name); }

const Value::Dictionary* VXTMXTiledMap::propertiesForGID(uint32_t gid) const {
    // A GID whose tile had no properties has no entry in the table.
    auto found = tileProperties_.find(gid);
    return found == tileProperties_.end() ? nullptr : &found->second;
}
