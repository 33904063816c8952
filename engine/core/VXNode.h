#pragma once
// The scene-graph base class: z-ordered children, a 2-D transform relative to the parent held in
// points and in pixels, the life cycle of the running scene, and the entry point for actions and
// schedules of the node.
#include "engine/core/VXArray.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Selector.h"

#include <string>

class VXAction;
class VXCamera;
class VXQuadRun;
class VXNode;
class UITouch;

/// What a node needs of a grid effect that draws it through an off-screen texture.
class VXNodeGrid : public Object {
public:
    /// True while the effect is applied.
    virtual bool active() const = 0;
    /// Switches drawing to the grid's texture, with its own projection and model-view matrices.
    virtual void beforeDraw() = 0;
    /// Draws the grid with what `target` drew and restores the screen.
    virtual void afterDraw(VXNode* target) = 0;
};

class VXNode : public Object {
public:
    /// A new node made with `init`; subclasses declare their own with VX_NODE_FACTORY.
    static Ref<VXNode> node();

    VXNode();
    ~VXNode() override;

    /// Sets the defaults: not running, unscaled, unrotated, at the origin, tag -1, visible; answers true.
    virtual bool init();

    float rotation() const { return rotation_; }
    /// Degrees; positive turns clockwise on screen.
    virtual void setRotation(float degrees);
    float scaleX() const { return scaleX_; }
    virtual void setScaleX(float scale);
    float scaleY() const { return scaleY_; }
    virtual void setScaleY(float scale);
    /// The x scale.
    float scale() const { return scaleX_; }
    /// Sets both scale factors.
    virtual void setScale(float scale);
    CGPoint position() const { return position_; }
    /// Points, in the parent's space; the pixel position follows.
    virtual void setPosition(CGPoint position);
    CGPoint positionInPixels() const { return positionInPixels_; }
    /// Pixels; the position in points follows.
    virtual void setPositionInPixels(CGPoint position);
    float skewX() const { return skewX_; }
    virtual void setSkewX(float degrees);
    float skewY() const { return skewY_; }
    virtual void setSkewY(float degrees);
    CGPoint anchorPoint() const { return anchorPoint_; }
    /// Normalised, (0,0) bottom-left to (1,1) top-right; nothing happens when unchanged.
    virtual void setAnchorPoint(CGPoint point);
    CGPoint anchorPointInPixels() const { return anchorPointInPixels_; }
    CGSize contentSize() const { return contentSize_; }
    /// Points; nothing happens when unchanged.
    virtual void setContentSize(CGSize size);
    CGSize contentSizeInPixels() const { return contentSizeInPixels_; }
    /// Pixels; nothing happens when unchanged.
    virtual void setContentSizeInPixels(CGSize size);
    bool isRelativeAnchorPoint() const { return isRelativeAnchorPoint_; }
    /// True: the position places the anchor point; false: it places the node's origin.
    virtual void setIsRelativeAnchorPoint(bool relative);
    /// The depth translation in points.
    float vertexZ() const;
    virtual void setVertexZ(float z);
    bool visible() const { return visible_; }
    /// An invisible node draws nothing of its subtree.
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// Changed only by insertion and reorderChild.
    int zOrder() const { return zOrder_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void* userData() const { return userData_; }
    /// Client data, neither owned nor freed.
    void setUserData(void* data) { userData_ = data; }
    /// The parent, not retained; null when detached.
    VXNode* parent() const { return parent_; }
    void setParent(VXNode* parent) { parent_ = parent; }
    /// The children in drawing order; null until the first child is added.
    VXArray* children() const { return children_.get(); }
    /// The number of children (0 before the first one).
    uint32_t childrenCount() const { return children_ ? children_->count() : 0; }
    VXNodeGrid* grid() const { return grid_.get(); }
    /// Retains the grid effect (null for none).
    void setGrid(VXNodeGrid* grid) { grid_ = grid; }
    /// The node's camera, created at rest on first request.
    VXCamera* camera();
    /// True while the node is part of the running scene.
    bool isRunning() const { return isRunning_; }

    /// Adds and retains `child` at `z` with `tag`. Refused with a log: null, a child that has a
    /// parent, this node or one of its ancestors. A running node makes the child enter at once.
    /// Subclasses that override it add `using VXNode::addChild;` to keep the short forms.
    virtual void addChild(VXNode* child, int z, int tag);
    /// Adds with the child's own tag.
    void addChild(VXNode* child, int z);
    /// Adds with the child's own z order and tag.
    void addChild(VXNode* child);
    /// The first child with `tag`, or null.
    VXNode* getChildByTag(int tag) const;
    /// Removes a child (exit when running, cleanup when asked); null or a non-child is ignored.
    virtual void removeChild(VXNode* child, bool cleanup);
    /// Removes the first child with `tag`; nothing when none has it.
    void removeChildByTag(int tag, bool cleanup);
    /// Asks the parent to remove this node; the caller keeps it alive if it still needs it.
    void removeFromParentAndCleanup(bool cleanup);
    /// Removes every child in list order.
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Moves `child` behind every sibling with z <= `z`; refused with a log for a non-child.
    virtual void reorderChild(VXNode* child, int z);

    /// Enters the running scene: the children first, then the node's schedules and actions resume.
    virtual void onEnter();
    /// Passed to every child once the entering transition (if any) has finished.
    virtual void onEnterTransitionDidFinish();
    /// Leaves the running scene: schedules and actions pause, then the children exit.
    virtual void onExit();
    /// Stops every action and schedule of the node and of its subtree.
    virtual void cleanup();

    /// Draws the subtree: children with negative z, the node, the rest; nothing when invisible.
    virtual void visit();
    /// Multiplies the node's transform (and camera) onto the current GL matrix.
    void transform();
    /// Re-applies the transforms of every ancestor from the root down.
    void transformAncestors();
    /// Draws the node's own content with its matrix applied; empty here.
    virtual void draw() {}

    /// Runs `action` on this node (registered paused when the node is not running); answers it.
    VXAction* runAction(VXAction* action);
    void stopAllActions();
    void stopAction(VXAction* action);
    void stopActionByTag(int tag);
    /// The node's action with `tag`, or null.
    VXAction* getActionByTag(int tag);
    uint32_t numberOfRunningActions();

    /// Calls update(dt) every frame at priority 0.
    void scheduleUpdate();
    /// Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Calls `selector` every frame with the seconds since it last fired.
    void schedule(SEL_SCHEDULE selector);
    /// Calls `selector` every `seconds`.
    void schedule(SEL_SCHEDULE selector, float seconds);
    /// Removes the timer of `selector`; null is ignored.
    void unschedule(SEL_SCHEDULE selector);
    /// Removes every timer and the update of the node.
    void unscheduleAllSelectors();
    /// Resumes the node's schedules, then its actions.
    void resumeSchedulerAndActions();
    /// Pauses the node's schedules, then its actions.
    void pauseSchedulerAndActions();
    /// Called every frame once scheduleUpdate was called; empty here.
    virtual void update(float dt) {}

    /// Node to parent, in pixels (cached).
    CGAffineTransform nodeToParentTransform();
    /// Parent to node, in pixels (cached).
    CGAffineTransform parentToNodeTransform();
    /// Node to world, in pixels.
    CGAffineTransform nodeToWorldTransform();
    /// World to node, in pixels.
    CGAffineTransform worldToNodeTransform();
    /// A world point (points) in this node's space.
    CGPoint convertToNodeSpace(CGPoint worldPoint);
    /// A point of this node's space (points) in world space.
    CGPoint convertToWorldSpace(CGPoint nodePoint);
    /// convertToNodeSpace relative to the anchor point.
    CGPoint convertToNodeSpaceAR(CGPoint worldPoint);
    /// convertToWorldSpace of a point given relative to the anchor point.
    CGPoint convertToWorldSpaceAR(CGPoint nodePoint);
    /// A point of this node's space in the view's coordinates.
    CGPoint convertToWindowSpace(CGPoint nodePoint);
    /// A touch's location in this node's space.
    CGPoint convertTouchToNodeSpace(UITouch* touch);
    /// A touch's location in this node's space, relative to the anchor point.
    CGPoint convertTouchToNodeSpaceAR(UITouch* touch);
    /// The content rectangle in the parent's space, in points.
    virtual CGRect boundingBox();
    /// The content rectangle in the parent's space, in pixels.
    virtual CGRect boundingBoxInPixels();

    /// "<Class = ADDRESS | Tag = tag>".
    std::string description() const override;

protected:
    /// Creates the children array (capacity 4).
    virtual void childrenAlloc();
    /// Places `child` after every child with z <= `z` and stores its z order.
    virtual void insertChild(VXNode* child, int z);
    /// Exits, cleans up (when asked) and drops one child.
    virtual void detachChild(VXNode* child, bool cleanup);
    /// Stores the z order.
    virtual void _setZOrder(int z) { zOrder_ = z; }
    /// Sets the three transform caches dirty.
    void setTransformDirty() { isTransformDirty_ = isInverseDirty_ = isTransformGLDirty_ = true; }

    float rotation_ = 0;                  // degrees, clockwise
    float scaleX_ = 1, scaleY_ = 1;       // 1 = unscaled
    CGPoint position_;                    // points, in the parent's space
    CGPoint positionInPixels_;            // the same in pixels
    float skewX_ = 0, skewY_ = 0;         // degrees
    bool visible_ = true;                 // false hides the subtree
    CGPoint anchorPointInPixels_;         // anchor x content size in pixels
    CGPoint anchorPoint_;                 // normalised
    bool isRelativeAnchorPoint_ = true;   // the position places the anchor point
    CGSize contentSize_;                  // points
    CGSize contentSizeInPixels_;          // pixels
    CGAffineTransform transform_;         // node to parent, pixels
    CGAffineTransform inverse_;           // parent to node
    float transformGL_[16] = {};          // transform_ as a column-major GL matrix
    float vertexZ_ = 0;                   // pixels
    Ref<VXCamera> camera_;                // created on first request
    Ref<VXNodeGrid> grid_;                // set by grid effects
    int zOrder_ = 0;                      // drawing order among siblings
    Ref<VXArray> children_;               // retains the children; null until the first
    VXNode* parent_ = nullptr;            // not retained
    int tag_ = -1;                        // -1: none
    void* userData_ = nullptr;            // not owned
    bool isRunning_ = false;              // part of the running scene
    bool isTransformDirty_ = true;
    bool isInverseDirty_ = true;
    bool isTransformGLDirty_ = true;

    /// Draws the children with negative z, the node, then the rest; a batch draws itself only.
    virtual void visitChildren();
    /// Whether the node's visit only adds its quad to the shared quad run (childless sprites).
    virtual bool joinsQuadRun() const { return false; }

private:
    /// Visits one child, drawing the waiting quads first unless the child joins them.
    void visitChild(VXNode* child, VXQuadRun& run);
    bool isAncestorOrSelf(const VXNode* node) const;
    void applyCamera();
};

/// Declares `static Ref<Class> node()` (made with `init`) in a node subclass.
#define VX_NODE_FACTORY(Class) \
    static Ref<Class> node() { return create<Class>(&Class::init); }
