/*
 * Keeps parallax records (ratio, offset, child) in a vxArray alongside the node's own children.
 * addChild appends a record and then adds the child as a node. removeChild and
 * removeAllChildrenWithCleanup drop the records before the node-level removal. visit rewrites each
 * child's position from the summed ancestor positions whenever that sum has changed. The array is
 * created in init and freed in the destructor or when it is replaced.
 */
#include "engine/extras/VXParallaxNode.h"

Ref<CGPointObject> CGPointObject::pointWithCGPoint(CGPoint ratio, CGPoint offset) {
    return create<CGPointObject>(&CGPointObject::initWithCGPoint, ratio, offset);
}

bool CGPointObject::initWithCGPoint(CGPoint ratio, CGPoint offset) {
    ratio_ = ratio;
    offset_ = offset;
    return true;
}

VXParallaxNode::~VXParallaxNode() { vxArrayFree(parallaxArray_); }

bool VXParallaxNode::init() {
    if (!VXNode::init()) return false;
    // Frees an array left by an earlier init, so calling init again starts from an empty array.
    vxArrayFree(parallaxArray_);
    parallaxArray_ = vxArrayNew(5);
    lastPosition = CGPointMake(-100, -100);
    return true;
}

void VXParallaxNode::setParallaxArray(vxArray* array) {
    if (array == parallaxArray_) return;
    vxArrayFree(parallaxArray_);
    parallaxArray_ = array ? array : vxArrayNew(5);
}

void VXParallaxNode::addChild(VXNode*, int, int) {}

void VXParallaxNode::addChild(VXNode* child, int z, CGPoint ratio, CGPoint offset) {
    if (!child) return;
    Ref<CGPointObject> record = CGPointObject::pointWithCGPoint(ratio, offset);
    record->setChild(child);
    vxArrayAppendObjectWithResize(parallaxArray_, record.get());
    CGPoint pos = position();
    child->setPosition(CGPointMake(offset.x + ratio.x * pos.x, offset.y + ratio.y * pos.y));
    VXNode::addChild(child, z, child->tag());
}

void VXParallaxNode::removeChild(VXNode* child, bool cleanup) {
    // Only the first record for the child is dropped; a child without a record is still removed as
    // a node.
    for (uint32_t i = 0; i < parallaxArray_->count; ++i) {
        if (static_cast<CGPointObject*>(parallaxArray_->items[i])->child() == child) {
            vxArrayRemoveObjectAtIndex(parallaxArray_, i);
            break;
        }
    }
    VXNode::removeChild(child, cleanup);
}

void VXParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    vxArrayRemoveAllObjects(parallaxArray_);
    VXNode::removeAllChildrenWithCleanup(cleanup);
}

CGPoint VXParallaxNode::absolutePosition_() {
    CGPoint ret = position();
    for (VXNode* n = parent(); n; n = n->parent()) ret = CGPointMake(ret.x + n->position().x, ret.y + n->position().y);
    return ret;
}

void VXParallaxNode::visit() {
    CGPoint pos = absolutePosition_();
    if (pos.x != lastPosition.x || pos.y != lastPosition.y) {
        for (uint32_t i = 0; i < parallaxArray_->count; ++i) {
            auto* point = static_cast<CGPointObject*>(parallaxArray_->items[i]);
            // The child's position is relative to the node, so its absolute x is pos.x * ratio.x +
            // offset.x. With pos.x 100, ratio 0.5 and offset 0, the child is set to -50 and shows
            // at 50, moving half as far as the node.
            float x = pos.x * point->ratio().x - pos.x + point->offset().x;
            float y = pos.y * point->ratio().y - pos.y + point->offset().y;
            point->child()->setPosition(CGPointMake(x, y));
        }
        lastPosition = pos;
    }
    VXNode::visit();
}
