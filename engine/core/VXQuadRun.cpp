#include "engine/core/VXQuadRun.h"

#include "engine/core/VXTextureAtlas.h"

#include <cstddef>

namespace {
// A full run is drawn and handed to the rasteriser at once, as the atlas does with its pieces.
constexpr size_t kMaxQuads = VXTextureAtlas::kQuadsPerDraw;
static_assert(4 * kMaxQuads <= 65536, "16-bit indices");
}  // namespace

VXQuadRun& VXQuadRun::shared() {
    static VXQuadRun* run = new VXQuadRun();
    return *run;
}

VXNode* VXQuadRun::exchangeOwner(VXNode* owner) {
    VXNode* previous = owner_;
    owner_ = owner;
    return previous;
}

_vxV3F_C4B_T2F_Quad& VXQuadRun::add(GLuint texture, _vxBlendFunc blend) {
    if (quads_.size() == kMaxQuads) {
        flush();
        glFlush();
    } else if (!quads_.empty() && (texture != texture_ || !(blend == blend_))) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    return quads_.emplace_back();
}

void VXQuadRun::flush() {
    if (quads_.empty()) return;
    size_t n = quads_.size();
    for (size_t q = indices_.size() / 6; q < n; ++q) {
        auto v = static_cast<GLushort>(4 * q);
        indices_.insert(indices_.end(), {v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 2), GLushort(v + 1),
                                         GLushort(v + 3)});
    }
    vxDrawTexturedVertices(texture_, blend_, &quads_[0].tl, [&] {
        glDrawRangeElements(GL_TRIANGLES, 0, GLuint(4 * n - 1), GLsizei(6 * n), GL_UNSIGNED_SHORT, indices_.data());
    });
    quads_.clear();
}
