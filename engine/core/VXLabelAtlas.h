#pragma once
// Text from a character-map image: each byte of the string picks a cell, counted from a start
// character, and the cells stand side by side from x = 0 with their bottom at y = 0.
#include "engine/core/VXAtlasNode.h"
#include "engine/core/VXProtocols.h"

#include <cstdint>
#include <string>

class VXLabelAtlas : public VXAtlasNode, public VXLabelProtocol {
public:
    /// A label of the string over the character map (cells in points, `startCharMap` in cell 0);
    /// null when the map cannot be loaded or holds not even one cell.
    static Ref<VXLabelAtlas> labelWithString(const std::string& string, const std::string& charMapFile,
                                             uint32_t itemWidth, uint32_t itemHeight, uint8_t startCharMap);

    /// The atlas node with room for the string's cells, then the start character and the string.
    virtual bool initWithString(const std::string& string, const std::string& charMapFile, uint32_t itemWidth,
                                uint32_t itemHeight, uint8_t startCharMap);

    /// Shows the string (one cell per byte); the atlas grows when it is too small, and the
    /// content size becomes (bytes x cell width, cell height). When the atlas cannot grow the
    /// label keeps its previous string.
    void setString(const std::string& string) override;
    const std::string& string() const override { return string_; }
    /// Writes one quad per byte of the string.
    void updateAtlasValues() override;

private:
    std::string string_;        // the text shown
    uint8_t mapStartChar_ = 0;  // the character of cell 0
};
