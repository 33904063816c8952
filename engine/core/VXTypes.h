#pragma once
// The engine's plain value types: colours, vertices, quads, blend and texture parameters.
#include "platform/GLES.h"
#include "platform/Geometry.h"

#include <cstdint>

struct _vxColor3B {
    uint8_t r = 0, g = 0, b = 0;
};
struct _vxColor4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
struct _vxColor4F {
    float r = 0, g = 0, b = 0, a = 0;
};
inline _vxColor3B ccc3(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b}; }
inline _vxColor4B ccc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a}; }
inline _vxColor4F ccc4F(float r, float g, float b, float a) { return {r, g, b, a}; }
inline bool operator==(_vxColor3B x, _vxColor3B y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
inline bool operator==(_vxColor4B x, _vxColor4B y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator==(_vxColor4F x, _vxColor4F y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

inline constexpr _vxColor3B kVXWhite{255, 255, 255};
inline constexpr _vxColor3B kVXBlack{0, 0, 0};

struct _vxVertex2F {
    float x = 0, y = 0;
};
struct _vxVertex3F {
    float x = 0, y = 0, z = 0;
};
struct _vxTex2F {
    float u = 0, v = 0;
};

/// Source and destination GL blend factors.
struct _vxBlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
};
inline bool operator==(_vxBlendFunc x, _vxBlendFunc y) { return x.src == y.src && x.dst == y.dst; }
/// The blend every draw restores: premultiplied alpha.
inline constexpr GLenum VX_BLEND_SRC = GL_ONE;
inline constexpr GLenum VX_BLEND_DST = GL_ONE_MINUS_SRC_ALPHA;

/// A vertex with 3 float coordinates, a 4-byte colour and a texture coordinate.
struct _vxV3F_C4B_T2F {
    _vxVertex3F vertices;
    _vxColor4B colors;
    _vxTex2F texCoords;
};
/// Four such vertices: top-left, bottom-left, top-right, bottom-right.
struct _vxV3F_C4B_T2F_Quad {
    _vxV3F_C4B_T2F tl, bl, tr, br;
};

/// A vertex with 2 float coordinates, a 4-byte colour and a texture coordinate.
struct _vxV2F_C4B_T2F {
    _vxVertex2F vertices;
    _vxColor4B colors;
    _vxTex2F texCoords;
};
/// Four such vertices: bottom-left, bottom-right, top-left, top-right.
struct _vxV2F_C4B_T2F_Quad {
    _vxV2F_C4B_T2F bl, br, tl, tr;
};

/// Columns and rows of a grid.
struct _vxGridSize {
    int32_t x = 0, y = 0;
};
inline bool operator==(_vxGridSize p, _vxGridSize q) { return p.x == q.x && p.y == q.y; }

/// Four corners: bottom-left, bottom-right, top-left, top-right.
struct _vxQuad3 {
    _vxVertex3F bl, br, tl, tr;
};

/// Minification filter, magnification filter, wrap s, wrap t.
struct _vxTexParams {
    GLuint minFilter = GL_LINEAR;
    GLuint magFilter = GL_LINEAR;
    GLuint wrapS = GL_CLAMP_TO_EDGE;
    GLuint wrapT = GL_CLAMP_TO_EDGE;
};

static_assert(sizeof(_vxV3F_C4B_T2F) == 24, "vertex layout is passed to GL as is");
static_assert(sizeof(_vxV3F_C4B_T2F_Quad) == 96, "quad layout is passed to GL as is");
static_assert(sizeof(_vxV2F_C4B_T2F) == 20, "vertex layout is passed to GL as is");
