#pragma once
// The particle renderer that draws one textured, rotated quad per particle from a vertex buffer.
#include "engine/extras/VXParticleSystem.h"

#include <cstdint>
#include <string>
#include <vector>

class VXSpriteFrame;

class VXParticleSystemQuad : public VXParticleSystem {
public:
    /// A quad system read from a particle file.
    static Ref<VXParticleSystemQuad> particleWithFile(const std::string& file);
    /// A quad system with room for `capacity` particles and every value 0.
    static Ref<VXParticleSystemQuad> particleWithTotalParticles(uint32_t capacity);
    /// The most particles a quad system holds: what 16-bit vertex indices can address.
    static constexpr uint32_t kMaxCapacity = 16383;

    ~VXParticleSystemQuad() override;

    /// The base initialiser, then zero-filled quads, the index table and a GL vertex buffer of
    /// the capacity. False with "Vexlin: Particle system: not enough memory" when the arrays
    /// cannot be allocated, and with a log line above kMaxCapacity.
    bool initWithTotalParticles(uint32_t capacity) override;
    /// Fills six indices per slot: the triangles (bl, br, tl) and (tr, tl, br).
    void initIndices();
    /// Gives every quad the texture coordinates of a rectangle (points) of the texture.
    void initTexCoordsWithRect(CGRect rect);
    /// Sets the texture (with the base's blend rule) when its GL name differs from the current
    /// one; in any case maps a rectangle (points) of it.
    void setTexture(VXTexture2D* texture, CGRect rect);
    /// The whole texture (a null texture maps a zero rectangle).
    void setTexture(VXTexture2D* texture) override;
    /// Takes the frame's texture when it differs from the current one; the frame's rectangle
    /// and offset are not applied.
    void setDisplayFrame(VXSpriteFrame* frame);

    /// Writes the quad at particleIdx: colour bytes, then the corners rotated by -rotation.
    void updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) override;
    /// Uploads the living particles' quads into the vertex buffer.
    void postStep() override;
    /// Draws particleIdx quads as indexed triangles with the system's blend.
    void draw() override;

    /// The quad of each slot.
    const std::vector<_vxV2F_C4B_T2F_Quad>& quads() const { return quads_; }
    /// Six vertex indices per slot.
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    std::vector<_vxV2F_C4B_T2F_Quad> quads_;  // one per slot, zero-filled
    std::vector<uint16_t> indices_;           // six per slot
    GLuint quadsID_ = 0;                      // the GL vertex buffer
};
