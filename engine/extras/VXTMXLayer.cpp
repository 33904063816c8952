/*
 * Builds and edits one tile layer as a sprite batch. initWithTilesetInfo copies the layer record
 * and sizes the batch, then setupTiles writes one quad per non-empty cell through a single reused
 * sprite. tiles_ holds every cell's GID, and atlasIndexArray_ holds the keys of the cells that
 * have a quad, kept sorted so that a key's position is its quad's index. setTileGID picks removal,
 * insertion or an in-place rewrite, and each insertion or removal moves the atlas indexes of the
 * sprites tileAt made. setupTiles must run before any per-cell edit; after releaseMap every cell
 * query sees an empty layer.
 */
#include "engine/extras/VXTMXLayer.h"

#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Convert.h"
#include "platform/GLES.h"
#include "platform/Log.h"
#include "platform/Parse.h"

#include <algorithm>

Ref<VXTMXLayer> VXTMXLayer::layerWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo,
                                                 VXTMXMapInfo* mapInfo) {
    return create<VXTMXLayer>(&VXTMXLayer::initWithTilesetInfo, tileset, layerInfo, mapInfo);
}

VXTMXLayer::VXTMXLayer() = default;
VXTMXLayer::~VXTMXLayer() = default;

bool VXTMXLayer::initWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    CGSize size = layerInfo->layerSize();
    uint64_t cells = layerInfo->tiles().size();
    // The GID count must equal width x height exactly, because keyAt and setupTiles index tiles_
    // as a full grid; a 10x8 layer needs 80 GIDs.
    if (cells == 0 || cells != uint64_t(toUInt(size.width)) * toUInt(size.height)) {
        vxLog("VXTMXLayer: layer \"%s\" has no tile data for its %gx%g cells", layerInfo->name().c_str(),
              double(size.width), double(size.height));
        return false;
    }
    Ref<VXTexture2D> texture = tileset ? VXTextureCache::sharedTextureCache()->addImage(tileset->sourceImage()) : nullptr;
    // The atlas starts with room for 35 % of the cells plus one (100 cells give 36);
    // addQuadFromSprite grows it when more tiles are added.
    if (!VXSpriteBatchNode::initWithTexture(texture, uint32_t(cells * 0.35f + 1))) return false;
    layerName_ = layerInfo->name();
    layerSize_ = size;
    tiles_ = layerInfo->takeTiles();
    // The record's GID bounds are kept as a starting point, and setupTiles widens them with each
    // non-empty cell it draws.
    minGID_ = layerInfo->minGID();
    maxGID_ = layerInfo->maxGID();
    opacity_ = layerInfo->opacity();
    properties_ = layerInfo->properties();
    tileset_ = tileset;
    mapTileSize_ = mapInfo->tileSize();
    layerOrientation_ = uint32_t(mapInfo->orientation());
    // The record's offset is in tiles; calculateLayerOffset turns it into pixels for the
    // orientation read just above, so the orientation must be set first.
    setPositionInPixels(calculateLayerOffset(layerInfo->offset()));
    atlasIndexArray_.reserve(size_t(cells));
    setContentSizeInPixels(CGSizeMake(size.width * mapTileSize_.width, size.height * mapTileSize_.height));
    // These are defaults; parseInternalProperties, called from setupTiles, may override them from
    // the layer properties.
    useAutomaticVertexZ_ = false;
    vertexZvalue_ = 0;
    alphaFuncValue_ = 0;
    return true;
}

void VXTMXLayer::setupTiles() {
    VXTexture2D* texture = this->texture();
    // The tileset needs the real image size for rectForGID to count its columns, so this runs
    // before any quad is written.
    if (tileset_ && texture) tileset_->setImageSize(texture->contentSizeInPixels());
    if (texture) texture->setAliasTexParameters();
    // The properties must be read before the loop, because vertexZForPos, called for every quad,
    // depends on useAutomaticVertexZ_ and vertexZvalue_.
    parseInternalProperties();
    uint32_t width = uint32_t(layerSize_.width), height = uint32_t(layerSize_.height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Cells are scanned row by row from the top, so keys rise monotonically and
            // appendTileForGID can always add at the end of the key array.
            uint32_t gid = tiles_[x + y * width];
            if (gid == 0) continue;
            appendTileForGID(gid, CGPointMake(float(x), float(y)));
            minGID_ = std::min(gid, minGID_);
            maxGID_ = std::max(gid, maxGID_);
        }
    }
}

void VXTMXLayer::releaseMap() {
    tiles_ = {};
    atlasIndexArray_ = {};
}

const Value* VXTMXLayer::propertyNamed(const std::string& name) const { return properties_.find(name); }

void VXTMXLayer::parseInternalProperties() {
    if (const Value* vertexZ = properties_.find("vx_vertexz")) {
        // The value "automatic" makes vertexZForPos compute z per cell; any other value is read as
        // a fixed integer z for every tile.
        if (vertexZ->asString() == "automatic") useAutomaticVertexZ_ = true;
        else vertexZvalue_ = vertexZ->intValue();
    }
    if (const Value* alpha = properties_.find("vx_alpha_func")) alphaFuncValue_ = alpha->floatValue();
}

// ---- Cells

bool VXTMXLayer::contains(CGPoint p) const {
    // After releaseMap, tiles_ is empty, so every cell counts as outside and tileGIDAt, tileAt and
    // setTileGID do nothing.
    return !tiles_.empty() && p.x >= 0 && p.y >= 0 && p.x < layerSize_.width && p.y < layerSize_.height;
}

// Fractional coordinates truncate: (2.7, 1) in a layer 10 wide gives key 12.
uint32_t VXTMXLayer::keyAt(CGPoint p) const { return uint32_t(p.x) + uint32_t(p.y) * uint32_t(layerSize_.width); }

uint32_t VXTMXLayer::tileGIDAt(CGPoint position) const { return contains(position) ? tiles_[keyAt(position)] : 0; }

VXSprite* VXTMXLayer::tileAt(CGPoint position) {
    uint32_t gid = tileGIDAt(position);
    if (gid == 0) return nullptr;
    uint32_t z = keyAt(position);
    // Tile sprites are tagged with their cell key, so a second request for the same cell returns
    // the first sprite.
    if (auto* existing = static_cast<VXSprite*>(getChildByTag(int(z)))) return existing;
    // The new sprite takes over the quad already at the cell's index instead of adding one, so the
    // atlas keeps exactly one quad per tile.
    uint32_t index = atlasIndexForExistantZ(z);
    if (index == kNoIndex) return nullptr;
    CGRect rect = tileset_ ? tileset_->rectForGID(gid) : CGRectZero;
    Ref<VXSprite> tile = makeRef<VXSprite>();
    if (!tile->initWithBatchNodeRectInPixels(this, rect)) return nullptr;
    tile->setPositionInPixels(positionAt(position));
    tile->setVertexZ(float(vertexZForPos(position)));
    tile->setAnchorPoint(CGPointZero);
    tile->setOpacity(opacity_);
    addSpriteWithoutQuad(tile, index, int(z));
    return tile.get();
}

void VXTMXLayer::setTileGID(uint32_t gid, CGPoint position) {
    if (!contains(position)) return;
    uint32_t current = tileGIDAt(position);
    if (gid == current) return;
    // Choosing here keeps the key array in step with the cells: emptying removes a key, filling an
    // empty cell inserts one, and a change keeps it.
    if (gid == 0) return removeTileAt(position);
    if (current == 0) return insertTileForGID(gid, position);
    uint32_t z = keyAt(position);
    // A cell that already has a sprite is changed through that sprite, so the sprite and its quad
    // keep showing the same tile.
    if (auto* sprite = static_cast<VXSprite*>(getChildByTag(int(z)))) {
        CGRect rect = tileset_ ? tileset_->rectForGID(gid) : CGRectZero;
        sprite->setTextureRectInPixels(rect, false, rect.size);
        tiles_[z] = gid;
        return;
    }
    // Without a sprite, the reused sprite overwrites the cell's quad in place.
    updateTileForGID(gid, position);
}

void VXTMXLayer::removeTileAt(CGPoint position) {
    if (tileGIDAt(position) == 0) return;
    uint32_t z = keyAt(position);
    uint32_t index = atlasIndexForExistantZ(z);
    if (index == kNoIndex) return;
    // The GID and the key are dropped before the quad goes, so that atlas indexes again match
    // positions in the key array.
    tiles_[z] = 0;
    atlasIndexArray_.erase(atlasIndexArray_.begin() + index);
    if (VXNode* sprite = getChildByTag(int(z))) {
        VXSpriteBatchNode::removeChild(sprite, true);  // takes its quad with it
        return;
    }
    // Without a sprite the quad is removed directly, and each tile sprite above it moves down one
    // index to follow its quad.
    textureAtlas()->removeQuadAtIndex(index);
    shiftChildIndexes(index, -1);
}

// ---- Children

void VXTMXLayer::addChild(VXNode*, int, int) {
    // Logging instead of adding keeps every child tied to a cell and its quad.
    vxLog("VXTMXLayer: addChild is not supported; tiles are added with setTileGID or tileAt");
}

void VXTMXLayer::removeChild(VXNode* child, bool cleanup) {
    auto* sprite = dynamic_cast<VXSprite*>(child);
    // Only sprites already among this layer's children are handled; anything else is ignored.
    if (!sprite || !children_ || !children_->containsObject(sprite)) return;
    uint32_t index = sprite->atlasIndex();
    if (index < atlasIndexArray_.size()) {
        // The sprite's atlas index finds its key in the key array, which gives the cell to empty.
        uint32_t z = atlasIndexArray_[index];
        if (z < tiles_.size()) tiles_[z] = 0;
        atlasIndexArray_.erase(atlasIndexArray_.begin() + index);
    }
    VXSpriteBatchNode::removeChild(sprite, cleanup);
}

void VXTMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    if (!children_) return;
    // The children are copied first because removeChild changes children_ while the loop runs.
    Ref<VXArray> children = VXArray::arrayWithArray(children_.get());
    for (VXNode* child : children->objects<VXNode>()) removeChild(child, cleanup);
}

// The call goes to VXNode directly, skipping the batch node's reordering, so that quads stay in
// cell order.
void VXTMXLayer::reorderChild(VXNode* child, int z) { VXNode::reorderChild(child, z); }

void VXTMXLayer::draw() {
    if (!useAutomaticVertexZ_) return VXSpriteBatchNode::draw();
    glEnable(GL_ALPHA_TEST);
    // Pixels with alpha at or below alphaFuncValue_ are discarded. This makes transparent parts of
    // tiles with per-cell z write no depth.
    glAlphaFunc(GL_GREATER, alphaFuncValue_);
    VXSpriteBatchNode::draw();
    glDisable(GL_ALPHA_TEST);
}

// ---- Quads

VXSprite* VXTMXLayer::reusedTileFor(uint32_t gid, CGPoint position) {
    CGRect rect = tileset_ ? tileset_->rectForGID(gid) : CGRectZero;
    // One sprite per layer is created lazily and re-initialised for every quad written, so no
    // sprite is kept per tile.
    if (!reusedTile_) reusedTile_ = makeRef<VXSprite>();
    reusedTile_->initWithBatchNodeRectInPixels(this, rect);
    reusedTile_->setPositionInPixels(positionAt(position));
    reusedTile_->setVertexZ(float(vertexZForPos(position)));
    reusedTile_->setAnchorPoint(CGPointZero);
    reusedTile_->setOpacity(opacity_);
    return reusedTile_.get();
}

void VXTMXLayer::appendTileForGID(uint32_t gid, CGPoint position) {
    VXSprite* tile = reusedTileFor(gid, position);
    uint32_t z = keyAt(position);
    // A cell whose quad cannot be added is set to 0, so tiles_ and the key array still describe
    // the same set of cells.
    if (addQuadFromSprite(tile, uint32_t(atlasIndexArray_.size()))) atlasIndexArray_.push_back(z);
    else tiles_[z] = 0;  // a cell without a quad stays empty
}

void VXTMXLayer::insertTileForGID(uint32_t gid, CGPoint position) {
    uint32_t z = keyAt(position);
    VXSprite* tile = reusedTileFor(gid, position);
    uint32_t index = atlasIndexForNewZ(z);
    if (!addQuadFromSprite(tile, index)) return;
    // The key goes in at the same index as the quad. Children at that index or above then shift up
    // one, because insertQuad moved their quads.
    atlasIndexArray_.insert(atlasIndexArray_.begin() + index, z);
    shiftChildIndexes(index, +1);
    tiles_[z] = gid;
}

void VXTMXLayer::updateTileForGID(uint32_t gid, CGPoint position) {
    uint32_t z = keyAt(position);
    uint32_t index = atlasIndexForExistantZ(z);
    if (index == kNoIndex) return;
    VXSprite* tile = reusedTileFor(gid, position);
    // The reused sprite is pointed at the existing quad and updateTransform rewrites that quad in
    // place; no indexes change.
    tile->setAtlasIndex(index);
    tile->setDirty(true);
    tile->updateTransform();
    tiles_[z] = gid;
}

uint32_t VXTMXLayer::atlasIndexForExistantZ(uint32_t z) const {
    // A binary search is valid because the key array is always sorted; a key is found only if the
    // cell has a quad.
    auto found = std::lower_bound(atlasIndexArray_.begin(), atlasIndexArray_.end(), z);
    if (found == atlasIndexArray_.end() || *found != z) {
        vxLog("VXTMXLayer: the tile key %u has no quad", z);
        return kNoIndex;
    }
    return uint32_t(found - atlasIndexArray_.begin());
}

uint32_t VXTMXLayer::atlasIndexForNewZ(uint32_t z) const {
    // This is the insertion point that keeps the array sorted: keys {3, 7, 12} and z = 9 give 2.
    return uint32_t(std::upper_bound(atlasIndexArray_.begin(), atlasIndexArray_.end(), z) - atlasIndexArray_.begin());
}

void VXTMXLayer::shiftChildIndexes(uint32_t from, int delta) {
    if (!children_) return;
    for (VXSprite* child : children_->objects<VXSprite>())
        if (child->atlasIndex() >= from) child->setAtlasIndex(uint32_t(int64_t(child->atlasIndex()) + delta));
}

// ---- Batch extension

bool VXTMXLayer::addQuadFromSprite(VXSprite* sprite, uint32_t index) {
    VXTextureAtlas* atlas = textureAtlas();
    // The atlas grows until the index lies within capacity and a free slot exists for the inserted
    // quad.
    while (index >= atlas->capacity() || atlas->totalQuads() == atlas->capacity()) {
        if (!increaseAtlasCapacity()) return false;
    }
    sprite->useBatchNode(this);
    sprite->setAtlasIndex(index);
    atlas->insertQuad(&sprite->quad(), index);
    sprite->setDirty(true);
    sprite->updateTransform();
    return true;
}

void VXTMXLayer::addSpriteWithoutQuad(VXSprite* sprite, uint32_t index, int tag) {
    sprite->setAtlasIndex(index);
    VXArray* descendants = this->descendants();
    uint32_t at = 0;
    while (at < descendants->count() && static_cast<VXSprite*>(descendants->objectAtIndex(at))->atlasIndex() < index) ++at;
    descendants->insertObject(sprite, at);
    VXNode::addChild(sprite, int(index), tag);
}

// ---- Positions

CGPoint VXTMXLayer::positionAt(CGPoint p) const {
    float W = layerSize_.width, H = layerSize_.height, w = mapTileSize_.width, h = mapTileSize_.height;
    switch (layerOrientation_) {
        case VXTMXOrientationIso:
            // With a 10x10 isometric layer of 64x32 tiles, cell (0, 0) lands at (288, 288), the
            // top corner of the diamond.
            return CGPointMake(w / 2 * (W + p.x - p.y - 1), h / 2 * ((H * 2 - p.x - p.y) - 2));
        case VXTMXOrientationHex: {
            // Odd columns are drawn half a tile lower, and columns overlap by a quarter of the
            // tile width.
            float diffY = int(p.x) % 2 == 1 ? -h / 2 : 0;
            return CGPointMake(p.x * w * 3 / 4, (H - p.y - 1) * h + diffY);
        }
        // Rows count from the top but y grows upward: in a layer 10 high with 32-pixel tiles, cell
        // (2, 0) is at (64, 288).
        default: return CGPointMake(p.x * w, (H - p.y - 1) * h);
    }
}

CGPoint VXTMXLayer::calculateLayerOffset(CGPoint offset) const {
    float w = mapTileSize_.width, h = mapTileSize_.height;
    switch (layerOrientation_) {
        case VXTMXOrientationIso: return CGPointMake((offset.x - offset.y) * w / 2, (-offset.x - offset.y) * h / 2);
        case VXTMXOrientationHex: return CGPointZero;
        // TMX offsets grow downward, so y is negated: an offset of (1, 2) with 32x32 tiles gives
        // (32, -64).
        default: return CGPointMake(offset.x * w, -offset.y * h);
    }
}

int32_t VXTMXLayer::vertexZForPos(CGPoint p) const {
    if (!useAutomaticVertexZ_) return vertexZvalue_;
    switch (layerOrientation_) {
        // Cells nearer the bottom of the map get a larger z: in a 10x10 layer, cell (3, 4) gets
        // -(20 - 7) = -13.
        case VXTMXOrientationIso: return -(int32_t(layerSize_.width + layerSize_.height) - int32_t(p.x + p.y));
        case VXTMXOrientationHex: return 0;
        // In orthogonal layers, z rises with the row: in a layer 10 high, row 0 gets -10 and row 9
        // gets -1.
        default: return -int32_t(layerSize_.height - p.y);
    }
}
