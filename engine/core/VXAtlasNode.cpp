/*
 * Builds a node that draws equal-sized cells of one texture through a VXTextureAtlas, tinted by
 * one colour and opacity. initWithTileFile converts the cell size to pixels, loads the atlas,
 * takes the blend and opacity rule from the texture's alpha kind and counts the cells that fit.
 * draw then sends the first quadsToDraw_ quads. Colour and opacity share state: while opacity
 * modifies RGB, color_ holds the colour scaled by opacity and colorUnmodified_ keeps the colour as
 * set.
 */
#include "engine/core/VXAtlasNode.h"

#include "engine/core/VXDirector.h"
#include "platform/Convert.h"
#include "platform/Exception.h"
#include "platform/GLES.h"
#include "platform/Log.h"

namespace {
constexpr _vxBlendFunc kDefaultBlend{VX_BLEND_SRC, VX_BLEND_DST};

// Integer scaling: channel 200 at opacity 128 gives 200 * 128 / 255 = 100; the product of two
// bytes is computed as int, so it cannot overflow.
uint8_t scaledByOpacity(uint8_t channel, uint8_t opacity) { return static_cast<uint8_t>(channel * opacity / 255); }
}  // namespace

Ref<VXAtlasNode> VXAtlasNode::atlasWithTileFile(const std::string& tile, uint32_t tileWidth, uint32_t tileHeight,
                                                uint32_t itemsToRender) {
    return create<VXAtlasNode>(&VXAtlasNode::initWithTileFile, tile, tileWidth, tileHeight, itemsToRender);
}

VXAtlasNode::VXAtlasNode() = default;
VXAtlasNode::~VXAtlasNode() = default;

bool VXAtlasNode::initWithTileFile(const std::string& tile, uint32_t tileWidth, uint32_t tileHeight,
                                   uint32_t itemsToRender) {
    if (!VXNode::init()) return false;
    float scale = vxContentScaleFactor();
    // Cells are given in points and stored in pixels: 16 points at scale 2 give 32, and a size
    // that rounds down to 0 is refused just below.
    itemWidth_ = toUInt(tileWidth * scale);
    itemHeight_ = toUInt(tileHeight * scale);
    if (itemWidth_ == 0 || itemHeight_ == 0) {
        vxLog("VXAtlasNode: the cells of %s are %u x %u pixels; both sides must be at least 1", tile.c_str(),
              itemWidth_, itemHeight_);
        return false;
    }
    opacity_ = 255;
    color_ = colorUnmodified_ = kVXWhite;
    opacityModifyRGB_ = true;
    blendFunc_ = kDefaultBlend;
    textureAtlas_ = VXTextureAtlas::textureAtlasWithFile(tile, itemsToRender);
    if (!textureAtlas_) {
        vxLog("VXAtlasNode: could not make the texture atlas of %s", tile.c_str());
        return false;
    }
    // Both steps read the texture through texture(), which answers null until textureAtlas_ is
    // set, so they must follow the atlas creation.
    updateBlendFunc();
    updateOpacityModifyRGB();
    if (!calculateMaxItems()) {
        vxLog("VXAtlasNode: %s is narrower than one cell of %u pixels", tile.c_str(), itemWidth_);
        return false;
    }
    quadsToDraw_ = itemsToRender;
    return true;
}

bool VXAtlasNode::calculateMaxItems() {
    CGSize size = textureAtlas_->texture()->contentSizeInPixels();
    // Truncating division: a 100-pixel-wide texture with 32-pixel cells holds 3 per row. A column
    // count of 0 is not refused; only the row count decides the answer.
    itemsPerColumn_ = toUInt(size.height / itemHeight_);
    itemsPerRow_ = toUInt(size.width / itemWidth_);
    return itemsPerRow_ > 0;
}

void VXAtlasNode::updateAtlasValues() { throw VXException("VXAtlasNode:Abstract", "updateAtlasValue not overriden"); }

void VXAtlasNode::draw() {
    VXNode::draw();
    // The colour array is switched off so the single glColor4ub below applies to every quad; it is
    // switched back on afterwards because the director's drawing state has it enabled.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(color_.r, color_.g, color_.b, opacity_);
    // GL blend state is touched only when the node's blend differs from the default, and it is put
    // back right after drawing so the nodes drawn later see the default.
    bool newBlend = !(blendFunc_ == kDefaultBlend);
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawNumberOfQuads(quadsToDraw_, 0);
    if (newBlend) glBlendFunc(kDefaultBlend.src, kDefaultBlend.dst);
    glEnableClientState(GL_COLOR_ARRAY);
}

_vxColor3B VXAtlasNode::color() const { return opacityModifyRGB_ ? colorUnmodified_ : color_; }

void VXAtlasNode::setColor(_vxColor3B color) {
    color_ = colorUnmodified_ = color;
    // Without the opacity rule both fields hold the same colour.
    if (!opacityModifyRGB_) return;
    // Each channel is scaled by opacity for GL, while colorUnmodified_ keeps the colour as given,
    // so a later opacity change can rescale it from the original.
    color_ = {scaledByOpacity(color.r, opacity_), scaledByOpacity(color.g, opacity_), scaledByOpacity(color.b, opacity_)};
}

void VXAtlasNode::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Rescales from the stored colour so color_ picks up the new opacity.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
}

void VXAtlasNode::setOpacityModifyRGB(bool modify) {
    // Read before the flag changes, so the colour the caller last set survives the switch in
    // either direction.
    _vxColor3B oldColor = color();
    opacityModifyRGB_ = modify;
    setColor(oldColor);
}

void VXAtlasNode::updateOpacityModifyRGB() {
    VXTexture2D* tex = texture();
    // No texture means opacity does not modify the colour.
    opacityModifyRGB_ = tex && tex->hasPremultipliedAlpha();
}

void VXAtlasNode::setTexture(VXTexture2D* texture) {
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void VXAtlasNode::updateBlendFunc() {
    VXTexture2D* tex = texture();
    // A texture with premultiplied alpha leaves blendFunc_ as it was.
    if (tex && !tex->hasPremultipliedAlpha()) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}
