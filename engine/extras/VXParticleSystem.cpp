/*
 * Runs a fixed pool of particle slots allocated once by initWithTotalParticles. Each scheduled
 * update first emits new particles into the slots after the living ones. It then ages and moves
 * each living particle, hands it to updateQuadWithParticle, and finally calls postStep. Living
 * particles stay packed at the front, because a dead one is replaced by the last one. Every random
 * spread is value + variance * r with r from vxRandom(), and positions, sizes and speeds are
 * scaled to pixels at birth.
 */
#include "engine/extras/VXParticleSystem.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXPointMath.h"
#include "engine/core/VXTexture2D.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// r in [-1, 1) from the C library's random(): value ± spread is value + spread * r.
float randomMinus1To1() { return float(double(vxRandom()) / 1073741824.0 - 1.0); }
float spread(float value, float variance) { return value + variance * randomMinus1To1(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

_vxColor4F spreadColour(_vxColor4F value, _vxColor4F variance) {
    _vxColor4F c;
    c.r = clamp01(spread(value.r, variance.r));
    c.g = clamp01(spread(value.g, variance.g));
    c.b = clamp01(spread(value.b, variance.b));
    c.a = clamp01(spread(value.a, variance.a));
    return c;
}

CGPoint add(CGPoint p, CGPoint q) { return {p.x + q.x, p.y + q.y}; }
CGPoint sub(CGPoint p, CGPoint q) { return {p.x - q.x, p.y - q.y}; }
CGPoint mult(CGPoint p, float s) { return {p.x * s, p.y * s}; }
}  // namespace

Ref<VXParticleSystem> VXParticleSystem::particleWithFile(const std::string& file) {
    return create<VXParticleSystem>(&VXParticleSystem::initWithFile, file);
}

Ref<VXParticleSystem> VXParticleSystem::particleWithTotalParticles(uint32_t capacity) {
    return create<VXParticleSystem>(&VXParticleSystem::initWithTotalParticles, capacity);
}

VXParticleSystem::VXParticleSystem() = default;
VXParticleSystem::~VXParticleSystem() = default;

// A system needs a capacity for its slots, so plain init fails.
bool VXParticleSystem::init() { return false; }

bool VXParticleSystem::initWithTotalParticles(uint32_t capacity) {
    if (!VXNode::init()) return false;
    try {
        particles_.assign(capacity, sVXParticle{});
    } catch (const std::exception&) {  // bad_alloc, or a length beyond what a vector holds
        vxLog("Particle system: not enough memory");
        return false;
    }
    // Set only after the allocation succeeds, so a failed init leaves the count at 0.
    totalParticles_ = capacity;
    active_ = true;
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    positionType_ = kVXPositionTypeFree;
    emitterMode_ = kVXParticleModeGravity;
    autoRemoveOnFinish_ = false;
    scheduleUpdateWithPriority(1);
    return true;
}

void VXParticleSystem::setTotalParticles(uint32_t count) {
    if (count > particles_.size()) {
        vxLog("VXParticleSystem: %u particles asked for, room for %zu", count, particles_.size());
        count = uint32_t(particles_.size());
    }
    totalParticles_ = count;
}

bool VXParticleSystem::addParticle() {
    if (particleCount_ >= totalParticles_) return false;
    initParticle(&particles_[particleCount_]);
    ++particleCount_;
    return true;
}

// The steps fill the slot in a fixed order, one random draw per spread, so a seeded generator
// gives the same particles.
void VXParticleSystem::initParticle(sVXParticle* particle) {
    sVXParticle& p = *particle;
    const float C = vxContentScaleFactor();
    // The life is drawn first because initLook and initMotion divide their per-second changes by
    // it.
    p.timeToLive = std::max(0.0f, spread(life_, lifeVar_));
    p.pos.x = spread(sourcePosition_.x, posVar_.x) * C;
    p.pos.y = spread(sourcePosition_.y, posVar_.y) * C;
    initLook(p);
    // Grouped particles get no start position, and update does not read it for that type.
    if (positionType_ == kVXPositionTypeFree) p.startPos = mult(convertToWorldSpace(CGPointZero), C);
    else if (positionType_ == kVXPositionTypeRelative) p.startPos = mult(position_, C);
    initMotion(p);
}

// Colour, size and spin at birth, with their changes per second over the time to live.
void VXParticleSystem::initLook(sVXParticle& p) const {
    const float C = vxContentScaleFactor(), t = p.timeToLive;
    _vxColor4F start = spreadColour(startColor_, startColorVar_);
    _vxColor4F end = spreadColour(endColor_, endColorVar_);
    p.color = start;
    // Example: start alpha 1, end alpha 0 and a life of 2 s give a deltaColor.a of -0.5 per
    // second.
    p.deltaColor = {(end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t, (end.a - start.a) / t};

    float startSize = std::max(0.0f, spread(startSize_, startSizeVar_)) * C;
    p.size = startSize;
    p.deltaSize = 0;
    if (endSize_ != kVXParticleStartSizeEqualToEndSize) {
        float endSize = std::max(0.0f, spread(endSize_, endSizeVar_)) * C;
        p.deltaSize = (endSize - startSize) / t;
    }

    float startSpin = spread(startSpin_, startSpinVar_);
    float endSpin = spread(endSpin_, endSpinVar_);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / t;
}

// The emission direction, then the mode's block: direction and accelerations, or angle and radius.
void VXParticleSystem::initMotion(sVXParticle& p) const {
    const float C = vxContentScaleFactor(), t = p.timeToLive;
    float a = spread(angle_, angleVar_) * kDegreesToRadians;
    if (emitterMode_ == kVXParticleModeGravity) {
        // Speed and accelerations are scaled to pixels once, at birth.
        float s = spread(mode_.A.speed, mode_.A.speedVar) * C;
        p.mode.A.dir = {std::cos(a) * s, std::sin(a) * s};
        p.mode.A.radialAccel = spread(mode_.A.radialAccel, mode_.A.radialAccelVar) * C;
        p.mode.A.tangentialAccel = spread(mode_.A.tangentialAccel, mode_.A.tangentialAccelVar) * C;
        return;
    }
    p.mode.B.radius = spread(mode_.B.startRadius, mode_.B.startRadiusVar) * C;
    float endRadius = spread(mode_.B.endRadius, mode_.B.endRadiusVar) * C;  // drawn even when unused
    bool keepRadius = mode_.B.endRadius == kVXParticleStartRadiusEqualToEndRadius;
    p.mode.B.deltaRadius = keepRadius ? 0 : (endRadius - p.mode.B.radius) / t;
    p.mode.B.angle = a;
    // Converted from degrees to radians here, despite the field's name.
    p.mode.B.degreesPerSecond = spread(mode_.B.rotatePerSecond, mode_.B.rotatePerSecondVar) * kDegreesToRadians;
}

void VXParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    // Zeroing the counter drops any time owed toward the next particle, so a later resetSystem
    // starts without a burst.
    emitCounter_ = 0;
}

void VXParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    // A life of 0 turns negative at the next update's subtraction, so each of these particles is
    // removed there.
    for (uint32_t i = 0; i < particleCount_; ++i) particles_[i].timeToLive = 0;
}

void VXParticleSystem::update(float dt) {
    // Skipped at rate 0, where 1 / rate would be infinite.
    if (active_ && emissionRate_ != 0) emit(dt);
    particleIdx_ = 0;
    const CGPoint current = currentPosition();
    while (particleIdx_ < particleCount_) {
        sVXParticle& p = particles_[particleIdx_];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            moveParticle(p, dt);
            bool followsEmitter = positionType_ != kVXPositionTypeFree && positionType_ != kVXPositionTypeRelative;
            // Example: a particle born with the emitter at (100, 0) is drawn at pos - (50, 0)
            // after the emitter moves to (150, 0), so it stays where it was in world space.
            CGPoint newPosition = followsEmitter ? p.pos : sub(p.pos, sub(current, p.startPos));
            updateQuadWithParticle(&p, newPosition);
            ++particleIdx_;
        } else if (removeParticleAt(particleIdx_)) {
            return;
        }
    }
    postStep();
}

void VXParticleSystem::emit(float dt) {
    float rate = 1.0f / emissionRate_;
    emitCounter_ += dt;
    // Example: at 10 particles per second the rate is 0.1 s, so a 0.25 s frame emits two particles
    // and carries 0.05 s over.
    while (particleCount_ < totalParticles_ && emitCounter_ > rate) {
        addParticle();
        emitCounter_ -= rate;
    }
    elapsed_ += dt;
    if (duration_ != kVXParticleDurationInfinity && elapsed_ > duration_) stopSystem();
}

CGPoint VXParticleSystem::currentPosition() {
    const float C = vxContentScaleFactor();
    // The same reference that initParticle stores as startPos, in pixels, so their difference is
    // the emitter's movement since birth.
    if (positionType_ == kVXPositionTypeFree) return mult(convertToWorldSpace(CGPointZero), C);
    if (positionType_ == kVXPositionTypeRelative) return mult(position_, C);
    return CGPointZero;
}

void VXParticleSystem::moveParticle(sVXParticle& p, float dt) const {
    if (emitterMode_ == kVXParticleModeGravity) {
        // A particle at the origin has no direction away from it: no radial or tangential pull.
        bool atOrigin = p.pos.x == 0 && p.pos.y == 0;
        // Example: pos (3, 4) gives radial (0.6, 0.8) and tangential (-0.8, 0.6), a quarter turn
        // anticlockwise.
        CGPoint radial = atOrigin ? CGPointZero : pointNormalize(p.pos);
        CGPoint tangential{-radial.y, radial.x};
        CGPoint acceleration = add(add(mult(radial, p.mode.A.radialAccel), mult(tangential, p.mode.A.tangentialAccel)),
                                   mode_.A.gravity);
        p.mode.A.dir = add(p.mode.A.dir, mult(acceleration, dt));
        p.pos = add(p.pos, mult(p.mode.A.dir, dt));
    } else {
        p.mode.B.angle += p.mode.B.degreesPerSecond * dt;
        p.mode.B.radius += p.mode.B.deltaRadius * dt;
        // The angle is in radians; angle 0 with radius 10 puts the particle at (-10, 0).
        p.pos = {-std::cos(p.mode.B.angle) * p.mode.B.radius, -std::sin(p.mode.B.angle) * p.mode.B.radius};
    }
    // Colour is not clamped here, so components may leave 0..1 before they are turned into bytes.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// Moves the last living particle into the dead one's slot. Answers true when the system has just
// removed itself from its parent, which ends the update.
bool VXParticleSystem::removeParticleAt(uint32_t index) {
    // The copy is skipped when the dead particle is already the last.
    if (index != particleCount_ - 1) particles_[index] = particles_[particleCount_ - 1];
    --particleCount_;
    if (particleCount_ != 0 || !autoRemoveOnFinish_) return false;
    // removeChild with cleanup may drop the parent's reference to this node, so a reference is
    // held for the rest of the call.
    Ref<VXNode> keepAlive(this);
    unscheduleUpdate();
    if (parent_) parent_->removeChild(this, true);
    return true;
}

void VXParticleSystem::setTexture(VXTexture2D* texture) {
    texture_ = texture;
    bool defaultBlend = blendFunc_ == _vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // Only the default premultiplied blend is replaced, so a blend set by hand stays.
    if (texture && !texture->hasPremultipliedAlpha() && defaultBlend) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

bool VXParticleSystem::blendAdditive() const { return blendFunc_ == _vxBlendFunc{GL_SRC_ALPHA, GL_ONE}; }

void VXParticleSystem::setBlendAdditive(bool additive) {
    // Turning additive off picks by texture: (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) without
    // premultiplied alpha, else the premultiplied default.
    if (additive) blendFunc_ = {GL_SRC_ALPHA, GL_ONE};
    else if (texture_ && !texture_->hasPremultipliedAlpha()) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    else blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}
