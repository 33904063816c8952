#pragma once
// The textured rectangle: a node that shows one rectangle of a texture with flips, a colour and an
// opacity. Self-rendered it keeps its quad in local pixels and draws it itself; batched it lives in
// the texture atlas of a VXSpriteBatchNode, which asks it to refresh its quad (already transformed
// into the batch node's space) when something changed and draws all its sprites at once.
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTextureProtocol.h"
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <string>

class Image;
class VXSpriteBatchNode;
class VXSpriteFrame;
class VXTextureAtlas;

/// Which parts of its parent sprite's transform a batched sprite inherits (a bit set).
enum : int32_t {
    VX_HONOR_PARENT_TRANSFORM_TRANSLATE = 1 << 0,
    VX_HONOR_PARENT_TRANSFORM_ROTATE = 1 << 1,
    VX_HONOR_PARENT_TRANSFORM_SCALE = 1 << 2,
    VX_HONOR_PARENT_TRANSFORM_SKEW = 1 << 3,
    VX_HONOR_PARENT_TRANSFORM_ALL = 15,
};

/// The atlas index of a sprite that is in no atlas.
inline constexpr uint32_t VXSpriteIndexNotInitialized = 0xFFFFFFFF;

/// What `getTransformValues` reports of a sprite for the batched transform.
struct transformValues_ {
    CGPoint pos;           // position in pixels
    CGPoint scale;         // x and y scale
    float rotation = 0;    // degrees
    CGPoint skew;          // x and y skew in degrees
    CGPoint ap;            // anchor point in pixels
    bool visible = false;
};

class VXSprite : public VXNode, public VXRGBAProtocol, public VXTextureProtocol {
public:
    VX_NODE_FACTORY(VXSprite)
    /// A sprite of the whole texture; null texture gives an empty sprite.
    static Ref<VXSprite> spriteWithTexture(VXTexture2D* texture);
    /// A sprite of a rectangle (points) of the texture.
    static Ref<VXSprite> spriteWithTexture(VXTexture2D* texture, CGRect rect);
    /// A sprite of the whole image file (through the texture cache); null when it cannot be loaded.
    static Ref<VXSprite> spriteWithFile(const std::string& file);
    /// A sprite of a rectangle (points) of the image file; null when it cannot be loaded.
    static Ref<VXSprite> spriteWithFile(const std::string& file, CGRect rect);
    /// A sprite showing the frame (null gives an empty sprite).
    static Ref<VXSprite> spriteWithSpriteFrame(VXSpriteFrame* frame);
    /// A sprite showing the shared sprite-frame cache's frame of that name (empty when unknown).
    static Ref<VXSprite> spriteWithSpriteFrameName(const std::string& name);
    /// A sprite of a bitmap, its texture cached under `key` (an empty key caches nothing).
    static Ref<VXSprite> spriteWithCGImage(Image* image, const std::string& key);
    /// A sprite of a rectangle (points) of the batch node's texture, drawn by the batch node.
    static Ref<VXSprite> spriteWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect);

    VXSprite();
    ~VXSprite() override;

    /// The defaults: self-rendered, white, opaque, no texture, anchor (0.5, 0.5), empty rect.
    bool init() override;
    /// `init`, then the texture and its rectangle in points.
    virtual bool initWithTexture(VXTexture2D* texture, CGRect rect);
    /// The whole texture; a null texture gives the empty rect.
    virtual bool initWithTexture(VXTexture2D* texture);
    /// The whole texture of the image file; false when it cannot be loaded.
    virtual bool initWithFile(const std::string& file);
    /// A rectangle (points) of the image file's texture; false when it cannot be loaded.
    virtual bool initWithFile(const std::string& file, CGRect rect);
    /// The frame's texture and rectangle, then `setDisplayFrame`.
    virtual bool initWithSpriteFrame(VXSpriteFrame* frame);
    /// The shared sprite-frame cache's frame of that name, then `initWithSpriteFrame`.
    virtual bool initWithSpriteFrameName(const std::string& name);
    /// The whole texture of a bitmap, cached under `key` (an empty key caches nothing).
    virtual bool initWithCGImage(Image* image, const std::string& key);
    /// A rectangle (points) of the batch node's texture, then batched mode with that batch node.
    virtual bool initWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect);
    /// A rectangle (pixels) of the batch node's texture, then batched mode with that batch node.
    virtual bool initWithBatchNodeRectInPixels(VXSpriteBatchNode* batchNode, CGRect rect);

    /// "<VXSprite = ADDRESS | Rect = (x,y,w,h) | tag = t | atlasIndex = i>".
    std::string description() const override;

    /// Back to self-rendered mode: out of any atlas, the quad in local pixels again.
    void useSelfRender();
    /// Batched mode: remembers the batch node and its atlas (the batch node sets the atlas index).
    void useBatchNode(VXSpriteBatchNode* batchNode);

    /// Shows a rectangle (points) of the texture: not rotated, untrimmed.
    void setTextureRect(CGRect rect);
    /// Shows a rectangle (pixels) of the texture, turned by 90 degrees in it when `rotated`,
    /// inside an untrimmed picture of `untrimmedSize` pixels (the content size).
    void setTextureRectInPixels(CGRect rect, bool rotated, CGSize untrimmedSize);
    /// Recomputes the texture coordinates of the quad from a rectangle in pixels.
    void updateTextureCoords(CGRect rect);

    /// Batched: recomputes the quad in the batch node's space and writes it to the atlas, when dirty.
    virtual void updateTransform();
    /// Reports the values the batched transform is built from.
    void getTransformValues(struct transformValues_* tv) const;
    /// Sets both dirty flags and marks every descendant sprite dirty.
    void setDirtyRecursively(bool dirty);

    /// Self-rendered drawing: one texture bind and one four-vertex strip. Final: a childless
    /// sprite is drawn by its visit without calling it.
    void draw() final;
    /// A self-rendered sprite without children, grid or camera adds its quad, transformed on the
    /// CPU, to the shared quad run instead of changing the GL matrix; others visit as a node.
    /// Final, because the parent decides from `joinsQuadRun` how the visit draws.
    void visit() final;

    using VXNode::addChild;
    /// The node's addition; a batched sprite also places the child (a sprite) in the atlas.
    void addChild(VXNode* child, int z, int tag) override;
    /// Batched: the child is removed and added again with the new z, moving its quad.
    void reorderChild(VXNode* child, int z) override;
    /// Batched: the child leaves the atlas first; null and non-children are ignored.
    void removeChild(VXNode* child, bool cleanup) override;
    /// Batched: every child leaves the atlas first.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setPosition(CGPoint position) override;
    void setPositionInPixels(CGPoint position) override;
    void setRotation(float degrees) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    void setVertexZ(float z) override;
    void setAnchorPoint(CGPoint point) override;
    void setVisible(bool visible) override;

    bool flipX() const { return flipX_; }
    /// Mirrors the texture horizontally; nothing when unchanged.
    void setFlipX(bool flip);
    bool flipY() const { return flipY_; }
    /// Mirrors the texture vertically; nothing when unchanged.
    void setFlipY(bool flip);

    /// The colour as last set (without the opacity multiplied in).
    _vxColor3B color() const override;
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    /// Whether the opacity is multiplied into the colour sent to GL (premultiplied textures).
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return opacityModifyRGB_; }
    /// Writes the colour and opacity into the quad (and the atlas when batched).
    void updateColor();

    /// Shows the frame: its texture, rectangle, rotation, offset and original size; null shows nothing.
    void setDisplayFrame(VXSpriteFrame* frame);
    /// Shows frame `frameIndex` of the shared animation cache's animation of that name; an unknown
    /// name or an index out of range is refused with a log line and changes nothing.
    void setDisplayFrameWithAnimationName(const std::string& animationName, int32_t frameIndex);
    /// True when the frame's rect in points equals the sprite's exactly and it uses the same texture.
    bool isFrameDisplayed(VXSpriteFrame* frame) const;
    /// A new frame of what the sprite shows now.
    Ref<VXSpriteFrame> displayedFrame() const;

    VXTexture2D* texture() const override { return texture_.get(); }
    /// Retains the texture (null allowed), lets go of the previous one, then `updateBlendFunc`.
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    /// Premultiplied textures blend (ONE, ONE_MINUS_SRC_ALPHA) with the opacity in the colour;
    /// others (and no texture) blend (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) with the colour unchanged.
    void updateBlendFunc();

    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    uint32_t atlasIndex() const { return atlasIndex_; }
    void setAtlasIndex(uint32_t index) { atlasIndex_ = index; }
    VXTextureAtlas* textureAtlas() const { return textureAtlas_; }
    /// Not retained.
    void setTextureAtlas(VXTextureAtlas* atlas) { textureAtlas_ = atlas; }
    VXSpriteBatchNode* batchNode() const { return batchNode_; }
    /// Not retained.
    void setBatchNode(VXSpriteBatchNode* batchNode) { batchNode_ = batchNode; }
    bool usesBatchNode() const { return usesBatchNode_; }
    void setUsesBatchNode(bool uses) { usesBatchNode_ = uses; }
    int32_t honorParentTransform() const { return honorParentTransform_; }
    void setHonorParentTransform(int32_t bits) { honorParentTransform_ = bits; }
    const _vxV3F_C4B_T2F_Quad& quad() const { return quad_; }
    /// The texture rectangle in points.
    CGRect textureRect() const { return rect_; }
    bool textureRectRotated() const { return rectRotated_; }
    CGPoint offsetPositionInPixels() const { return offsetPositionInPixels_; }

protected:
    bool joinsQuadRun() const override;

private:
    void markDirty();
    void setQuadPositionsFromOffset();
    /// The matrix of one sprite of the nested batched walk, limited to the parts `flags` names.
    CGAffineTransform nestedTransform(const transformValues_& tv, int32_t flags) const;
    void hideInAtlas();
    VXSprite* childSprite(VXNode* child) const;

    VXTextureAtlas* textureAtlas_ = nullptr;      // the batch node's atlas while batched; not retained
    uint32_t atlasIndex_ = VXSpriteIndexNotInitialized;  // slot in that atlas
    VXSpriteBatchNode* batchNode_ = nullptr;      // while batched; not retained
    int32_t honorParentTransform_ = VX_HONOR_PARENT_TRANSFORM_ALL;  // bits inherited from a parent sprite
    bool dirty_ = false;                          // batched: the quad must be recomputed
    bool recursiveDirty_ = false;                 // batched: the subtree is already marked
    bool hasChildren_ = false;                    // at least one child
    _vxBlendFunc blendFunc_;                      // used when self-rendered
    Ref<VXTexture2D> texture_;                    // shown when self-rendered
    bool usesBatchNode_ = false;                  // batched mode
    CGRect rect_;                                 // texture rect in points
    CGRect rectInPixels_;                         // texture rect in pixels
    bool rectRotated_ = false;                    // the rect lies turned in the texture
    CGPoint offsetPositionInPixels_;              // lower-left of the drawn rect in the content
    CGPoint unflippedOffsetPositionFromCenter_;   // trimmed centre from untrimmed centre, pixels
    _vxV3F_C4B_T2F_Quad quad_;                    // tl, bl, tr, br
    uint8_t opacity_ = 255;                       // 0-255
    _vxColor3B color_;                            // sent to GL (opacity multiplied in when it modifies RGB)
    _vxColor3B colorUnmodified_;                  // as last set
    bool opacityModifyRGB_ = false;               // premultiplied textures
    bool flipX_ = false, flipY_ = false;          // mirrored
};
