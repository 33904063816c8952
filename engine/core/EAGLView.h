#pragma once
// The view the engine draws into: it owns the render target (an ES1Renderer), presents each
// finished frame, resizes the buffers when laid out and forwards touches to its delegate.
// On screen it is shown by the platform's GL widget through its layer (platform/GLViewWidget.h).
#include "platform/CAEAGLLayer.h"
#include "platform/EAGLContext.h"
#include "platform/GLES.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/UITouch.h"

#include <string>

class ES1Renderer;

/// Receives the view's touches (the touch dispatcher).
class EAGLTouchDelegate {
public:
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event) = 0;
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event) = 0;
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event) = 0;
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event) = 0;

protected:
    ~EAGLTouchDelegate() = default;
};

class EAGLView : public Object, public CAEAGLLayerDelegate {
public:
    EAGLView();
    ~EAGLView() override;

    /// 16-bit colour, no depth buffer; null when setup fails.
    static Ref<EAGLView> viewWithFrame(CGRect frame);
    /// No depth buffer.
    static Ref<EAGLView> viewWithFrame(CGRect frame, const std::string& format);
    /// No retained backing, no sharegroup, no multisampling (the form the game uses).
    static Ref<EAGLView> viewWithFrame(CGRect frame, const std::string& format, GLenum depth);
    static Ref<EAGLView> viewWithFrame(CGRect frame, const std::string& format, GLenum depth, bool retained,
                                       EAGLSharegroup* sharegroup, bool multisampling, unsigned samples);

    bool initWithFrame(CGRect frame);
    bool initWithFrame(CGRect frame, const std::string& format);
    /// Stores the arguments and sets the surface up; false when that fails.
    bool initWithFrame(CGRect frame, const std::string& format, GLenum depth, bool retained,
                       EAGLSharegroup* sharegroup, bool multisampling, unsigned samples);

    /// Makes the renderer (context and buffers) and takes the colour buffer's storage from the layer.
    bool setupSurfaceWithSharegroup(EAGLSharegroup* sharegroup);
    /// Resizes the buffers to the layer; for the director's view, reshapes its projection and draws one frame.
    void layoutSubviews() override;
    /// Presents the finished frame (resolving multisampling first).
    void swapBuffers();

    /// GL_RGB565 for "EAGLColorFormat565", GL_RGBA8 for anything else.
    static GLenum convertPixelFormat(const std::string& format);
    /// A view point in surface pixels.
    CGPoint convertPointFromViewToSurface(CGPoint point) const;
    /// A view rectangle in surface pixels.
    CGRect convertRectFromViewToSurface(CGRect rect) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    /// The view's rectangle in its own coordinates, points (the layer's bounds).
    CGRect bounds() const;
    /// The view's rectangle; setting it resizes the bounds and asks for a layout.
    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame);
    /// Pixels per point of the surface (the director sets 2 for double resolution); a change
    /// asks for a layout, after which surfaceSize is the bounds size times the factor.
    float contentScaleFactor() const;
    void setContentScaleFactor(float scale);
    /// With multiple touch off only the first finger down is reported.
    bool isMultipleTouchEnabled() const;
    void setMultipleTouchEnabled(bool enabled);
    /// Lays the view out now when a layout is pending.
    void layoutIfNeeded();

    /// The colour format name.
    const std::string& pixelFormat() const { return pixelformat_; }
    /// The depth buffer's GL format; 0 = none.
    GLenum depthFormat() const { return depthFormat_; }
    /// The render buffers' size in pixels as of the last layout.
    CGSize surfaceSize() const { return size_; }
    /// The renderer's context (the texture loader shares its group); owned by the renderer.
    EAGLContext* context() const { return context_; }
    bool multiSampling() const { return multiSampling_; }
    void setMultiSampling(bool on) { multiSampling_ = on; }
    /// Receives the touches; not retained. Touches arriving while none is set are dropped.
    EAGLTouchDelegate* touchDelegate() const { return touchDelegate_; }
    void setTouchDelegate(EAGLTouchDelegate* delegate) { touchDelegate_ = delegate; }
    /// False after a resize left the framebuffer incomplete: frames are neither drawn on layout
    /// nor presented until a later resize succeeds (the director may skip its drawing too).
    bool isFramebufferComplete() const { return framebufferComplete_; }
    /// The backing layer the platform widget shows.
    CAEAGLLayer* layer() const { return layer_.get(); }
    /// The render target.
    ES1Renderer* renderer() const { return renderer_.get(); }
    bool discardFramebufferSupported() const { return discardFramebufferSupported_; }

    std::string description() const override;

private:
    /// Tells the driver the buffers that are not shown need not be kept (resolved samples, depth).
    void discardAfterFrame();

    Ref<CAEAGLLayer> layer_;               // the backing layer
    Ref<ES1Renderer> renderer_;            // the render target; owned
    EAGLContext* context_ = nullptr;       // the renderer's context; not retained
    std::string pixelformat_;              // colour format name
    GLenum depthFormat_ = 0;               // 0 = no depth buffer
    bool preserveBackbuffer_ = false;      // the layer's retained backing
    CGSize size_;                          // render buffer size in pixels
    bool discardFramebufferSupported_ = false;
    EAGLTouchDelegate* touchDelegate_ = nullptr;  // not retained
    unsigned requestedSamples_ = 0;
    bool multiSampling_ = false;
    CGRect frame_;                         // the view's rectangle
    bool framebufferComplete_ = true;      // false from a failed resize until the next good one
};
