#pragma once
// An atlas node that draws a tile map whose layout is a 24-bit TGA image: every pixel is one cell,
// and its red value is the number of the tile drawn there (0: no tile). Tiles are cells of the tile
// image counted row by row from the top-left.
#include "engine/core/VXAtlasNode.h"
#include "engine/extras/VXImageTGA.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class VXTileMapAtlas : public VXAtlasNode {
public:
    /// An atlas of the tile image and the map file, with tiles of the given size in points. Throws
    /// "TileMapAtlasLoadTGA" when the map cannot be loaded; null when the tile image cannot.
    static Ref<VXTileMapAtlas> tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                        int tileWidth, int tileHeight);

    VXTileMapAtlas();
    ~VXTileMapAtlas() override;

    /// Loads the map, counts its tiles, makes the atlas of the tile image with room for them and
    /// writes one quad per tile. Throws "TileMapAtlasLoadTGA" when the map cannot be loaded or is
    /// not 24 bits deep; false when the tile image cannot be loaded or holds not even one tile.
    virtual bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    /// The cell's colour (red = tile number); black for a cell outside the map or after releaseMap.
    _vxColor3B tileAt(_vxGridSize position) const;
    /// Gives a cell that has a tile a new value and redraws its quad; nothing for a cell without a
    /// tile, outside the map, or after releaseMap.
    void setTile(_vxColor3B tile, _vxGridSize position);
    /// Frees the map and the cell-to-quad table; afterwards only drawing is possible.
    void releaseMap();

    /// Writes every tile's quad, column by column from the bottom-left cell.
    void updateAtlasValues() override;
    /// Writes the quad `index` for the cell showing the tile numbered by the value's red byte.
    void updateAtlasValueAt(_vxGridSize position, _vxColor3B value, uint32_t index);

    /// The loaded map (null after releaseMap).
    const sImageTGA* tgaInfo() const { return tgaInfo_.get(); }
    /// "x,y" of each cell with a tile to the number of its quad.
    const std::unordered_map<std::string, uint32_t>& posToAtlasIndex() const { return posToAtlasIndex_; }
    int32_t itemsToRender() const { return itemsToRender_; }

private:
    struct TGAFree {
        void operator()(sImageTGA* p) const { tgaFreeImage(p); }
    };

    /// Loads the map file through the bundle lookup; throws when it is unusable.
    void loadTGAfile(const std::string& file);
    void calculateItemsToRender();
    /// The cell's three bytes in the map, or null outside it or without a map.
    uint8_t* cellAt(_vxGridSize position) const;
    static std::string cellKey(_vxGridSize position);

    std::unique_ptr<sImageTGA, TGAFree> tgaInfo_;                // the map; owned
    std::unordered_map<std::string, uint32_t> posToAtlasIndex_;  // "x,y" -> quad number
    int32_t itemsToRender_ = 0;                                  // cells with a tile
};
