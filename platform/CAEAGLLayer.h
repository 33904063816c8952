#pragma once
// The GL view's backing layer: its size in points and pixels, its drawable properties, the
// view it reports layout and touches to, and the widget (host) that shows what it presents.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <string>

class CAEAGLLayer;
class UIEvent;
class UITouchSet;

/// The colour format names of a layer's drawable.
inline constexpr const char* kEAGLColorFormatRGB565 = "EAGLColorFormat565";
inline constexpr const char* kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

/// The GL internal format for a colour format name: GL_RGB565 (0x8D62) for
/// kEAGLColorFormatRGB565, GL_RGBA8 (0x8058) for anything else.
unsigned eaglColorFormatToGL(const std::string& format);

/// The view a layer belongs to: it is laid out and receives the touches made on the layer.
/// The host calls these with the engine's GL context current.
class CAEAGLLayerDelegate {
public:
    /// The layer's size or scale changed: resize the buffers and draw.
    virtual void layoutSubviews() = 0;
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event) = 0;
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event) = 0;
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event) = 0;
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event) = 0;

protected:
    ~CAEAGLLayerDelegate() = default;
};

/// What shows a layer on screen (the platform's GL widget).
class CAEAGLLayerHost {
public:
    /// A new frame was presented: show it soon.
    virtual void layerDidPresent(CAEAGLLayer* layer) = 0;
    /// The layer needs laying out: do it soon.
    virtual void layerNeedsLayout(CAEAGLLayer* layer) = 0;

protected:
    ~CAEAGLLayerHost() = default;
};

class CAEAGLLayer : public Object {
public:
    ~CAEAGLLayer() override;

    /// The layer's rectangle in points (origin 0, 0).
    CGRect bounds() const { return bounds_; }
    /// Sets the size in points and marks the layer for layout when it changed.
    void setBounds(CGRect bounds);
    /// Pixels per point of the drawable; 1 by default.
    float contentsScale() const { return contentsScale_; }
    /// Sets the scale and marks the layer for layout when it changed.
    void setContentsScale(float scale);
    /// The drawable's size in pixels: the bounds size times the contents scale, rounded.
    void drawableSize(int* width, int* height) const;

    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    /// Drawable property: the content is kept after presenting (our buffers always keep it).
    bool retainedBacking() const { return retainedBacking_; }
    void setRetainedBacking(bool retained) { retainedBacking_ = retained; }
    /// Drawable property: the colour format name (kEAGLColorFormatRGB565 or kEAGLColorFormatRGBA8).
    const std::string& colorFormat() const { return colorFormat_; }
    void setColorFormat(std::string format) { colorFormat_ = std::move(format); }

    /// The view's multiple-touch setting, which the host follows: off reports only the first finger down.
    bool multipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    /// The view it belongs to; not retained.
    CAEAGLLayerDelegate* delegate() const { return delegate_; }
    void setDelegate(CAEAGLLayerDelegate* delegate) { delegate_ = delegate; }
    /// The widget that shows it; not retained (the widget clears itself when it goes).
    CAEAGLLayerHost* host() const { return host_; }
    void setHost(CAEAGLLayerHost* host);

    /// Asks for a layout: the host schedules one; without a host, layoutIfNeeded does it.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// Lays the delegate out now when a layout is pending.
    void layoutIfNeeded();

    /// The render buffer last given storage from this layer, its size, and a count that grows
    /// with every new storage (a host attaches the buffer again when it changes).
    unsigned renderbuffer() const { return renderbuffer_; }
    int storageWidth() const { return storageWidth_; }
    int storageHeight() const { return storageHeight_; }
    /// The number of frames presented so far.
    unsigned presentCount() const { return presentCount_; }
    /// Records new storage for renderbuffer (the GL context calls it).
    void didAllocateStorage(unsigned renderbuffer, int width, int height);
    /// Records a finished frame and tells the host (the GL context calls it).
    void didPresent();

private:
    CGRect bounds_;
    float contentsScale_ = 1;
    bool opaque_ = false;
    bool retainedBacking_ = false;
    std::string colorFormat_ = kEAGLColorFormatRGBA8;
    bool multipleTouchEnabled_ = true;
    CAEAGLLayerDelegate* delegate_ = nullptr;  // not retained
    CAEAGLLayerHost* host_ = nullptr;          // not retained
    bool needsLayout_ = false;
    unsigned renderbuffer_ = 0;
    int storageWidth_ = 0, storageHeight_ = 0;
    unsigned presentCount_ = 0;
};
