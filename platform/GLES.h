/*
 * Renames the OpenGL ES 1.1 entry points and enums the engine uses, with their OES and APPLE
 * suffixes, to the desktop GL names, purely through the preprocessor, so engine calls compile
 * unchanged against the desktop headers.
 */
#pragma once
// OpenGL ES 1.1 names on desktop OpenGL (compatibility profile, fixed function).
// Engine code includes this header instead of any GL header of its own.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

// The float variants become the double versions, and the float arguments convert implicitly at
// each call.
#define glOrthof glOrtho
#define glFrustumf glFrustum
#define glClearDepthf glClearDepth
#define glDepthRangef glDepthRange

// Framebuffer objects are core desktop GL with the same signatures, so the OES and APPLE names
// need only a rename.
#define glGenFramebuffersOES glGenFramebuffers
#define glDeleteFramebuffersOES glDeleteFramebuffers
#define glBindFramebufferOES glBindFramebuffer
#define glGenRenderbuffersOES glGenRenderbuffers
#define glDeleteRenderbuffersOES glDeleteRenderbuffers
#define glBindRenderbufferOES glBindRenderbuffer
#define glRenderbufferStorageOES glRenderbufferStorage
#define glFramebufferRenderbufferOES glFramebufferRenderbuffer
#define glFramebufferTexture2DOES glFramebufferTexture2D
#define glCheckFramebufferStatusOES glCheckFramebufferStatus
#define glGetRenderbufferParameterivOES glGetRenderbufferParameteriv
#define glGenerateMipmapOES glGenerateMipmap
#define glRenderbufferStorageMultisampleAPPLE glRenderbufferStorageMultisample

#define GL_FRAMEBUFFER_OES GL_FRAMEBUFFER
#define GL_RENDERBUFFER_OES GL_RENDERBUFFER
#define GL_COLOR_ATTACHMENT0_OES GL_COLOR_ATTACHMENT0
#define GL_DEPTH_ATTACHMENT_OES GL_DEPTH_ATTACHMENT
#define GL_FRAMEBUFFER_COMPLETE_OES GL_FRAMEBUFFER_COMPLETE
#define GL_FRAMEBUFFER_BINDING_OES GL_FRAMEBUFFER_BINDING
#define GL_RENDERBUFFER_WIDTH_OES GL_RENDERBUFFER_WIDTH
#define GL_RENDERBUFFER_HEIGHT_OES GL_RENDERBUFFER_HEIGHT
#define GL_RGB565_OES GL_RGB565
#define GL_RGBA8_OES GL_RGBA8
#define GL_DEPTH_COMPONENT16_OES GL_DEPTH_COMPONENT16
#define GL_DEPTH_COMPONENT24_OES GL_DEPTH_COMPONENT24
#define GL_MAX_SAMPLES_APPLE GL_MAX_SAMPLES
#define GL_READ_FRAMEBUFFER_APPLE GL_READ_FRAMEBUFFER
#define GL_DRAW_FRAMEBUFFER_APPLE GL_DRAW_FRAMEBUFFER
#ifndef GL_RGB565
#define GL_RGB565 0x8D62
#endif
