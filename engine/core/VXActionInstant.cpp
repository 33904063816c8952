#include "engine/core/VXActionInstant.h"

#include "platform/Log.h"

Ref<VXAction> VXActionInstant::copy() const { return makeRef<VXActionInstant>(); }

bool VXActionInstant::isDone() const { return true; }

void VXActionInstant::step(float) { update(1); }

void VXActionInstant::update(float) {}

Ref<VXFiniteTimeAction> VXActionInstant::reverse() const { return refCast<VXFiniteTimeAction>(copy()); }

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
    if (callee && selector_) (callee.get()->*selector_)();
}

// VXCallFuncN

Ref<VXCallFuncN> VXCallFuncN::actionWithTarget(Object* target, SEL_CallFuncN selector) {
    return create<VXCallFuncN>(&VXCallFuncN::initWithTarget, target, selector);
}

bool VXCallFuncN::initWithTarget(Object* target, SEL_CallFuncN selector) {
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

Ref<VXAction> VXCallBlock::copy() const { return actionWithBlock(block_); }

void VXCallBlock::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    execute();
}

void VXCallBlock::execute() {
    auto block = block_;  // the block may free this action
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
