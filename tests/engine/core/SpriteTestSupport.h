#pragma once
// Helpers of the sprite, atlas and batch-node GL tests: the drawing state a frame sets up,
// textures made from pixels in code, and quads of one colour.
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTypes.h"
#include "platform/Image.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/GLFixture.h"

#include <cstdint>
#include <string>
#include <vector>

/// Clears a w x h framebuffer and sets what the frame loop sets before visiting the scene: a 2-D
/// projection in pixels, blending with premultiplied alpha, texturing and the client arrays.
inline void beginSpriteFrame(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

/// A texture of w x h pixels given as R, G, B, A bytes (straight alpha), top row first. Through
/// the image path it is padded to powers of two and premultiplied; otherwise uploaded as given
/// (w and h must then be powers of two) and marked straight.
inline Ref<VXTexture2D> textureWithPixels(unsigned w, unsigned h, const std::vector<uint8_t>& rgba, bool premultiplied) {
    if (premultiplied)
        return create<VXTexture2D>(&VXTexture2D::initWithImage, Image::imageWithRGBA(w, h, rgba, true).get());
    return create<VXTexture2D>(&VXTexture2D::initWithData, rgba.data(), VXTexture2DPixelFormat::RGBA8888, w, h,
                               CGSizeMake(float(w), float(h)));
}

/// A w x h texture of one colour.
inline Ref<VXTexture2D> solidTexture(unsigned w, unsigned h, _vxColor4B c, bool premultiplied = true) {
    std::vector<uint8_t> rgba;
    for (unsigned i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return textureWithPixels(w, h, rgba, premultiplied);
}

/// A 16 x 16 opaque texture in four quadrants: top-left red, top-right green, bottom-left blue,
/// bottom-right white; every orientation and flip of it looks different.
inline Ref<VXTexture2D> quadrantTexture() {
    std::vector<uint8_t> rgba;
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 16; ++x) {
            bool right = x >= 8, bottom = y >= 8;
            _vxColor4B c = !bottom ? (right ? _vxColor4B{0, 255, 0, 255} : _vxColor4B{255, 0, 0, 255})
                                   : (right ? _vxColor4B{255, 255, 255, 255} : _vxColor4B{0, 0, 255, 255});
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return textureWithPixels(16, 16, rgba, true);
}

/// An axis-aligned quad from (x, y) to (x + w, y + h) of one colour, over the whole texture.
inline _vxV3F_C4B_T2F_Quad colouredQuad(float x, float y, float w, float h, _vxColor4B c) {
    _vxV3F_C4B_T2F_Quad q;
    q.bl = {{x, y, 0}, c, {0, 1}};
    q.br = {{x + w, y, 0}, c, {1, 1}};
    q.tl = {{x, y + h, 0}, c, {0, 0}};
    q.tr = {{x + w, y + h, 0}, c, {1, 0}};
    return q;
}

/// The blend function GL holds now; the default one (premultiplied alpha) is _vxBlendFunc{}.
inline _vxBlendFunc currentBlendFunc() {
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    return {GLenum(src), GLenum(dst)};
}

/// How many pixels of two read-backs of one size differ.
inline size_t differingPixels(const std::vector<RGBA>& a, const std::vector<RGBA>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] == b[i] ? 0 : 1;
    return n;
}

inline bool operator==(const _vxVertex3F& p, const _vxVertex3F& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }
inline bool operator==(const _vxTex2F& p, const _vxTex2F& q) { return p.u == q.u && p.v == q.v; }
inline bool operator==(const _vxV3F_C4B_T2F& p, const _vxV3F_C4B_T2F& q) {
    return p.vertices == q.vertices && p.colors == q.colors && p.texCoords == q.texCoords;
}
inline bool operator==(const _vxV3F_C4B_T2F_Quad& p, const _vxV3F_C4B_T2F_Quad& q) {
    return p.tl == q.tl && p.bl == q.bl && p.tr == q.tr && p.br == q.br;
}
