/*
 * Reads a 24-bit TGA as a grid of cells, counts the cells whose first byte (red) is nonzero, and
 * sizes an atlas node for that many quads. updateAtlasValues writes one quad per such cell and
 * records each cell's "x,y" key against its quad number. setTile uses that table to rewrite a
 * single quad. tileAt and setTile need the TGA to stay loaded; releaseMap frees it together with
 * the table.
 */
#include "engine/extras/VXTileMapAtlas.h"

#include "engine/core/VXFileUtils.h"
#include "platform/Exception.h"
#include "platform/Log.h"

#include <algorithm>

Ref<VXTileMapAtlas> VXTileMapAtlas::tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                             int tileWidth, int tileHeight) {
    // The explicit member-pointer type settles which initWithTileFile the pointer names, since
    // VXAtlasNode also declares one.
    bool (VXTileMapAtlas::*init)(const std::string&, const std::string&, int, int) = &VXTileMapAtlas::initWithTileFile;
    return create<VXTileMapAtlas>(init, tile, mapFile, tileWidth, tileHeight);
}

VXTileMapAtlas::VXTileMapAtlas() = default;
VXTileMapAtlas::~VXTileMapAtlas() = default;

bool VXTileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                      int tileHeight) {
    // The map must be loaded and counted before the atlas is made, because the count sets its
    // capacity; loadTGAfile throws rather than returning false.
    loadTGAfile(mapFile);
    calculateItemsToRender();
    // An atlas needs room for one quad even when the map has no tile.
    uint32_t capacity = uint32_t(std::max(itemsToRender_, 1));
    // Negative tile sizes are clamped to 0 before the unsigned conversion.
    if (!VXAtlasNode::initWithTileFile(tile, uint32_t(std::max(tileWidth, 0)), uint32_t(std::max(tileHeight, 0)), capacity))
        return false;
    quadsToDraw_ = uint32_t(itemsToRender_);
    posToAtlasIndex_.clear();
    posToAtlasIndex_.reserve(size_t(itemsToRender_));
    updateAtlasValues();
    // itemWidth_ and itemHeight_ are set by the base init. A 16x8 map with 32x32 items gives
    // 512x256 pixels.
    setContentSizeInPixels(CGSizeMake(float(tgaInfo_->width) * float(itemWidth_), float(tgaInfo_->height) * float(itemHeight_)));
    return true;
}

void VXTileMapAtlas::loadTGAfile(const std::string& file) {
    std::string path = VXFileUtils::fullPathFromRelativePath(file);
    // The TGAFree deleter releases the image with tgaFreeImage.
    tgaInfo_.reset(tgaLoadFile(path.c_str()));
    // A null result, a bad status or any depth other than 24 throws, because cells are read three
    // bytes apart.
    if (!tgaInfo_ || tgaInfo_->status != TGA_OK || tgaInfo_->pixelDepth != 24)
        throw VXException("TileMapAtlasLoadTGA", "TileMapAtas cannot load TGA file");
}

void VXTileMapAtlas::calculateItemsToRender() {
    // The product is taken in size_t so that width times height does not overflow int. A 4x4 map
    // with five nonzero first bytes counts 5.
    size_t cells = size_t(tgaInfo_->width) * size_t(tgaInfo_->height);
    itemsToRender_ = 0;
    for (size_t i = 0; i < cells; ++i)
        if (tgaInfo_->imageData[i * 3] != 0) ++itemsToRender_;
}

// ---- Cells

uint8_t* VXTileMapAtlas::cellAt(_vxGridSize position) const {
    // Null for a cell outside the grid or after releaseMap; callers treat null as having no cell.
    if (!tgaInfo_ || position.x < 0 || position.y < 0 || position.x >= tgaInfo_->width || position.y >= tgaInfo_->height)
        return nullptr;
    // The offset is row-major at three bytes a cell: with width 10, cell (2,3) starts at byte (2 +
    // 30) * 3 = 96.
    return tgaInfo_->imageData + (size_t(position.x) + size_t(position.y) * size_t(tgaInfo_->width)) * 3;
}

// Cell (2,3) gives the key "2,3".
std::string VXTileMapAtlas::cellKey(_vxGridSize position) { return stringWithFormat("%d,%d", position.x, position.y); }

_vxColor3B VXTileMapAtlas::tileAt(_vxGridSize position) const {
    const uint8_t* cell = cellAt(position);
    return cell ? _vxColor3B{cell[0], cell[1], cell[2]} : kVXBlack;
}

void VXTileMapAtlas::setTile(_vxColor3B tile, _vxGridSize position) {
    uint8_t* cell = cellAt(position);
    // Only cells that already have a tile are changed, since only they own a quad.
    if (!cell || cell[0] == 0) return;
    cell[0] = tile.r, cell[1] = tile.g, cell[2] = tile.b;
    auto found = posToAtlasIndex_.find(cellKey(position));
    if (found != posToAtlasIndex_.end()) updateAtlasValueAt(position, tile, found->second);
}

void VXTileMapAtlas::releaseMap() {
    tgaInfo_.reset();
    posToAtlasIndex_.clear();
}

// ---- Quads

void VXTileMapAtlas::updateAtlasValues() {
    if (!tgaInfo_) return;
    uint32_t n = 0;
    // x is the outer loop, so quad numbers run column by column. In a 2x2 map with tiles at (0,1)
    // and (1,0), these get 0 and 1. n never passes itemsToRender_, the count behind the atlas
    // capacity.
    for (int x = 0; x < tgaInfo_->width && n < uint32_t(itemsToRender_); ++x) {
        for (int y = 0; y < tgaInfo_->height && n < uint32_t(itemsToRender_); ++y) {
            _vxGridSize position{x, y};
            _vxColor3B value = tileAt(position);
            if (value.r == 0) continue;
            updateAtlasValueAt(position, value, n);
            // The quad number is recorded so that setTile can redraw this cell alone.
            posToAtlasIndex_[cellKey(position)] = n;
            ++n;
        }
    }
}

void VXTileMapAtlas::updateAtlasValueAt(_vxGridSize position, _vxColor3B value, uint32_t index) {
    VXTexture2D* texture = this->texture();
    // Returning on itemsPerRow_ 0 avoids dividing by zero in the column and row below.
    if (!texture || itemsPerRow_ == 0) return;
    float textureWide = float(texture->pixelsWide()), textureHigh = float(texture->pixelsHigh());
    float w = float(itemWidth_), h = float(itemHeight_);
    // With 8 tiles per row, red 19 selects column 3, row 2.
    uint32_t column = value.r % itemsPerRow_, row = value.r / itemsPerRow_;
    // Texture coordinates are fractions of the texture: 32-pixel items in a 256-pixel texture put
    // column 3 at 0.375 to 0.5.
    float left = float(column) * w / textureWide, top = float(row) * h / textureHigh;
    float right = left + w / textureWide, bottom = top + h / textureHigh;
    // Vertices grow upward from the bottom-left: with 32x32 items, cell (2,3) covers x 64 to 96
    // and y 96 to 128, and the top texture edge goes to y1.
    float x0 = float(position.x) * w, y0 = float(position.y) * h, x1 = x0 + w, y1 = y0 + h;
    // The vertex colours stay as they are: the node draws every quad in its one colour.
    _vxV3F_C4B_T2F_Quad quad = textureAtlas_->quads()[std::min(index, textureAtlas_->capacity() - 1)];
    quad.tl.vertices = {x0, y1, 0}, quad.tl.texCoords = {left, top};
    quad.bl.vertices = {x0, y0, 0}, quad.bl.texCoords = {left, bottom};
    quad.tr.vertices = {x1, y1, 0}, quad.tr.texCoords = {right, top};
    quad.br.vertices = {x1, y0, 0}, quad.br.texCoords = {right, bottom};
    textureAtlas_->updateQuad(&quad, index);
}
