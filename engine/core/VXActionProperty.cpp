/*
 * Implements interval actions that each animate one property of a target from a value captured at
 * start. Most classes follow one cycle: actionWithDuration stores the parameters through
 * initWithDuration, startWithTarget reads the target's current value and derives start and delta
 * fields, and update(t) writes start + delta × t. The "By" classes reuse their "To" base's start
 * logic and then overwrite the fields it derived. The target is cast with targetAs to VXNode,
 * VXRGBAProtocol or VXProgressProtocol, and each method does nothing when the cast fails. copy
 * rebuilds from the construction parameters only, so a copy recomputes its start state when it
 * starts.
 */
#include "engine/core/VXActionProperty.h"

#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "platform/Convert.h"
#include "platform/Log.h"

#include <cmath>
#include <limits>

namespace {
// Truncates toward zero and keeps the low 8 bits, defined for NaN and huge values.
uint8_t lowByte(float v) { return static_cast<uint8_t>(toInt(v)); }

// Wraps an angle difference into [-180, 180].
float shortestTurn(float diff) {
    // One pass each way is enough for differences within (-540, 540). Example: start 350, goal 10
    // gives -340, then +360 = 20, a 20-degree turn forward.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return diff;
}

// Small point helpers so the actions below can work on CGPoint values without operators.
CGPoint offset(CGPoint p, float dx, float dy) { return CGPointMake(p.x + dx, p.y + dy); }
CGPoint minus(CGPoint p, CGPoint q) { return CGPointMake(p.x - q.x, p.y - q.y); }
CGPoint negated(CGPoint p) { return CGPointMake(-p.x, -p.y); }

// Cubic Bernstein form: gives a at t = 0 and d at t = 1. At t = 0.5 the weights are 0.125, 0.375,
// 0.375 and 0.125.
float bezierAt(float a, float b, float c, float d, float t) {
    return powf(1 - t, 3) * a + 3 * t * powf(1 - t, 2) * b + 3 * powf(t, 2) * (1 - t) * c + powf(t, 3) * d;
}
}  // namespace

// VXRotateTo

Ref<VXRotateTo> VXRotateTo::actionWithDuration(float d, float angle) {
    return create<VXRotateTo>(&VXRotateTo::initWithDuration, d, angle);
}

bool VXRotateTo::initWithDuration(float d, float angle) {
    VXActionInterval::initWithDuration(d);
    dstAngle_ = angle;
    return true;
}

// Only duration and goal angle are carried over; startAngle_ and diffAngle_ are rebuilt when the
// copy starts.
Ref<VXAction> VXRotateTo::copy() const { return actionWithDuration(duration(), dstAngle_); }

void VXRotateTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    auto* node = targetAs<VXNode>();
    if (!node) return;
    // Example: a rotation of -370 becomes -10, and 725 becomes 5.
    startAngle_ = std::fmod(node->rotation(), 360.0f);  // keeps the sign
    // The node ends at startAngle_ + diffAngle_, which can differ from dstAngle_ by a multiple of
    // 360. Example: start 350, goal 10 ends at 370.
    diffAngle_ = shortestTurn(dstAngle_ - startAngle_);
}

void VXRotateTo::update(float t) {
    // At t = 0 this is the reduced start angle, so a node at 725 snaps to 5 on the first update.
    if (auto* node = targetAs<VXNode>()) node->setRotation(startAngle_ + diffAngle_ * t);
}

// VXRotateBy

Ref<VXRotateBy> VXRotateBy::actionWithDuration(float d, float angle) {
    return create<VXRotateBy>(&VXRotateBy::initWithDuration, d, angle);
}

bool VXRotateBy::initWithDuration(float d, float angle) {
    VXActionInterval::initWithDuration(d);
    angle_ = angle;
    return true;
}

Ref<VXAction> VXRotateBy::copy() const { return actionWithDuration(duration(), angle_); }

void VXRotateBy::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // No reduction here, so a turn by 90 from 400 ends at 490.
    if (auto* node = targetAs<VXNode>()) startAngle_ = node->rotation();
}

void VXRotateBy::update(float t) {
    if (auto* node = targetAs<VXNode>()) node->setRotation(startAngle_ + angle_ * t);
}

// Duration and magnitude are kept; only the direction flips.
Ref<VXFiniteTimeAction> VXRotateBy::reverse() const { return actionWithDuration(duration(), -angle_); }

// VXMoveTo

Ref<VXMoveTo> VXMoveTo::actionWithDuration(float d, CGPoint position) {
    return create<VXMoveTo>(&VXMoveTo::initWithDuration, d, position);
}

bool VXMoveTo::initWithDuration(float d, CGPoint position) {
    VXActionInterval::initWithDuration(d);
    endPosition_ = position;
    return true;
}

Ref<VXAction> VXMoveTo::copy() const { return actionWithDuration(duration(), endPosition_); }

void VXMoveTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    auto* node = targetAs<VXNode>();
    if (!node) return;
    startPosition_ = node->position();
    // The delta is taken at start, so one action run on nodes at different places still ends each
    // of them at endPosition_.
    delta_ = minus(endPosition_, startPosition_);
}

void VXMoveTo::update(float t) {
    if (auto* node = targetAs<VXNode>())
        node->setPosition(CGPointMake(startPosition_.x + delta_.x * t, startPosition_.y + delta_.y * t));
}

// VXMoveBy

Ref<VXMoveBy> VXMoveBy::actionWithDuration(float d, CGPoint offset) {
    return create<VXMoveBy>(&VXMoveBy::initWithDuration, d, offset);
}

bool VXMoveBy::initWithDuration(float d, CGPoint offset) {
    VXActionInterval::initWithDuration(d);
    delta_ = offset;
    return true;
}

Ref<VXAction> VXMoveBy::copy() const { return actionWithDuration(duration(), delta_); }

void VXMoveBy::startWithTarget(Object* target) {
    // VXMoveTo::startWithTarget recomputes delta_ from endPosition_. Saving and restoring the
    // offset lets the inherited update move by the offset from wherever the node is.
    CGPoint offset = delta_;  // the move-to start would replace it
    VXMoveTo::startWithTarget(target);
    delta_ = offset;
}

Ref<VXFiniteTimeAction> VXMoveBy::reverse() const { return actionWithDuration(duration(), negated(delta_)); }

// VXSkewTo

Ref<VXSkewTo> VXSkewTo::actionWithDuration(float d, float skewX, float skewY) {
    return create<VXSkewTo>(&VXSkewTo::initWithDuration, d, skewX, skewY);
}

bool VXSkewTo::initWithDuration(float d, float skewX, float skewY) {
    VXActionInterval::initWithDuration(d);
    endSkewX_ = skewX;
    endSkewY_ = skewY;
    return true;
}

Ref<VXAction> VXSkewTo::copy() const { return actionWithDuration(duration(), endSkewX_, endSkewY_); }

void VXSkewTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    auto* node = targetAs<VXNode>();
    if (!node) return;
    // Example: a skewX of 200 reduces to 20, while a skewY of 200 stays 200; both deltas then take
    // the shorter way.
    startSkewX_ = std::fmod(node->skewX(), 180.0f);
    deltaX_ = shortestTurn(endSkewX_ - startSkewX_);
    startSkewY_ = std::fmod(node->skewY(), 360.0f);  // 360 here, not 180
    deltaY_ = shortestTurn(endSkewY_ - startSkewY_);
}

void VXSkewTo::update(float t) {
    auto* node = targetAs<VXNode>();
    if (!node) return;
    node->setSkewX(startSkewX_ + deltaX_ * t);
    node->setSkewY(startSkewY_ + deltaY_ * t);
}

// VXSkewBy

Ref<VXSkewBy> VXSkewBy::actionWithDuration(float d, float deltaSkewX, float deltaSkewY) {
    return create<VXSkewBy>(&VXSkewBy::initWithDuration, d, deltaSkewX, deltaSkewY);
}

bool VXSkewBy::initWithDuration(float d, float deltaSkewX, float deltaSkewY) {
    // The deltas go in as end skews only to fill the base fields; startWithTarget replaces both
    // end and delta values.
    VXSkewTo::initWithDuration(d, deltaSkewX, deltaSkewY);
    skewX_ = deltaSkewX;
    skewY_ = deltaSkewY;
    return true;
}

Ref<VXAction> VXSkewBy::copy() const { return actionWithDuration(duration(), skewX_, skewY_); }

void VXSkewBy::startWithTarget(Object* target) {
    VXSkewTo::startWithTarget(target);
    // The base start has just computed shortest-turn deltas toward the raw deltas; these lines
    // discard them and use the deltas unchanged.
    deltaX_ = skewX_;
    deltaY_ = skewY_;
    // The end skews are kept consistent with the reduced start. Example: skewX 190 skewed by 30
    // gives start 10 and end 40.
    endSkewX_ = startSkewX_ + deltaX_;
    endSkewY_ = startSkewY_ + deltaY_;
}

Ref<VXFiniteTimeAction> VXSkewBy::reverse() const { return actionWithDuration(duration(), -skewX_, -skewY_); }

// VXJumpBy

Ref<VXJumpBy> VXJumpBy::actionWithDuration(float d, CGPoint offset, float height, uint32_t jumps) {
    return create<VXJumpBy>(&VXJumpBy::initWithDuration, d, offset, height, jumps);
}

bool VXJumpBy::initWithDuration(float d, CGPoint offset, float height, uint32_t jumps) {
    VXActionInterval::initWithDuration(d);
    delta_ = offset;
    height_ = height;
    jumps_ = jumps;
    return true;
}

Ref<VXAction> VXJumpBy::copy() const { return actionWithDuration(duration(), delta_, height_, jumps_); }

void VXJumpBy::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    if (auto* node = targetAs<VXNode>()) startPosition_ = node->position();
}

void VXJumpBy::update(float t) {
    auto* node = targetAs<VXNode>();
    if (!node) return;
    // frac is the position within the current hop. With 3 jumps at t = 0.5, 1.5 gives 0.5,
    // mid-hop; at t = 1, 3 gives 0, so the node lands. With 0 jumps frac is always 0 and the path
    // is a straight line.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // 4 × frac × (1 - frac) is 0 at both ends of a hop and 1 at its middle, so each hop peaks
    // height_ above the straight path.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    node->setPosition(offset(startPosition_, x, y));
}

// Height and hop count stay the same, so the return trip has the same shape.
Ref<VXFiniteTimeAction> VXJumpBy::reverse() const {
    return actionWithDuration(duration(), negated(delta_), height_, jumps_);
}

// VXJumpTo

Ref<VXJumpTo> VXJumpTo::actionWithDuration(float d, CGPoint position, float height, uint32_t jumps) {
    return create<VXJumpTo>(&VXJumpTo::initWithDuration, d, position, height, jumps);
}

bool VXJumpTo::initWithDuration(float d, CGPoint position, float height, uint32_t jumps) {
    // The goal fills delta_ until startWithTarget turns it into an offset from the node's
    // position.
    VXJumpBy::initWithDuration(d, position, height, jumps);
    goal_ = position;
    return true;
}

Ref<VXAction> VXJumpTo::copy() const { return actionWithDuration(duration(), goal_, height_, jumps_); }

void VXJumpTo::startWithTarget(Object* target) {
    VXJumpBy::startWithTarget(target);
    // Must follow the base call, which sets startPosition_; the inherited update then hops by this
    // offset.
    delta_ = minus(goal_, startPosition_);
}

// Callers get a null reference and must check for it.
Ref<VXFiniteTimeAction> VXJumpTo::reverse() const { return nullptr; }

// VXBezierBy

Ref<VXBezierBy> VXBezierBy::actionWithDuration(float d, _vxBezierConfig bezier) {
    return create<VXBezierBy>(&VXBezierBy::initWithDuration, d, bezier);
}

bool VXBezierBy::initWithDuration(float d, _vxBezierConfig bezier) {
    VXActionInterval::initWithDuration(d);
    config_ = bezier;
    return true;
}

Ref<VXAction> VXBezierBy::copy() const { return actionWithDuration(duration(), config_); }

void VXBezierBy::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    if (auto* node = targetAs<VXNode>()) startPosition_ = node->position();
}

void VXBezierBy::update(float t) {
    auto* node = targetAs<VXNode>();
    if (!node) return;
    const _vxBezierConfig& c = config_;
    // The curve starts at 0 because it is relative, so at t = 0 the node is exactly at
    // startPosition_.
    float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    node->setPosition(offset(startPosition_, x, y));
}

Ref<VXFiniteTimeAction> VXBezierBy::reverse() const {
    // The reverse curve is expressed relative to the old end point, with the control points
    // swapped. Example: end (100,0), c1 (0,50), c2 (100,50) gives end (-100,0), c1 (0,50), c2
    // (-100,50).
    _vxBezierConfig r;
    r.endPosition = negated(config_.endPosition);
    r.controlPoint_1 = minus(config_.controlPoint_2, config_.endPosition);
    r.controlPoint_2 = minus(config_.controlPoint_1, config_.endPosition);
    return actionWithDuration(duration(), r);
}

// VXBezierTo

Ref<VXBezierTo> VXBezierTo::actionWithDuration(float d, _vxBezierConfig bezier) {
    return create<VXBezierTo>(&VXBezierTo::initWithDuration, d, bezier);
}

bool VXBezierTo::initWithDuration(float d, _vxBezierConfig bezier) {
    VXBezierBy::initWithDuration(d, bezier);
    // config_ is rewritten on every start, so the absolute points are kept here for copy and later
    // starts.
    absolute_ = bezier;
    return true;
}

Ref<VXAction> VXBezierTo::copy() const { return actionWithDuration(duration(), absolute_); }

void VXBezierTo::startWithTarget(Object* target) {
    VXBezierBy::startWithTarget(target);
    // Converts the absolute points to offsets from the node's current position. This runs after
    // the base start, which sets startPosition_.
    config_.controlPoint_1 = minus(absolute_.controlPoint_1, startPosition_);
    config_.controlPoint_2 = minus(absolute_.controlPoint_2, startPosition_);
    config_.endPosition = minus(absolute_.endPosition, startPosition_);
}

Ref<VXFiniteTimeAction> VXBezierTo::reverse() const { return nullptr; }

// VXScaleTo

Ref<VXScaleTo> VXScaleTo::actionWithDuration(float d, float scale) { return actionWithDuration(d, scale, scale); }

// Builds with makeRef and calls init directly; the bool that init returns is ignored.
Ref<VXScaleTo> VXScaleTo::actionWithDuration(float d, float scaleX, float scaleY) {
    auto a = makeRef<VXScaleTo>();
    a->initWithDuration(d, scaleX, scaleY);
    return a;
}

// A single factor sets the x and y scales to the same value.
bool VXScaleTo::initWithDuration(float d, float scale) { return initWithDuration(d, scale, scale); }

bool VXScaleTo::initWithDuration(float d, float scaleX, float scaleY) {
    VXActionInterval::initWithDuration(d);
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

Ref<VXAction> VXScaleTo::copy() const { return actionWithDuration(duration(), endScaleX_, endScaleY_); }

void VXScaleTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    auto* node = targetAs<VXNode>();
    if (!node) return;
    startScaleX_ = node->scaleX();
    startScaleY_ = node->scaleY();
    // With a start of 2 and an end of 3, delta is 1 and update reaches 3 at t = 1.
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

void VXScaleTo::update(float t) {
    auto* node = targetAs<VXNode>();
    if (!node) return;
    node->setScaleX(startScaleX_ + deltaX_ * t);
    node->setScaleY(startScaleY_ + deltaY_ * t);
}

// VXScaleBy

Ref<VXScaleBy> VXScaleBy::actionWithDuration(float d, float scale) { return actionWithDuration(d, scale, scale); }

Ref<VXScaleBy> VXScaleBy::actionWithDuration(float d, float scaleX, float scaleY) {
    auto a = makeRef<VXScaleBy>();
    a->initWithDuration(d, scaleX, scaleY);
    return a;
}

// For VXScaleBy, endScaleX_ and endScaleY_ hold the factors, so the copy scales by the same
// factors.
Ref<VXAction> VXScaleBy::copy() const { return actionWithDuration(duration(), endScaleX_, endScaleY_); }

void VXScaleBy::startWithTarget(Object* target) {
    VXScaleTo::startWithTarget(target);
    // Replaces the base delta (end - start) with start × factor - start. Example: start 2 and
    // factor 1.5 give delta 1, ending at 3.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
}

Ref<VXFiniteTimeAction> VXScaleBy::reverse() const {
    // A factor of 0 gives an infinite inverse through float division.
    return actionWithDuration(duration(), 1 / endScaleX_, 1 / endScaleY_);
}

// VXBlink

Ref<VXBlink> VXBlink::actionWithDuration(float d, uint32_t blinks) {
    return create<VXBlink>(&VXBlink::initWithDuration, d, blinks);
}

bool VXBlink::initWithDuration(float d, uint32_t blinks) {
    VXActionInterval::initWithDuration(d);
    times_ = blinks;
    return true;
}

Ref<VXAction> VXBlink::copy() const { return actionWithDuration(duration(), times_); }

void VXBlink::update(float t) {
    auto* node = targetAs<VXNode>();
    // The final update returns here, before visibility is touched.
    if (!node || isDone()) return;
    // 0 blinks: an infinite slice, so the node stays hidden.
    float slice = times_ ? 1.0f / static_cast<float>(times_) : std::numeric_limits<float>::infinity();
    // Example with 4 blinks: slice 0.25. At t = 0.1, m = 0.1 is not above 0.125, so the node is
    // hidden; at t = 0.2 it is shown. With an infinite slice m = t, which is never above half, so
    // the node stays hidden.
    float m = std::fmod(t, slice);
    node->setVisible(m > slice / 2);
}

// Blinking runs the same forwards and backwards, so the reverse has the same count.
Ref<VXFiniteTimeAction> VXBlink::reverse() const { return actionWithDuration(duration(), times_); }

// VXFadeIn, VXFadeOut, VXFadeTo

Ref<VXFadeIn> VXFadeIn::actionWithDuration(float d) { return create<VXFadeIn>(&VXFadeIn::initWithDuration, d); }

Ref<VXAction> VXFadeIn::copy() const { return actionWithDuration(duration()); }

void VXFadeIn::update(float t) {
    // At t = 1 the opacity is exactly 255. An ease giving t = 1.02 yields 260.1, which truncates
    // to 260 and keeps 4.
    if (auto* rgba = targetAs<VXRGBAProtocol>()) rgba->setOpacity(lowByte(255 * t));
}

Ref<VXFiniteTimeAction> VXFadeIn::reverse() const { return VXFadeOut::actionWithDuration(duration()); }

Ref<VXFadeOut> VXFadeOut::actionWithDuration(float d) {
    return create<VXFadeOut>(&VXFadeOut::initWithDuration, d);
}

Ref<VXAction> VXFadeOut::copy() const { return actionWithDuration(duration()); }

void VXFadeOut::update(float t) {
    // Mirrors the fade in: 255 at t = 0 and 0 at t = 1.
    if (auto* rgba = targetAs<VXRGBAProtocol>()) rgba->setOpacity(lowByte(255 * (1 - t)));
}

Ref<VXFiniteTimeAction> VXFadeOut::reverse() const { return VXFadeIn::actionWithDuration(duration()); }

Ref<VXFadeTo> VXFadeTo::actionWithDuration(float d, uint8_t opacity) {
    return create<VXFadeTo>(&VXFadeTo::initWithDuration, d, opacity);
}

bool VXFadeTo::initWithDuration(float d, uint8_t opacity) {
    VXActionInterval::initWithDuration(d);
    toOpacity_ = opacity;
    return true;
}

Ref<VXAction> VXFadeTo::copy() const { return actionWithDuration(duration(), toOpacity_); }

void VXFadeTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // fromOpacity_ stays 0 when the target has no opacity.
    if (auto* rgba = targetAs<VXRGBAProtocol>()) fromOpacity_ = rgba->opacity();
}

// The uint8_t fields promote to int, so the difference can be negative. Example: from 200 to 50 at
// t = 0.5 gives 200 - 75 = 125.
void VXFadeTo::update(float t) {
    if (auto* rgba = targetAs<VXRGBAProtocol>())
        rgba->setOpacity(lowByte(fromOpacity_ + (toOpacity_ - fromOpacity_) * t));
}

// VXTintTo

Ref<VXTintTo> VXTintTo::actionWithDuration(float d, uint8_t red, uint8_t green, uint8_t blue) {
    return create<VXTintTo>(&VXTintTo::initWithDuration, d, red, green, blue);
}

bool VXTintTo::initWithDuration(float d, uint8_t red, uint8_t green, uint8_t blue) {
    VXActionInterval::initWithDuration(d);
    to_ = ccc3(red, green, blue);
    return true;
}

Ref<VXAction> VXTintTo::copy() const { return actionWithDuration(duration(), to_.r, to_.g, to_.b); }

void VXTintTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // from_ is read at start, so each run tints from the colour the target has then.
    if (auto* rgba = targetAs<VXRGBAProtocol>()) from_ = rgba->color();
}

void VXTintTo::update(float t) {
    auto* rgba = targetAs<VXRGBAProtocol>();
    if (!rgba) return;
    // Each channel interpolates on its own, in float with the same signed difference as the fade.
    rgba->setColor(ccc3(lowByte(from_.r + (to_.r - from_.r) * t), lowByte(from_.g + (to_.g - from_.g) * t),
                        lowByte(from_.b + (to_.b - from_.b) * t)));
}

// VXTintBy

Ref<VXTintBy> VXTintBy::actionWithDuration(float d, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return create<VXTintBy>(&VXTintBy::initWithDuration, d, deltaRed, deltaGreen, deltaBlue);
}

bool VXTintBy::initWithDuration(float d, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    VXActionInterval::initWithDuration(d);
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return true;
}

Ref<VXAction> VXTintBy::copy() const { return actionWithDuration(duration(), deltaR_, deltaG_, deltaB_); }

void VXTintBy::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    auto* rgba = targetAs<VXRGBAProtocol>();
    if (!rgba) return;
    // Channels are widened to int16_t so fromR_ + deltaR_ × t can leave 0..255 before lowByte.
    // Example: 250 with a delta of +10 gives 260 at t = 1, which keeps 4.
    _vxColor3B color = rgba->color();
    fromR_ = color.r;
    fromG_ = color.g;
    fromB_ = color.b;
}

void VXTintBy::update(float t) {
    auto* rgba = targetAs<VXRGBAProtocol>();
    if (!rgba) return;
    rgba->setColor(ccc3(lowByte(fromR_ + deltaR_ * t), lowByte(fromG_ + deltaG_ * t), lowByte(fromB_ + deltaB_ * t)));
}

Ref<VXFiniteTimeAction> VXTintBy::reverse() const {
    // Negation is done in 32 bits and then narrowed back to int16_t.
    auto negate = [](int16_t v) { return static_cast<int16_t>(-static_cast<int32_t>(v)); };
    return actionWithDuration(duration(), negate(deltaR_), negate(deltaG_), negate(deltaB_));
}

// VXProgressTo, VXProgressFromTo

Ref<VXProgressTo> VXProgressTo::actionWithDuration(float d, float percent) {
    return create<VXProgressTo>(&VXProgressTo::initWithDuration, d, percent);
}

bool VXProgressTo::initWithDuration(float d, float percent) {
    VXActionInterval::initWithDuration(d);
    to_ = percent;
    return true;
}

Ref<VXAction> VXProgressTo::copy() const { return actionWithDuration(duration(), to_); }

void VXProgressTo::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    auto* timer = targetAs<VXProgressProtocol>();
    if (!timer) return;
    from_ = timer->percentage();
    // Example: a timer at 100 going to 100 sweeps 0 to 100 rather than standing still.
    if (from_ == 100) from_ = 0;  // a full timer sweeps up from empty
}

void VXProgressTo::update(float t) {
    // At t = 1 this sets exactly to_.
    if (auto* timer = targetAs<VXProgressProtocol>()) timer->setPercentage(from_ + (to_ - from_) * t);
}

Ref<VXProgressFromTo> VXProgressFromTo::actionWithDuration(float d, float fromPercentage, float toPercentage) {
    return create<VXProgressFromTo>(&VXProgressFromTo::initWithDuration, d, fromPercentage, toPercentage);
}

bool VXProgressFromTo::initWithDuration(float d, float fromPercentage, float toPercentage) {
    VXActionInterval::initWithDuration(d);
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

Ref<VXAction> VXProgressFromTo::copy() const { return actionWithDuration(duration(), from_, to_); }

// No start override: the sweep always begins at from_, whatever the timer shows.
void VXProgressFromTo::update(float t) {
    if (auto* timer = targetAs<VXProgressProtocol>()) timer->setPercentage(from_ + (to_ - from_) * t);
}

Ref<VXFiniteTimeAction> VXProgressFromTo::reverse() const { return actionWithDuration(duration(), to_, from_); }

// VXActionTween

namespace {
using FloatSetter = std::function<void(Object*, float)>;

// Wraps a member setter in a function that checks the target type again on each call, so a target
// of another type is skipped silently.
template <class T>
FloatSetter setterOf(void (T::*set)(float)) {
    return [set](Object* target, float v) {
        if (auto* t = dynamic_cast<T*>(target)) (t->*set)(v);
    };
}

// The keys every node (or RGBA node, or progress timer) answers.
FloatSetter builtInSetter(Object* target, const std::string& key) {
    // Node keys are tried only for a VXNode target. "opacity" and "percentage" also need the
    // matching protocol.
    if (dynamic_cast<VXNode*>(target)) {
        if (key == "rotation") return setterOf(&VXNode::setRotation);
        if (key == "scale") return setterOf(&VXNode::setScale);
        if (key == "scaleX") return setterOf(&VXNode::setScaleX);
        if (key == "scaleY") return setterOf(&VXNode::setScaleY);
        if (key == "skewX") return setterOf(&VXNode::setSkewX);
        if (key == "skewY") return setterOf(&VXNode::setSkewY);
        if (key == "vertexZ") return setterOf(&VXNode::setVertexZ);
    }
    if (key == "opacity" && dynamic_cast<VXRGBAProtocol*>(target)) {
        return [](Object* t, float v) {
            if (auto* rgba = dynamic_cast<VXRGBAProtocol*>(t)) rgba->setOpacity(lowByte(v));
        };
    }
    if (key == "percentage" && dynamic_cast<VXProgressProtocol*>(target)) return setterOf(&VXProgressProtocol::setPercentage);
    // Null signals an unknown key to startWithTarget.
    return nullptr;
}
}  // namespace

Ref<VXActionTween> VXActionTween::actionWithDuration(float d, const std::string& key, float from, float to) {
    return create<VXActionTween>(&VXActionTween::initWithDuration, d, key, from, to);
}

bool VXActionTween::initWithDuration(float d, const std::string& key, float from, float to) {
    VXActionInterval::initWithDuration(d);
    key_ = key;
    from_ = from;
    to_ = to;
    return true;
}

Ref<VXAction> VXActionTween::copy() const { return actionWithDuration(duration(), key_, from_, to_); }

void VXActionTween::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // Stored once so that update needs only one multiplication.
    delta_ = to_ - from_;
    // The setter is resolved here from the real target, so one action can tween different kinds of
    // targets across runs.
    FloatSetter builtIn = builtInSetter(target, key_);
    setter_ = builtIn;
    // key_ and builtIn are captured by copy. setFloatForKey's true result stops the fallback, so a
    // target's own key overrides a built-in one of the same name.
    if (dynamic_cast<VXFloatKeyProtocol*>(target)) {
        // The target's own keys first, then the built-in ones.
        setter_ = [key = key_, builtIn](Object* t, float v) {
            auto* keyed = dynamic_cast<VXFloatKeyProtocol*>(t);
            if (keyed && keyed->setFloatForKey(key, v)) return;
            if (builtIn) builtIn(t, v);
        };
    }
    // A VXFloatKeyProtocol target always gets a setter, so a key that neither path knows is not
    // logged for it.
    if (!setter_ && target) vxLog("VXActionTween: %s has no float property \"%s\"", target->className().c_str(), key_.c_str());
}

void VXActionTween::update(float t) {
    // Example: from 10 to 30 at t = 0.25 sets 30 - 0.75 × 20 = 15.
    if (setter_ && target()) setter_(target(), to_ - (1 - t) * delta_);
}

// The key stays the same; only the direction flips.
Ref<VXFiniteTimeAction> VXActionTween::reverse() const { return actionWithDuration(duration(), key_, to_, from_); }
