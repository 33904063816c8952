/*
 * Draws a particle system as one quad of four vertices per particle. initWithTotalParticles
 * allocates the quads, a fixed 16-bit index table and a GL vertex buffer. setTexture maps texture
 * coordinates into every quad at once, so per-step updates only write colours and corners. Each
 * step, updateQuadWithParticle fills the quad at particleIdx_ and postStep uploads the buffer;
 * draw then issues indexed triangles for the first particleIdx_ quads.
 */
#include "engine/extras/VXParticleSystemQuad.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXSpriteFrame.h"
#include "engine/core/VXTexture2D.h"
#include "engine/extras/VXParticleBuffer.h"
#include "platform/Log.h"

#include <cmath>
#include <cstddef>

namespace {
// Pi divided by 180.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

Ref<VXParticleSystemQuad> VXParticleSystemQuad::particleWithFile(const std::string& file) {
    return create<VXParticleSystemQuad>(&VXParticleSystemQuad::initWithFile, file);
}

Ref<VXParticleSystemQuad> VXParticleSystemQuad::particleWithTotalParticles(uint32_t capacity) {
    return create<VXParticleSystemQuad>(&VXParticleSystemQuad::initWithTotalParticles, capacity);
}

VXParticleSystemQuad::~VXParticleSystemQuad() {
    vxParticleBufferDelete(quadsID_);
}

bool VXParticleSystemQuad::initWithTotalParticles(uint32_t capacity) {
    // The check comes before the base initialiser, so nothing is set up for a capacity the indices
    // cannot address; 16383 quads use vertex indices up to 65531.
    if (capacity > kMaxCapacity) {
        vxLog("VXParticleSystemQuad: %u particles are more than 16-bit indices reach (at most %u)", capacity,
              kMaxCapacity);
        return false;
    }
    if (!VXParticleSystem::initWithTotalParticles(capacity)) return false;
    try {
        quads_.assign(capacity, _vxV2F_C4B_T2F_Quad{});
        indices_.assign(size_t(capacity) * 6, 0);
    } catch (const std::exception&) {
        vxLog("Vexlin: Particle system: not enough memory");
        // Both arrays are emptied so a failed system keeps no partial allocation.
        quads_ = {};
        indices_ = {};
        unscheduleUpdate();  // the scheduler would keep the failed system alive
        return false;
    }
    initIndices();
    quadsID_ = vxParticleBufferCreate(quads_.data(), quads_.size() * sizeof(_vxV2F_C4B_T2F_Quad));
    return true;
}

void VXParticleSystemQuad::initIndices() {
    for (size_t i = 0; i < quads_.size(); ++i) {
        // Slot 2, for example, gets 8, 9, 10, 11, 10, 9.
        const auto v = uint16_t(i * 4);
        uint16_t* slot = &indices_[i * 6];
        slot[0] = v;
        slot[1] = uint16_t(v + 1);
        slot[2] = uint16_t(v + 2);
        slot[3] = uint16_t(v + 3);
        slot[4] = uint16_t(v + 2);
        slot[5] = uint16_t(v + 1);
    }
}

void VXParticleSystemQuad::initTexCoordsWithRect(CGRect rect) {
    const float C = vxContentScaleFactor();
    const float wide = texture_ ? float(texture_->pixelsWide()) : 0;
    const float high = texture_ ? float(texture_->pixelsHigh()) : 0;
    float left = 0, bottom = 0, right = 0, top = 0;
    if (wide > 0 && high > 0) {  // no texture: nothing to map
        // Points are scaled to pixels, then divided by the texture size: with scale 1, a
        // 128-pixel-wide texture and a rect from x 32 of width 64 give left 0.25 and right 0.75.
        left = rect.origin.x * C / wide;
        bottom = rect.origin.y * C / high;
        right = left + rect.size.width * C / wide;
        top = bottom + rect.size.height * C / high;
    }
    // Image rows run downwards: the bottom corners take the top coordinate.
    for (_vxV2F_C4B_T2F_Quad& q : quads_) {
        q.bl.texCoords = {left, top};
        q.br.texCoords = {right, top};
        q.tl.texCoords = {left, bottom};
        q.tr.texCoords = {right, bottom};
    }
}

void VXParticleSystemQuad::setTexture(VXTexture2D* texture, CGRect rect) {
    // Only a different GL name calls the base setter, so setting the same texture again just
    // remaps its coordinates.
    if (vxTextureName(texture) != vxTextureName(texture_)) VXParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void VXParticleSystemQuad::setTexture(VXTexture2D* texture) {
    // A null texture gives a zero rectangle, and initTexCoordsWithRect then sets every coordinate
    // to 0.
    CGSize size = texture ? texture->contentSize() : CGSizeZero;
    setTexture(texture, CGRectMake(0, 0, size.width, size.height));
}

void VXParticleSystemQuad::setDisplayFrame(VXSpriteFrame* frame) {
    if (frame && vxTextureName(frame->texture()) != vxTextureName(texture_)) setTexture(frame->texture());
}

void VXParticleSystemQuad::updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) {
    _vxV2F_C4B_T2F_Quad& quad = quads_[particleIdx_];
    const _vxColor4B colour = vxParticleColourBytes(particle->color);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;

    const float h = particle->size / 2, x = newPosition.x, y = newPosition.y;
    // An unrotated particle skips the sine and cosine.
    if (particle->rotation == 0) {
        quad.bl.vertices = {x - h, y - h};
        quad.br.vertices = {x + h, y - h};
        quad.tl.vertices = {x - h, y + h};
        quad.tr.vertices = {x + h, y + h};
        return;
    }
    // For example, size 10 and rotation 90 give h 5, cr 0 and sr -1, so corner(5, 5) lands at (x +
    // 5, y - 5), a clockwise turn when y points up.
    const float r = -particle->rotation * kDegreesToRadians, cr = std::cos(r), sr = std::sin(r);
    auto corner = [&](float px, float py) { return _vxVertex2F{x + px * cr - py * sr, y + px * sr + py * cr}; };
    quad.bl.vertices = corner(-h, -h);
    quad.br.vertices = corner(h, -h);
    quad.tl.vertices = corner(-h, h);
    quad.tr.vertices = corner(h, h);
}

void VXParticleSystemQuad::postStep() {
    vxParticleBufferUpload(quadsID_, quads_.data(), particleCount_ * sizeof(_vxV2F_C4B_T2F_Quad));
}

void VXParticleSystemQuad::draw() {
    VXNode::draw();
    glBindTexture(GL_TEXTURE_2D, vxTextureName(texture_));
    glBindBuffer(GL_ARRAY_BUFFER, quadsID_);
    constexpr GLsizei stride = sizeof(_vxV2F_C4B_T2F);
    glVertexPointer(2, GL_FLOAT, stride, vxParticleBufferOffset(offsetof(_vxV2F_C4B_T2F, vertices)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, vxParticleBufferOffset(offsetof(_vxV2F_C4B_T2F, colors)));
    glTexCoordPointer(2, GL_FLOAT, stride, vxParticleBufferOffset(offsetof(_vxV2F_C4B_T2F, texCoords)));
    const bool newBlend = !(blendFunc_ == _vxBlendFunc{});
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);  // the indices come from client memory
    // Each live particle takes six indices: 3 particles draw 18.
    glDrawElements(GL_TRIANGLES, GLsizei(particleIdx_ * 6), GL_UNSIGNED_SHORT, indices_.data());
    if (newBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
