/*
 * Implements the base action and three actions that either drive an interval action or move their
 * target directly. The manager calls startWithTarget, then step each frame with isDone after it,
 * and stop at the end. VXRepeatForever and VXSpeed pass these calls on to the interval action they
 * hold, changing when it restarts or how fast its time runs. VXFollow places its target on each
 * step from the followed node's position.
 */
#include "engine/core/VXAction.h"

#include "engine/core/VXActionInterval.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXNode.h"
#include "engine/core/VXPointMath.h"
#include "platform/Log.h"

Ref<VXAction> VXAction::action() { return makeRef<VXAction>(); }

std::string VXAction::description() const {
    return stringWithFormat("<%s = %08llX | Tag = %i>", className().c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), tag_);
}

// Only the tag is carried over; the new action has no target.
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

// Since this is true, a plain action counts as finished after its first step.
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

// The copy does not take this action's tag, and when copyOf gives null because the inner copy
// changed class, this copy is null too.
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
    // A null inner reverse, or one that is not an interval action, makes actionWithAction fail and
    // return null.
    return actionWithAction(refCast<VXActionInterval>(innerAction_->reverse()));
}

void VXRepeatForever::setInnerAction(VXActionInterval* action) {
    // Null is ignored, so the inner action stays set after a successful init.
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

// A speed of 2 turns a 0.016 s frame into 0.032 s for the inner action.
void VXSpeed::step(float dt) { innerAction_->step(dt * speed_); }

bool VXSpeed::isDone() const { return innerAction_->isDone(); }

Ref<VXSpeed> VXSpeed::reverse() const {
    return actionWithAction(refCast<VXActionInterval>(innerAction_->reverse()), speed_);
}

void VXSpeed::setInnerAction(VXActionInterval* action) {
    if (action) innerAction_ = action;
}

// VXFollow

Ref<VXFollow> VXFollow::actionWithTarget(VXNode* followedNode) {
    // The cast picks the one-argument initWithTarget overload so that its address can be passed.
    return create<VXFollow>(static_cast<bool (VXFollow::*)(VXNode*)>(&VXFollow::initWithTarget), followedNode);
}

Ref<VXFollow> VXFollow::actionWithTarget(VXNode* followedNode, CGRect worldBoundary) {
    return create<VXFollow>(static_cast<bool (VXFollow::*)(VXNode*, CGRect)>(&VXFollow::initWithTarget), followedNode,
                            worldBoundary);
}

bool VXFollow::initWithTarget(VXNode* followedNode) {
    if (!followedNode) return false;
    followedNode_ = followedNode;
    boundarySet_ = false;
    boundaryFullyCovered_ = false;
    takeScreenSize();
    return true;
}

bool VXFollow::initWithTarget(VXNode* followedNode, CGRect rect) {
    if (!initWithTarget(followedNode)) return false;
    boundarySet_ = true;
    // The boundaries limit the target's position, which is the negated world offset; a 480x320
    // screen and world (0, 0, 960, 640) give left -480, right 0, top 0 and bottom -320.
    leftBoundary_ = -((rect.origin.x + rect.size.width) - fullScreenSize_.x);
    rightBoundary_ = -rect.origin.x;
    topBoundary_ = -rect.origin.y;
    bottomBoundary_ = -((rect.origin.y + rect.size.height) - fullScreenSize_.y);
    // A world narrower than the screen puts right below left, so both become their midpoint; a
    // world 320 wide on a 480 screen gives left 160 and right 0, and both become 80.
    if (rightBoundary_ < leftBoundary_) rightBoundary_ = leftBoundary_ = (leftBoundary_ + rightBoundary_) / 2;
    if (topBoundary_ < bottomBoundary_) topBoundary_ = bottomBoundary_ = (topBoundary_ + bottomBoundary_) / 2;
    boundaryFullyCovered_ = topBoundary_ == bottomBoundary_ && leftBoundary_ == rightBoundary_;
    return true;
}

VXFollow::~VXFollow() = default;

void VXFollow::takeScreenSize() {
    // The window size is read once at init, and copies reuse it.
    CGSize win = VXDirector::sharedDirector()->winSize();
    fullScreenSize_ = CGPointMake(win.width, win.height);
    halfScreenSize_ = CGPointMake(win.width / 2, win.height / 2);
}

Ref<VXAction> VXFollow::copy() const {
    auto a = makeRef<VXFollow>();
    a->followedNode_ = followedNode_;
    a->boundarySet_ = boundarySet_;
    a->boundaryFullyCovered_ = boundaryFullyCovered_;
    a->halfScreenSize_ = halfScreenSize_;
    a->fullScreenSize_ = fullScreenSize_;
    a->leftBoundary_ = leftBoundary_;
    a->rightBoundary_ = rightBoundary_;
    a->topBoundary_ = topBoundary_;
    a->bottomBoundary_ = bottomBoundary_;
    a->setTag(tag());
    return a;
}

void VXFollow::step(float) {
    auto* node = targetAs<VXNode>();
    if (!node) return;
    CGPoint followed = followedNode_->position();
    // This offset puts the followed node at the centre of the screen; half screen (240, 160) and
    // followed (500, 300) give (-260, -140).
    CGPoint p = CGPointMake(halfScreenSize_.x - followed.x, halfScreenSize_.y - followed.y);
    if (!boundarySet_) {
        node->setPosition(p);
        return;
    }
    if (boundaryFullyCovered_) return;
    node->setPosition(CGPointMake(clampFloat(p.x, leftBoundary_, rightBoundary_),
                                  clampFloat(p.y, bottomBoundary_, topBoundary_)));
}

bool VXFollow::isDone() const { return !followedNode_->isRunning(); }
