#include "engine/core/VXQuadRun.h"

#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTextureAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {
// A full run is drawn and handed to the rasteriser at once, as the atlas does with its pieces.
constexpr size_t kMaxQuads = VXTextureAtlas::kQuadsPerDraw;
static_assert(4 * kMaxQuads <= 65536, "16-bit indices");

constexpr int kMinBandPixels = 32;  // a smaller part on the screen is not worth five draws
constexpr float kMarginTexels = 2;  // a linear sample reads the texels up to one away from it
constexpr float kAligned = 0.01f;   // window pixels: how far from axis-aligned a band may be

// With full source alpha these leave the destination's share at exactly zero.
bool opaqueNeedsNoBlend(_vxBlendFunc blend) {
    return blend.dst == GL_ONE_MINUS_SRC_ALPHA && (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA);
}

// Maps points of the current modelview space to window coordinates, as GL will.
class WindowMapping {
public:
    WindowMapping() {
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview_);
        glGetFloatv(GL_PROJECTION_MATRIX, projection_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }
    /// False when the point is behind the eye or not finite.
    bool map(const _vxVertex3F& v, CGPoint& out) const {
        float eye[4], clip[4];
        const float in[4] = {v.x, v.y, v.z, 1};
        multiply(modelview_, in, eye);
        multiply(projection_, eye, clip);
        if (!(clip[3] > 0)) return false;
        out.x = float(viewport_[0]) + (clip[0] / clip[3] + 1) * 0.5f * float(viewport_[2]);
        out.y = float(viewport_[1]) + (clip[1] / clip[3] + 1) * 0.5f * float(viewport_[3]);
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
    const GLint* viewport() const { return viewport_; }

private:
    static void multiply(const GLfloat* m, const float* v, float* out) {  // column-major m
        for (int i = 0; i < 4; ++i) out[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i] * v[3];
    }
    GLfloat modelview_[16], projection_[16];
    GLint viewport_[4];
};

// Pixels whose centres lie inside the window rectangle spanned by the points, one pixel in from
// each side; empty (w or h <= 0) when the points do not span an axis-aligned rectangle.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect innerPixels(const std::array<CGPoint, 4>& corners) {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const CGPoint& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    for (const CGPoint& c : corners) {
        bool onX = std::fabs(c.x - minX) < kAligned || std::fabs(c.x - maxX) < kAligned;
        bool onY = std::fabs(c.y - minY) < kAligned || std::fabs(c.y - maxY) < kAligned;
        if (!onX || !onY) return {};
    }
    const int x0 = int(std::ceil(minX - 0.5f)) + 1, x1 = int(std::floor(maxX - 0.5f)) - 1;
    const int y0 = int(std::ceil(minY - 0.5f)) + 1, y1 = int(std::floor(maxY - 0.5f)) - 1;
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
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

bool VXQuadRun::drawWithOpaqueBand(const _vxV3F_C4B_T2F_Quad& q, const VXTexture2D* texture, _vxBlendFunc blend) {
    if (!texture || texture->opaqueRows().count() < kMinBandPixels || !opaqueNeedsNoBlend(blend)) return false;
    for (const _vxV3F_C4B_T2F* c : {&q.tl, &q.bl, &q.tr, &q.br})
        if (c->colors.a != 255) return false;
    // The quad is a parallelogram in both spaces: vertex = bl + u (br - bl) + v (tl - bl), where
    // (u, v) solves the same for the texture coordinates.
    const _vxTex2F bl = q.bl.texCoords, br = q.br.texCoords, tl = q.tl.texCoords, tr = q.tr.texCoords;
    const float a11 = br.u - bl.u, a12 = tl.u - bl.u, a21 = br.v - bl.v, a22 = tl.v - bl.v;
    const float det = a11 * a22 - a12 * a21;
    if (std::fabs(det) < 1e-12f || std::fabs(tr.u - (br.u + tl.u - bl.u)) > 1e-6f ||
        std::fabs(tr.v - (br.v + tl.v - bl.v)) > 1e-6f)
        return false;
    // The band in texture coordinates: its rows within the quad's, kept off every edge.
    const float texelS = 1.0f / float(texture->pixelsWide()), texelT = 1.0f / float(texture->pixelsHigh());
    const VXTexture2D::OpaqueRows rows = texture->opaqueRows();
    const float s0 = std::min({bl.u, br.u, tl.u}) + kMarginTexels * texelS;
    const float s1 = std::max({bl.u, br.u, tl.u, tr.u}) - kMarginTexels * texelS;
    const float t0 = std::max(std::min({bl.v, br.v, tl.v}), float(rows.first) * texelT) + kMarginTexels * texelT;
    const float t1 = std::min(std::max({bl.v, br.v, tl.v, tr.v}), float(rows.last + 1) * texelT) - kMarginTexels * texelT;
    // Nothing to save with blending already off (the director can turn it off for everything).
    if (s0 >= s1 || t0 >= t1 || glIsEnabled(GL_SCISSOR_TEST) || !glIsEnabled(GL_BLEND)) return false;

    const WindowMapping toWindow;
    std::array<CGPoint, 4> corners;
    const std::array<_vxTex2F, 4> band{{{s0, t0}, {s1, t0}, {s0, t1}, {s1, t1}}};
    for (size_t i = 0; i < band.size(); ++i) {
        const float ds = band[i].u - bl.u, dt = band[i].v - bl.v;
        const float u = (a22 * ds - a12 * dt) / det, v = (a11 * dt - a21 * ds) / det;
        const _vxVertex3F& o = q.bl.vertices;
        const _vxVertex3F p{o.x + u * (q.br.vertices.x - o.x) + v * (q.tl.vertices.x - o.x),
                            o.y + u * (q.br.vertices.y - o.y) + v * (q.tl.vertices.y - o.y),
                            o.z + u * (q.br.vertices.z - o.z) + v * (q.tl.vertices.z - o.z)};
        if (!toWindow.map(p, corners[i])) return false;
    }
    const GLint* view = toWindow.viewport();
    PixelRect inside = innerPixels(corners);
    const int viewRight = view[0] + view[2], viewTop = view[1] + view[3];
    const int x0 = std::max(inside.x, view[0]), y0 = std::max(inside.y, view[1]);
    const int x1 = std::min(inside.x + inside.w, viewRight), y1 = std::min(inside.y + inside.h, viewTop);
    if (x1 - x0 < kMinBandPixels || y1 - y0 < kMinBandPixels) return false;

    flush();
    const GLuint name = texture->name();
    const auto strip = [] { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); };
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDisable(GL_BLEND);
    vxDrawTexturedVertices(name, _vxBlendFunc{}, &q.tl, strip);
    glEnable(GL_BLEND);
    const PixelRect around[] = {{view[0], view[1], view[2], y0 - view[1]},  // below
                                {view[0], y1, view[2], viewTop - y1},       // above
                                {view[0], y0, x0 - view[0], y1 - y0},       // left
                                {x1, y0, viewRight - x1, y1 - y0}};         // right
    for (const PixelRect& r : around) {
        if (r.w <= 0 || r.h <= 0) continue;
        glScissor(r.x, r.y, r.w, r.h);
        vxDrawTexturedVertices(name, blend, &q.tl, strip);
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}
