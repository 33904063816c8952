/*
 * Wraps one framebuffer object so that drawing can be sent into a texture. init generates the
 * object's name, grab attaches a texture as colour attachment 0 and checks that the framebuffer is
 * complete, and beforeRender and afterRender bracket one pass of drawing. beforeRender stores the
 * binding it replaces in oldFBO_ and afterRender rebinds it, so the two must come in pairs and
 * must not nest.
 */
#include "engine/extras/VXGrabber.h"

#include "engine/core/VXTexture2D.h"
#include "platform/Exception.h"
#include "platform/GLES.h"
#include "platform/SharedGLContext.h"

Ref<VXGrabber> VXGrabber::grabber() { return create<VXGrabber>(&VXGrabber::init); }

bool VXGrabber::init() {
    GLuint name = 0;
    glGenFramebuffersOES(1, &name);
    fbo_ = name;
    return true;
}

VXGrabber::~VXGrabber() {
    // The context may be gone (after the director's end); its framebuffers went with it.
    GLuint name = fbo_;
    if (name != 0 && hasCurrentGLContext()) glDeleteFramebuffersOES(1, &name);
}

void VXGrabber::grab(VXTexture2D* texture) {
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &old);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                              texture ? texture->name() : 0, 0);
    GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    // The old binding is restored before the status check can throw, so a failed attach still
    // leaves the caller's framebuffer bound.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(old));
    if (status != GL_FRAMEBUFFER_COMPLETE_OES)
        throw VXException("Frame Grabber", "Could not attach texture to framebuffer");
}

void VXGrabber::beforeRender(VXTexture2D*) {
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &old);
    // Kept in a member because afterRender runs later, after the drawing, and has no other way to
    // know what to rebind.
    oldFBO_ = old;
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
    // The director clears every frame with its own colour: put it back after this clear.
    GLfloat clearColor[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    // Transparent black also clears pixels left over from the previous frame in the texture.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

void VXGrabber::afterRender(VXTexture2D*) { glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFBO_)); }
