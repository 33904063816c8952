/*
 * Implements the ease curves. The base ease owns an inner interval action and forwards start,
 * update and stop to it, and each subclass overrides update to hand the inner action a reshaped
 * time f(t). Copies and same-kind reverses go through the virtual wrap and initLike, which rebuild
 * an ease of the receiver's own kind and parameters around another action. Curves that have a
 * mirror kind reverse into it instead, in to out and out to in. Rate eases invert their rate on
 * reverse, and elastic eases carry their period into copies and reverses.
 */
#include "engine/core/VXActionEase.h"

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDefaultPeriod = 0.3f;
constexpr float kInOutPeriod = 0.45f;  // an elastic in-out's period when made with 0
constexpr float kBack = 1.70158f;           // the back eases' overshoot factor
constexpr float kBackPlus1 = 2.70158f;
constexpr float kBackInOut = 2.5949094f;     // kBack x 1.525
constexpr float kBackInOutPlus1 = 3.5949094f;

// sin((u - p/4) x 2 pi / p): the elastic eases' wave.
float elasticWave(float u, float period) { return sinf((u - period / 4) * kPi * 2 / period); }
}  // namespace

Ref<VXActionEase> VXActionEase::actionWithAction(VXActionInterval* action) {
    return create<VXActionEase>(&VXActionEase::initWithAction, action);
}

bool VXActionEase::initWithAction(VXActionInterval* action) {
    if (!action) return false;
    // Taking the inner duration lets the eased t map one to one onto the inner action's normalised
    // time.
    initWithDuration(action->duration());
    other_ = action;
    return true;
}

// wrap is virtual, so this single copy keeps the receiver's kind and its rate or period.
Ref<VXAction> VXActionEase::copy() const { return wrap(copyOf(other_.get())); }

void VXActionEase::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    other_->startWithTarget(target);
}

void VXActionEase::stop() {
    other_->stop();
    VXActionInterval::stop();
}

// This is the identity curve; every subclass replaces it.
void VXActionEase::update(float t) { other_->update(t); }

Ref<VXFiniteTimeAction> VXActionEase::reverse() const { return wrapReverse(); }

Ref<VXActionEase> VXActionEase::wrap(VXActionInterval* action) const { return actionWithAction(action); }

Ref<VXActionInterval> VXActionEase::innerReverse() const { return refCast<VXActionInterval>(other_->reverse()); }

Ref<VXActionEase> VXActionEase::wrapReverse() const {
    Ref<VXActionInterval> inner = innerReverse();
    // A missing inner reverse gives null rather than an ease wrapping nothing.
    return inner ? wrap(inner) : nullptr;
}

bool VXEaseRateAction::initWithAction(VXActionInterval* action, float rate) {
    if (!VXActionEase::initWithAction(action)) return false;
    rate_ = rate;
    return true;
}

// Copies made through wrap come here, carrying the source's rate into the new ease.
bool VXEaseRateAction::initLike(VXActionInterval* action, const VXEaseRateAction& source) {
    return initWithAction(action, source.rate_);
}

Ref<VXFiniteTimeAction> VXEaseRateAction::reverse() const {
    Ref<VXEaseRateAction> e = refCast<VXEaseRateAction>(wrapReverse());
    // Rate r reverses to rate 1/r: an ease in with rate 2 plays t^2, and its reverse plays t^0.5.
    if (e) e->setRate(1 / rate_);
    return e;
}

// Rate 2 and t 0.5 give 0.25, so the inner action lags early and catches up at the end.
void VXEaseIn::update(float t) { other()->update(powf(t, rate())); }

// Rate 2 and t 0.25 give 0.5, so the inner action runs ahead early.
void VXEaseOut::update(float t) { other()->update(powf(t, 1 / rate())); }

// The mirrored half is 1 - 0.5 (2 - u)^rate. For an integer rate this is exactly the signed
// form 0.5 sign ((u - 2)^rate + 2 sign); unlike that form it stays defined for fractional
// rates, where a negative base would give NaN.
void VXEaseInOut::update(float t) {
    float u = t * 2;
    if (u < 1) {
        other()->update(0.5f * powf(u, rate()));
    } else {
        // Rate 2 and t 0.75 give u 1.5 and 1 - 0.5 x 0.25 = 0.875. Both halves meet at 0.5 when u
        // = 1.
        other()->update(1.0f - 0.5f * powf(2 - u, rate()));
    }
}

// The rate is kept because the in-out curve is its own mirror under reversal.
Ref<VXFiniteTimeAction> VXEaseInOut::reverse() const { return wrapReverse(); }

// 2^(10(t - 1)) is 2^-10 rather than 0 at t = 0, so 0.001 is subtracted and t = 0 is pinned to
// exactly 0. As a result t = 1 yields 0.999.
void VXEaseExponentialIn::update(float t) { other()->update(t == 0 ? 0 : exp2f(10 * (t - 1)) - 0.001f); }

Ref<VXFiniteTimeAction> VXEaseExponentialIn::reverse() const {
    return VXEaseExponentialOut::actionWithAction(innerReverse());
}

// t = 1 is pinned because 1 - 2^-10 stops short of 1.
void VXEaseExponentialOut::update(float t) { other()->update(t == 1 ? 1 : 1 - exp2f(-10 * t)); }

Ref<VXFiniteTimeAction> VXEaseExponentialOut::reverse() const {
    return VXEaseExponentialIn::actionWithAction(innerReverse());
}

void VXEaseExponentialInOut::update(float t) {
    float u = t * 2;
    if (u < 1) {
        other()->update(0.5f * exp2f(10 * (u - 1)));
    } else {
        // At u = 1 both halves give 0.5, but the ends are not pinned: t = 0 yields 2^-10 x 0.5.
        other()->update(0.5f * (2 - exp2f(-10 * (u - 1))));
    }
}

void VXEaseSineIn::update(float t) { other()->update(1 - cosf(t * kHalfPi)); }

Ref<VXFiniteTimeAction> VXEaseSineIn::reverse() const { return VXEaseSineOut::actionWithAction(innerReverse()); }

void VXEaseSineOut::update(float t) { other()->update(sinf(t * kHalfPi)); }

Ref<VXFiniteTimeAction> VXEaseSineOut::reverse() const { return VXEaseSineIn::actionWithAction(innerReverse()); }

// t 0.5 gives -0.5 x (0 - 1) = 0.5; the curve rises from 0 at t = 0 to 1 at t = 1.
void VXEaseSineInOut::update(float t) { other()->update(-0.5f * (cosf(kPi * t) - 1)); }

bool VXEaseElastic::initWithAction(VXActionInterval* action) { return initWithAction(action, kDefaultPeriod); }

bool VXEaseElastic::initWithAction(VXActionInterval* action, float period) {
    if (!VXActionEase::initWithAction(action)) return false;
    period_ = period;
    return true;
}

// Copies made through wrap come here, carrying the source's period.
bool VXEaseElastic::initLike(VXActionInterval* action, const VXEaseElastic& source) {
    return initWithAction(action, source.period_);
}

Ref<VXFiniteTimeAction> VXEaseElastic::reverse() const { return nullptr; }

void VXEaseElasticIn::update(float t) {
    // The ends are pinned to exactly 0 and 1, since the exponential-times-wave formula need not
    // land on them exactly.
    if (t == 0 || t == 1) {
        other()->update(t);
        return;
    }
    float u = t - 1;
    // u runs from -1 to 0, so 2^(10u) grows from 2^-10 to 1. The oscillation starts tiny and
    // reaches full size at the end.
    other()->update(-exp2f(10 * u) * elasticWave(u, period()));
}

Ref<VXFiniteTimeAction> VXEaseElasticIn::reverse() const {
    return VXEaseElasticOut::actionWithAction(innerReverse(), period());
}

void VXEaseElasticOut::update(float t) {
    if (t == 0 || t == 1) {
        other()->update(t);
        return;
    }
    // This mirrors the in curve: a decaying 2^(-10t) oscillation is added around 1.
    other()->update(exp2f(-10 * t) * elasticWave(t, period()) + 1);
}

Ref<VXFiniteTimeAction> VXEaseElasticOut::reverse() const {
    return VXEaseElasticIn::actionWithAction(innerReverse(), period());
}

void VXEaseElasticInOut::update(float t) {
    if (t == 0 || t == 1) {
        other()->update(t);
        return;
    }
    // A period of 0 would divide by zero inside elasticWave, so 0.45 is stored. Copies made
    // afterwards inherit 0.45.
    if (period() == 0) setPeriod(kInOutPeriod);
    // u runs from -1 to 1; the in half lies below 0 and the out half above, each at half
    // amplitude.
    float u = t * 2 - 1;
    if (u < 0) {
        other()->update(-0.5f * exp2f(10 * u) * elasticWave(u, period()));
    } else {
        other()->update(exp2f(-10 * u) * elasticWave(u, period()) * 0.5f + 1);
    }
}

Ref<VXFiniteTimeAction> VXEaseElasticInOut::reverse() const { return wrapReverse(); }

// The comparisons widen t to double against the arc bounds computed in double; the arcs
// themselves are computed in float.
float VXEaseBounce::bounceTime(float t) {
    double wide = t;
    // The branches split t at 1/2.75, 2/2.75 and 2.5/2.75. Each later arc is the same 7.5625 v^2
    // parabola lifted to a base closer to 1.
    if (wide < 1 / 2.75) return 7.5625f * t * t;
    if (wide < 2 / 2.75) {
        float v = t - 0.54545456f;
        return 7.5625f * v * v + 0.75f;
    }
    if (wide < 2.5 / 2.75) {
        float v = t - 0.8181818f;
        return 7.5625f * v * v + 0.9375f;
    }
    float v = t - 0.95454544f;
    return 7.5625f * v * v + 0.984375f;
}

// Bounce in is bounce out played backwards and flipped, so t 0 gives 1 - bounceTime(1).
void VXEaseBounceIn::update(float t) { other()->update(1 - bounceTime(1 - t)); }

Ref<VXFiniteTimeAction> VXEaseBounceIn::reverse() const {
    return VXEaseBounceOut::actionWithAction(innerReverse());
}

void VXEaseBounceOut::update(float t) { other()->update(bounceTime(t)); }

Ref<VXFiniteTimeAction> VXEaseBounceOut::reverse() const {
    return VXEaseBounceIn::actionWithAction(innerReverse());
}

void VXEaseBounceInOut::update(float t) {
    if (t < 0.5f) {
        other()->update((1 - bounceTime(1 - t * 2)) * 0.5f);
    } else {
        // Each half runs a whole bounce in half the time and at half height; for example, t 0.75
        // gives bounceTime(0.5) x 0.5 + 0.5.
        other()->update(bounceTime(t * 2 - 1) * 0.5f + 0.5f);
    }
}

// This is the cubic (k+1)t^3 - k t^2 with k = kBack. It dips below 0 early: t 0.2 gives 0.04 x
// (0.540 - 1.702), about -0.046. It reaches 1 at t = 1.
void VXEaseBackIn::update(float t) { other()->update(t * t * (kBackPlus1 * t - kBack)); }

Ref<VXFiniteTimeAction> VXEaseBackIn::reverse() const { return VXEaseBackOut::actionWithAction(innerReverse()); }

void VXEaseBackOut::update(float t) {
    float u = t - 1;
    // This mirrors back in through u = t - 1: it rises above 1 before settling at exactly 1 when u
    // = 0.
    other()->update(u * u * (kBackPlus1 * u + kBack) + 1);
}

Ref<VXFiniteTimeAction> VXEaseBackOut::reverse() const { return VXEaseBackIn::actionWithAction(innerReverse()); }

void VXEaseBackInOut::update(float t) {
    float u = t * 2;
    if (u < 1) {
        // Each half uses the larger in-out factor over half the span. At u = 1 this half gives
        // (3.595 - 2.595) x 0.5 = 0.5, matching where the second half starts.
        other()->update(u * u * (kBackInOutPlus1 * u - kBackInOut) * 0.5f);
    } else {
        float v = u - 2;
        other()->update(v * v * (kBackInOutPlus1 * v + kBackInOut) * 0.5f + 1);
    }
}
