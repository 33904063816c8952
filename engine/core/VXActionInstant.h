#pragma once
// Actions of zero duration: show, hide, flips, place and the callbacks.
#include "engine/core/VXAction.h"
#include "platform/Geometry.h"
#include "platform/Selector.h"

#include <functional>

/// An action of zero duration whose whole effect happens when it is started.
class VXActionInstant : public VXFiniteTimeAction {
public:
    /// A new instant action, without the tag; each concrete kind overrides it to copy its own
    /// class and parameters.
    Ref<VXAction> copy() const override;
    /// Always: the effect happened at start.
    bool isDone() const override;
    /// Calls update(1).
    void step(float dt) override;
    /// Nothing.
    void update(float t) override;
    /// A copy of this action.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Makes the target visible.
class VXShow : public VXActionInstant {
public:
    static Ref<VXShow> action();

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A hide.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Makes the target invisible.
class VXHide : public VXActionInstant {
public:
    static Ref<VXHide> action();

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A show.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Flips the target's visibility.
class VXToggleVisibility : public VXActionInstant {
public:
    static Ref<VXToggleVisibility> action();

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
};

/// Mirrors (or unmirrors) the target's picture horizontally.
class VXFlipX : public VXActionInstant {
public:
    static Ref<VXFlipX> actionWithFlipX(bool flip);
    bool initWithFlipX(bool flip);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A flip with the opposite flag.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    bool flipX_ = false;
};

/// Mirrors (or unmirrors) the target's picture vertically.
class VXFlipY : public VXActionInstant {
public:
    static Ref<VXFlipY> actionWithFlipY(bool flip);
    bool initWithFlipY(bool flip);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A flip with the opposite flag.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    bool flipY_ = false;
};

/// Puts the target at a position (points).
class VXPlace : public VXActionInstant {
public:
    static Ref<VXPlace> actionWithPosition(CGPoint position);
    bool initWithPosition(CGPoint position);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;

private:
    CGPoint position_;
};

/// Calls a member of a target with no argument; the target is retained by the action.
class VXCallFunc : public VXActionInstant {
public:
    static Ref<VXCallFunc> actionWithTarget(Object* target, SEL_CallFunc selector);
    bool initWithTarget(Object* target, SEL_CallFunc selector);

    /// "<Class = ADDRESS | Tag = n | target = TargetClass | selector = ...>".
    std::string description() const override;
    Ref<VXAction> copy() const override;
    /// Records the target, then calls back.
    void startWithTarget(Object* target) override;
    /// Makes the call now; the callback target stays alive until the call returns.
    virtual void execute();

    Object* targetCallback() const { return targetCallback_.get(); }
    void setTargetCallback(Object* target) { targetCallback_ = target; }

private:
    Ref<Object> targetCallback_;
    SEL_CallFunc selector_ = nullptr;
};

/// Calls a member of a target with the node the action runs on.
class VXCallFuncN : public VXCallFunc {
public:
    static Ref<VXCallFuncN> actionWithTarget(Object* target, SEL_CallFuncN selector);
    bool initWithTarget(Object* target, SEL_CallFuncN selector);

    Ref<VXAction> copy() const override;
    void execute() override;

private:
    SEL_CallFuncN selector_ = nullptr;
};

/// Calls a member of a target with the node and an untyped data pointer (not retained).
class VXCallFuncND : public VXCallFuncN {
public:
    static Ref<VXCallFuncND> actionWithTarget(Object* target, SEL_CallFuncND selector, void* data);
    bool initWithTarget(Object* target, SEL_CallFuncND selector, void* data);

    Ref<VXAction> copy() const override;
    void execute() override;

    SEL_CallFuncND callbackMethod() const { return callbackMethod_; }
    void setCallbackMethod(SEL_CallFuncND method) { callbackMethod_ = method; }

private:
    void* data_ = nullptr;                     // not retained
    SEL_CallFuncND callbackMethod_ = nullptr;  // bound once at creation
};

/// Calls a member of a target with an object the action retains.
class VXCallFuncO : public VXCallFunc {
public:
    static Ref<VXCallFuncO> actionWithTarget(Object* target, SEL_CallFuncO selector, Object* object);
    bool initWithTarget(Object* target, SEL_CallFuncO selector, Object* object);

    Ref<VXAction> copy() const override;
    void execute() override;

    Object* object() const { return object_.get(); }
    void setObject(Object* object) { object_ = object; }

private:
    SEL_CallFuncO selector_ = nullptr;
    Ref<Object> object_;
};

/// Calls a function taking nothing.
class VXCallBlock : public VXActionInstant {
public:
    static Ref<VXCallBlock> actionWithBlock(std::function<void()> block);
    bool initWithBlock(std::function<void()> block);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    virtual void execute();

private:
    std::function<void()> block_;
};

/// Calls a function with the node the action runs on.
class VXCallBlockN : public VXActionInstant {
public:
    static Ref<VXCallBlockN> actionWithBlock(std::function<void(Object*)> block);
    bool initWithBlock(std::function<void(Object*)> block);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    virtual void execute();

private:
    std::function<void(Object*)> block_;
};
