#pragma once
// The two kinds of touch delegate the touch dispatcher calls. A delegate is also an Object:
// its handler retains it while it is registered.
#include "platform/UITouch.h"

/// Receives one touch at a time: it claims a touch in vxTouchBegan and then gets that touch's
/// later phases; the optional phases do nothing unless overridden.
class VXTargetedTouchDelegate {
public:
    /// Answers true to claim the touch.
    virtual bool vxTouchBegan(UITouch* touch, UIEvent* event) = 0;
    virtual void vxTouchMoved(UITouch* /*touch*/, UIEvent* /*event*/) {}
    virtual void vxTouchEnded(UITouch* /*touch*/, UIEvent* /*event*/) {}
    virtual void vxTouchCancelled(UITouch* /*touch*/, UIEvent* /*event*/) {}

protected:
    virtual ~VXTargetedTouchDelegate() = default;
};

/// Receives the whole set of touches of each phase, minus those a swallowing targeted
/// delegate took; every phase is optional.
class VXStandardTouchDelegate {
public:
    virtual void vxTouchesBegan(const UITouchSet& /*touches*/, UIEvent* /*event*/) {}
    virtual void vxTouchesMoved(const UITouchSet& /*touches*/, UIEvent* /*event*/) {}
    virtual void vxTouchesEnded(const UITouchSet& /*touches*/, UIEvent* /*event*/) {}
    virtual void vxTouchesCancelled(const UITouchSet& /*touches*/, UIEvent* /*event*/) {}

protected:
    virtual ~VXStandardTouchDelegate() = default;
};
