/*
 * Implements a node that shows one rectangle of a texture, either drawing itself or living as one
 * quad in a batch node's texture atlas. The factories build a sprite through `made` and a chain of
 * initialisers that ends in `init`, `setTexture` and `setTextureRectInPixels`. The texture rect
 * sets the texture coordinates and, when self-rendered, the local vertex positions. When batched,
 * the transform setters only mark the sprite and its sprite descendants dirty; `updateTransform`
 * later recomputes the quad in the batch node's space and writes it to the atlas at `atlasIndex_`.
 * A childless self-rendered sprite instead transforms its quad on the CPU in `visit` and hands it
 * to the shared `VXQuadRun`, while colour, opacity and blending follow whether the texture has
 * premultiplied alpha.
 */
#include "engine/core/VXSprite.h"

#include "engine/core/VXAnimation.h"
#include "engine/core/VXQuadRun.h"
#include "engine/core/VXSpriteBatchNode.h"
#include "engine/core/VXSpriteFrame.h"
#include "engine/core/VXSpriteFrameCache.h"
#include "engine/core/VXTextureAtlas.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Log.h"

#include <cinttypes>
#include <cmath>
#include <utility>

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// Runs an initialiser on a new sprite; null when it fails.
template <class Init>
Ref<VXSprite> made(Init init) {
    Ref<VXSprite> sprite = makeRef<VXSprite>();
    // When the initialiser returns false the new sprite is dropped, so every factory below yields
    // null on failure rather than a half-built sprite.
    return init(*sprite) ? sprite : nullptr;
}

// The skew of the batched transform: x' = x + tan(skewX) y, y' = tan(skewY) x + y.
CGAffineTransform skewTransform(CGPoint skewDegrees) {
    // The matrix has a=1, b=tan(skewY), c=tan(skewX), d=1; with skewX=45, c is 1, so the point
    // (0,10) maps to (10,10).
    return CGAffineTransformMake(1, std::tan(skewDegrees.y * kDegreesToRadians),
                                 std::tan(skewDegrees.x * kDegreesToRadians), 1, 0, 0);
}

// A clockwise rotation by the angle in degrees.
CGAffineTransform clockwiseRotation(float degrees) { return CGAffineTransformMakeRotation(-degrees * kDegreesToRadians); }

// Applies the affine matrix to (x, y) and passes z through unchanged.
_vxVertex3F vertexAt(CGAffineTransform m, float x, float y, float z) {
    return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, z};
}
}  // namespace

Ref<VXSprite> VXSprite::spriteWithTexture(VXTexture2D* texture) {
    return made([&](VXSprite& s) { return s.initWithTexture(texture); });
}

Ref<VXSprite> VXSprite::spriteWithTexture(VXTexture2D* texture, CGRect rect) {
    return made([&](VXSprite& s) { return s.initWithTexture(texture, rect); });
}

Ref<VXSprite> VXSprite::spriteWithFile(const std::string& file) {
    return made([&](VXSprite& s) { return s.initWithFile(file); });
}

Ref<VXSprite> VXSprite::spriteWithFile(const std::string& file, CGRect rect) {
    return made([&](VXSprite& s) { return s.initWithFile(file, rect); });
}

Ref<VXSprite> VXSprite::spriteWithSpriteFrame(VXSpriteFrame* frame) {
    return made([&](VXSprite& s) { return s.initWithSpriteFrame(frame); });
}

Ref<VXSprite> VXSprite::spriteWithSpriteFrameName(const std::string& name) {
    // An unknown name gives a null frame, which `initWithSpriteFrame` accepts, so the result is an
    // empty sprite rather than null.
    return spriteWithSpriteFrame(VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

Ref<VXSprite> VXSprite::spriteWithCGImage(Image* image, const std::string& key) {
    return made([&](VXSprite& s) { return s.initWithCGImage(image, key); });
}

Ref<VXSprite> VXSprite::spriteWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect) {
    return made([&](VXSprite& s) { return s.initWithBatchNode(batchNode, rect); });
}

VXSprite::VXSprite() = default;

VXSprite::~VXSprite() = default;

// ---- Initialisers

bool VXSprite::init() {
    if (!VXNode::init()) return false;
    // Resets the batch fields first, so any init leaves the sprite self-rendered until
    // `useBatchNode` is called again.
    useSelfRender();
    opacity_ = 255;
    color_ = colorUnmodified_ = kVXWhite;
    texture_ = nullptr;
    // With the texture just cleared, this picks the non-premultiplied blend and turns
    // `opacityModifyRGB_` off.
    updateBlendFunc();
    quad_ = {};
    // All four corners start opaque white, matching `color_` and `opacity_`.
    for (_vxV3F_C4B_T2F* corner : {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br}) corner->colors = {255, 255, 255, 255};
    flipX_ = flipY_ = false;
    anchorPoint_ = CGPointMake(0.5f, 0.5f);
    offsetPositionInPixels_ = unflippedOffsetPositionFromCenter_ = CGPointZero;
    honorParentTransform_ = VX_HONOR_PARENT_TRANSFORM_ALL;
    hasChildren_ = false;
    // Empty rect and zero content size; the sprite is not batched here, so the vertices are
    // recomputed at once from the zero offset.
    setTextureRectInPixels(CGRectZero, false, CGSizeZero);
    return true;
}

bool VXSprite::initWithTexture(VXTexture2D* texture, CGRect rect) {
    // `init` resets everything, including batched mode, so callers that want batching must call
    // `useBatchNode` after this returns.
    if (!init()) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool VXSprite::initWithTexture(VXTexture2D* texture) {
    CGRect rect = CGRectZero;
    // The rect is in points, taken from the texture's content size; a null texture keeps the zero
    // rect and still succeeds.
    if (texture) rect.size = texture->contentSize();
    return initWithTexture(texture, rect);
}

bool VXSprite::initWithFile(const std::string& file) {
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(file);
    // A null result from the cache means the image could not be loaded, which makes the factory
    // return null.
    if (!texture) return false;
    return initWithTexture(texture);
}

bool VXSprite::initWithFile(const std::string& file, CGRect rect) {
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool VXSprite::initWithSpriteFrame(VXSpriteFrame* frame) {
    // A null frame yields a null texture and zero rect; `setDisplayFrame(nullptr)` then also
    // zeroes the frame offset.
    if (!initWithTexture(frame ? frame->texture() : nullptr, frame ? frame->rect() : CGRectZero)) return false;
    setDisplayFrame(frame);
    return true;
}

bool VXSprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

bool VXSprite::initWithCGImage(Image* image, const std::string& key) {
    // A null image skips the cache and proceeds exactly as a null texture would, giving an empty
    // sprite.
    Ref<VXTexture2D> texture = image ? VXTextureCache::sharedTextureCache()->addCGImage(image, key) : nullptr;
    return initWithTexture(texture);
}

bool VXSprite::initWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect) {
    if (!batchNode) {
        vxLog("VXSprite: initWithBatchNode needs a batch node");
        return false;
    }
    // While this runs the sprite is still self-rendered, so texture coordinates are computed
    // against the batch node's texture held in `texture_`.
    if (!initWithTexture(batchNode->texture(), rect)) return false;
    useBatchNode(batchNode);
    return true;
}

bool VXSprite::initWithBatchNodeRectInPixels(VXSpriteBatchNode* batchNode, CGRect rect) {
    if (!batchNode) {
        vxLog("VXSprite: initWithBatchNode needs a batch node");
        return false;
    }
    // The whole texture is set first only to initialise; the next line replaces it with the pixel
    // rect, whose size also becomes the untrimmed size.
    if (!initWithTexture(batchNode->texture())) return false;
    setTextureRectInPixels(rect, false, rect.size);
    useBatchNode(batchNode);
    return true;
}

std::string VXSprite::description() const {
    // The address is printed as uppercase hex, padded to at least eight digits.
    return stringWithFormat("<%s = %08" PRIXPTR " | Rect = (%.2f,%.2f,%.2f,%.2f) | tag = %i | atlasIndex = %i>",
                            className().c_str(), reinterpret_cast<uintptr_t>(this), double(rect_.origin.x),
                            double(rect_.origin.y), double(rect_.size.width), double(rect_.size.height), tag_,
                            int(atlasIndex_));
}

// ---- Rendering mode

void VXSprite::useSelfRender() {
    atlasIndex_ = VXSpriteIndexNotInitialized;
    usesBatchNode_ = false;
    textureAtlas_ = nullptr;
    batchNode_ = nullptr;
    dirty_ = recursiveDirty_ = false;
    // Drops any batch-space vertices and rebuilds the quad in local pixels from the offset and
    // rect.
    setQuadPositionsFromOffset();
}

void VXSprite::useBatchNode(VXSpriteBatchNode* batchNode) {
    usesBatchNode_ = true;
    // The atlas index is left as it is; the batch node assigns it. A null batch node still sets
    // batched mode, but with no atlas.
    textureAtlas_ = batchNode ? batchNode->textureAtlas() : nullptr;
    batchNode_ = batchNode;
}

void VXSprite::setQuadPositionsFromOffset() {
    // Lower-left at the offset, extent the rect's size: offset (2,3) with a 10x20 rect gives bl
    // (2,3) and tr (12,23).
    float x1 = offsetPositionInPixels_.x, y1 = offsetPositionInPixels_.y;
    float x2 = x1 + rectInPixels_.size.width, y2 = y1 + rectInPixels_.size.height;
    quad_.bl.vertices = {x1, y1, 0};
    quad_.br.vertices = {x2, y1, 0};
    quad_.tl.vertices = {x1, y2, 0};
    quad_.tr.vertices = {x2, y2, 0};
}

// ---- Texture rect

void VXSprite::setTextureRect(CGRect rect) {
    CGRect inPixels = vxRectPointsToPixels(rect);
    // The untrimmed size equals the rect size, so the offset reduces to the (possibly flipped)
    // frame offset.
    setTextureRectInPixels(inPixels, false, inPixels.size);
}

void VXSprite::setTextureRectInPixels(CGRect rect, bool rotated, CGSize untrimmedSize) {
    rectInPixels_ = rect;
    rect_ = vxRectPixelsToPoints(rect);
    rectRotated_ = rotated;
    // The content size is the untrimmed size, not the rect's size.
    setContentSizeInPixels(untrimmedSize);
    updateTextureCoords(rect);
    // Flips mirror the frame offset. With an untrimmed 100x80, a 60x40 rect, an offset of (5,-3)
    // and flipX: relative is (-5,-3), offset x = -5+20 = 15 and y = -3+20 = 17.
    CGPoint relative = unflippedOffsetPositionFromCenter_;
    if (flipX_) relative.x = -relative.x;
    if (flipY_) relative.y = -relative.y;
    offsetPositionInPixels_.x = relative.x + (untrimmedSize.width - rect.size.width) / 2;
    offsetPositionInPixels_.y = relative.y + (untrimmedSize.height - rect.size.height) / 2;
    // Batched vertices wait for `updateTransform`; self-rendered ones are rebuilt now.
    if (usesBatchNode_)
        dirty_ = true;
    else
        setQuadPositionsFromOffset();
}

void VXSprite::updateTextureCoords(CGRect rect) {
    // Batched sprites normalise against the atlas texture, which may differ from `texture_`.
    VXTexture2D* texture = usesBatchNode_ && textureAtlas_ ? textureAtlas_->texture() : texture_.get();
    // Without a texture the existing texture coordinates are left untouched.
    if (!texture) return;
    float wide = float(texture->pixelsWide()), high = float(texture->pixelsHigh());
    // Coordinates are normalised by the texture size: x 64 in a 256-wide texture gives left 0.25.
    // Origin y counts from the top row, which the unrotated case gives to the tl corners.
    float left = rect.origin.x / wide, top = rect.origin.y / high;
    if (rectRotated_) {
        // The rect lies turned in the texture, so its height spans texture x: a 30x50 rect in a
        // 256-wide texture gives right = left + 50/256.
        float right = left + rect.size.height / wide, bottom = top + rect.size.width / high;
        // Because the axes are exchanged, flipX swaps the vertical texture bounds and flipY swaps
        // the horizontal ones.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.texCoords = {left, top};
        quad_.br.texCoords = {left, bottom};
        quad_.tl.texCoords = {right, top};
        quad_.tr.texCoords = {right, bottom};
    } else {
        float right = left + rect.size.width / wide, bottom = top + rect.size.height / high;
        // Unrotated, each flip swaps the bounds on its own axis.
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        quad_.bl.texCoords = {left, bottom};
        quad_.br.texCoords = {right, bottom};
        quad_.tl.texCoords = {left, top};
        quad_.tr.texCoords = {right, top};
    }
}

void VXSprite::setFlipX(bool flip) {
    // An unchanged value returns early, so nothing is recomputed.
    if (flip == flipX_) return;
    flipX_ = flip;
    // Reapplies the same rect, rotation and content size, so the texture coordinates and the
    // mirrored offset are recomputed for the new flip.
    setTextureRectInPixels(rectInPixels_, rectRotated_, contentSizeInPixels_);
}

void VXSprite::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    setTextureRectInPixels(rectInPixels_, rectRotated_, contentSizeInPixels_);
}

// ---- Batched transform

void VXSprite::getTransformValues(struct transformValues_* tv) const {
    tv->pos = positionInPixels_;
    tv->scale = CGPointMake(scaleX_, scaleY_);
    tv->rotation = rotation_;
    tv->skew = CGPointMake(skewX_, skewY_);
    tv->ap = anchorPointInPixels_;
    tv->visible = visible_;
}

// `CGAffineTransformConcat(a, b)` applies a then b, so the order is minus the anchor, scale, skew,
// rotate, translate. The anchor subtraction is always kept; only the parts named in `flags` are
// added.
CGAffineTransform VXSprite::nestedTransform(const transformValues_& tv, int32_t flags) const {
    CGAffineTransform n = CGAffineTransformMakeTranslation(-tv.ap.x, -tv.ap.y);
    if (flags & VX_HONOR_PARENT_TRANSFORM_SCALE)
        n = CGAffineTransformConcat(n, CGAffineTransformMakeScale(tv.scale.x, tv.scale.y));
    if (flags & VX_HONOR_PARENT_TRANSFORM_SKEW) n = CGAffineTransformConcat(n, skewTransform(tv.skew));
    if (flags & VX_HONOR_PARENT_TRANSFORM_ROTATE) n = CGAffineTransformConcat(n, clockwiseRotation(tv.rotation));
    if (flags & VX_HONOR_PARENT_TRANSFORM_TRANSLATE)
        n = CGAffineTransformConcat(n, CGAffineTransformMakeTranslation(tv.pos.x, tv.pos.y));
    return n;
}

void VXSprite::hideInAtlas() {
    // Zeroed vertices collapse the quad to a point, so its atlas slot draws nothing while keeping
    // its index.
    for (_vxV3F_C4B_T2F* corner : {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br}) corner->vertices = {};
    if (textureAtlas_) textureAtlas_->updateQuad(&quad_, atlasIndex_);
    dirty_ = recursiveDirty_ = false;
}

void VXSprite::updateTransform() {
    // A clean sprite returns at once, and the atlas keeps the last quad written.
    if (!dirty_) return;
    if (!visible_) {
        hideInAtlas();
        return;
    }
    CGAffineTransform m;
    // A sprite directly under the batch node, or with no parent, needs only its own transform.
    if (!parent_ || parent_ == batchNode_) {
        // Minus the anchor, skew, scale, rotate clockwise, plus the position.
        float r = rotation_ * kDegreesToRadians, c = std::cos(r), s = std::sin(r);
        // Clockwise rotation with scale: at 90 degrees and scale 1, a=0, b=-1, c=1, d=0, so local
        // (1,0) maps to (0,-1) before the translation.
        m = CGAffineTransformMake(c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, positionInPixels_.x,
                                  positionInPixels_.y);
        // The skew comes before scale and rotation, and is skipped when both angles are zero.
        if (skewX_ != 0 || skewY_ != 0) m = CGAffineTransformConcat(skewTransform(CGPointMake(skewX_, skewY_)), m);
        // Prepended, so the anchor is subtracted before anything else.
        m = CGAffineTransformConcat(CGAffineTransformMakeTranslation(-anchorPointInPixels_.x, -anchorPointInPixels_.y), m);
    } else {
        // Up to the batch node, each level limited to what the level below it honours.
        m = CGAffineTransformIdentity;
        // The sprite itself contributes every part; each parent then contributes only what the
        // child below it honours.
        int32_t flags = VX_HONOR_PARENT_TRANSFORM_ALL;
        // Each level is concatenated after the accumulated matrix, so the child's transform
        // applies first and its ancestors' follow.
        for (VXNode* p = this; p && p != batchNode_; p = p->parent()) {
            auto* sprite = dynamic_cast<VXSprite*>(p);
            // A non-sprite ancestor ends the walk; transforms above it are ignored.
            if (!sprite) break;
            transformValues_ tv;
            sprite->getTransformValues(&tv);
            // An invisible sprite anywhere on the way up hides this one as well.
            if (!tv.visible) {
                hideInAtlas();
                return;
            }
            m = CGAffineTransformConcat(m, nestedTransform(tv, flags));
            flags = sprite->honorParentTransform_;
        }
    }
    // The same local rectangle as `setQuadPositionsFromOffset`, mapped through m, with z taken
    // from `vertexZ_`.
    float x1 = offsetPositionInPixels_.x, y1 = offsetPositionInPixels_.y;
    float x2 = x1 + rectInPixels_.size.width, y2 = y1 + rectInPixels_.size.height;
    quad_.bl.vertices = vertexAt(m, x1, y1, vertexZ_);
    quad_.br.vertices = vertexAt(m, x2, y1, vertexZ_);
    quad_.tl.vertices = vertexAt(m, x1, y2, vertexZ_);
    quad_.tr.vertices = vertexAt(m, x2, y2, vertexZ_);
    if (textureAtlas_) textureAtlas_->updateQuad(&quad_, atlasIndex_);
    dirty_ = recursiveDirty_ = false;
}

void VXSprite::setDirtyRecursively(bool dirty) {
    // This sprite takes the given value, but descendant sprites are always set dirty.
    dirty_ = recursiveDirty_ = dirty;
    if (!hasChildren_ || !children_) return;
    for (Object* child : *children_)
        if (auto* sprite = dynamic_cast<VXSprite*>(child)) sprite->setDirtyRecursively(true);
}

void VXSprite::markDirty() {
    // Self-rendered sprites need no marking, and a set `recursiveDirty_` means the subtree is
    // already marked, so repeated setters in a frame stop here.
    if (!usesBatchNode_ || recursiveDirty_) return;
    dirty_ = recursiveDirty_ = true;
    if (hasChildren_) setDirtyRecursively(true);
}

// ---- Drawing

void VXSprite::draw() {
    VXNode::draw();
    // The quad's corners are stored tl, bl, tr, br, which is the order a four-vertex triangle
    // strip needs.
    vxDrawTexturedVertices(vxTextureName(texture_), blendFunc_, &quad_.tl, [] { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); });
}

bool VXSprite::joinsQuadRun() const {
    // Only a self-rendered, childless sprite with no grid or camera can skip the GL matrix push of
    // a normal visit.
    return !usesBatchNode_ && !grid_ && !camera_ && childrenCount() == 0;
}

void VXSprite::visit() {
    if (!joinsQuadRun()) {
        VXNode::visit();
        return;
    }
    // Invisible sprites add nothing and do not flush the run.
    if (!visible_) return;
    // The quad in the parent's space: what the node's GL transform and vertex z would make of it.
    _vxV3F_C4B_T2F_Quad q = quad_;
    // Reproduces on the CPU what the node-to-parent matrix and `vertexZ_` would do on the GPU.
    const CGAffineTransform t = nodeToParentTransform();
    for (_vxV3F_C4B_T2F* corner : {&q.tl, &q.bl, &q.tr, &q.br}) {
        _vxVertex3F v = corner->vertices;
        corner->vertices = {t.a * v.x + t.c * v.y + t.tx, t.b * v.x + t.d * v.y + t.ty, v.z + vertexZ_};
    }
    VXQuadRun& run = VXQuadRun::shared();
    // `drawWithOpaqueBand` may consume the quad; otherwise a slot keyed by texture name and blend
    // is added and filled with it.
    if (!run.drawWithOpaqueBand(q, texture_.get(), blendFunc_)) run.add(vxTextureName(texture_), blendFunc_) = q;
    // The run is flushed at once unless the parent is the run's owner, which lets quads under that
    // owner accumulate.
    if (!parent_ || parent_ != run.owner()) run.flush();
}

// ---- Children

VXSprite* VXSprite::childSprite(VXNode* child) const {
    auto* sprite = dynamic_cast<VXSprite*>(child);
    // Logs a non-sprite child and returns null.
    if (!sprite) vxLog("VXSprite: a batched sprite takes only sprites as children");
    return sprite;
}

void VXSprite::addChild(VXNode* child, int z, int tag) {
    bool batched = usesBatchNode_ && batchNode_ && child;
    VXSprite* sprite = batched ? childSprite(child) : nullptr;
    // A batched sprite refuses non-sprite children, and children whose atlas capacity cannot be
    // reserved, before the node tree changes.
    if (batched && (!sprite || !batchNode_->reserveAtlasCapacityFor(sprite))) return;
    VXNode::addChild(child, z, tag);
    // If the base did not attach the child, nothing else changes.
    if (!child || child->parent() != this) return;
    // The atlas slot is computed from z only after the child is in the node tree.
    if (batched) batchNode_->insertChildInAtlasAtIndex(sprite, batchNode_->atlasIndexForChild(sprite, z));
    hasChildren_ = true;
}

void VXSprite::reorderChild(VXNode* child, int z) {
    if (!child || child->parent() != this) {
        VXNode::reorderChild(child, z);  // logs the refusal
        return;
    }
    // Same z: nothing to move.
    if (z == child->zOrder()) return;
    if (!usesBatchNode_) {
        VXNode::reorderChild(child, z);
        return;
    }
    // Holds a reference so that removing the child cannot free it before it is added again.
    Ref<VXNode> keep(child);
    removeChild(child, false);
    // The tag is preserved, and the batched `addChild` puts the quad back at the slot for the new
    // z.
    addChild(child, z, child->tag());
}

void VXSprite::removeChild(VXNode* child, bool cleanup) {
    // Null children and non-children are ignored.
    if (!child || !children_ || !children_->containsObject(child)) return;
    if (usesBatchNode_ && batchNode_)
        if (auto* sprite = dynamic_cast<VXSprite*>(child)) batchNode_->removeSpriteFromAtlas(sprite);
    VXNode::removeChild(child, cleanup);
    hasChildren_ = childrenCount() > 0;
}

void VXSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (usesBatchNode_ && batchNode_ && children_) {
        // Only the direct children are removed from the atlas here.
        for (Object* child : *children_)
            if (auto* sprite = dynamic_cast<VXSprite*>(child)) batchNode_->removeSpriteFromAtlas(sprite);
    }
    VXNode::removeAllChildrenWithCleanup(cleanup);
    hasChildren_ = false;
}

// ---- Transform setters that mark a batched sprite dirty

void VXSprite::setPosition(CGPoint position) {
    VXNode::setPosition(position);
    // The base stores the value; `markDirty` matters only when batched.
    markDirty();
}

void VXSprite::setPositionInPixels(CGPoint position) {
    VXNode::setPositionInPixels(position);
    markDirty();
}

void VXSprite::setRotation(float degrees) {
    VXNode::setRotation(degrees);
    markDirty();
}

void VXSprite::setSkewX(float degrees) {
    VXNode::setSkewX(degrees);
    markDirty();
}

void VXSprite::setSkewY(float degrees) {
    VXNode::setSkewY(degrees);
    markDirty();
}

void VXSprite::setScaleX(float scale) {
    VXNode::setScaleX(scale);
    markDirty();
}

void VXSprite::setScaleY(float scale) {
    VXNode::setScaleY(scale);
    markDirty();
}

void VXSprite::setScale(float scale) {
    VXNode::setScale(scale);
    markDirty();
}

void VXSprite::setVertexZ(float z) {
    VXNode::setVertexZ(z);
    markDirty();
}

void VXSprite::setAnchorPoint(CGPoint point) {
    VXNode::setAnchorPoint(point);
    markDirty();
}

void VXSprite::setVisible(bool visible) {
    VXNode::setVisible(visible);
    // Marking dirty makes `updateTransform` collapse the quad via `hideInAtlas` when the sprite is
    // hidden.
    markDirty();
}

// ---- Colour

_vxColor3B VXSprite::color() const { return opacityModifyRGB_ ? colorUnmodified_ : color_; }

void VXSprite::setColor(_vxColor3B color) {
    // With premultiplied alpha the channels are scaled by opacity: r 200 at opacity 128 gives
    // 200*128/255 = 100 after integer division.
    colorUnmodified_ = color_ = color;
    if (opacityModifyRGB_) {
        color_.r = uint8_t(color.r * opacity_ / 255);
        color_.g = uint8_t(color.g * opacity_ / 255);
        color_.b = uint8_t(color.b * opacity_ / 255);
    }
    updateColor();
}

void VXSprite::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Recomputes the colour sent to GL from the unmodified colour and the new opacity.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
    updateColor();
}

void VXSprite::setOpacityModifyRGB(bool modify) {
    // Read under the old mode, so switching modes keeps the colour as last set.
    _vxColor3B old = color();
    opacityModifyRGB_ = modify;
    setColor(old);
}

void VXSprite::updateColor() {
    _vxColor4B c{color_.r, color_.g, color_.b, opacity_};
    quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = c;
    // Self-rendered sprites read the quad colours directly when drawing.
    if (!usesBatchNode_) return;
    // A batched sprite that has a slot is written now; otherwise it is marked dirty and written
    // later.
    if (atlasIndex_ != VXSpriteIndexNotInitialized && textureAtlas_)
        textureAtlas_->updateQuad(&quad_, atlasIndex_);
    else
        dirty_ = true;
}

// ---- Frames

void VXSprite::setDisplayFrame(VXSpriteFrame* frame) {
    // Stored unflipped; `setTextureRectInPixels` applies the flips.
    unflippedOffsetPositionFromCenter_ = frame ? frame->offsetInPixels() : CGPointZero;
    VXTexture2D* texture = frame ? frame->texture() : nullptr;
    // The texture is replaced only when the GL texture names differ.
    if (vxTextureName(texture) != vxTextureName(texture_)) setTexture(texture);
    rectRotated_ = frame && frame->rotated();
    // A null frame gives a zero rect and zero content size.
    setTextureRectInPixels(frame ? frame->rectInPixels() : CGRectZero, rectRotated_,
                           frame ? frame->originalSizeInPixels() : CGSizeZero);
}

void VXSprite::setDisplayFrameWithAnimationName(const std::string& animationName, int32_t frameIndex) {
    VXAnimation* animation = VXAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!animation) {
        vxLog("VXSprite: no animation named %s", animationName.c_str());
        return;
    }
    const std::vector<Ref<VXSpriteFrame>>& frames = animation->frames();
    // Negative indices and those at or past the frame count are rejected.
    if (frameIndex < 0 || size_t(frameIndex) >= frames.size()) {
        vxLog("VXSprite: animation %s has no frame %d", animationName.c_str(), int(frameIndex));
        return;
    }
    setDisplayFrame(frames[size_t(frameIndex)]);
}

bool VXSprite::isFrameDisplayed(VXSpriteFrame* frame) const {
    CGRect rect = frame ? frame->rect() : CGRectZero;
    // The rect in points must match exactly, and the textures are compared by GL name.
    return CGRectEqualToRect(rect, rect_) && vxTextureName(frame ? frame->texture() : nullptr) == vxTextureName(texture_);
}

Ref<VXSpriteFrame> VXSprite::displayedFrame() const {
    // Built from the current state, with the content size as the original size.
    return VXSpriteFrame::frameWithTexture(texture_, rectInPixels_, rectRotated_, unflippedOffsetPositionFromCenter_,
                                           contentSizeInPixels_);
}

// ---- Texture and blend

void VXSprite::setTexture(VXTexture2D* texture) {
    texture_ = texture;
    // The blend function and `opacityModifyRGB_` follow the new texture.
    updateBlendFunc();
}

void VXSprite::updateBlendFunc() {
    // Premultiplied textures already carry alpha in their colour channels, so the source factor is
    // ONE and opacity must scale the colour.
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        opacityModifyRGB_ = true;
    } else {
        blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        opacityModifyRGB_ = false;
    }
}
