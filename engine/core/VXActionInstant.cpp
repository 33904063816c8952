/*
 * Implements the zero-duration actions, which do their whole effect in startWithTarget after the
 * base start records the target, and report done at once. The visibility, flip and place kinds act
 * only when the target casts to a node or to the flip protocol; on any other target they do
 * nothing. The callback kinds share the VXCallFunc start, which calls the virtual execute(); each
 * subclass overrides execute() to pass its own arguments. copy() rebuilds each action from its
 * stored parameters through its factory.
 */
#include "engine/core/VXActionInstant.h"

#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "platform/Log.h"

Ref<VXAction> VXActionInstant::copy() const { return makeRef<VXActionInstant>(); }

bool VXActionInstant::isDone() const { return true; }

// dt is ignored and update gets the final time 1. Because isDone is always true, the manager stops
// and removes an instant action right after its first step.
void VXActionInstant::step(float) { update(1); }

void VXActionInstant::update(float) {}

// The reverse is the same kind again. It goes through the virtual copy(), so a subclass without
// its own reverse, such as VXPlace, repeats its effect.
Ref<VXFiniteTimeAction> VXActionInstant::reverse() const { return refCast<VXFiniteTimeAction>(copy()); }

// VXShow, VXHide, VXToggleVisibility

Ref<VXShow> VXShow::action() { return makeRef<VXShow>(); }

Ref<VXAction> VXShow::copy() const { return action(); }

void VXShow::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    // When the target is not a node, the show only records it.
    if (auto* node = targetAs<VXNode>()) node->setVisible(true);
}

Ref<VXFiniteTimeAction> VXShow::reverse() const { return VXHide::action(); }

Ref<VXHide> VXHide::action() { return makeRef<VXHide>(); }

Ref<VXAction> VXHide::copy() const { return action(); }

void VXHide::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    if (auto* node = targetAs<VXNode>()) node->setVisible(false);
}

Ref<VXFiniteTimeAction> VXHide::reverse() const { return VXShow::action(); }

Ref<VXToggleVisibility> VXToggleVisibility::action() { return makeRef<VXToggleVisibility>(); }

Ref<VXAction> VXToggleVisibility::copy() const { return action(); }

void VXToggleVisibility::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    // The flag is read at start, so the toggle is relative to the node's state then. For example,
    // a hidden node becomes visible. The inherited reverse is another toggle, which undoes this
    // one.
    if (auto* node = targetAs<VXNode>()) node->setVisible(!node->visible());
}

// VXFlipX, VXFlipY

Ref<VXFlipX> VXFlipX::actionWithFlipX(bool flip) { return create<VXFlipX>(&VXFlipX::initWithFlipX, flip); }

bool VXFlipX::initWithFlipX(bool flip) {
    flipX_ = flip;
    return true;
}

Ref<VXAction> VXFlipX::copy() const { return actionWithFlipX(flipX_); }

void VXFlipX::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    // This works on any target with the flip protocol, not only nodes. The flag is set, not
    // inverted, so flipping an already flipped sprite to true changes nothing.
    if (auto* sprite = targetAs<VXFlipProtocol>()) sprite->setFlipX(flipX_);
}

// The reverse sets the opposite flag; it does not restore the earlier one. Reversing a flip to
// true gives a flip to false even when the sprite was unflipped before.
Ref<VXFiniteTimeAction> VXFlipX::reverse() const { return actionWithFlipX(!flipX_); }

Ref<VXFlipY> VXFlipY::actionWithFlipY(bool flip) { return create<VXFlipY>(&VXFlipY::initWithFlipY, flip); }

bool VXFlipY::initWithFlipY(bool flip) {
    flipY_ = flip;
    return true;
}

Ref<VXAction> VXFlipY::copy() const { return actionWithFlipY(flipY_); }

void VXFlipY::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    if (auto* sprite = targetAs<VXFlipProtocol>()) sprite->setFlipY(flipY_);
}

Ref<VXFiniteTimeAction> VXFlipY::reverse() const { return actionWithFlipY(!flipY_); }

// VXPlace

Ref<VXPlace> VXPlace::actionWithPosition(CGPoint position) {
    return create<VXPlace>(&VXPlace::initWithPosition, position);
}

bool VXPlace::initWithPosition(CGPoint position) {
    position_ = position;
    return true;
}

Ref<VXAction> VXPlace::copy() const { return actionWithPosition(position_); }

void VXPlace::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    if (auto* node = targetAs<VXNode>()) node->setPosition(position_);
}

// VXCallFunc

Ref<VXCallFunc> VXCallFunc::actionWithTarget(Object* target, SEL_CallFunc selector) {
    return create<VXCallFunc>(&VXCallFunc::initWithTarget, target, selector);
}

bool VXCallFunc::initWithTarget(Object* target, SEL_CallFunc selector) {
    targetCallback_ = target;
    selector_ = selector;
    return true;
}

std::string VXCallFunc::description() const {
    // Member-function selectors carry no name; the slot is kept for the text's shape.
    return stringWithFormat("<%s = %08llX | Tag = %i | target = %s | selector = (member)>", className().c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), tag(),
                            targetCallback_ ? targetCallback_->className().c_str() : "(null)");
}

Ref<VXAction> VXCallFunc::copy() const { return actionWithTarget(targetCallback_, selector_); }

void VXCallFunc::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    execute();
}

void VXCallFunc::execute() {
    Ref<Object> callee = targetCallback_;  // the callback may free this action
    // Nothing happens when either the callback target or the member is null.
    if (callee && selector_) (callee.get()->*selector_)();
}

// VXCallFuncN

Ref<VXCallFuncN> VXCallFuncN::actionWithTarget(Object* target, SEL_CallFuncN selector) {
    return create<VXCallFuncN>(&VXCallFuncN::initWithTarget, target, selector);
}

bool VXCallFuncN::initWithTarget(Object* target, SEL_CallFuncN selector) {
    // The base selector is left null because this member has another signature. It is kept in this
    // class's own selector_, which only the overriding execute() uses.
    VXCallFunc::initWithTarget(target, nullptr);
    selector_ = selector;
    return true;
}

Ref<VXAction> VXCallFuncN::copy() const { return actionWithTarget(targetCallback(), selector_); }

void VXCallFuncN::execute() {
    Ref<Object> callee = targetCallback();
    if (callee && selector_) (callee.get()->*selector_)(target());
}

// VXCallFuncND

Ref<VXCallFuncND> VXCallFuncND::actionWithTarget(Object* target, SEL_CallFuncND selector, void* data) {
    return create<VXCallFuncND>(&VXCallFuncND::initWithTarget, target, selector, data);
}

bool VXCallFuncND::initWithTarget(Object* target, SEL_CallFuncND selector, void* data) {
    // Both inherited selectors stay null. The member lives in callbackMethod_, which only this
    // class's execute() calls.
    VXCallFuncN::initWithTarget(target, nullptr);
    data_ = data;
    callbackMethod_ = selector;
    return true;
}

Ref<VXAction> VXCallFuncND::copy() const { return actionWithTarget(targetCallback(), callbackMethod_, data_); }

void VXCallFuncND::execute() {
    Ref<Object> callee = targetCallback();
    if (callee && callbackMethod_) (callee.get()->*callbackMethod_)(target(), data_);
}

// VXCallFuncO

Ref<VXCallFuncO> VXCallFuncO::actionWithTarget(Object* target, SEL_CallFuncO selector, Object* object) {
    return create<VXCallFuncO>(&VXCallFuncO::initWithTarget, target, selector, object);
}

bool VXCallFuncO::initWithTarget(Object* target, SEL_CallFuncO selector, Object* object) {
    VXCallFunc::initWithTarget(target, nullptr);
    selector_ = selector;
    object_ = object;
    return true;
}

Ref<VXAction> VXCallFuncO::copy() const { return actionWithTarget(targetCallback(), selector_, object_); }

void VXCallFuncO::execute() {
    Ref<Object> callee = targetCallback();
    // The argument is also held locally, so it outlives the call even if the callback frees this
    // action and with it object_.
    Ref<Object> argument = object_;
    if (callee && selector_) (callee.get()->*selector_)(argument);
}

// VXCallBlock

Ref<VXCallBlock> VXCallBlock::actionWithBlock(std::function<void()> block) {
    return create<VXCallBlock>(&VXCallBlock::initWithBlock, std::move(block));
}

bool VXCallBlock::initWithBlock(std::function<void()> block) {
    block_ = std::move(block);
    return true;
}

// Copying the function object duplicates its by-value captures; by-reference captures still refer
// to the same objects.
Ref<VXAction> VXCallBlock::copy() const { return actionWithBlock(block_); }

void VXCallBlock::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    execute();
}

void VXCallBlock::execute() {
    auto block = block_;  // the block may free this action
    // An empty function is skipped.
    if (block) block();
}

// VXCallBlockN

Ref<VXCallBlockN> VXCallBlockN::actionWithBlock(std::function<void(Object*)> block) {
    return create<VXCallBlockN>(&VXCallBlockN::initWithBlock, std::move(block));
}

bool VXCallBlockN::initWithBlock(std::function<void(Object*)> block) {
    block_ = std::move(block);
    return true;
}

Ref<VXAction> VXCallBlockN::copy() const { return actionWithBlock(block_); }

void VXCallBlockN::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    execute();
}

void VXCallBlockN::execute() {
    auto block = block_;
    if (block) block(target());
}
