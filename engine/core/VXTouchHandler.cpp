/*
 * Builds the registrations the dispatcher keeps: each initialiser stores the delegate through the
 * virtual setDelegate, and the standard and targeted kinds accept it only when it implements their
 * protocol, so initialisation fails for a delegate of the wrong kind. Both kinds enable every
 * phase bit once initialised.
 */
#include "engine/core/VXTouchHandler.h"

Ref<VXTouchHandler> VXTouchHandler::handlerWithDelegate(Object* delegate, int priority) {
    return create<VXTouchHandler>(&VXTouchHandler::initWithDelegate, delegate, priority);
}

bool VXTouchHandler::initWithDelegate(Object* delegate, int priority) {
    if (!delegate) return false;
    setDelegate(delegate);
    priority_ = priority;
    // Checked after setDelegate because a subclass override may refuse the delegate and leave
    // delegate_ null.
    return delegate_ != nullptr;
}

void VXTouchHandler::setDelegate(Object* delegate) { delegate_ = delegate; }

Ref<VXStandardTouchHandler> VXStandardTouchHandler::handlerWithDelegate(VXStandardTouchDelegate* delegate, int priority) {
    // The protocol pointer is turned into its Object; a delegate that is not an Object arrives as
    // null and fails.
    return create<VXStandardTouchHandler>(&VXStandardTouchHandler::initWithDelegate, touchDelegateObject(delegate),
                                          priority);
}

bool VXStandardTouchHandler::initWithDelegate(Object* delegate, int priority) {
    if (!VXTouchHandler::initWithDelegate(delegate, priority)) return false;
    // Every set method exists (the protocol's defaults do nothing), so every phase is taken.
    enabledSelectors_ = kVXTouchSelectorAllBits;
    return true;
}

void VXStandardTouchHandler::setDelegate(Object* delegate) {
    standard_ = dynamic_cast<VXStandardTouchDelegate*>(delegate);
    VXTouchHandler::setDelegate(standard_ ? delegate : nullptr);
}

Ref<VXTargetedTouchHandler> VXTargetedTouchHandler::handlerWithDelegate(VXTargetedTouchDelegate* delegate, int priority,
                                                                        bool swallowsTouches) {
    Ref<VXTargetedTouchHandler> handler = makeRef<VXTargetedTouchHandler>();
    if (!handler->initWithDelegate(touchDelegateObject(delegate), priority, swallowsTouches)) return nullptr;
    return handler;
}

bool VXTargetedTouchHandler::initWithDelegate(Object* delegate, int priority, bool swallowsTouches) {
    // Calls the two-argument override, so the kind check and the phase bits come before
    // swallowsTouches is set.
    if (!initWithDelegate(delegate, priority)) return false;
    swallowsTouches_ = swallowsTouches;
    return true;
}

bool VXTargetedTouchHandler::initWithDelegate(Object* delegate, int priority) {
    if (!VXTouchHandler::initWithDelegate(delegate, priority)) return false;
    enabledSelectors_ = kVXTouchSelectorAllBits;
    return true;
}

void VXTargetedTouchHandler::setDelegate(Object* delegate) {
    // A delegate of the wrong kind leaves both targeted_ and delegate_ null.
    targeted_ = dynamic_cast<VXTargetedTouchDelegate*>(delegate);
    VXTouchHandler::setDelegate(targeted_ ? delegate : nullptr);
}
