#pragma once
// Actions of zero duration: show, hide, flips, place and the callbacks.
#include "engine/core/VXAction.h"

/// An action of zero duration whose whole effect happens when it is started.
class VXActionInstant : public VXFiniteTimeAction {
public:
    /// A new instant action of the same class; the tag is not copied.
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
