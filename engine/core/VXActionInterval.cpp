/*
 * Implements the base of timed actions. startWithTarget resets the timing, and each step turns the
 * accumulated dt into t = elapsed / duration, capped at 1, for update(). isDone reports once
 * elapsed reaches the duration.
 */
#include "engine/core/VXActionInterval.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cfloat>

Ref<VXActionInterval> VXActionInterval::actionWithDuration(float d) {
    return create<VXActionInterval>(&VXActionInterval::initWithDuration, d);
}

bool VXActionInterval::initWithDuration(float d) {
    setDuration(d == 0 ? FLT_EPSILON : d);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

Ref<VXAction> VXActionInterval::copy() const { return actionWithDuration(duration()); }

void VXActionInterval::startWithTarget(Object* target) {
    VXFiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void VXActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // For example, a 2 s action stepped with dt 0.5 sees t = 0, 0.25, 0.5, 0.75 and 1. It is done
    // after the fifth step, because the first step counts no time.
    update(std::min(1.0f, elapsed_ / duration()));
}

bool VXActionInterval::isDone() const { return elapsed_ >= duration(); }

Ref<VXFiniteTimeAction> VXActionInterval::reverse() const { return nullptr; }

void VXActionInterval::setAmplitudeRate(float) {
    throw VXException("IntervalAction (Amplitude)", "Abstract class needs implementation");
}

float VXActionInterval::getAmplitudeRate() const {
    throw VXException("IntervalAction (Amplitude)", "Abstract class needs implementation");
}
