#pragma once
// The particle emitter: a node that creates short-lived particles at a steady rate, moves them
// under gravity or around a centre, blends colour, size and spin from start to end values over
// each particle's life, and hands every living particle to a renderer subclass's vertex writer.
// Configured property by property or from a particle property list (which may embed its
// texture). The base class draws nothing; VXParticleSystemPoint and VXParticleSystemQuad do.
#include "engine/core/VXNode.h"
#include "engine/core/VXTextureProtocol.h"
#include "engine/core/VXTypes.h"
#include "platform/InputLimits.h"
#include "platform/Value.h"

#include <cstdint>
#include <string>
#include <vector>

class VXTexture2D;

/// Emitter modes; anything but gravity moves particles as radius mode.
enum : int32_t {
    kVXParticleModeGravity = 0,
    kVXParticleModeRadius = 1,
};

/// Position types: where living particles stay when the emitter or its ancestors move.
enum : int32_t {
    kVXPositionTypeFree = 0,      // where they were emitted, in world space
    kVXPositionTypeRelative = 1,  // with the emitter's ancestors, not the emitter's own moves
    kVXPositionTypeGrouped = 2,   // with the emitter
};

/// A duration that never runs out.
inline constexpr float kVXParticleDurationInfinity = -1;
/// An end size equal to the start size.
inline constexpr float kVXParticleStartSizeEqualToEndSize = -1;
/// An end radius equal to the start radius.
inline constexpr float kVXParticleStartRadiusEqualToEndRadius = -1;
/// The most particles a particle file may ask for: what 16-bit quad indices can address.
inline constexpr uint32_t kVXParticleFileMaxParticles = 16383;
/// The largest embedded texture image a particle file may inflate to, in bytes: the picture limit.
inline constexpr unsigned kVXParticleMaxEmbeddedImageBytes = unsigned(InputLimits::kMaxPictureFileBytes);

/// One particle slot: 21 floats, all positions in pixels.
struct sVXParticle {
    struct Gravity {
        CGPoint dir;            // pixels per second
        float radialAccel;
        float tangentialAccel;
    };
    struct Radius {
        float angle;             // radians
        float degreesPerSecond;  // stored in radians per second
        float radius;
        float deltaRadius;       // per second
    };

    CGPoint pos;              // relative to the emitter
    CGPoint startPos;         // the emitter's position at birth
    _vxColor4F color;
    _vxColor4F deltaColor;    // per second
    float size = 0;
    float deltaSize = 0;      // per second
    float rotation = 0;       // degrees
    float deltaRotation = 0;  // per second
    float timeToLive = 0;     // seconds
    union Mode {
        Mode() : A{} {}
        Gravity A;
        Radius B;
    } mode;                   // the block of the system's emitter mode
};
static_assert(sizeof(sVXParticle) == 84, "a particle record is 21 floats");

class VXParticleSystem : public VXNode, public VXTextureProtocol {
public:
    /// A system read from a particle file (see initWithFile).
    static Ref<VXParticleSystem> particleWithFile(const std::string& file);
    /// A system with room for `capacity` particles and every value 0 (see initWithTotalParticles).
    static Ref<VXParticleSystem> particleWithTotalParticles(uint32_t capacity);

    VXParticleSystem();
    ~VXParticleSystem() override;

    /// Not supported: a system needs a capacity; answers false.
    bool init() override;
    /// Reads the file's property-list dictionary; a missing or unreadable file reads as empty.
    virtual bool initWithFile(const std::string& file);
    /// Reads a particle dictionary: capacity (bounded by kVXParticleFileMaxParticles), every
    /// emitter value, the node's position and the texture (named file first, else the embedded
    /// image). Values that are not numbers are logged and read as 0.
    virtual bool initWithDictionary(const Value::Dictionary& dictionary);
    /// Allocates `capacity` zero-filled slots and sets the defaults: active, premultiplied blend,
    /// free positions, gravity mode; the update is scheduled at priority 1 (paused until running).
    /// False with "Particle system: not enough memory" when the slots cannot be allocated.
    virtual bool initWithTotalParticles(uint32_t capacity);

    /// Starts the next particle in the slot after the living ones; false when full.
    bool addParticle();
    /// Fills a slot with a new particle's values, drawing the spreads from vxRandom().
    void initParticle(sVXParticle* particle);
    /// Ends emission; living particles live on.
    void stopSystem();
    /// Restarts emission; every living particle dies at the next update.
    void resetSystem();
    /// True when no particle can be added: every slot in use holds a living particle (after
    /// totalParticles was lowered, more may still be living).
    bool isFull() const { return particleCount_ >= totalParticles_; }

    /// The per-frame step: emit, then move, age and hand over every living particle.
    void update(float dt) override;
    /// Writes the vertex data of the particle at particleIdx; empty here.
    virtual void updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) {}
    /// Runs once after every particle of an update was written; empty here.
    virtual void postStep() {}

    bool active() const { return active_; }
    uint32_t particleCount() const { return particleCount_; }
    /// The living particles, packed at the front of the slots.
    const sVXParticle* particles() const { return particles_.data(); }
    float duration() const { return duration_; }
    /// Seconds of emission; -1 for endless.
    void setDuration(float seconds) { duration_ = seconds; }
    float elapsed() const { return elapsed_; }
    CGPoint sourcePosition() const { return sourcePosition_; }
    void setSourcePosition(CGPoint p) { sourcePosition_ = p; }
    CGPoint posVar() const { return posVar_; }
    void setPosVar(CGPoint p) { posVar_ = p; }
    float life() const { return life_; }
    void setLife(float seconds) { life_ = seconds; }
    float lifeVar() const { return lifeVar_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float angleVar() const { return angleVar_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }

    // Gravity mode; these share storage with the radius-mode values below.
    CGPoint gravity() const { return mode_.A.gravity; }
    void setGravity(CGPoint g) { mode_.A.gravity = g; }
    float speed() const { return mode_.A.speed; }
    void setSpeed(float v) { mode_.A.speed = v; }
    float speedVar() const { return mode_.A.speedVar; }
    void setSpeedVar(float v) { mode_.A.speedVar = v; }
    float tangentialAccel() const { return mode_.A.tangentialAccel; }
    void setTangentialAccel(float v) { mode_.A.tangentialAccel = v; }
    float tangentialAccelVar() const { return mode_.A.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { mode_.A.tangentialAccelVar = v; }
    float radialAccel() const { return mode_.A.radialAccel; }
    void setRadialAccel(float v) { mode_.A.radialAccel = v; }
    float radialAccelVar() const { return mode_.A.radialAccelVar; }
    void setRadialAccelVar(float v) { mode_.A.radialAccelVar = v; }

    // Radius mode.
    float startRadius() const { return mode_.B.startRadius; }
    void setStartRadius(float v) { mode_.B.startRadius = v; }
    float startRadiusVar() const { return mode_.B.startRadiusVar; }
    void setStartRadiusVar(float v) { mode_.B.startRadiusVar = v; }
    float endRadius() const { return mode_.B.endRadius; }
    /// -1 keeps the start radius.
    void setEndRadius(float v) { mode_.B.endRadius = v; }
    float endRadiusVar() const { return mode_.B.endRadiusVar; }
    void setEndRadiusVar(float v) { mode_.B.endRadiusVar = v; }
    float rotatePerSecond() const { return mode_.B.rotatePerSecond; }
    /// Degrees per second.
    void setRotatePerSecond(float v) { mode_.B.rotatePerSecond = v; }
    float rotatePerSecondVar() const { return mode_.B.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { mode_.B.rotatePerSecondVar = v; }

    float startSize() const { return startSize_; }
    void setStartSize(float points) { startSize_ = points; }
    float startSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float points) { startSizeVar_ = points; }
    float endSize() const { return endSize_; }
    /// -1 keeps the start size.
    void setEndSize(float points) { endSize_ = points; }
    float endSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float points) { endSizeVar_ = points; }
    _vxColor4F startColor() const { return startColor_; }
    void setStartColor(_vxColor4F c) { startColor_ = c; }
    _vxColor4F startColorVar() const { return startColorVar_; }
    void setStartColorVar(_vxColor4F c) { startColorVar_ = c; }
    _vxColor4F endColor() const { return endColor_; }
    void setEndColor(_vxColor4F c) { endColor_ = c; }
    _vxColor4F endColorVar() const { return endColorVar_; }
    void setEndColorVar(_vxColor4F c) { endColorVar_ = c; }
    float startSpin() const { return startSpin_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float startSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float endSpin() const { return endSpin_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float endSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float emissionRate() const { return emissionRate_; }
    /// Particles per second.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    uint32_t totalParticles() const { return totalParticles_; }
    /// The number of particles in use; the slots are not reallocated, so it is limited to the
    /// capacity given at creation (a larger number is logged and clamped).
    void setTotalParticles(uint32_t count);
    int32_t positionType() const { return positionType_; }
    void setPositionType(int32_t type) { positionType_ = type; }
    bool autoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// True: the node leaves its parent (with cleanup) when its last particle dies.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    int32_t emitterMode() const { return emitterMode_; }
    void setEmitterMode(int32_t mode) { emitterMode_ = mode; }
    /// The number of particles written by the last update (what the renderers draw).
    uint32_t particleIdx() const { return particleIdx_; }

    VXTexture2D* texture() const override { return texture_.get(); }
    /// Retains the texture; a texture without premultiplied alpha turns the default blend into
    /// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    /// True exactly when the blend is (GL_SRC_ALPHA, GL_ONE).
    bool blendAdditive() const;
    /// Additive blending, or back to the blend that suits the texture.
    void setBlendAdditive(bool additive);

protected:
    /// Sets the texture of a particle file: the named file through the texture cache, else the
    /// embedded image (base64 of zlib or gzip data) cached under the file name.
    void readTexture(const std::string& fileName, const std::string& imageData);

    struct GravityValues {
        CGPoint gravity;
        float speed, speedVar;
        float tangentialAccel, tangentialAccelVar;
        float radialAccel, radialAccelVar;
    };
    struct RadiusValues {
        float startRadius, startRadiusVar;
        float endRadius, endRadiusVar;
        float rotatePerSecond, rotatePerSecondVar;
    };

    bool active_ = false;            // emitting
    float duration_ = 0;             // seconds of emission; -1 endless
    float elapsed_ = 0;              // seconds emitted so far
    CGPoint sourcePosition_;         // emission centre, points, relative to the node
    CGPoint posVar_;                 // emission spread, points
    float angle_ = 0, angleVar_ = 0; // emission direction and spread, degrees
    int32_t emitterMode_ = kVXParticleModeGravity;
    union Mode {
        Mode() : A{} {}
        GravityValues A;
        RadiusValues B;
    } mode_;                         // the values of the emitter mode, overlaid
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;  // points
    float life_ = 0, lifeVar_ = 0;   // seconds
    _vxColor4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;  // degrees
    std::vector<sVXParticle> particles_;  // the slots, allocated once at creation
    uint32_t totalParticles_ = 0;    // slots in use
    uint32_t particleCount_ = 0;     // living particles, in slots 0 to count - 1
    float emissionRate_ = 0;         // particles per second
    float emitCounter_ = 0;          // seconds accumulated toward the next emission
    Ref<VXTexture2D> texture_;       // the particle image
    _vxBlendFunc blendFunc_;         // blending of the particles
    int32_t positionType_ = kVXPositionTypeFree;
    bool autoRemoveOnFinish_ = false;  // leave the parent when the last particle dies
    uint32_t particleIdx_ = 0;       // the particle being updated; after an update, the count

private:
    void initLook(sVXParticle& p) const;
    void initMotion(sVXParticle& p) const;
    void emit(float dt);
    CGPoint currentPosition();
    void moveParticle(sVXParticle& p, float dt) const;
    bool removeParticleAt(uint32_t index);
    void readLook(const Value::Dictionary& d);
    void readModeValues(const Value::Dictionary& d);
};
