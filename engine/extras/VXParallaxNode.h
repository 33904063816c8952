#pragma once
// VXParallaxNode: a node whose children move by their own fraction (ratio) of the node's absolute
// position, so layers with smaller ratios scroll more slowly than the node.
#include "engine/core/VXArrayData.h"
#include "engine/core/VXNode.h"

/// One child's parallax record: its ratio, its offset and the child (not retained).
class CGPointObject : public Object {
public:
    static Ref<CGPointObject> pointWithCGPoint(CGPoint ratio, CGPoint offset);
    bool initWithCGPoint(CGPoint ratio, CGPoint offset);

    CGPoint ratio() const { return ratio_; }
    void setRatio(CGPoint ratio) { ratio_ = ratio; }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }
    VXNode* child() const { return child_; }
    void setChild(VXNode* child) { child_ = child; }

private:
    CGPoint ratio_{};
    CGPoint offset_{};
    VXNode* child_ = nullptr;
};

class VXParallaxNode : public VXNode {
public:
    VX_NODE_FACTORY(VXParallaxNode)

    ~VXParallaxNode() override;
    bool init() override;

    using VXNode::addChild;
    /// Adds `child` at `z` with its own tag, placed at offset + ratio x the node's position.
    void addChild(VXNode* child, int z, CGPoint ratio, CGPoint offset);
    /// Does nothing: children are added only with a ratio and an offset.
    void addChild(VXNode* child, int z, int tag) override;
    /// Forgets the child's record (if any), then removes it as a node.
    void removeChild(VXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Repositions the children when the absolute position changed, then draws as a node.
    void visit() override;

    /// The node's position plus its ancestors' positions (no scale or rotation).
    CGPoint absolutePosition_();

    vxArray* parallaxArray() const { return parallaxArray_; }
    /// Takes over `array` (freeing the previous one); null gives an empty array.
    void setParallaxArray(vxArray* array);
    /// The absolute position at the last repositioning; (-100, -100) until then.
    CGPoint lastPosition{-100, -100};

private:
    vxArray* parallaxArray_ = nullptr;
};
