/*
 * Holds one table row per preset and applies it to a system. vxApplyParticlePreset looks up the
 * row and turns its window-relative points into points for the director's current window. It then
 * sets gravity mode and every emitter value, derives the emission rate from the system's capacity,
 * and sets the texture and blend last. Rows are read by the enum's numeric value, so their order
 * must follow VXParticlePresetKind.
 */
#include "engine/extras/VXParticleExamples.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXTextureCache.h"

#include <iterator>

namespace {
// A point of the window: (W * fx + dx, H * fy + dy), W x H the window size in points.
struct WindowPoint {
    float fx = 0, dx = 0, fy = 0, dy = 0;
    // Example: Fire's position {0.5, 0, 0, 60} in a 480 x 320 window is (240, 60), and its spread
    // {0, 40, 0, 20} is (40, 20).
    CGPoint in(CGSize w) const { return {w.width * fx + dx, w.height * fy + dy}; }
};
constexpr WindowPoint kCentre{0.5f, 0, 0.5f, 0};

// How a preset's emission rate is derived: enough per second to refill the capacity over one life,
// to emit the whole capacity within the duration, or a fixed count.
enum class Rate { PerLife, PerDuration, Fixed };

struct Preset {
    VXParticlePresetKind kind;
    uint32_t capacity;
    float duration;
    CGPoint gravity;
    float speed, speedVar, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    float angle, angleVar;
    WindowPoint position, posVar;
    float life, lifeVar;
    Rate rate;
    float fixedRate;
    float startSize, startSizeVar;
    _vxColor4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
};

using K = VXParticlePresetKind;
constexpr float kEndless = kVXParticleDurationInfinity;
constexpr _vxColor4F kNone{0, 0, 0, 0};
constexpr _vxColor4F kHalfGrey{0.5f, 0.5f, 0.5f, 0};

// clang-format off
const Preset kPresets[] = {
    {K::Fireworks, 1500, kEndless, {0, -90}, 180, 50, 0, 0, 0, 0, 90, 20, kCentre, {}, 3.5f, 1, Rate::PerLife, 0,
     8, 2, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}, false},
    {K::Fire, 250, kEndless, {0, 0}, 60, 20, 0, 0, 0, 0, 90, 10, {0.5f, 0, 0, 60}, {0, 40, 0, 20}, 3, 0.25f, Rate::PerLife, 0,
     54, 10, {0.76f, 0.25f, 0.12f, 1}, kNone, {0, 0, 0, 1}, kNone, true},
    {K::Sun, 350, kEndless, {0, 0}, 20, 5, 0, 0, 0, 0, 90, 360, kCentre, {}, 1, 0.5f, Rate::PerLife, 0,
     30, 10, {0.76f, 0.25f, 0.12f, 1}, kNone, {0, 0, 0, 1}, kNone, true},
    {K::Galaxy, 200, kEndless, {0, 0}, 60, 10, -80, 0, 80, 0, 90, 360, kCentre, {}, 4, 1, Rate::PerLife, 0,
     37, 10, {0.12f, 0.25f, 0.76f, 1}, kNone, {0, 0, 0, 1}, kNone, true},
    {K::Flower, 250, kEndless, {0, 0}, 80, 10, -60, 0, 15, 0, 90, 360, kCentre, {}, 4, 1, Rate::PerLife, 0,
     30, 10, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, kNone, true},
    {K::Meteor, 150, kEndless, {-200, 200}, 15, 5, 0, 0, 0, 0, 90, 360, kCentre, {}, 2, 1, Rate::PerLife, 0,
     60, 10, {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, {0, 0, 0, 1}, kNone, true},
    {K::Spiral, 500, kEndless, {0, 0}, 150, 0, -380, 0, 45, 0, 90, 0, kCentre, {}, 12, 0, Rate::PerLife, 0,
     20, 0, {0.5f, 0.5f, 0.5f, 1}, kHalfGrey, {0.5f, 0.5f, 0.5f, 1}, kHalfGrey, false},
    {K::Explosion, 700, 0.1f, {0, 0}, 70, 40, 0, 0, 0, 0, 90, 360, kCentre, {}, 5, 2, Rate::PerDuration, 0,
     15, 10, {0.7f, 0.1f, 0.2f, 1}, kHalfGrey, kHalfGrey, kHalfGrey, false},
    {K::Smoke, 200, kEndless, {0, 0}, 25, 10, 0, 0, 0, 0, 90, 5, {0.5f, 0, 0, 0}, {0, 20, 0, 0}, 4, 1, Rate::PerLife, 0,
     60, 10, {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, {0, 0, 0, 1}, kNone, false},
    {K::Snow, 700, kEndless, {0, -1}, 5, 1, 0, 1, 0, 1, -90, 5, {0.5f, 0, 1, 10}, {0.5f, 0, 0, 0}, 45, 15, Rate::Fixed, 10,
     10, 5, {1, 1, 1, 1}, kNone, {1, 1, 1, 0}, kNone, false},
    {K::Rain, 1000, kEndless, {10, -10}, 130, 30, 0, 1, 0, 1, -90, 5, {0.5f, 0, 1, 0}, {0.5f, 0, 0, 0}, 4.5f, 0, Rate::Fixed, 20,
     4, 2, {0.7f, 0.8f, 1, 1}, kNone, {0.7f, 0.8f, 1, 0.5f}, kNone, false},
};
// clang-format on

const Preset& preset(VXParticlePresetKind kind) {
    // The assert checks only the row count, not the order of the rows.
    static_assert(std::size(kPresets) == size_t(K::Rain) + 1, "one row per preset");
    return kPresets[size_t(kind)];
}

float emissionRate(const Preset& p, uint32_t capacity) {
    switch (p.rate) {
    // Fireworks gives 1500 / 3.5, about 428.6 per second, so births balance deaths with about the
    // full capacity alive. Explosion gives 700 / 0.1 = 7000 per second, spent within its 0.1 s
    // duration.
    case Rate::PerLife: return float(capacity) / p.life;
    case Rate::PerDuration: return float(capacity) / p.duration;
    case Rate::Fixed: return p.fixedRate;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}
}  // namespace

uint32_t vxParticlePresetCapacity(VXParticlePresetKind kind) { return preset(kind).capacity; }

void vxApplyParticlePreset(VXParticleSystemQuad& s, VXParticlePresetKind kind) {
    const Preset& p = preset(kind);
    const CGSize window = VXDirector::sharedDirector()->winSize();
    s.setDuration(p.duration);
    s.setEmitterMode(kVXParticleModeGravity);
    s.setGravity(p.gravity);
    s.setSpeed(p.speed);
    s.setSpeedVar(p.speedVar);
    s.setRadialAccel(p.radialAccel);
    s.setRadialAccelVar(p.radialAccelVar);
    s.setTangentialAccel(p.tangentialAccel);
    s.setTangentialAccelVar(p.tangentialAccelVar);
    s.setAngle(p.angle);
    s.setAngleVar(p.angleVar);
    s.setPosition(p.position.in(window));
    s.setPosVar(p.posVar.in(window));
    s.setLife(p.life);
    s.setLifeVar(p.lifeVar);
    s.setStartSize(p.startSize);
    s.setStartSizeVar(p.startSizeVar);
    // Every preset keeps its start size, so its particles neither grow nor shrink.
    s.setEndSize(kVXParticleStartSizeEqualToEndSize);
    // Uses the system's actual capacity, which differs from the row's when initWithTotalParticles
    // was called with another count.
    s.setEmissionRate(emissionRate(p, s.totalParticles()));
    s.setStartColor(p.startColor);
    s.setStartColorVar(p.startColorVar);
    s.setEndColor(p.endColor);
    s.setEndColorVar(p.endColorVar);
    // The texture goes on before setBlendAdditive, whose non-additive choice depends on whether
    // this texture has premultiplied alpha.
    s.setTexture(VXTextureCache::sharedTextureCache()->addImage("fire.png"));
    s.setBlendAdditive(p.additive);
}
