#pragma once
// What both particle renderers share: colour bytes of a particle, and the GL vertex buffer they
// mirror their client-side vertex array into.
#include "engine/core/VXTypes.h"
#include "platform/Convert.h"
#include "platform/GLES.h"
#include "platform/SharedGLContext.h"

#include <cstddef>

/// A particle colour as bytes: each component x 255, truncated, clamped to 0..255 (the colour
/// steps are not clamped, so components may leave 0..1).
inline _vxColor4B vxParticleColourBytes(const _vxColor4F& c) {
    return {toByte(c.r * 255), toByte(c.g * 255), toByte(c.b * 255), toByte(c.a * 255)};
}

/// A new GL_ARRAY_BUFFER filled with `bytes` of `data` for GL_DYNAMIC_DRAW; left unbound.
inline GLuint vxParticleBufferCreate(const void* data, size_t bytes) {
    GLuint id = 0;
    glGenBuffers(1, &id);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return id;
}

/// Replaces the first `bytes` of the buffer with `data`; left unbound.
inline void vxParticleBufferUpload(GLuint id, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

/// Deletes the buffer; a context that is gone (after the director's end) took it along.
inline void vxParticleBufferDelete(GLuint id) {
    if (id != 0 && hasCurrentGLContext()) glDeleteBuffers(1, &id);
}

/// A byte offset into the bound buffer, as the GL pointer calls take it.
inline const GLvoid* vxParticleBufferOffset(size_t offset) { return reinterpret_cast<const GLvoid*>(offset); }
