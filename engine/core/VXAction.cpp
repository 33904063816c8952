#include "engine/core/VXAction.h"

#include "engine/core/VXActionInterval.h"
#include "platform/Log.h"

Ref<VXAction> VXAction::action() { return makeRef<VXAction>(); }

std::string VXAction::description() const {
    return stringWithFormat("<%s = %08llX | Tag = %i>", className().c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), tag_);
}

Ref<VXAction> VXAction::copy() const {
    Ref<VXAction> a = makeRef<VXAction>();
    a->setTag(tag_);
    return a;
}

void VXAction::startWithTarget(Object* target) {
    originalTarget_ = target;
    target_ = target;
}

void VXAction::stop() { target_ = nullptr; }

bool VXAction::isDone() const { return true; }

void VXAction::step(float) { vxLog("[Action step]. override me"); }

void VXAction::update(float) { vxLog("[Action update]. override me"); }

Ref<VXFiniteTimeAction> VXFiniteTimeAction::reverse() const { return nullptr; }

// VXRepeatForever

Ref<VXRepeatForever> VXRepeatForever::actionWithAction(VXActionInterval* action) {
    return create<VXRepeatForever>(&VXRepeatForever::initWithAction, action);
}

bool VXRepeatForever::initWithAction(VXActionInterval* action) {
    if (!action) return false;
    innerAction_ = action;
    return true;
}

Ref<VXAction> VXRepeatForever::copy() const { return actionWithAction(copyOf(innerAction_.get())); }

void VXRepeatForever::startWithTarget(Object* target) {
    VXAction::startWithTarget(target);
    innerAction_->startWithTarget(target);
}

void VXRepeatForever::step(float dt) {
    innerAction_->step(dt);
    if (!innerAction_->isDone()) return;
    // Restart without stop; the restarted action's first step shows its t = 0 state at once.
    float carry = dt + innerAction_->duration() - innerAction_->elapsed();
    innerAction_->startWithTarget(target());
    innerAction_->step(carry);
}

bool VXRepeatForever::isDone() const { return false; }

Ref<VXRepeatForever> VXRepeatForever::reverse() const {
    return actionWithAction(refCast<VXActionInterval>(innerAction_->reverse()));
}

void VXRepeatForever::setInnerAction(VXActionInterval* action) {
    if (action) innerAction_ = action;
}

// VXSpeed

Ref<VXSpeed> VXSpeed::actionWithAction(VXActionInterval* action, float speed) {
    return create<VXSpeed>(&VXSpeed::initWithAction, action, speed);
}

bool VXSpeed::initWithAction(VXActionInterval* action, float speed) {
    if (!action) return false;
    innerAction_ = action;
    speed_ = speed;
    return true;
}

Ref<VXAction> VXSpeed::copy() const { return actionWithAction(copyOf(innerAction_.get()), speed_); }

void VXSpeed::startWithTarget(Object* target) {
    VXAction::startWithTarget(target);
    innerAction_->startWithTarget(target);
}

void VXSpeed::stop() {
    innerAction_->stop();
    VXAction::stop();
}

void VXSpeed::step(float dt) { innerAction_->step(dt * speed_); }

bool VXSpeed::isDone() const { return innerAction_->isDone(); }

Ref<VXSpeed> VXSpeed::reverse() const {
    return actionWithAction(refCast<VXActionInterval>(innerAction_->reverse()), speed_);
}

void VXSpeed::setInnerAction(VXActionInterval* action) {
    if (action) innerAction_ = action;
}
