#pragma once
// The particle renderer that draws one point sprite per particle: no rotation, one size each.
#include "engine/extras/VXParticleSystem.h"

#include <cstdint>
#include <string>
#include <vector>

/// One point: position (pixels), colour bytes and point size (pixels); 16 bytes.
struct _vxPointSprite {
    _vxVertex2F pos;
    _vxColor4B colors;
    float size = 0;
};
static_assert(sizeof(_vxPointSprite) == 16, "point layout is passed to GL as is");

class VXParticleSystemPoint : public VXParticleSystem {
public:
    /// A point system read from a particle file.
    static Ref<VXParticleSystemPoint> particleWithFile(const std::string& file);
    /// A point system with room for `capacity` particles and every value 0.
    static Ref<VXParticleSystemPoint> particleWithTotalParticles(uint32_t capacity);

    ~VXParticleSystemPoint() override;

    /// The base initialiser, then the vertices and a GL vertex buffer of the capacity. False with
    /// "Vexlin: Particle system: not enough memory" when the vertices cannot be allocated.
    bool initWithTotalParticles(uint32_t capacity) override;

    /// Writes the point at particleIdx: position, size and colour bytes (rotation is not drawn).
    void updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) override;
    /// Uploads the living particles' points into the vertex buffer.
    void postStep() override;
    /// Draws particleIdx textured point sprites with the system's blend; nothing when none live.
    void draw() override;

    /// The point of each slot.
    const std::vector<_vxPointSprite>& vertices() const { return vertices_; }

private:
    void drawPointsBySize() const;

    std::vector<_vxPointSprite> vertices_;  // one per slot
    GLuint verticesID_ = 0;                 // the GL vertex buffer
};
