#pragma once
// The action protocol and the actions that step themselves: the base action, finite-time
// actions, repeat-forever, speed and follow.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <cstdint>

class VXActionInterval;
class VXNode;

/// An object that changes its target over time; the action manager starts, steps and stops it.
/// An action never retains its target.
class VXAction : public Object {
public:
    /// A new plain action: no target, tag -1.
    static Ref<VXAction> action();

    /// "<Class = ADDRESS | Tag = n>".
    std::string description() const override;
    /// A new, unstarted action of the same kind and parameters; the base copy keeps the tag.
    virtual Ref<VXAction> copy() const;

    /// Records the target the action runs on (also as the original target).
    virtual void startWithTarget(Object* target);
    /// Forgets the running target; the original target is kept.
    virtual void stop();
    /// True when the action has finished; the manager asks after every step.
    virtual bool isDone() const;
    /// Advances by one frame of dt seconds.
    virtual void step(float dt);
    /// Shows the state at normalised time t (0 at the start, 1 at the end).
    virtual void update(float t);

    int32_t tag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }
    /// The node the action runs on; null before start and after stop.
    Object* target() const { return target_; }
    /// The node the action was last started on; kept after stop.
    Object* originalTarget() const { return originalTarget_; }

protected:
    /// The running target as a T, or null when there is none or it is of another class.
    template <class T>
    T* targetAs() const { return dynamic_cast<T*>(target_); }

private:
    Object* originalTarget_ = nullptr;  // not retained
    Object* target_ = nullptr;          // not retained
    int32_t tag_ = -1;                  // -1: no tag
};

/// An action with a duration in seconds, which may have a reverse.
class VXFiniteTimeAction : public VXAction {
public:
    /// The action that undoes this one when run after it; null when there is none.
    virtual Ref<VXFiniteTimeAction> reverse() const;

    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

private:
    float duration_ = 0;  // seconds
};

/// Copies an action keeping its static type (null when a copy changes class).
template <class T>
Ref<T> copyOf(const T* action) { return action ? refCast<T>(action->copy()) : nullptr; }

/// Repeats an interval action without end, restarting it in the frame it finishes.
class VXRepeatForever : public VXAction {
public:
    /// Null when the action is null.
    static Ref<VXRepeatForever> actionWithAction(VXActionInterval* action);
    bool initWithAction(VXActionInterval* action);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void step(float dt) override;
    /// Never: a repeat-forever runs until it is removed.
    bool isDone() const override;
    /// A repeat-forever of the inner action reversed; null when the inner has no reverse.
    Ref<VXRepeatForever> reverse() const;

    VXActionInterval* innerAction() const { return innerAction_.get(); }
    void setInnerAction(VXActionInterval* action);

private:
    Ref<VXActionInterval> innerAction_;
};

/// Runs an interval action at another speed (dt multiplied by the speed).
class VXSpeed : public VXAction {
public:
    /// Null when the action is null.
    static Ref<VXSpeed> actionWithAction(VXActionInterval* action, float speed);
    bool initWithAction(VXActionInterval* action, float speed);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void step(float dt) override;
    /// When the inner action is done.
    bool isDone() const override;
    /// A speed of the inner action reversed; null when the inner has no reverse.
    Ref<VXSpeed> reverse() const;

    VXActionInterval* innerAction() const { return innerAction_.get(); }
    void setInnerAction(VXActionInterval* action);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

private:
    Ref<VXActionInterval> innerAction_;
    float speed_ = 1;
};

/// Moves its target so that the followed node stays in the middle of the screen, optionally
/// kept inside a world boundary; done when the followed node stops running.
class VXFollow : public VXAction {
public:
    /// Null when the node is null.
    static Ref<VXFollow> actionWithTarget(VXNode* followedNode);
    /// Null when the node is null; the boundary is in points.
    static Ref<VXFollow> actionWithTarget(VXNode* followedNode, CGRect worldBoundary);
    bool initWithTarget(VXNode* followedNode);
    bool initWithTarget(VXNode* followedNode, CGRect worldBoundary);
    ~VXFollow() override;

    /// The same node and boundary, and the same tag.
    Ref<VXAction> copy() const override;
    /// Places the target; dt is not used.
    void step(float dt) override;
    /// When the followed node is no longer running.
    bool isDone() const override;

    bool boundarySet() const { return boundarySet_; }
    void setBoundarySet(bool value) { boundarySet_ = value; }

private:
    void takeScreenSize();

    Ref<VXNode> followedNode_;
    bool boundarySet_ = false;
    bool boundaryFullyCovered_ = false;  // the world fits the screen: nothing moves
    CGPoint halfScreenSize_;
    CGPoint fullScreenSize_;
    float leftBoundary_ = 0, rightBoundary_ = 0, topBoundary_ = 0, bottomBoundary_ = 0;
};
