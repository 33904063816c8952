#pragma once
// Eases: wrappers that play an interval action with reshaped time. Each ease hands its inner
// action f(t) instead of t; back and elastic curves overshoot 0 and 1 and the inner action
// receives such values unchanged.
#include "engine/core/VXActionInterval.h"

/// Plays an inner interval action over the same duration, passing its time through a curve
/// (the identity here; each kind of ease reshapes it).
class VXActionEase : public VXActionInterval {
public:
    /// Null when the action is null.
    static Ref<VXActionEase> actionWithAction(VXActionInterval* action);
    /// Takes the inner action's duration and retains it; false when the action is null.
    bool initWithAction(VXActionInterval* action);

    /// An ease of the same kind and parameters wrapping a copy of the inner action.
    Ref<VXAction> copy() const override;
    /// Starts the inner action on the same target.
    void startWithTarget(Object* target) override;
    /// Stops the inner action, then this one.
    void stop() override;
    void update(float t) override;
    /// An ease of the same kind wrapping the inner action's reverse; null when it has none.
    Ref<VXFiniteTimeAction> reverse() const override;

    VXActionInterval* other() const { return other_.get(); }

protected:
    /// A new ease of the receiver's kind and parameters wrapping the action; null for null.
    virtual Ref<VXActionEase> wrap(VXActionInterval* action) const;
    /// Initialises like `source`, wrapping another action (the rate and period kinds add theirs).
    bool initLike(VXActionInterval* action, const VXActionEase&) { return initWithAction(action); }
    /// The inner action's reverse as an interval action; null when it has none.
    Ref<VXActionInterval> innerReverse() const;
    /// The receiver's kind wrapping the inner action's reverse; null when it has none.
    Ref<VXActionEase> wrapReverse() const;

private:
    Ref<VXActionInterval> other_;  // retained
};

/// Gives an ease kind its own factory (`actionWithAction` with its base's arguments) and its
/// own copies and same-kind reverses.
template <class Derived, class Base>
class VXEaseKind : public Base {
public:
    /// Null when the action is null.
    template <class... Args>
    static Ref<Derived> actionWithAction(VXActionInterval* action, Args... args) {
        Ref<Derived> e = makeRef<Derived>();
        if (!e->initWithAction(action, args...)) return nullptr;
        return e;
    }

protected:
    Ref<VXActionEase> wrap(VXActionInterval* action) const override {
        Ref<Derived> e = makeRef<Derived>();
        if (!e->initLike(action, static_cast<const Derived&>(*this))) return nullptr;
        return e;
    }
};

/// An ease with a rate (the exponent of the power curves).
class VXEaseRateAction : public VXEaseKind<VXEaseRateAction, VXActionEase> {
public:
    bool initWithAction(VXActionInterval* action, float rate);

    /// The same kind wrapping the inner reverse with rate 1 / rate; null when it has none.
    Ref<VXFiniteTimeAction> reverse() const override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

protected:
    template <class, class>
    friend class VXEaseKind;  // its copies initialise like the source
    bool initLike(VXActionInterval* action, const VXEaseRateAction& source);

private:
    float rate_ = 0;
};

/// t^rate.
class VXEaseIn : public VXEaseKind<VXEaseIn, VXEaseRateAction> {
public:
    void update(float t) override;
};

/// t^(1/rate).
class VXEaseOut : public VXEaseKind<VXEaseOut, VXEaseRateAction> {
public:
    void update(float t) override;
};

/// t^rate on the first half, mirrored on the second.
class VXEaseInOut : public VXEaseKind<VXEaseInOut, VXEaseRateAction> {
public:
    void update(float t) override;
    /// The same kind and rate wrapping the inner reverse; null when it has none.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Exponential start (ends at 0.999).
class VXEaseExponentialIn : public VXEaseKind<VXEaseExponentialIn, VXActionEase> {
public:
    void update(float t) override;
    /// An exponential out wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Exponential end.
class VXEaseExponentialOut : public VXEaseKind<VXEaseExponentialOut, VXActionEase> {
public:
    void update(float t) override;
    /// An exponential in wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Exponential at both ends.
class VXEaseExponentialInOut : public VXEaseKind<VXEaseExponentialInOut, VXActionEase> {
public:
    void update(float t) override;
};

/// 1 - cos(t pi/2).
class VXEaseSineIn : public VXEaseKind<VXEaseSineIn, VXActionEase> {
public:
    void update(float t) override;
    /// A sine out wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// sin(t pi/2).
class VXEaseSineOut : public VXEaseKind<VXEaseSineOut, VXActionEase> {
public:
    void update(float t) override;
    /// A sine in wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Half a cosine wave from 0 to 1.
class VXEaseSineInOut : public VXEaseKind<VXEaseSineInOut, VXActionEase> {
public:
    void update(float t) override;
};

/// An ease that oscillates around its ends with a period (0.3 by default).
class VXEaseElastic : public VXEaseKind<VXEaseElastic, VXActionEase> {
public:
    /// Period 0.3.
    bool initWithAction(VXActionInterval* action);
    bool initWithAction(VXActionInterval* action, float period);

    /// None for the plain elastic.
    Ref<VXFiniteTimeAction> reverse() const override;

    float period() const { return period_; }
    void setPeriod(float period) { period_ = period; }

protected:
    template <class, class>
    friend class VXEaseKind;  // its copies initialise like the source
    bool initLike(VXActionInterval* action, const VXEaseElastic& source);

private:
    float period_ = 0;
};

/// Oscillates around 0, then heads for 1.
class VXEaseElasticIn : public VXEaseKind<VXEaseElasticIn, VXEaseElastic> {
public:
    void update(float t) override;
    /// An elastic out of the same period wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Overshoots 1 and settles on it.
class VXEaseElasticOut : public VXEaseKind<VXEaseElasticOut, VXEaseElastic> {
public:
    void update(float t) override;
    /// An elastic in of the same period wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Oscillates at both ends; a period of 0 becomes 0.45 at the first update inside (0, 1).
class VXEaseElasticInOut : public VXEaseKind<VXEaseElasticInOut, VXEaseElastic> {
public:
    void update(float t) override;
    /// The same kind and period wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// An ease built on the bounce curve.
class VXEaseBounce : public VXEaseKind<VXEaseBounce, VXActionEase> {
public:
    /// Four parabolic arcs rising to 1 at t = 1.
    static float bounceTime(float t);
};

/// Bounces off 0 before heading for 1.
class VXEaseBounceIn : public VXEaseKind<VXEaseBounceIn, VXEaseBounce> {
public:
    void update(float t) override;
    /// A bounce out wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Bounces on 1 at the end.
class VXEaseBounceOut : public VXEaseKind<VXEaseBounceOut, VXEaseBounce> {
public:
    void update(float t) override;
    /// A bounce in wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Bounces at both ends.
class VXEaseBounceInOut : public VXEaseKind<VXEaseBounceInOut, VXEaseBounce> {
public:
    void update(float t) override;
};

/// Backs below 0 before moving forward.
class VXEaseBackIn : public VXEaseKind<VXEaseBackIn, VXActionEase> {
public:
    void update(float t) override;
    /// A back out wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Overshoots 1 and comes back.
class VXEaseBackOut : public VXEaseKind<VXEaseBackOut, VXActionEase> {
public:
    void update(float t) override;
    /// A back in wrapping the inner reverse.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Backs at the start and overshoots at the end.
class VXEaseBackInOut : public VXEaseKind<VXEaseBackInOut, VXActionEase> {
public:
    void update(float t) override;
};
