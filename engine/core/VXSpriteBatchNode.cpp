/*
 * Keeps the sprite subtree of a batch node in one texture atlas whose quad order is the drawing
 * order, so draw() can refresh every descendant's quad and emit them all at once. Adding a child
 * first checks that the whole subtree is sprites and reserves atlas room. The base node then takes
 * the child, atlasIndexForChild picks its slot, and insertChildInAtlasAtIndex places it and
 * recurses into its children. Removal takes the same path backwards. descendants_ mirrors the
 * atlas, with position i holding the sprite of atlas index i, and shiftAtlasIndexes keeps that
 * true after each insert or removal.
 */
#include "engine/core/VXSpriteBatchNode.h"

#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Log.h"

#include <algorithm>

namespace {
// Counts the sprites of the subtree (the root included); false when it holds any other node.
bool countSprites(VXSprite* sprite, uint64_t& count) {
    // The root is counted before its children; the first node that is not a sprite stops the walk,
    // and callers drop the partial count together with the false answer.
    ++count;
    if (VXArray* children = sprite->children()) {
        for (Object* child : *children) {
            auto* childSprite = dynamic_cast<VXSprite*>(child);
            if (!childSprite || !countSprites(childSprite, count)) return false;
        }
    }
    return true;
}

// Casts without a check: callers pass only arrays whose elements are sprites.
VXSprite* spriteAt(VXArray* array, uint32_t index) { return static_cast<VXSprite*>(array->objectAtIndex(index)); }
}  // namespace

Ref<VXSpriteBatchNode> VXSpriteBatchNode::batchNodeWithTexture(VXTexture2D* texture, uint32_t capacity) {
    return create<VXSpriteBatchNode>(&VXSpriteBatchNode::initWithTexture, texture, capacity);
}

Ref<VXSpriteBatchNode> VXSpriteBatchNode::batchNodeWithFile(const std::string& file, uint32_t capacity) {
    return create<VXSpriteBatchNode>(&VXSpriteBatchNode::initWithFile, file, capacity);
}

VXSpriteBatchNode::VXSpriteBatchNode() = default;

VXSpriteBatchNode::~VXSpriteBatchNode() {
    // Sprites that outlive the batch node must not keep pointing at it or at its atlas.
    if (descendants_)
        for (VXSprite* sprite : descendants_->objects<VXSprite>()) sprite->useSelfRender();
}

bool VXSpriteBatchNode::initWithTexture(VXTexture2D* texture, uint32_t capacity) {
    if (!VXNode::init()) return false;
    // Premultiplied-alpha blending is the default; updateBlendFunc switches to straight alpha for
    // a texture without premultiplied alpha, so it must run after the atlas exists, because
    // texture() reads the atlas.
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    textureAtlas_ = VXTextureAtlas::textureAtlasWithTexture(texture, capacity);
    if (!textureAtlas_) return false;
    updateBlendFunc();
    children_ = VXArray::arrayWithCapacity(capacity);
    descendants_ = VXArray::arrayWithCapacity(capacity);
    return true;
}

bool VXSpriteBatchNode::initWithFile(const std::string& file, uint32_t capacity) {
    // The local Ref keeps the cached texture alive while initWithTexture runs; a file that cannot
    // be loaded passes a null texture on.
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(file);
    return initWithTexture(texture, capacity);
}

// ---- Drawing

void VXSpriteBatchNode::visitChildren() {
    // The children are drawn by the atlas in draw(), not visited one by one.
    draw();
}

void VXSpriteBatchNode::draw() {
    VXNode::draw();
    if (textureAtlas_->totalQuads() == 0) return;
    // Quads are refreshed before drawing, so a sprite that moved appears at its current place in
    // this frame.
    for (VXSprite* sprite : descendants_->objects<VXSprite>()) sprite->updateTransform();
    // The blend is set only when it differs from a value-initialised blend, and the
    // VX_BLEND_SRC/VX_BLEND_DST pair is restored afterwards so that later nodes keep the default.
    bool newBlend = !(blendFunc_ == _vxBlendFunc{});
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawQuads();
    if (newBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);
}

// ---- Children

void VXSpriteBatchNode::addChild(VXNode* child, int z, int tag) {
    auto* sprite = dynamic_cast<VXSprite*>(child);
    if (child && !sprite) {
        vxLog("VXSpriteBatchNode: only sprites can be added to a batch node");
        return;
    }
    // Room is reserved before the base class takes the child, so a refusal leaves the child list
    // untouched.
    if (sprite && !reserveAtlasCapacityFor(sprite)) return;
    VXNode::addChild(child, z, tag);
    // A null child, or a sprite whose parent is not this batch after the base call, gets no atlas
    // slot.
    if (!sprite || sprite->parent() != this) return;
    insertChildInAtlasAtIndex(sprite, atlasIndexForChild(sprite, z));
}

void VXSpriteBatchNode::reorderChild(VXNode* child, int z) {
    if (!child || child->parent() != this) {
        VXNode::reorderChild(child, z);  // logs the refusal
        return;
    }
    // An unchanged z returns early, which avoids a removal and reinsertion in the atlas.
    if (z == child->zOrder()) return;
    // Holds a reference, so taking the child out of the list cannot free it before it is added
    // back.
    Ref<VXNode> keep(child);
    removeChild(child, false);
    addChild(child, z, child->tag());
}

void VXSpriteBatchNode::removeChild(VXNode* child, bool cleanup) {
    // Null, a batch without a child list and nodes that are not direct children are ignored, so no
    // quad is removed for them.
    if (!child || !children_ || !children_->containsObject(child)) return;
    // Quads are removed before the base removal, while the sprite's atlas index still matches its
    // place.
    if (auto* sprite = dynamic_cast<VXSprite*>(child)) removeSpriteFromAtlas(sprite);
    VXNode::removeChild(child, cleanup);
}

void VXSpriteBatchNode::removeChildAtIndex(uint32_t index, bool cleanup) {
    if (index >= childrenCount()) return;
    removeChild(static_cast<VXNode*>(children_->objectAtIndex(index)), cleanup);
}

void VXSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Descendants switch to self-rendering while the child list is still filled; after the base
    // call it is empty.
    if (children_)
        for (Object* child : *children_)
            if (auto* sprite = dynamic_cast<VXSprite*>(child)) selfRenderSubtree(sprite);
    VXNode::removeAllChildrenWithCleanup(cleanup);
    // The descendant list and the atlas are cleared whole rather than sprite by sprite.
    descendants_->removeAllObjects();
    textureAtlas_->removeAllQuads();
}

void VXSpriteBatchNode::selfRenderSubtree(VXSprite* sprite) {
    sprite->useSelfRender();
    if (VXArray* children = sprite->children())
        for (Object* child : *children)
            if (auto* childSprite = dynamic_cast<VXSprite*>(child)) selfRenderSubtree(childSprite);
}

// ---- Atlas order

uint32_t VXSpriteBatchNode::atlasIndexForChild(VXSprite* sprite, int z) {
    VXNode* parent = sprite->parent();
    VXArray* brothers = parent ? parent->children() : nullptr;
    if (!brothers) return 0;
    // A child is usually added last among its brothers: look there before searching the list.
    uint32_t k = brothers->lastObject() == sprite ? brothers->count() - 1 : brothers->indexOfObject(sprite);
    VXSprite* previous = k > 0 && k != NSNotFound ? spriteAt(brothers, k - 1) : nullptr;
    // For a direct child of the batch, the slot follows the previous brother's whole subtree: if
    // that subtree ends at index 4, the new child takes 5; the first child takes 0.
    if (parent == this) return previous ? highestAtlasIndexInChild(previous) + 1 : 0;
    auto* parentSprite = static_cast<VXSprite*>(parent);
    if (!previous) {
        // With the parent at atlas index 5, a first child with z >= 0 takes 6.
        if (z >= 0) return parentSprite->atlasIndex() + 1;
        // Negative brothers already placed lie before the parent: the new first child goes before them.
        VXSprite* next = k + 1 < brothers->count() ? spriteAt(brothers, k + 1) : nullptr;
        if (next && next->zOrder() < 0 && next->batchNode() == this && next->atlasIndex() != VXSpriteIndexNotInitialized)
            return lowestAtlasIndexInChild(next);
        // A negative first child with no placed negative brother takes the parent's index 5, and
        // the insert shifts the parent to 6.
        return parentSprite->atlasIndex();
    }
    // When the new child and its previous brother lie on opposite sides of zero, the new one is
    // the first non-negative child and goes right after the parent.
    if ((z < 0) != (previous->zOrder() < 0)) return parentSprite->atlasIndex() + 1;
    return highestAtlasIndexInChild(previous) + 1;
}

uint32_t VXSpriteBatchNode::highestAtlasIndexInChild(VXSprite* sprite) {
    VXArray* children = sprite->children();
    // A leaf is its own highest index.
    if (!children || children->count() == 0) return sprite->atlasIndex();
    // Children that all have negative z lie before the sprite: it is then the last of its subtree.
    return std::max(sprite->atlasIndex(), highestAtlasIndexInChild(static_cast<VXSprite*>(children->lastObject())));
}

uint32_t VXSpriteBatchNode::lowestAtlasIndexInChild(VXSprite* sprite) {
    VXArray* children = sprite->children();
    if (!children || children->count() == 0) return sprite->atlasIndex();
    // The first child has the lowest z, so only its subtree can reach below the sprite's own
    // index.
    return std::min(sprite->atlasIndex(), lowestAtlasIndexInChild(spriteAt(children, 0)));
}

// Visits children with negative z, then the node, then the remaining children. Starting at 0 on a
// sprite with children A (z -1) and B (z 0): A gets 0, the sprite 1, B 2, and 3 is answered.
uint32_t VXSpriteBatchNode::rebuildIndexInOrder(VXNode* node, uint32_t index) {
    VXArray* children = node->children();
    if (children)
        for (VXNode* child : children->objects<VXNode>())
            if (child->zOrder() < 0) index = rebuildIndexInOrder(child, index);
    // The batch itself takes no index; a node that is not a sprite still uses one up.
    if (node != this) {
        if (auto* sprite = dynamic_cast<VXSprite*>(node)) sprite->setAtlasIndex(index);
        ++index;
    }
    if (children)
        for (VXNode* child : children->objects<VXNode>())
            if (child->zOrder() >= 0) index = rebuildIndexInOrder(child, index);
    return index;
}

// ---- Atlas membership

void VXSpriteBatchNode::insertChildInAtlasAtIndex(VXSprite* sprite, uint32_t index) {
    // An index equal to the count appends; a larger one would leave a gap, so it is refused.
    if (index > descendants_->count()) {
        vxLog("VXSpriteBatchNode: atlas index %u is past the %u sprites of the batch", index, descendants_->count());
        return;
    }
    if (textureAtlas_->totalQuads() == textureAtlas_->capacity() && !increaseAtlasCapacity()) {
        vxLog("VXSpriteBatchNode: the atlas is full; the sprite is not batched");
        return;
    }
    sprite->useBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    // The quad and the descendant entry go to the same index, then every later sprite moves up
    // one, so position and atlas index stay equal.
    textureAtlas_->insertQuad(&sprite->quad(), index);
    descendants_->insertObject(sprite, index);
    shiftAtlasIndexes(index + 1, +1);
    // Children are placed after their parent, because atlasIndexForChild reads the parent's atlas
    // index.
    if (VXArray* children = sprite->children())
        for (VXSprite* child : children->objects<VXSprite>())
            insertChildInAtlasAtIndex(child, atlasIndexForChild(child, child->zOrder()));
}

void VXSpriteBatchNode::removeSpriteFromAtlas(VXSprite* sprite) {
    // Erasing the sprite from descendants_ may drop a reference; this one keeps it alive until the
    // method ends.
    Ref<VXSprite> keep(sprite);
    uint32_t index = sprite->atlasIndex();
    textureAtlas_->removeQuadAtIndex(index);
    sprite->useSelfRender();
    uint32_t count = descendants_->count();
    // A sprite normally sits at the position equal to its atlas index; otherwise the list is
    // searched.
    uint32_t position = index < count && spriteAt(descendants_, index) == sprite ? index : descendants_->indexOfObject(sprite);
    if (position != NSNotFound) {
        descendants_->removeObjectAtIndex(position);
        shiftAtlasIndexes(position, -1);
    }
    // Children are removed after their parent; the shift has already lowered their indexes by one,
    // so each still names its own quad.
    if (VXArray* children = sprite->children())
        for (VXSprite* child : children->objects<VXSprite>()) removeSpriteFromAtlas(child);
}

void VXSpriteBatchNode::shiftAtlasIndexes(uint32_t from, int delta) {
    for (uint32_t i = from; i < descendants_->count(); ++i) {
        VXSprite* sprite = spriteAt(descendants_, i);
        // Adds in 64 bits, so a delta of -1 is not applied as an unsigned wrap-around.
        sprite->setAtlasIndex(uint32_t(int64_t(sprite->atlasIndex()) + delta));
    }
}

bool VXSpriteBatchNode::increaseAtlasCapacity() {
    // Adds one, then grows by a third rounded down, so small capacities still grow: 29 gives 40, 2
    // gives 4, 0 gives 1. The 64-bit product cannot overflow for any 32-bit capacity.
    uint64_t quantity = (uint64_t(textureAtlas_->capacity()) + 1) * 4 / 3;
    if (quantity > VXTextureAtlas::kMaxCapacity || !textureAtlas_->resizeCapacity(uint32_t(quantity))) {
        vxLog("VXSpriteBatchNode: the texture atlas cannot grow beyond %u quads", textureAtlas_->capacity());
        return false;
    }
    return true;
}

bool VXSpriteBatchNode::reserveAtlasCapacityFor(VXSprite* sprite) {
    // Starts from the quads already in use, and countSprites adds the subtree: 29 quads plus a
    // sprite with two children need 32, so a capacity of 29 grows to 40.
    uint64_t needed = textureAtlas_->totalQuads();
    if (!countSprites(sprite, needed)) {
        vxLog("VXSpriteBatchNode: only sprites can be batched; the subtree holds another node");
        return false;
    }
    while (textureAtlas_->capacity() < needed) {
        if (!increaseAtlasCapacity()) return false;
    }
    return true;
}

// ---- Texture and blend

void VXSpriteBatchNode::updateBlendFunc() {
    VXTexture2D* t = texture();
    // A null texture also selects straight alpha.
    if (!t || !t->hasPremultipliedAlpha()) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void VXSpriteBatchNode::setTexture(VXTexture2D* texture) {
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
}

void VXSpriteBatchNode::setTextureAtlas(VXTextureAtlas* atlas) {
    if (!atlas) {
        vxLog("VXSpriteBatchNode: setTextureAtlas needs an atlas");
        return;
    }
    textureAtlas_ = atlas;
    for (VXSprite* sprite : descendants_->objects<VXSprite>()) sprite->setTextureAtlas(atlas);
}
