/*
 * Builds and resizes the GL objects the view renders into, all named in the renderer's own
 * context. initWithDepthFormat makes that context current and creates the framebuffer with its
 * colour render buffer, plus a second framebuffer for multisampling. resizeFromLayer, called on
 * each layout, gives the colour buffer the layer's storage, sizes the multisample colour and depth
 * buffers to match and records the framebuffer status. The destructor deletes the buffers in that
 * context before letting go of it.
 */
#include "engine/core/ES1Renderer.h"

#include "platform/CAEAGLLayer.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
/// Prints any pending GL error with the place it was found.
void printGLError(const char* where) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) std::printf("OpenGL error 0x%04X in %s\n", error, where);
}

const char* const kInitText =
    "-[ES1Renderer initWithDepthFormat:withPixelFormat:withSharegroup:withMultiSampling:withNumberOfSamples:]";
const char* const kResizeText = "-[ES1Renderer resizeFromLayer:]";
}  // namespace

bool ES1Renderer::initWithDepthFormat(GLenum depthFormat, GLenum pixelFormat, EAGLSharegroup* sharegroup,
                                      bool multiSampling, unsigned numberOfSamples) {
    context_ = EAGLContext::contextWithSharegroup(sharegroup);
    // Without a current context the GL calls below would not reach it, so failure stops here
    // before any name is generated.
    if (!context_ || !EAGLContext::setCurrentContext(context_)) return false;

    glGenFramebuffers(1, &defaultFramebuffer_);
    glGenRenderbuffers(1, &colorRenderbuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    // The colour buffer is attached before it has storage; that storage comes from the layer
    // later.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer_);

    depthFormat_ = depthFormat;
    pixelFormat_ = pixelFormat;
    multiSampling_ = multiSampling;
    if (multiSampling_) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A negative driver maximum counts as 0; a maximum of 4 and a request of 8 give 4 samples.
        samplesToUse_ = std::min(static_cast<unsigned>(std::max(maxSamples, 0)), numberOfSamples);
        glGenFramebuffers(1, &msaaFramebuffer_);
        // The multisample framebuffer is left bound; its buffers are created in resizeFromLayer.
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    }
    printGLError(kInitText);
    return true;
}

ES1Renderer::~ES1Renderer() {
    deleteBuffers();
    // The current context is cleared only when it is this renderer's.
    if (context_ && EAGLContext::currentContext() == context_.get()) EAGLContext::setCurrentContext(nullptr);
}

void ES1Renderer::deleteBuffers() {
    // The names belong to this renderer's context; once it is gone they are gone with it.
    if (!context_ || !context_->makeCurrent()) return;
    auto deleteFramebuffer = [](GLuint& name) {
        if (name) glDeleteFramebuffers(1, &name);
        // Zeroing the name makes a second call harmless.
        name = 0;
    };
    auto deleteRenderbuffer = [](GLuint& name) {
        if (name) glDeleteRenderbuffers(1, &name);
        name = 0;
    };
    deleteFramebuffer(defaultFramebuffer_);
    deleteFramebuffer(msaaFramebuffer_);
    deleteRenderbuffer(colorRenderbuffer_);
    deleteRenderbuffer(depthBuffer_);
    deleteRenderbuffer(msaaColorbuffer_);
    EAGLContext* current = EAGLContext::currentContext();
    if (current && current != context_.get()) current->makeCurrent();
}

bool ES1Renderer::resizeFromLayer(CAEAGLLayer* layer) {
    // Binding the colour buffer first makes the storage call and the size queries apply to it.
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    context_->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight_);

    if (multiSampling_) {
        // The multisample colour buffer is made anew at every resize so it takes the new backing
        // size.
        if (msaaColorbuffer_) glDeleteRenderbuffers(1, &msaaColorbuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        glGenRenderbuffers(1, &msaaColorbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColorbuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samplesToUse_), pixelFormat_,
                                         backingWidth_, backingHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColorbuffer_);
        lastStatus_ = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (lastStatus_ != GL_FRAMEBUFFER_COMPLETE) return false;
    }

    if (depthFormat_) {
        // With multisampling, the multisample framebuffer is still bound from above, so depth is
        // attached there with the same sample count; otherwise it goes on the default framebuffer.
        if (!multiSampling_) glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
        // The depth name is made once and reused; only its storage changes with the size.
        if (!depthBuffer_) glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        if (multiSampling_) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samplesToUse_), depthFormat_,
                                             backingWidth_, backingHeight_);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, backingWidth_, backingHeight_);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    lastStatus_ = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The default framebuffer is checked last, so a true return always leaves lastStatus_ at
    // GL_FRAMEBUFFER_COMPLETE.
    if (lastStatus_ != GL_FRAMEBUFFER_COMPLETE) return false;
    // Drawing goes to the multisample buffer, so the frame drawn right after a resize is not lost
    // when presenting resolves that buffer over the default one.
    if (multiSampling_) glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);

    printGLError(kResizeText);
    return true;
}

CGSize ES1Renderer::backingSize() const {
    return CGSizeMake(static_cast<float>(backingWidth_), static_cast<float>(backingHeight_));
}

std::string ES1Renderer::description() const {
    return stringWithFormat("<%s = %08llX | size = %ix%i>", className().c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), backingWidth_,
                            backingHeight_);
}
