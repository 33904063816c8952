#pragma once
// A registration with the touch dispatcher: the delegate (retained), its priority and the
// phases it takes; targeted handlers also swallow or not and keep the touches they claimed.
#include "engine/core/VXTouchDelegateProtocol.h"
#include "platform/Object.h"
#include "platform/UITouch.h"

/// The phases' bits in a handler's enabled selectors.
enum : int {
    kVXTouchSelectorBeganBit = 1 << 0,
    kVXTouchSelectorMovedBit = 1 << 1,
    kVXTouchSelectorEndedBit = 1 << 2,
    kVXTouchSelectorCancelledBit = 1 << 3,
    kVXTouchSelectorAllBits = 15,
};

class VXTouchHandler : public Object {
public:
    /// A handler for delegate (retained) at priority; lower priorities run first.
    static Ref<VXTouchHandler> handlerWithDelegate(Object* delegate, int priority);
    /// False when delegate is null or is not a delegate of the handler's kind.
    virtual bool initWithDelegate(Object* delegate, int priority);

    Object* delegate() const { return delegate_.get(); }
    /// Replaces the delegate (retained); a delegate of the wrong kind leaves the handler without one.
    virtual void setDelegate(Object* delegate);
    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    /// The phase bits of the methods the delegate takes; a phase without its bit is not called.
    int enabledSelectors() const { return enabledSelectors_; }
    void setEnabledSelectors(int bits) { enabledSelectors_ = bits; }

protected:
    Ref<Object> delegate_;     // retained
    int priority_ = 0;         // lower runs first
    int enabledSelectors_ = 0; // kVXTouchSelector...Bit
};

class VXStandardTouchHandler : public VXTouchHandler {
public:
    static Ref<VXStandardTouchHandler> handlerWithDelegate(VXStandardTouchDelegate* delegate, int priority);
    bool initWithDelegate(Object* delegate, int priority) override;
    void setDelegate(Object* delegate) override;
    /// The delegate as the protocol the dispatcher calls.
    VXStandardTouchDelegate* standardDelegate() const { return standard_; }

private:
    VXStandardTouchDelegate* standard_ = nullptr;  // delegate_ seen as its protocol
};

class VXTargetedTouchHandler : public VXTouchHandler {
public:
    static Ref<VXTargetedTouchHandler> handlerWithDelegate(VXTargetedTouchDelegate* delegate, int priority,
                                                           bool swallowsTouches);
    bool initWithDelegate(Object* delegate, int priority, bool swallowsTouches);
    bool initWithDelegate(Object* delegate, int priority) override;
    void setDelegate(Object* delegate) override;
    /// The delegate as the protocol the dispatcher calls.
    VXTargetedTouchDelegate* targetedDelegate() const { return targeted_; }

    /// A claimed touch is taken away from every handler after this one.
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    /// The touches this handler claimed and that have not ended yet (retained).
    UITouchSet& claimedTouches() { return claimedTouches_; }
    const UITouchSet& claimedTouches() const { return claimedTouches_; }

private:
    VXTargetedTouchDelegate* targeted_ = nullptr;  // delegate_ seen as its protocol
    bool swallowsTouches_ = false;
    UITouchSet claimedTouches_{2};
};

/// The Object behind a protocol pointer (the delegate's identity), or nullptr.
template <class Protocol>
Object* touchDelegateObject(Protocol* delegate) {
    return dynamic_cast<Object*>(delegate);
}
