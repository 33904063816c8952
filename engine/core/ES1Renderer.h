#pragma once
// The render target: the engine's GL context, a framebuffer with a colour render buffer of the
// requested format, an optional depth buffer and optional multisampling.
#include "platform/EAGLContext.h"
#include "platform/GLES.h"
#include "platform/Geometry.h"
#include "platform/Object.h"

class CAEAGLLayer;

/// What the GL view asks of its render target.
class ESRenderer {
public:
    virtual bool resizeFromLayer(CAEAGLLayer* layer) = 0;
    virtual EAGLContext* context() const = 0;
    virtual CGSize backingSize() const = 0;
    virtual GLuint colorRenderBuffer() const = 0;
    virtual GLuint defaultFrameBuffer() const = 0;
    virtual GLuint msaaFrameBuffer() const = 0;
    virtual GLuint msaaColorBuffer() const = 0;

protected:
    ~ESRenderer() = default;
};

class ES1Renderer : public Object, public ESRenderer {
public:
    ES1Renderer() = default;
    ~ES1Renderer() override;

    /// Makes and makes current a context in sharegroup (nullptr: the process-wide group), then
    /// the framebuffer with its colour render buffer; false when the context cannot be made.
    bool initWithDepthFormat(GLenum depthFormat, GLenum pixelFormat, EAGLSharegroup* sharegroup,
                             bool multiSampling, unsigned numberOfSamples);

    /// Sizes the buffers to the layer's drawable; false when a framebuffer is incomplete
    /// (lastFramebufferStatus then tells why).
    bool resizeFromLayer(CAEAGLLayer* layer) override;
    EAGLContext* context() const override { return context_.get(); }
    /// (backing width, backing height) in pixels.
    CGSize backingSize() const override;
    GLuint colorRenderBuffer() const override { return colorRenderbuffer_; }
    GLuint defaultFrameBuffer() const override { return defaultFramebuffer_; }
    GLuint msaaFrameBuffer() const override { return msaaFramebuffer_; }
    GLuint msaaColorBuffer() const override { return msaaColorbuffer_; }
    GLuint depthBuffer() const { return depthBuffer_; }
    /// The number of samples multisampling uses: the request capped at the driver's maximum.
    unsigned samplesToUse() const { return samplesToUse_; }
    bool multiSampling() const { return multiSampling_; }
    /// The status of the framebuffer that failed the last resize (GL_FRAMEBUFFER_COMPLETE after a good one).
    GLenum lastFramebufferStatus() const { return lastStatus_; }

    /// "<ES1Renderer = %08X | size = %ix%i>".
    std::string description() const override;

private:
    void deleteBuffers();

    int backingWidth_ = 0;
    int backingHeight_ = 0;
    unsigned samplesToUse_ = 0;
    bool multiSampling_ = false;
    GLenum depthFormat_ = 0;
    GLenum pixelFormat_ = 0;
    GLuint defaultFramebuffer_ = 0;
    GLuint colorRenderbuffer_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint msaaFramebuffer_ = 0;
    GLuint msaaColorbuffer_ = 0;
    Ref<EAGLContext> context_;    // owned
    GLenum lastStatus_ = GL_FRAMEBUFFER_COMPLETE;
};
