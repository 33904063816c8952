#pragma once
// Interval actions that drive one property of their target from its value at start to a value
// reached at t = 1: rotation, position, skew, jumps, curves, scale, visibility, opacity,
// colour, a progress percentage and any float by key.
// Opacities and colour channels are computed in float, truncated toward zero, and keep their
// low 8 bits: an overshooting ease wraps them rather than clamping.
#include "engine/core/VXActionInterval.h"
#include "engine/core/VXTypes.h"

#include <functional>
#include <string>

/// Turns to an angle by the shorter way (at most 180 degrees either way).
class VXRotateTo : public VXActionInterval {
public:
    static Ref<VXRotateTo> actionWithDuration(float d, float angle);
    bool initWithDuration(float d, float angle);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

private:
    float dstAngle_ = 0, startAngle_ = 0, diffAngle_ = 0;  // degrees
};

/// Turns by an angle.
class VXRotateBy : public VXActionInterval {
public:
    static Ref<VXRotateBy> actionWithDuration(float d, float angle);
    bool initWithDuration(float d, float angle);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;
    /// A turn by the negated angle.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    float angle_ = 0, startAngle_ = 0;  // degrees
};

/// Moves to a position (points).
class VXMoveTo : public VXActionInterval {
public:
    static Ref<VXMoveTo> actionWithDuration(float d, CGPoint position);
    bool initWithDuration(float d, CGPoint position);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

protected:
    CGPoint endPosition_;
    CGPoint startPosition_;
    CGPoint delta_;
};

/// Moves by an offset (points).
class VXMoveBy : public VXMoveTo {
public:
    static Ref<VXMoveBy> actionWithDuration(float d, CGPoint offset);
    bool initWithDuration(float d, CGPoint offset);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A move by the negated offset.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Skews to angles; the start x skew is reduced modulo 180 and the y skew modulo 360.
class VXSkewTo : public VXActionInterval {
public:
    static Ref<VXSkewTo> actionWithDuration(float d, float skewX, float skewY);
    bool initWithDuration(float d, float skewX, float skewY);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

protected:
    float skewX_ = 0, skewY_ = 0;  // the relative skews of VXSkewBy
    float startSkewX_ = 0, startSkewY_ = 0;
    float endSkewX_ = 0, endSkewY_ = 0;
    float deltaX_ = 0, deltaY_ = 0;
};

/// Skews by relative angles.
class VXSkewBy : public VXSkewTo {
public:
    static Ref<VXSkewBy> actionWithDuration(float d, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(float d, float deltaSkewX, float deltaSkewY);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A skew by the negated relative angles.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Moves by an offset in parabolic hops of a height above the straight path.
class VXJumpBy : public VXActionInterval {
public:
    static Ref<VXJumpBy> actionWithDuration(float d, CGPoint offset, float height, uint32_t jumps);
    bool initWithDuration(float d, CGPoint offset, float height, uint32_t jumps);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;
    /// Hops back by the negated offset.
    Ref<VXFiniteTimeAction> reverse() const override;

protected:
    CGPoint startPosition_;
    CGPoint delta_;
    float height_ = 0;
    uint32_t jumps_ = 0;
};

/// Hops to a position; the goal holds for every start.
class VXJumpTo : public VXJumpBy {
public:
    static Ref<VXJumpTo> actionWithDuration(float d, CGPoint position, float height, uint32_t jumps);
    bool initWithDuration(float d, CGPoint position, float height, uint32_t jumps);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// None: hopping to the negated goal would not undo the jump.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    CGPoint goal_;
};

/// A cubic curve: end point and two control points.
struct _vxBezierConfig {
    CGPoint endPosition;
    CGPoint controlPoint_1;
    CGPoint controlPoint_2;
};

/// Moves along a cubic curve given relative to the start position.
class VXBezierBy : public VXActionInterval {
public:
    static Ref<VXBezierBy> actionWithDuration(float d, _vxBezierConfig bezier);
    bool initWithDuration(float d, _vxBezierConfig bezier);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;
    /// The same curve run from its end back to its start.
    Ref<VXFiniteTimeAction> reverse() const override;

protected:
    _vxBezierConfig config_;
    CGPoint startPosition_;
};

/// Moves along a cubic curve given in absolute points; the points hold for every start.
class VXBezierTo : public VXBezierBy {
public:
    static Ref<VXBezierTo> actionWithDuration(float d, _vxBezierConfig bezier);
    bool initWithDuration(float d, _vxBezierConfig bezier);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// None: the relative reverse of absolute points would not undo the move.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    _vxBezierConfig absolute_;
};

/// Scales to factors.
class VXScaleTo : public VXActionInterval {
public:
    static Ref<VXScaleTo> actionWithDuration(float d, float scale);
    static Ref<VXScaleTo> actionWithDuration(float d, float scaleX, float scaleY);
    bool initWithDuration(float d, float scale);
    bool initWithDuration(float d, float scaleX, float scaleY);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

protected:
    float startScaleX_ = 0, startScaleY_ = 0;
    float endScaleX_ = 1, endScaleY_ = 1;  // VXScaleBy: the factors
    float deltaX_ = 0, deltaY_ = 0;
};

/// Scales by factors of the scale at start.
class VXScaleBy : public VXScaleTo {
public:
    static Ref<VXScaleBy> actionWithDuration(float d, float scale);
    static Ref<VXScaleBy> actionWithDuration(float d, float scaleX, float scaleY);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// A scale by the inverse factors.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Hides and shows the target a number of times (hidden in the first half of each slice).
class VXBlink : public VXActionInterval {
public:
    static Ref<VXBlink> actionWithDuration(float d, uint32_t blinks);
    bool initWithDuration(float d, uint32_t blinks);

    Ref<VXAction> copy() const override;
    /// The final update (done) leaves the visibility as it was.
    void update(float t) override;
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    uint32_t times_ = 0;
};

/// Opacity from 0 to 255.
class VXFadeIn : public VXActionInterval {
public:
    static Ref<VXFadeIn> actionWithDuration(float d);

    Ref<VXAction> copy() const override;
    void update(float t) override;
    /// A fade out of the same duration.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Opacity from 255 to 0.
class VXFadeOut : public VXActionInterval {
public:
    static Ref<VXFadeOut> actionWithDuration(float d);

    Ref<VXAction> copy() const override;
    void update(float t) override;
    /// A fade in of the same duration.
    Ref<VXFiniteTimeAction> reverse() const override;
};

/// Opacity from its value at start to a given one.
class VXFadeTo : public VXActionInterval {
public:
    static Ref<VXFadeTo> actionWithDuration(float d, uint8_t opacity);
    bool initWithDuration(float d, uint8_t opacity);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

private:
    uint8_t toOpacity_ = 0, fromOpacity_ = 0;
};

/// Colour from its value at start to a given one.
class VXTintTo : public VXActionInterval {
public:
    static Ref<VXTintTo> actionWithDuration(float d, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float d, uint8_t red, uint8_t green, uint8_t blue);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

private:
    _vxColor3B to_, from_;
};

/// Colour changed by signed channel deltas (a channel leaving 0..255 wraps).
class VXTintBy : public VXActionInterval {
public:
    static Ref<VXTintBy> actionWithDuration(float d, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float d, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;
    /// A tint by the negated deltas.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

/// A progress percentage from its value at start (100 reads as 0) to a given one.
class VXProgressTo : public VXActionInterval {
public:
    static Ref<VXProgressTo> actionWithDuration(float d, float percent);
    bool initWithDuration(float d, float percent);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    void update(float t) override;

private:
    float to_ = 0, from_ = 0;  // percent
};

/// A progress percentage from one value to another.
class VXProgressFromTo : public VXActionInterval {
public:
    static Ref<VXProgressFromTo> actionWithDuration(float d, float fromPercentage, float toPercentage);
    bool initWithDuration(float d, float fromPercentage, float toPercentage);

    Ref<VXAction> copy() const override;
    void update(float t) override;
    /// From and to swapped.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    float to_ = 0, from_ = 0;  // percent
};

/// Any float property by name: the target's own keys (VXFloatKeyProtocol) first, then the
/// node keys "rotation", "scale", "scaleX", "scaleY", "skewX", "skewY", "vertexZ", "opacity"
/// and "percentage". An unknown key is logged at start and then ignored.
class VXActionTween : public VXActionInterval {
public:
    static Ref<VXActionTween> actionWithDuration(float d, const std::string& key, float from, float to);
    bool initWithDuration(float d, const std::string& key, float from, float to);

    Ref<VXAction> copy() const override;
    void startWithTarget(Object* target) override;
    /// Sets to - (1 - t) x (to - from) under the key, so exactly `to` at t = 1.
    void update(float t) override;
    /// From and to swapped.
    Ref<VXFiniteTimeAction> reverse() const override;

private:
    std::string key_;
    float from_ = 0, to_ = 0, delta_ = 0;
    std::function<void(Object*, float)> setter_;  // resolved at start; null for an unknown key
};
