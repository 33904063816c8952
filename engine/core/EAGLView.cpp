/*
 * Creates the view's backing layer and, through setupSurfaceWithSharegroup, an ES1Renderer whose
 * context the view keeps a pointer to. Every viewWithFrame and initWithFrame overload fills in
 * defaults and ends in the seven-argument initWithFrame, which stores the settings before the
 * surface setup reads them from the fields. layoutSubviews resizes the buffers and records whether
 * the framebuffer is complete, and swapBuffers depends on that flag and on size_. Touches pass
 * straight to the delegate, and geometry calls go to the layer.
 */
#include "engine/core/EAGLView.h"

#include "engine/core/ES1Renderer.h"
#include "engine/core/VXConfiguration.h"
#include "engine/core/VXDirector.h"
#include "platform/Log.h"

// The view is the layer's delegate from construction, so the layer can call back into it, for
// instance with layoutSubviews.
EAGLView::EAGLView() : layer_(makeRef<CAEAGLLayer>()) { layer_->setDelegate(this); }

EAGLView::~EAGLView() {
    // Clearing the delegate before the renderer is released leaves the layer with no pointer back
    // to this view.
    layer_->setDelegate(nullptr);
    renderer_ = nullptr;
}

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame) {
    return viewWithFrame(frame, kEAGLColorFormatRGB565, 0);
}

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame, const std::string& format) {
    return viewWithFrame(frame, format, 0);
}

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame, const std::string& format, GLenum depth) {
    return viewWithFrame(frame, format, depth, false, nullptr, false, 0);
}

Ref<EAGLView> EAGLView::viewWithFrame(CGRect frame, const std::string& format, GLenum depth, bool retained,
                                      EAGLSharegroup* sharegroup, bool multisampling, unsigned samples) {
    Ref<EAGLView> view = makeRef<EAGLView>();
    if (!view->initWithFrame(frame, format, depth, retained, sharegroup, multisampling, samples)) return nullptr;
    return view;
}

bool EAGLView::initWithFrame(CGRect frame) { return initWithFrame(frame, kEAGLColorFormatRGB565); }

bool EAGLView::initWithFrame(CGRect frame, const std::string& format) {
    return initWithFrame(frame, format, 0, false, nullptr, false, 0);
}

bool EAGLView::initWithFrame(CGRect frame, const std::string& format, GLenum depth, bool retained,
                             EAGLSharegroup* sharegroup, bool multisampling, unsigned samples) {
    // All settings are stored first because setupSurfaceWithSharegroup reads them from these
    // fields, not from arguments.
    setFrame(frame);
    pixelformat_ = format;
    depthFormat_ = depth;
    multiSampling_ = multisampling;
    preserveBackbuffer_ = retained;
    requestedSamples_ = samples;
    return setupSurfaceWithSharegroup(sharegroup);
}

bool EAGLView::setupSurfaceWithSharegroup(EAGLSharegroup* sharegroup) {
    layer_->setOpaque(true);
    layer_->setRetainedBacking(preserveBackbuffer_);
    layer_->setColorFormat(pixelformat_);

    // The renderer's init makes its context current and leaves the colour render buffer bound,
    // which the storage call below relies on.
    renderer_ = create<ES1Renderer>(&ES1Renderer::initWithDepthFormat, depthFormat_, convertPixelFormat(pixelformat_),
                                    sharegroup, multiSampling_, requestedSamples_);
    if (!renderer_) return false;

    context_ = renderer_->context();
    // The colour buffer gets its storage from the layer here, but size_ is only set by the next
    // successful layout.
    context_->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer_.get());
    discardFramebufferSupported_ = VXConfiguration::sharedConfiguration()->supportsDiscardFramebuffer();
    return true;
}

void EAGLView::layoutSubviews() {
    // The engine draws into the view it lays out: its context becomes the current one.
    bool resized = renderer_ && EAGLContext::setCurrentContext(context_) && renderer_->resizeFromLayer(layer_.get());
    if (!resized) {
        // The message is logged only on the change from complete to incomplete, so a run of failed
        // layouts logs once.
        if (framebufferComplete_ && renderer_) {
            vxLog("EAGLView: the framebuffer is incomplete (status 0x%04X); frames are skipped until a resize succeeds",
                  renderer_->lastFramebufferStatus());
        }
        framebufferComplete_ = false;
        return;
    }
    framebufferComplete_ = true;
    size_ = renderer_->backingSize();
    // The director reshapes and draws at once, so the resized view never shows an empty buffer.
    VXDirectorIOS* director = VXDirector::sharedDirector();
    // Only the view the director currently draws into reshapes and redraws; any other view just
    // keeps its new size.
    if (director->openGLView() != this) return;
    director->reshapeProjection(size_);
    director->drawScene();
}

void EAGLView::swapBuffers() {
    if (!renderer_ || !framebufferComplete_) return;
    if (multiSampling_) {
        // The multisample buffer is resolved into the default framebuffer over the whole surface;
        // the source and destination rectangles are equal, so no scaling happens.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, renderer_->msaaFrameBuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, renderer_->defaultFrameBuffer());
        GLint w = static_cast<GLint>(size_.width), h = static_cast<GLint>(size_.height);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Discarding comes after the resolve has read the samples and before presenting.
    if (discardFramebufferSupported_) discardAfterFrame();
    glBindRenderbuffer(GL_RENDERBUFFER, renderer_->colorRenderBuffer());
    context_->presentRenderbuffer(GL_RENDERBUFFER);
    // Rebinding the multisample framebuffer sends the next frame's drawing there again.
    if (multiSampling_) glBindFramebuffer(GL_FRAMEBUFFER, renderer_->msaaFrameBuffer());
}

void EAGLView::discardAfterFrame() {
    if (multiSampling_) {
        // Colour comes first, so a count of 1 discards only the multisample colour and 2 adds
        // depth; the blit left the multisample framebuffer bound for reading.
        const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, depthFormat_ ? 2 : 1, attachments);
    } else if (depthFormat_) {
        const GLenum depth = GL_DEPTH_ATTACHMENT;
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
}

GLenum EAGLView::convertPixelFormat(const std::string& format) { return eaglColorFormatToGL(format); }

CGPoint EAGLView::convertPointFromViewToSurface(CGPoint point) const {
    CGRect b = bounds();
    // The bounds origin is removed, then the result is scaled by surface pixels per point; for
    // example bounds 320x480, surface 640x960 and point (160, 240) give (320, 480).
    return CGPointMake((point.x - b.origin.x) / b.size.width * size_.width,
                       (point.y - b.origin.y) / b.size.height * size_.height);
}

CGRect EAGLView::convertRectFromViewToSurface(CGRect rect) const {
    CGRect b = bounds();
    // The origin is mapped like a point, while width and height are only scaled.
    return CGRectMake((rect.origin.x - b.origin.x) / b.size.width * size_.width,
                      (rect.origin.y - b.origin.y) / b.size.height * size_.height,
                      rect.size.width * size_.width / b.size.width, rect.size.height * size_.height / b.size.height);
}

void EAGLView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesBegan(touches, event);
}

void EAGLView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesMoved(touches, event);
}

void EAGLView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesEnded(touches, event);
}

void EAGLView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesCancelled(touches, event);
}

CGRect EAGLView::bounds() const { return layer_->bounds(); }

void EAGLView::setFrame(CGRect frame) {
    frame_ = frame;
    // The bounds keep a zero origin and take only the frame's size.
    layer_->setBounds(CGRectMake(0, 0, frame.size.width, frame.size.height));
}

float EAGLView::contentScaleFactor() const { return layer_->contentsScale(); }

void EAGLView::setContentScaleFactor(float scale) { layer_->setContentsScale(scale); }

bool EAGLView::isMultipleTouchEnabled() const { return layer_->multipleTouchEnabled(); }

void EAGLView::setMultipleTouchEnabled(bool enabled) { layer_->setMultipleTouchEnabled(enabled); }

void EAGLView::layoutIfNeeded() { layer_->layoutIfNeeded(); }

std::string EAGLView::description() const {
    return stringWithFormat("<%s = %08llX | size = %gx%g>", className().c_str(),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)),
                            static_cast<double>(size_.width), static_cast<double>(size_.height));
}
