#pragma once
// Quads of self-rendered sprites waiting to be drawn together. A sprite without children draws
// its quad already transformed into its parent's space, so sibling sprites that share a texture
// and a blend need no matrix changes between them and go to GL as one indexed draw (a full run of
// VXTextureAtlas::kQuadsPerDraw is drawn and handed to the rasteriser at once), in the order they
// were added, as the same triangles as one strip per sprite. Only the node whose children are
// being visited (the owner) lets quads wait; everything else that draws flushes the run first.
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <vector>

class VXNode;
class VXTexture2D;

/// Draws textured, coloured vertices laid out as _vxV3F_C4B_T2F from `first`: binds texture, sets
/// blend when it is not the default, points the three client arrays at the vertices, calls
/// draw() to issue the GL draw, and restores the default blend.
template <typename Draw>
void vxDrawTexturedVertices(GLuint texture, _vxBlendFunc blend, const _vxV3F_C4B_T2F* first, Draw draw) {
    const bool newBlend = !(blend == _vxBlendFunc{});
    if (newBlend) glBlendFunc(blend.src, blend.dst);
    glBindTexture(GL_TEXTURE_2D, texture);
    constexpr GLsizei stride = sizeof(_vxV3F_C4B_T2F);
    glVertexPointer(3, GL_FLOAT, stride, &first->vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &first->colors);
    glTexCoordPointer(2, GL_FLOAT, stride, &first->texCoords);
    draw();
    if (newBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);
}

class VXQuadRun {
public:
    /// The run of the main thread's frame.
    static VXQuadRun& shared();

    /// A new slot at the end of the run for a quad in the current GL matrix's space, valid until
    /// the next call; the waiting quads are drawn first when the texture or blend differ or the
    /// run is full.
    _vxV3F_C4B_T2F_Quad& add(GLuint texture, _vxBlendFunc blend);
    /// Draws the waiting quads with their texture and blend, then restores the default blend.
    void flush();
    /// Draws quad at once (after the waiting quads) when its texture's opaque rows cover a large,
    /// axis-aligned part of it on the screen: blending off inside that part and on around it,
    /// each part cut out of the same triangles by the scissor, so every pixel gets what one
    /// blended draw would give it, at a fraction of the cost. False, with nothing drawn, when
    /// the quad does not qualify (colour alpha below full, another blend, a rotated or small
    /// band, the scissor already in use, blending already off).
    bool drawWithOpaqueBand(const _vxV3F_C4B_T2F_Quad& quad, const VXTexture2D* texture, _vxBlendFunc blend);
    bool empty() const { return quads_.empty(); }

    /// The node whose children may leave quads waiting; null outside such a walk.
    VXNode* owner() const { return owner_; }
    /// Answers the previous owner, so a walk can give it back when it ends.
    VXNode* exchangeOwner(VXNode* owner);

private:
    std::vector<_vxV3F_C4B_T2F_Quad> quads_;  // waiting, in drawing order
    std::vector<GLushort> indices_;           // six a quad: tl bl tr, tr bl br (the strip's triangles)
    GLuint texture_ = 0;                      // of the waiting quads
    _vxBlendFunc blend_;                      // of the waiting quads
    VXNode* owner_ = nullptr;                 // not retained
};
