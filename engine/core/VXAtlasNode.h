#pragma once
// A node that draws equal cells cut from one image through a texture atlas, all in one colour and
// opacity. Subclasses decide which cell goes where by filling the quads in `updateAtlasValues`.
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "engine/core/VXTextureAtlas.h"
#include "engine/core/VXTextureProtocol.h"
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <string>

class VXAtlasNode : public VXNode, public VXRGBAProtocol, public VXTextureProtocol {
public:
    /// A node over the image file with cells of the given size in points and room for n cells;
    /// null when the image cannot be loaded or holds not even one cell.
    static Ref<VXAtlasNode> atlasWithTileFile(const std::string& tile, uint32_t tileWidth, uint32_t tileHeight,
                                              uint32_t itemsToRender);

    VXAtlasNode();
    ~VXAtlasNode() override;

    /// White, opaque, the atlas of the file with capacity n, the blend and opacity rule of its texture
    /// and the cell counts. False (with a log line) when the image cannot be loaded, a cell size is
    /// zero or the image is narrower than one cell.
    virtual bool initWithTileFile(const std::string& tile, uint32_t tileWidth, uint32_t tileHeight,
                                  uint32_t itemsToRender);

    /// Counts the cells per row and per column of the texture; false when a row holds no cell.
    bool calculateMaxItems();
    /// Fills the atlas quads; subclasses override it. Throws "VXAtlasNode:Abstract" here.
    virtual void updateAtlasValues();
    /// Draws the first `quadsToDraw` quads in one colour with the node's blend.
    void draw() override;

    /// The colour as last set (without the opacity multiplied in) when opacity modifies it.
    _vxColor3B color() const override;
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return opacityModifyRGB_; }
    /// Opacity modifies the colour exactly when the texture has premultiplied alpha.
    void updateOpacityModifyRGB();

    VXTexture2D* texture() const override { return textureAtlas_ ? textureAtlas_->texture() : nullptr; }
    /// Sets the atlas texture, then the blend and opacity rule that go with it.
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    /// Straight alpha for a texture without premultiplied alpha; otherwise the blend stays.
    void updateBlendFunc();

    VXTextureAtlas* textureAtlas() const { return textureAtlas_.get(); }
    void setTextureAtlas(VXTextureAtlas* atlas) { textureAtlas_ = atlas; }
    uint32_t quadsToDraw() const { return quadsToDraw_; }
    void setQuadsToDraw(uint32_t n) { quadsToDraw_ = n; }
    uint32_t itemsPerRow() const { return itemsPerRow_; }
    uint32_t itemsPerColumn() const { return itemsPerColumn_; }
    uint32_t itemWidth() const { return itemWidth_; }
    uint32_t itemHeight() const { return itemHeight_; }

protected:
    Ref<VXTextureAtlas> textureAtlas_;  // the quads and the texture
    uint32_t itemsPerRow_ = 0;          // cells per row of the image
    uint32_t itemsPerColumn_ = 0;       // cells per column of the image
    uint32_t itemWidth_ = 0;            // cell width in pixels
    uint32_t itemHeight_ = 0;           // cell height in pixels
    uint32_t quadsToDraw_ = 0;          // quads drawn from slot 0
    _vxBlendFunc blendFunc_;            // blend used when drawing
    uint8_t opacity_ = 255;             // 0-255
    _vxColor3B color_ = kVXWhite;       // sent to GL (opacity multiplied in when it modifies RGB)
    _vxColor3B colorUnmodified_ = kVXWhite;  // as last set
    bool opacityModifyRGB_ = true;      // colour multiplied by opacity / 255
};
