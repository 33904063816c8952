/*
 * Draws a particle system as point sprites, one 16-byte vertex per slot. initWithTotalParticles
 * allocates the vertex array and a GL buffer of the same size, which the destructor deletes. Each
 * step, updateQuadWithParticle writes the slot at particleIdx_ and postStep uploads the vertices.
 * draw then binds the buffer and draws the first particleIdx_ points in runs of equal size.
 */
#include "engine/extras/VXParticleSystemPoint.h"

#include "engine/core/VXSpriteFrame.h"
#include "engine/extras/VXParticleBuffer.h"
#include "platform/Log.h"

#include <cstddef>

Ref<VXParticleSystemPoint> VXParticleSystemPoint::particleWithFile(const std::string& file) {
    return create<VXParticleSystemPoint>(&VXParticleSystemPoint::initWithFile, file);
}

Ref<VXParticleSystemPoint> VXParticleSystemPoint::particleWithTotalParticles(uint32_t capacity) {
    return create<VXParticleSystemPoint>(&VXParticleSystemPoint::initWithTotalParticles, capacity);
}

VXParticleSystemPoint::~VXParticleSystemPoint() {
    vxParticleBufferDelete(verticesID_);
}

bool VXParticleSystemPoint::initWithTotalParticles(uint32_t capacity) {
    if (!VXParticleSystem::initWithTotalParticles(capacity)) return false;
    try {
        vertices_.assign(capacity, _vxPointSprite{});
    } catch (const std::exception&) {
        vxLog("Vexlin: Particle system: not enough memory");
        unscheduleUpdate();  // the scheduler would keep the failed system alive
        return false;
    }
    verticesID_ = vxParticleBufferCreate(vertices_.data(), vertices_.size() * sizeof(_vxPointSprite));
    return true;
}

void VXParticleSystemPoint::updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) {
    _vxPointSprite& v = vertices_[particleIdx_];
    v.pos = {newPosition.x, newPosition.y};
    v.size = particle->size;
    v.colors = vxParticleColourBytes(particle->color);
}

void VXParticleSystemPoint::postStep() {
    vxParticleBufferUpload(verticesID_, vertices_.data(), particleCount_ * sizeof(_vxPointSprite));
}

void VXParticleSystemPoint::draw() {
    if (particleIdx_ == 0) return;
    // Point sprites get their texture coordinates from GL_COORD_REPLACE, so the coordinate array
    // is switched off here and switched back on at the end for other drawing.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, vxTextureName(texture_));
    glEnable(GL_POINT_SPRITE);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glBindBuffer(GL_ARRAY_BUFFER, verticesID_);
    constexpr GLsizei stride = sizeof(_vxPointSprite);
    glVertexPointer(2, GL_FLOAT, stride, vxParticleBufferOffset(offsetof(_vxPointSprite, pos)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, vxParticleBufferOffset(offsetof(_vxPointSprite, colors)));
    // An all-zero blend function means the default, so GL blending is left alone; any other is set
    // here and reset to VX_BLEND_SRC and VX_BLEND_DST after drawing.
    const bool newBlend = !(blendFunc_ == _vxBlendFunc{});
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    drawPointsBySize();
    if (newBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_POINT_SPRITE);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Desktop GL has no per-vertex point-size array: each run of points of one size is drawn with
// its own glPointSize (a run of sizes that differ costs one draw per point).
void VXParticleSystemPoint::drawPointsBySize() const {
    GLint first = 0;
    const auto count = GLint(particleIdx_);
    while (first < count) {
        GLint end = first + 1;
        const float size = vertices_[size_t(first)].size;
        while (end < count && vertices_[size_t(end)].size == size) ++end;
        if (size > 0) {  // a point of size 0 is invisible, and GL refuses that size
            glPointSize(size);
            glDrawArrays(GL_POINTS, first, end - first);
        }
        first = end;
    }
    // Later point drawing starts again from size 1.
    glPointSize(1);
}
