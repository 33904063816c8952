/*
 * Composes finite-time actions out of other actions. Sequence and spawn each hold exactly two
 * children, and their list factories fold longer lists into nested pairs. Repeat replays one child
 * a number of times, delay animates nothing, and reverse-time plays its child with mirrored time.
 * Each composite forwards start, update and stop to its children on its own target. copy rebuilds
 * the composite around copies of its children, and reverse builds a new composite from the
 * children's reverses.
 */
#include "engine/core/VXActionComposite.h"

#include <algorithm>
#include <cmath>

namespace {
// Folds left through `pair`; one action comes back unwrapped, none or a null one gives null.
template <class Pair, class Range>
Ref<VXFiniteTimeAction> foldActions(Pair pair, const Range& list) {
    Ref<VXFiniteTimeAction> result;
    for (VXFiniteTimeAction* action : list) {
        if (!action) return nullptr;
        // The first action is kept as it is, and each later one is paired with everything folded
        // so far, so a, b, c becomes pair(pair(a, b), c).
        result = result ? Ref<VXFiniteTimeAction>(pair(result, action)) : Ref<VXFiniteTimeAction>(action);
    }
    return result;
}

std::vector<VXFiniteTimeAction*> rawList(const std::vector<Ref<VXFiniteTimeAction>>& array) {
    // The refs are unwrapped to raw pointers so both list factories can share foldActions; the
    // caller's vector keeps the actions alive for the call.
    return {array.begin(), array.end()};
}
}  // namespace

// VXSequence

Ref<VXFiniteTimeAction> VXSequence::actions(std::initializer_list<VXFiniteTimeAction*> list) {
    return foldActions(&VXSequence::actionOne, list);
}

Ref<VXFiniteTimeAction> VXSequence::actionsWithArray(const std::vector<Ref<VXFiniteTimeAction>>& array) {
    return foldActions(&VXSequence::actionOne, rawList(array));
}

Ref<VXSequence> VXSequence::actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    return create<VXSequence>(&VXSequence::initOne, one, two);
}

bool VXSequence::initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    if (!one || !two) return false;
    initWithDuration(one->duration() + two->duration());
    actions_[0] = one;
    actions_[1] = two;
    return true;
}

Ref<VXAction> VXSequence::copy() const {
    return actionOne(copyOf(actions_[0].get()), copyOf(actions_[1].get()));
}

void VXSequence::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // split_ is the first child's fraction of the whole. Durations 1 and 3 give 0.25, so control
    // passes to the second child at t = 0.25.
    split_ = actions_[0]->duration() / duration();
    // -1 means no child has been started yet, which lets update detect a first call that lands
    // past the split.
    last_ = -1;
}

void VXSequence::stop() {
    // Both children are stopped, whichever one was running.
    actions_[0]->stop();
    actions_[1]->stop();
    VXActionInterval::stop();
}

void VXSequence::update(float t) {
    int32_t found = 0;
    float innerTime = 0;
    if (t >= split_) {
        found = 1;
        // This maps [split_, 1] onto [0, 1] for the second child: split 0.25 and t 0.625 give 0.5.
        // A split of 1 leaves the second child no share, so it gets 1 instead of a division by
        // zero.
        innerTime = split_ == 1 ? 1 : (t - split_) / (1 - split_);
        if (last_ == -1) {
            // The first update already lies past the split: the first action's end state still applies.
            actions_[0]->startWithTarget(target());
            actions_[0]->update(1);
            actions_[0]->stop();
        }
    } else {
        // This maps [0, split_) onto [0, 1) for the first child. The split-of-0 case passes 1
        // rather than dividing by zero.
        innerTime = split_ == 0 ? 1 : t / split_;
    }
    // On a switch, the previous child is finished at its end state before it is stopped and the
    // next child starts. This way a large time step still leaves the first child's final effect
    // applied.
    if (found != last_) {
        if (last_ != -1) {
            actions_[last_]->update(1);
            actions_[last_]->stop();
        }
        actions_[found]->startWithTarget(target());
    }
    actions_[found]->update(innerTime);
    last_ = found;
}

Ref<VXFiniteTimeAction> VXSequence::reverse() const {
    return actionOne(actions_[1]->reverse(), actions_[0]->reverse());
}

// VXSpawn

Ref<VXFiniteTimeAction> VXSpawn::actions(std::initializer_list<VXFiniteTimeAction*> list) {
    return foldActions(&VXSpawn::actionOne, list);
}

Ref<VXFiniteTimeAction> VXSpawn::actionsWithArray(const std::vector<Ref<VXFiniteTimeAction>>& array) {
    return foldActions(&VXSpawn::actionOne, rawList(array));
}

Ref<VXSpawn> VXSpawn::actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    return create<VXSpawn>(&VXSpawn::initOne, one, two);
}

bool VXSpawn::initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    if (!one || !two) return false;
    float d1 = one->duration();
    float d2 = two->duration();
    initWithDuration(std::max(d1, d2));
    one_ = one;
    two_ = two;
    // Padding the shorter child with a delay gives both children the same duration, so update can
    // hand them the same t. For example, durations 2 and 3 turn the first child into a sequence of
    // itself and a delay of 1.
    if (d1 > d2) two_ = VXSequence::actionOne(two, VXDelayTime::actionWithDuration(d1 - d2));
    else if (d1 < d2) one_ = VXSequence::actionOne(one, VXDelayTime::actionWithDuration(d2 - d1));
    return true;
}

Ref<VXAction> VXSpawn::copy() const { return actionOne(copyOf(one_.get()), copyOf(two_.get())); }

void VXSpawn::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void VXSpawn::stop() {
    one_->stop();
    two_->stop();
    VXActionInterval::stop();
}

void VXSpawn::update(float t) {
    // Both children get the same normalised time; the padding from initOne keeps them aligned.
    one_->update(t);
    two_->update(t);
}

Ref<VXFiniteTimeAction> VXSpawn::reverse() const { return actionOne(one_->reverse(), two_->reverse()); }

// VXRepeat

Ref<VXRepeat> VXRepeat::actionWithAction(VXFiniteTimeAction* action, uint32_t times) {
    return create<VXRepeat>(&VXRepeat::initWithAction, action, times);
}

bool VXRepeat::initWithAction(VXFiniteTimeAction* action, uint32_t times) {
    if (!action) return false;
    // The total duration is the child's duration times the count. A count of 0 gives zero
    // duration, and isDone then holds from the start because total_ already equals times_.
    initWithDuration(action->duration() * static_cast<float>(times));
    times_ = times;
    innerAction_ = action;
    total_ = 0;
    return true;
}

Ref<VXAction> VXRepeat::copy() const { return actionWithAction(copyOf(innerAction_.get()), times_); }

void VXRepeat::startWithTarget(Object* target) {
    // total_ is reset first so that a restarted repeat counts its cycles afresh.
    total_ = 0;
    VXActionInterval::startWithTarget(target);
    innerAction_->startWithTarget(target);
}

void VXRepeat::stop() {
    innerAction_->stop();
    VXActionInterval::stop();
}

void VXRepeat::update(float t) {
    // u counts the cycles elapsed: times 3 and t 0.5 give u 1.5. Passing the next boundary
    // finishes the child with update 1, restarts it on the same target and advances it by the
    // leftover fraction. From total_ 0, that gives update(1.5 - 1 = 0.5). On the final boundary
    // the child is left at 0.
    float u = t * static_cast<float>(times_);
    if (u > static_cast<float>(total_ + 1)) {
        innerAction_->update(1);
        ++total_;
        innerAction_->stop();
        innerAction_->startWithTarget(target());
        innerAction_->update(total_ == times_ ? 0 : u - static_cast<float>(total_));
        return;
    }
    float r = std::fmod(u, 1.0f);
    // At t = 1 the fractional part would be 0, so 1 is passed instead and the last boundary is
    // counted, which is what lets isDone become true.
    if (t == 1) {
        r = 1;
        ++total_;
    }
    innerAction_->update(std::min(r, 1.0f));
}

bool VXRepeat::isDone() const { return total_ == times_; }

Ref<VXFiniteTimeAction> VXRepeat::reverse() const { return actionWithAction(innerAction_->reverse(), times_); }

void VXRepeat::setInnerAction(VXFiniteTimeAction* action) {
    // A null action is ignored, so innerAction_ stays non-null once initialised.
    if (action) innerAction_ = action;
}

// VXDelayTime

Ref<VXDelayTime> VXDelayTime::actionWithDuration(float d) {
    return create<VXDelayTime>(&VXDelayTime::initWithDuration, d);
}

Ref<VXAction> VXDelayTime::copy() const { return actionWithDuration(duration()); }

// A delay has nothing to animate; it only takes up time inside a sequence or spawn.
void VXDelayTime::update(float) {}

Ref<VXFiniteTimeAction> VXDelayTime::reverse() const { return actionWithDuration(duration()); }

// VXReverseTime

Ref<VXReverseTime> VXReverseTime::actionWithAction(VXFiniteTimeAction* action) {
    return create<VXReverseTime>(&VXReverseTime::initWithAction, action);
}

bool VXReverseTime::initWithAction(VXFiniteTimeAction* action) {
    if (!action) return false;
    initWithDuration(action->duration());
    other_ = action;
    return true;
}

Ref<VXAction> VXReverseTime::copy() const { return actionWithAction(copyOf(other_.get())); }

void VXReverseTime::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    other_->startWithTarget(target);
}

void VXReverseTime::stop() {
    other_->stop();
    VXActionInterval::stop();
}

// As t runs from 0 to 1, the child sees 1 down to 0; for example, t = 0.25 plays it at 0.75.
void VXReverseTime::update(float t) { other_->update(1 - t); }

// Reversing a reversal gives back a copy of the forward child rather than wrapping it twice.
Ref<VXFiniteTimeAction> VXReverseTime::reverse() const { return copyOf(other_.get()); }
