#pragma once
// Actions built from other actions: sequence, spawn, repeat, delay and reversed time.
// Every factory refuses a null inner action and answers null, and so does every reverse
// whose inner action has no reverse.
#include "engine/core/VXActionInterval.h"

#include <initializer_list>
#include <vector>

/// Runs two actions one after the other.
class VXSequence : public VXActionInterval {
public:
    /// Folds the list left, ((a, b), c)...; one action comes back unwrapped; an empty list or
    /// one holding null gives null.
    static Ref<VXFiniteTimeAction> actions(std::initializer_list<VXFiniteTimeAction*> list);
    static Ref<VXFiniteTimeAction> actionsWithArray(const std::vector<Ref<VXFiniteTimeAction>>& array);
    /// Null when either action is null.
    static Ref<VXSequence> actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);
    /// Duration d1 + d2 (0 + 0 becomes FLT_EPSILON).
    bool initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(float t) override;
    /// The second reversed, then the first reversed.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    Ref<VXFiniteTimeAction> actions_[2];
    float split_ = 0;  // the first action's share of the duration, taken at start
    int32_t last_ = -1;  // index of the active inner action; -1 before the first update
};

/// Runs two actions at the same time; the shorter one is padded with a delay.
class VXSpawn : public VXActionInterval {
public:
    /// Folds like VXSequence::actions.
    static Ref<VXFiniteTimeAction> actions(std::initializer_list<VXFiniteTimeAction*> list);
    static Ref<VXFiniteTimeAction> actionsWithArray(const std::vector<Ref<VXFiniteTimeAction>>& array);
    /// Null when either action is null.
    static Ref<VXSpawn> actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);
    /// Duration max(d1, d2); the shorter becomes a sequence of itself and a delay of |d1 - d2|.
    bool initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(float t) override;
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    Ref<VXFiniteTimeAction> one_;
    Ref<VXFiniteTimeAction> two_;
};

/// Runs an action a number of times.
class VXRepeat : public VXActionInterval {
public:
    /// Null when the action is null.
    static Ref<VXRepeat> actionWithAction(VXFiniteTimeAction* action, uint32_t times);
    bool initWithAction(VXFiniteTimeAction* action, uint32_t times);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    /// Handles at most one cycle boundary per call.
    void update(float t) override;
    /// When every cycle has ended.
    bool isDone() const override;
    Ref<VXFiniteTimeAction> reverse() const override;

    VXFiniteTimeAction* innerAction() const { return innerAction_.get(); }
    void setInnerAction(VXFiniteTimeAction* action);

private:
    uint32_t times_ = 0;
    uint32_t total_ = 0;  // cycle boundaries passed
    Ref<VXFiniteTimeAction> innerAction_;
};

/// Waits for its duration.
class VXDelayTime : public VXActionInterval {
public:
    static Ref<VXDelayTime> actionWithDuration(float d);

    Ref<VXAction> copy() const override;
    void update(float t) override;
    /// A delay of the same duration.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Runs an action backwards in time (update with 1 - t).
/// A sequence does not retrace itself this way: going back past its split starts the first
/// action afresh from the node's current state.
class VXReverseTime : public VXActionInterval {
public:
    /// Null when the action is null.
    static Ref<VXReverseTime> actionWithAction(VXFiniteTimeAction* action);
    bool initWithAction(VXFiniteTimeAction* action);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void stop() override;
    void update(float t) override;
    /// A copy of the inner action.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    Ref<VXFiniteTimeAction> other_;
};
