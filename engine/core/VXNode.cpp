/*
 * Implements the scene-graph node. It keeps a tree of z-ordered children, retained in an array,
 * and each node holds a parent-relative 2-D transform in both points and pixels, converted by the
 * content scale factor. Setters only mark three transform caches dirty, and the matrices are
 * rebuilt on next use. Drawing runs visit, then transform, then visitChildren, then draw; children
 * with negative z draw before the node itself, and a shared quad run batches children that join
 * it. Adding or removing children of a running node drives the child's onEnter/onExit, which
 * resume or pause its entries in the shared scheduler and action manager.
 */
#include "engine/core/VXNode.h"

#include "engine/core/VXAction.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXCamera.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXGLMatrix.h"
#include "engine/core/VXQuadRun.h"
#include "engine/core/VXScheduler.h"
#include "platform/GLES.h"
#include "platform/Log.h"
#include "platform/UITouch.h"

#include <cinttypes>
#include <cmath>

namespace {
// Pi/180, used for rotation and skew.
constexpr float kDegreesToRadians = 0.017453292f;

// These helpers return the input untouched at factor 1, so values stay exact without a scale. At
// factor 2, scaled((10,5)) gives (20,10) and divided gives it back.
CGPoint scaled(CGPoint p, float s) { return s == 1.0f ? p : CGPointMake(p.x * s, p.y * s); }
CGSize scaled(CGSize z, float s) { return s == 1.0f ? z : CGSizeMake(z.width * s, z.height * s); }
CGPoint divided(CGPoint p, float s) { return s == 1.0f ? p : CGPointMake(p.x / s, p.y / s); }
CGSize divided(CGSize z, float s) { return s == 1.0f ? z : CGSizeMake(z.width / s, z.height / s); }
}  // namespace

Ref<VXNode> VXNode::node() { return create<VXNode>(&VXNode::init); }

VXNode::VXNode() = default;

// parent_ is not retained, so children that outlive this node through other references get their
// back pointer cleared here rather than left dangling.
VXNode::~VXNode() {
    camera_ = nullptr;
    grid_ = nullptr;
    if (children_) {
        for (Object* child : *children_) static_cast<VXNode*>(child)->parent_ = nullptr;
    }
    children_ = nullptr;
}

// Resets all state and marks the transform dirty, so the first nodeToParentTransform call computes
// the matrix rather than returning an unset cache.
bool VXNode::init() {
    isRunning_ = false;
    skewX_ = skewY_ = 0;
    rotation_ = 0;
    scaleX_ = scaleY_ = 1;
    position_ = positionInPixels_ = anchorPoint_ = anchorPointInPixels_ = CGPointZero;
    contentSize_ = contentSizeInPixels_ = CGSizeZero;
    isRelativeAnchorPoint_ = true;
    setTransformDirty();
    vertexZ_ = 0;
    grid_ = nullptr;
    visible_ = true;
    tag_ = -1;
    zOrder_ = 0;
    camera_ = nullptr;
    children_ = nullptr;
    userData_ = nullptr;
    parent_ = nullptr;
    return true;
}

// ---- Geometry properties

void VXNode::setRotation(float degrees) {
    rotation_ = degrees;
    setTransformDirty();
}

void VXNode::setScaleX(float scale) {
    scaleX_ = scale;
    setTransformDirty();
}

void VXNode::setScaleY(float scale) {
    scaleY_ = scale;
    setTransformDirty();
}

void VXNode::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    setTransformDirty();
}

void VXNode::setPosition(CGPoint position) {
    position_ = position;
    // The transform math reads only the pixel copy, so both copies must change together. At factor
    // 2, (10,20) points become (20,40) pixels.
    positionInPixels_ = scaled(position, vxContentScaleFactor());
    setTransformDirty();
}

void VXNode::setPositionInPixels(CGPoint position) {
    positionInPixels_ = position;
    position_ = divided(position, vxContentScaleFactor());
    setTransformDirty();
}

void VXNode::setSkewX(float degrees) {
    skewX_ = degrees;
    setTransformDirty();
}

void VXNode::setSkewY(float degrees) {
    skewY_ = degrees;
    setTransformDirty();
}

void VXNode::setAnchorPoint(CGPoint point) {
    // Equal input returns early without dirtying the caches. Otherwise the pixel anchor follows
    // the content size: 100x50 pixels with anchor (0.5,0.5) gives (50,25).
    if (point == anchorPoint_) return;
    anchorPoint_ = point;
    anchorPointInPixels_ = CGPointMake(contentSizeInPixels_.width * point.x, contentSizeInPixels_.height * point.y);
    setTransformDirty();
}

void VXNode::setContentSize(CGSize size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    contentSizeInPixels_ = scaled(size, vxContentScaleFactor());
    // The pixel anchor depends on the content size, so it is recomputed even though the normalised
    // anchor did not change.
    anchorPointInPixels_ = CGPointMake(contentSizeInPixels_.width * anchorPoint_.x,
                                       contentSizeInPixels_.height * anchorPoint_.y);
    setTransformDirty();
}

void VXNode::setContentSizeInPixels(CGSize size) {
    if (size == contentSizeInPixels_) return;
    contentSizeInPixels_ = size;
    contentSize_ = divided(size, vxContentScaleFactor());
    anchorPointInPixels_ = CGPointMake(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    setTransformDirty();
}

void VXNode::setIsRelativeAnchorPoint(bool relative) {
    isRelativeAnchorPoint_ = relative;
    setTransformDirty();
}

// vertexZ_ is stored in pixels, so the getter divides by the scale factor and setVertexZ
// multiplies by it.
float VXNode::vertexZ() const { return vertexZ_ / vxContentScaleFactor(); }

void VXNode::setVertexZ(float z) { vertexZ_ = z * vxContentScaleFactor(); }

VXCamera* VXNode::camera() {
    // Once created, the camera stays, and transform applies it on every visit from then on.
    if (!camera_) camera_ = VXCamera::camera();
    return camera_.get();
}

// ---- Hierarchy

void VXNode::childrenAlloc() { children_ = VXArray::arrayWithCapacity(4); }

// Walks from this node up through its parents. addChild uses it to refuse a child that is this
// node or one of its ancestors, which would turn the tree into a loop.
bool VXNode::isAncestorOrSelf(const VXNode* node) const {
    for (const VXNode* n = this; n; n = n->parent_)
        if (n == node) return true;
    return false;
}

void VXNode::addChild(VXNode* child, int z, int tag) {
    if (!child) {
        vxLog("VXNode: cannot add a null child");
        return;
    }
    if (child->parent_) {
        vxLog("VXNode: child already added to a parent; remove it from its parent first");
        return;
    }
    if (isAncestorOrSelf(child)) {
        vxLog("VXNode: cannot add a node to itself or to one of its descendants");
        return;
    }
    // The children array is created only when the first child is added.
    if (!children_) childrenAlloc();
    insertChild(child, z);
    child->tag_ = tag;
    child->setParent(this);
    // The child has joined a scene that already finished its transition, so both entry calls run
    // back to back.
    if (isRunning_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void VXNode::addChild(VXNode* child, int z) {
    if (!child) {
        vxLog("VXNode: cannot add a null child");
        return;
    }
    addChild(child, z, child->tag_);
}

void VXNode::addChild(VXNode* child) {
    if (!child) {
        vxLog("VXNode: cannot add a null child");
        return;
    }
    addChild(child, child->zOrder_, child->tag_);
}

// Children stay sorted by z, and equal z keeps insertion order. For example, with z values
// [-1,0,0,2] and a new child at z 0, the last z of 2 exceeds 0, so the scan stops at index 3 and
// gives [-1,0,0,new,2].
void VXNode::insertChild(VXNode* child, int z) {
    uint32_t count = children_->count();
    auto* last = count ? static_cast<VXNode*>(children_->lastObject()) : nullptr;
    if (!last || z >= last->zOrder_) {
        children_->addObject(child);
    } else {
        uint32_t index = 0;
        while (index < count && static_cast<VXNode*>(children_->objectAtIndex(index))->zOrder_ <= z) ++index;
        children_->insertObject(child, index);
    }
    // The z is stored after placement through the virtual hook, so subclasses see every z change.
    child->_setZOrder(z);
}

VXNode* VXNode::getChildByTag(int tag) const {
    if (!children_) return nullptr;
    for (Object* child : *children_)
        if (static_cast<VXNode*>(child)->tag_ == tag) return static_cast<VXNode*>(child);
    return nullptr;
}

void VXNode::removeChild(VXNode* child, bool cleanup) {
    // A null child or a node that is not a child is ignored silently.
    if (!child || !children_ || !children_->containsObject(child)) return;
    detachChild(child, cleanup);
}

void VXNode::removeChildByTag(int tag, bool cleanup) {
    if (VXNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void VXNode::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// The child exits before cleanup and loses its parent before the array drops it. The array's
// release comes last, so nothing touches the child after it may have been freed.
void VXNode::detachChild(VXNode* child, bool cleanup) {
    if (isRunning_) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    children_->removeObject(child);
}

void VXNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!children_) return;
    // Each child is notified in list order, and then the array is emptied in one step.
    for (uint32_t i = 0; i < children_->count(); ++i) {
        auto* child = static_cast<VXNode*>(children_->objectAtIndex(i));
        if (isRunning_) child->onExit();
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    children_->removeAllObjects();
}

void VXNode::reorderChild(VXNode* child, int z) {
    if (!child || child->parent_ != this || !children_ || !children_->containsObject(child)) {
        vxLog("VXNode: reorderChild needs a child of this node");
        return;
    }
    // Holds a reference across removeObject, which could otherwise release the last one before the
    // child is inserted again.
    Ref<VXNode> keep(child);
    children_->removeObject(child);
    insertChild(child, z);
}

// ---- Life cycle

void VXNode::onEnter() {
    // Children enter first, and only then are the node's own schedules and actions resumed and
    // isRunning_ set. onExit mirrors this order in reverse.
    if (children_) children_->makeObjectsPerformSelector(callfunc_selector(&VXNode::onEnter));
    resumeSchedulerAndActions();
    isRunning_ = true;
}

void VXNode::onEnterTransitionDidFinish() {
    if (children_) children_->makeObjectsPerformSelector(callfunc_selector(&VXNode::onEnterTransitionDidFinish));
}

void VXNode::onExit() {
    pauseSchedulerAndActions();
    isRunning_ = false;
    if (children_) children_->makeObjectsPerformSelector(callfunc_selector(&VXNode::onExit));
}

void VXNode::cleanup() {
    // Recurses through the whole subtree, stopping actions and timers at each level.
    stopAllActions();
    unscheduleAllSelectors();
    if (children_) children_->makeObjectsPerformSelector(callfunc_selector(&VXNode::cleanup));
}

// ---- Drawing

void VXNode::visit() {
    // An invisible node skips its whole subtree. The push and pop keep this node's matrix out of
    // its siblings' drawing.
    if (!visible_) return;
    glPushMatrix();
    bool gridActive = grid_ && grid_->active();
    if (gridActive) {
        // beforeDraw installs the grid's own matrices, so the ancestors' transforms are applied
        // again to rebuild the full model-view before this node's own transform.
        grid_->beforeDraw();
        transformAncestors();
    }
    transform();
    visitChildren();
    if (gridActive) grid_->afterDraw(this);
    glPopMatrix();
}

namespace {
// Makes a node the quad run's owner for a scope and gives the previous owner back at its end.
class QuadRunOwnership {
public:
    // exchangeOwner answers the previous owner, which is kept and given back in the destructor, so
    // nested visits restore the outer owner.
    QuadRunOwnership(VXQuadRun& run, VXNode* owner) : run_(run), outer_(run.exchangeOwner(owner)) {}
    ~QuadRunOwnership() { run_.exchangeOwner(outer_); }
    QuadRunOwnership(const QuadRunOwnership&) = delete;
    QuadRunOwnership& operator=(const QuadRunOwnership&) = delete;

private:
    VXQuadRun& run_;
    VXNode* outer_;
};
}  // namespace

void VXNode::visitChildren() {
    VXQuadRun& run = VXQuadRun::shared();
    if (!children_) {
        // With no children, the node draws with no run owner set.
        QuadRunOwnership none(run, nullptr);
        draw();
        return;
    }
    // Quads of childless sprites wait in the run while only such siblings follow; anything else
    // (the node's own draw, another child, the end of the walk) draws them first.
    QuadRunOwnership owner(run, this);
    // The count is read again each step: a child added at the end during the walk is visited too.
    uint32_t i = 0;
    for (; i < children_->count(); ++i) {
        auto* child = static_cast<VXNode*>(children_->objectAtIndex(i));
        // Children are sorted by z, so the first child with z of zero or more ends this loop, and
        // i carries that position into the second loop.
        if (child->zOrder_ >= 0) break;
        visitChild(child, run);
    }
    // Waiting quads are drawn before the node's own content so they end up beneath it.
    run.flush();
    {
        QuadRunOwnership none(run, nullptr);
        draw();
    }
    for (; i < children_->count(); ++i) visitChild(static_cast<VXNode*>(children_->objectAtIndex(i)), run);
    // Flushed before the owner guard ends, so no quad of this subtree waits past it.
    run.flush();
}

void VXNode::visitChild(VXNode* child, VXQuadRun& run) {
    // A child that does not join the run forces the waiting quads out first, keeping them beneath
    // that child.
    if (!child->joinsQuadRun()) run.flush();
    child->visit();
}

void VXNode::transform() {
    // The column-major GL matrix is rebuilt only after a setter dirtied it.
    if (isTransformGLDirty_) {
        affineToGLMatrix(nodeToParentTransform(), transformGL_);
        isTransformGLDirty_ = false;
    }
    glMultMatrixf(transformGL_);
    if (vertexZ_ != 0) glTranslatef(0, 0, vertexZ_);
    // The camera is skipped while a grid effect is active, because the grid supplies its own
    // projection.
    if (camera_ && !(grid_ && grid_->active())) applyCamera();
}

void VXNode::applyCamera() {
    // The camera pivots about the anchor: translate to the anchor, locate, then translate back.
    bool translate = anchorPointInPixels_.x != 0 || anchorPointInPixels_.y != 0;
    if (translate) glTranslatef(anchorPointInPixels_.x, anchorPointInPixels_.y, 0);
    camera_->locate();
    if (translate) glTranslatef(-anchorPointInPixels_.x, -anchorPointInPixels_.y, 0);
}

// Recursion reaches the root first, so the transforms are multiplied in order from the root down
// to the parent.
void VXNode::transformAncestors() {
    if (!parent_) return;
    parent_->transformAncestors();
    parent_->transform();
}

// ---- Actions

VXAction* VXNode::runAction(VXAction* action) {
    // An action added to a node that is not running starts paused, and onEnter resumes it.
    VXActionManager::sharedManager()->addAction(action, this, !isRunning_);
    return action;
}

void VXNode::stopAllActions() { VXActionManager::sharedManager()->removeAllActionsFromTarget(this); }

void VXNode::stopAction(VXAction* action) { VXActionManager::sharedManager()->removeAction(action); }

void VXNode::stopActionByTag(int tag) { VXActionManager::sharedManager()->removeActionByTag(tag, this); }

VXAction* VXNode::getActionByTag(int tag) { return VXActionManager::sharedManager()->getActionByTag(tag, this); }

uint32_t VXNode::numberOfRunningActions() {
    return VXActionManager::sharedManager()->numberOfRunningActionsInTarget(this);
}

// ---- Scheduling

void VXNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void VXNode::scheduleUpdateWithPriority(int priority) {
    // As with actions, an update scheduled on a node that is not running starts paused.
    VXScheduler::sharedScheduler()->scheduleUpdateForTarget(this, priority, !isRunning_);
}

void VXNode::unscheduleUpdate() { VXScheduler::sharedScheduler()->unscheduleUpdateForTarget(this); }

void VXNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0); }

void VXNode::schedule(SEL_SCHEDULE selector, float seconds) {
    VXScheduler::sharedScheduler()->scheduleSelector(selector, this, seconds, !isRunning_);
}

void VXNode::unschedule(SEL_SCHEDULE selector) {
    if (!selector) return;
    VXScheduler::sharedScheduler()->unscheduleSelector(selector, this);
}

void VXNode::unscheduleAllSelectors() { VXScheduler::sharedScheduler()->unscheduleAllSelectorsForTarget(this); }

void VXNode::resumeSchedulerAndActions() {
    VXScheduler::sharedScheduler()->resumeTarget(this);
    VXActionManager::sharedManager()->resumeTarget(this);
}

void VXNode::pauseSchedulerAndActions() {
    VXScheduler::sharedScheduler()->pauseTarget(this);
    VXActionManager::sharedManager()->pauseTarget(this);
}

// ---- Transforms and conversions

CGAffineTransform VXNode::nodeToParentTransform() {
    // Applied to a point, the steps run from last to first: minus anchor, scale, skew, rotate,
    // position, then plus anchor when the anchor is not relative. With anchor (50,25) and position
    // (100,100), a relative anchor maps (50,25) to (100,100). A non-relative one maps the origin
    // there instead.
    if (!isTransformDirty_) return transform_;
    CGAffineTransform t = CGAffineTransformIdentity;
    CGPoint anchor = anchorPointInPixels_;
    bool hasAnchor = anchor.x != 0 || anchor.y != 0;
    if (!isRelativeAnchorPoint_ && hasAnchor) t = CGAffineTransformTranslate(t, anchor.x, anchor.y);
    if (positionInPixels_.x != 0 || positionInPixels_.y != 0)
        t = CGAffineTransformTranslate(t, positionInPixels_.x, positionInPixels_.y);
    // Negated so that positive degrees turn clockwise, as the setter documents.
    if (rotation_ != 0) t = CGAffineTransformRotate(t, -rotation_ * kDegreesToRadians);
    if (skewX_ != 0 || skewY_ != 0) {
        CGAffineTransform skew = CGAffineTransformMake(1, std::tan(skewY_ * kDegreesToRadians),
                                                       std::tan(skewX_ * kDegreesToRadians), 1, 0, 0);
        // Concat(skew, t) applies the skew before t, so the skew lands after scaling and before
        // rotation.
        t = CGAffineTransformConcat(skew, t);
    }
    if (scaleX_ != 1 || scaleY_ != 1) t = CGAffineTransformScale(t, scaleX_, scaleY_);
    if (hasAnchor) t = CGAffineTransformTranslate(t, -anchor.x, -anchor.y);
    transform_ = t;
    isTransformDirty_ = false;
    return transform_;
}

CGAffineTransform VXNode::parentToNodeTransform() {
    // The inverse has its own dirty flag, which the same setters set.
    if (isInverseDirty_) {
        inverse_ = CGAffineTransformInvert(nodeToParentTransform());
        isInverseDirty_ = false;
    }
    return inverse_;
}

CGAffineTransform VXNode::nodeToWorldTransform() {
    CGAffineTransform t = nodeToParentTransform();
    // Concat(t, parent) applies t first, then the parent's transform, repeated up to the root.
    for (VXNode* p = parent_; p; p = p->parent_) t = CGAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

// Not cached; both the chain and its inverse are computed on each call.
CGAffineTransform VXNode::worldToNodeTransform() { return CGAffineTransformInvert(nodeToWorldTransform()); }

CGPoint VXNode::convertToNodeSpace(CGPoint worldPoint) {
    float s = vxContentScaleFactor();
    // The points are taken to pixels, transformed, and brought back. At factor 2, world (10,10) is
    // transformed as (20,20) pixels.
    return divided(CGPointApplyAffineTransform(scaled(worldPoint, s), worldToNodeTransform()), s);
}

CGPoint VXNode::convertToWorldSpace(CGPoint nodePoint) {
    float s = vxContentScaleFactor();
    return divided(CGPointApplyAffineTransform(scaled(nodePoint, s), nodeToWorldTransform()), s);
}

CGPoint VXNode::convertToNodeSpaceAR(CGPoint worldPoint) {
    CGPoint p = convertToNodeSpace(worldPoint);
    // The anchor offset is converted to points so it matches the result of convertToNodeSpace.
    CGPoint anchor = divided(anchorPointInPixels_, vxContentScaleFactor());
    return CGPointMake(p.x - anchor.x, p.y - anchor.y);
}

CGPoint VXNode::convertToWorldSpaceAR(CGPoint nodePoint) {
    CGPoint anchor = divided(anchorPointInPixels_, vxContentScaleFactor());
    return convertToWorldSpace(CGPointMake(nodePoint.x + anchor.x, nodePoint.y + anchor.y));
}

CGPoint VXNode::convertToWindowSpace(CGPoint nodePoint) {
    return VXDirector::sharedDirector()->convertToUI(convertToWorldSpace(nodePoint));
}

CGPoint VXNode::convertTouchToNodeSpace(UITouch* touch) {
    // The touch location in view coordinates is converted to GL coordinates by the director before
    // entering node space.
    CGPoint point = VXDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    return convertToNodeSpace(point);
}

CGPoint VXNode::convertTouchToNodeSpaceAR(UITouch* touch) {
    CGPoint point = VXDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    return convertToNodeSpaceAR(point);
}

CGRect VXNode::boundingBoxInPixels() {
    CGRect rect = CGRectMake(0, 0, contentSizeInPixels_.width, contentSizeInPixels_.height);
    // Transforming the content rectangle answers its axis-aligned bounds in the parent's pixel
    // space, which grow under rotation.
    return CGRectApplyAffineTransform(rect, nodeToParentTransform());
}

CGRect VXNode::boundingBox() {
    CGRect r = boundingBoxInPixels();
    float s = vxContentScaleFactor();
    return {divided(r.origin, s), divided(r.size, s)};
}

std::string VXNode::description() const {
    // The address is printed in hex, padded to at least 8 digits.
    return stringWithFormat("<%s = %08" PRIXPTR " | Tag = %i>", className().c_str(), reinterpret_cast<uintptr_t>(this),
                            tag_);
}
