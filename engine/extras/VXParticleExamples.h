#pragma once
// Eleven ready-made quad particle systems, each configured by its initialiser from one row of a
// table: gravity mode, an end size equal to the start size, and the bundle's "fire.png".
#include "engine/extras/VXParticleSystemQuad.h"

#include <cstdint>

enum class VXParticlePresetKind { Fireworks, Fire, Sun, Galaxy, Flower, Meteor, Spiral, Explosion, Smoke, Snow, Rain };

/// The capacity a preset's `init` asks for.
uint32_t vxParticlePresetCapacity(VXParticlePresetKind kind);
/// Sets every value of a preset on a system (positions from the director's window size now).
void vxApplyParticlePreset(VXParticleSystemQuad& system, VXParticlePresetKind kind);

/// A quad system that configures itself as one preset.
template <VXParticlePresetKind Kind>
class VXParticlePreset : public VXParticleSystemQuad {
public:
    /// The preset with its own capacity.
    bool init() override { return initWithTotalParticles(vxParticlePresetCapacity(Kind)); }
    /// The quad renderer with `capacity` slots, then the preset's values.
    bool initWithTotalParticles(uint32_t capacity) override {
        if (!VXParticleSystemQuad::initWithTotalParticles(capacity)) return false;
        vxApplyParticlePreset(*this, Kind);
        return true;
    }
};

class VXParticleFireworks : public VXParticlePreset<VXParticlePresetKind::Fireworks> {
public:
    VX_NODE_FACTORY(VXParticleFireworks)
};
class VXParticleFire : public VXParticlePreset<VXParticlePresetKind::Fire> {
public:
    VX_NODE_FACTORY(VXParticleFire)
};
class VXParticleSun : public VXParticlePreset<VXParticlePresetKind::Sun> {
public:
    VX_NODE_FACTORY(VXParticleSun)
};
class VXParticleGalaxy : public VXParticlePreset<VXParticlePresetKind::Galaxy> {
public:
    VX_NODE_FACTORY(VXParticleGalaxy)
};
class VXParticleFlower : public VXParticlePreset<VXParticlePresetKind::Flower> {
public:
    VX_NODE_FACTORY(VXParticleFlower)
};
class VXParticleMeteor : public VXParticlePreset<VXParticlePresetKind::Meteor> {
public:
    VX_NODE_FACTORY(VXParticleMeteor)
};
class VXParticleSpiral : public VXParticlePreset<VXParticlePresetKind::Spiral> {
public:
    VX_NODE_FACTORY(VXParticleSpiral)
};
class VXParticleExplosion : public VXParticlePreset<VXParticlePresetKind::Explosion> {
public:
    VX_NODE_FACTORY(VXParticleExplosion)
};
class VXParticleSmoke : public VXParticlePreset<VXParticlePresetKind::Smoke> {
public:
    VX_NODE_FACTORY(VXParticleSmoke)
};
class VXParticleSnow : public VXParticlePreset<VXParticlePresetKind::Snow> {
public:
    VX_NODE_FACTORY(VXParticleSnow)
};
class VXParticleRain : public VXParticlePreset<VXParticlePresetKind::Rain> {
public:
    VX_NODE_FACTORY(VXParticleRain)
};
