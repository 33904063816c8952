#pragma once
// Draws many sprites that share one texture with a single GL call. Its sprite children and their
// sprite children (the descendants) keep their quads in one texture atlas in drawing order: a
// sprite's quad lies after everything drawn before it. Each frame every descendant refreshes its
// quad if it changed, then the whole atlas is drawn.
#include "engine/core/VXArray.h"
#include "engine/core/VXNode.h"
#include "engine/core/VXTextureAtlas.h"
#include "engine/core/VXTextureProtocol.h"

#include <cstdint>
#include <string>

class VXSprite;

class VXSpriteBatchNode : public VXNode, public VXTextureProtocol {
public:
    /// The capacity of the factories that take none.
    static constexpr uint32_t kDefaultCapacity = 29;

    /// A batch node of the texture with room for `capacity` quads before it grows.
    static Ref<VXSpriteBatchNode> batchNodeWithTexture(VXTexture2D* texture, uint32_t capacity = kDefaultCapacity);
    /// A batch node of the image file's texture (a missing file gives an atlas without texture).
    static Ref<VXSpriteBatchNode> batchNodeWithFile(const std::string& file, uint32_t capacity = kDefaultCapacity);

    VXSpriteBatchNode();
    ~VXSpriteBatchNode() override;

    /// A new atlas of the texture and capacity, the blend for the texture, empty child and descendant
    /// lists of that capacity; false when the atlas cannot be made.
    virtual bool initWithTexture(VXTexture2D* texture, uint32_t capacity);
    /// As initWithTexture with the image file's texture from the texture cache.
    virtual bool initWithFile(const std::string& file, uint32_t capacity);

    /// Lets every descendant refresh its quad, then draws the whole atlas with the batch's blend.
    void draw() override;

    using VXNode::addChild;
    /// Adds a sprite (with its sprite subtree) and places it in the atlas. Refused with a log line:
    /// anything but a sprite, a subtree holding other nodes, and an atlas that cannot grow.
    void addChild(VXNode* child, int z, int tag) override;
    /// Removes the child and adds it again with the new z; nothing when the z is unchanged.
    void reorderChild(VXNode* child, int z) override;
    /// Takes the child and its subtree out of the atlas, then removes it; null and non-children are ignored.
    void removeChild(VXNode* child, bool cleanup) override;
    /// removeChild of the child at that position of the child list; nothing past the end.
    void removeChildAtIndex(uint32_t index, bool cleanup);
    /// Sends every descendant back to self-rendered mode and empties the child list and the atlas.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// The atlas index a sprite just placed in its parent's child list (at z) must take.
    uint32_t atlasIndexForChild(VXSprite* sprite, int z);
    /// Puts the sprite in batched mode at atlas index `index`, then its children after it.
    void insertChildInAtlasAtIndex(VXSprite* sprite, uint32_t index);
    /// Takes the sprite and its subtree out of the atlas, back to self-rendered mode.
    void removeSpriteFromAtlas(VXSprite* sprite);
    /// Grows the atlas by a third; false (with a log line) when it cannot grow.
    bool increaseAtlasCapacity();
    /// Grows the atlas until the sprite and its subtree fit; false (with a log line) when it cannot,
    /// or when the subtree holds a node that is not a sprite.
    bool reserveAtlasCapacityFor(VXSprite* sprite);
    /// The highest atlas index in the sprite's subtree (the sprite included).
    uint32_t highestAtlasIndexInChild(VXSprite* sprite);
    /// The lowest atlas index in the sprite's subtree (the sprite included).
    uint32_t lowestAtlasIndexInChild(VXSprite* sprite);
    /// Renumbers the subtree of `node` in drawing order from `index`; answers the next free index.
    uint32_t rebuildIndexInOrder(VXNode* node, uint32_t index);

    /// Straight alpha for a texture without premultiplied alpha; otherwise the blend stays as it is.
    void updateBlendFunc();
    VXTexture2D* texture() const override { return textureAtlas_ ? textureAtlas_->texture() : nullptr; }
    /// Sets the atlas texture, then `updateBlendFunc`.
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    VXTextureAtlas* textureAtlas() const { return textureAtlas_.get(); }
    /// Retains the atlas; the descendants are pointed at it.
    void setTextureAtlas(VXTextureAtlas* atlas);
    /// Every sprite of the batch in atlas order: the one at position i has atlas index i.
    VXArray* descendants() const { return descendants_.get(); }

protected:
    /// Draws the batch itself only: its children are drawn through the atlas.
    void visitChildren() override;

private:
    void shiftAtlasIndexes(uint32_t from, int delta);
    void selfRenderSubtree(VXSprite* sprite);

    Ref<VXTextureAtlas> textureAtlas_;   // quads of all descendants, slot = atlas index
    _vxBlendFunc blendFunc_;             // blend of the whole batch
    Ref<VXArray> descendants_;           // VXSprite, in atlas order
};
