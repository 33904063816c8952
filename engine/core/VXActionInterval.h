#pragma once
// Actions spread over a duration: elapsed time becomes a normalised time t from 0 to 1.
#include "engine/core/VXAction.h"

/// An action spread over its duration; each step hands update() the normalised time.
class VXActionInterval : public VXFiniteTimeAction {
public:
    /// A plain interval action of d seconds (concrete kinds have their own factories).
    static Ref<VXActionInterval> actionWithDuration(float d);
    /// Sets the duration; exactly 0 is stored as FLT_EPSILON so that t stays defined.
    bool initWithDuration(float d);

    /// A new interval action of the same duration, without the tag; each concrete kind
    /// overrides it to copy its own class and parameters.
    Ref<VXAction> copy() const override;
    /// Restarts the timing: the next step shows t = 0.
    void startWithTarget(Object* target) override;
    /// The first step after a start drops dt; later steps add it to the elapsed time.
    void step(float dt) override;
    /// When the elapsed time has reached the duration.
    bool isDone() const override;
    /// None by default.
    Ref<VXFiniteTimeAction> reverse() const override;

    /// Seconds since the first step after the last start.
    float elapsed() const { return elapsed_; }

    /// Effects with a strength override these; others throw "IntervalAction (Amplitude)".
    virtual void setAmplitudeRate(float rate);
    virtual float getAmplitudeRate() const;

private:
    float elapsed_ = 0;
    bool firstTick_ = true;  // the next step is the first after a start
};
