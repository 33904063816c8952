/*
 * Builds an atlas label from a character-map image. Setting the string can grow the atlas, and
 * then it rewrites one textured quad per byte and sets the content size. The draw count comes
 * last, so only quads that were just written are drawn.
 */
#include "engine/core/VXLabelAtlas.h"

Ref<VXLabelAtlas> VXLabelAtlas::labelWithString(const std::string& string, const std::string& charMapFile,
                                                uint32_t itemWidth, uint32_t itemHeight, uint8_t startCharMap) {
    return create<VXLabelAtlas>(&VXLabelAtlas::initWithString, string, charMapFile, itemWidth, itemHeight,
                                startCharMap);
}

bool VXLabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, uint32_t itemWidth,
                                  uint32_t itemHeight, uint8_t startCharMap) {
    // The atlas starts with room for exactly the initial string's bytes.
    if (!initWithTileFile(charMapFile, itemWidth, itemHeight, static_cast<uint32_t>(string.size()))) return false;
    mapStartChar_ = startCharMap;
    setString(string);
    return true;
}

void VXLabelAtlas::setString(const std::string& string) {
    auto n = static_cast<uint32_t>(string.size());
    // A failed resize returns before anything changes, so the old string, quads and size all stay.
    if (textureAtlas_->capacity() < n && !textureAtlas_->resizeCapacity(n)) return;
    string_ = string;
    updateAtlasValues();
    setContentSizeInPixels(CGSizeMake(float(n) * itemWidth_, float(itemHeight_)));
    quadsToDraw_ = n;
}

void VXLabelAtlas::updateAtlasValues() {
    VXTexture2D* texture = textureAtlas_->texture();
    float textureWide = float(texture->pixelsWide());
    float textureHigh = float(texture->pixelsHigh());
    float cellWide = float(itemWidth_);
    float cellHigh = float(itemHeight_);
    for (uint32_t i = 0; i < string_.size(); ++i) {
        // The subtraction wraps modulo 256: with start '0' (48), the byte '7' (55) gives cell 7,
        // and with 10 cells per row that is row 0, column 7.
        auto k = static_cast<uint8_t>(static_cast<uint8_t>(string_[i]) - mapStartChar_);
        uint32_t row = k / itemsPerRow_;
        uint32_t column = k % itemsPerRow_;
        // Texture coordinates are fractions of the whole image, and row 0 sits at the top (v = 0).
        float left = column * cellWide / textureWide;
        float right = left + cellWide / textureWide;
        float top = row * cellHigh / textureHigh;
        float bottom = top + cellHigh / textureHigh;
        // Byte i spans x from i to i + 1 cell widths, with no spacing between cells.
        float x0 = i * cellWide, x1 = (i + 1) * cellWide;
        _vxV3F_C4B_T2F_Quad quad{};
        quad.tl = {{x0, cellHigh, 0}, {}, {left, top}};
        quad.bl = {{x0, 0, 0}, {}, {left, bottom}};
        quad.tr = {{x1, cellHigh, 0}, {}, {right, top}};
        quad.br = {{x1, 0, 0}, {}, {right, bottom}};
        textureAtlas_->updateQuad(&quad, i);
    }
}
