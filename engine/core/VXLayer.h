#pragma once
// Window-sized nodes between the director and the content: the touchable layer, a layer of one
// colour, a colour layer blending between two colours along a direction, and a layer that shows
// one of several layers at a time.
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "engine/core/VXTextureProtocol.h"
#include "engine/core/VXTouchDelegateProtocol.h"
#include "engine/core/VXTypes.h"

#include <initializer_list>
#include <vector>

class VXLayer : public VXNode, public VXStandardTouchDelegate, public VXTargetedTouchDelegate {
public:
    VX_NODE_FACTORY(VXLayer)

    /// Window-sized (the director's winSize), anchor at the centre, positioned by its origin,
    /// touch and accelerometer off.
    bool init() override;

    /// Registers the layer with the shared touch dispatcher: a standard delegate at priority 0.
    /// Subclasses that want single touches register as targeted delegates instead.
    virtual void registerWithTouchDispatcher();
    bool isTouchEnabled() const { return isTouchEnabled_; }
    /// While running, turning touch on registers the layer and turning it off unregisters it.
    virtual void setIsTouchEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return isAccelerometerEnabled_; }
    /// Stored only: the desktop has no accelerometer to deliver events.
    virtual void setIsAccelerometerEnabled(bool enabled);

    /// Registers with the touch dispatcher (touch on) before the children enter.
    void onEnter() override;
    /// Unregisters from the touch dispatcher (touch on), then the children exit.
    void onExit() override;

    /// Claims every touch (for subclasses registered as targeted delegates).
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;

protected:
    bool isTouchEnabled_ = false;         // registered with the dispatcher while running
    bool isAccelerometerEnabled_ = false; // a flag without effect on the desktop
};

/// A layer filled with one colour and opacity, drawn untextured as a strip of four vertices.
class VXLayerColor : public VXLayer, public VXRGBAProtocol, public VXBlendProtocol {
public:
    /// A layer of `color` (its alpha is the opacity), w x h points; null when it cannot be made.
    static Ref<VXLayerColor> layerWithColor(_vxColor4B color, float width, float height);
    /// A window-sized layer of `color`.
    static Ref<VXLayerColor> layerWithColor(_vxColor4B color);

    /// Colour and opacity from `color`, blend function (GL_ONE, GL_ONE_MINUS_SRC_ALPHA), w x h points.
    virtual bool initWithColor(_vxColor4B color, float width, float height);
    /// The same, window-sized.
    virtual bool initWithColor(_vxColor4B color);

    /// Also resizes the strip (in pixels).
    void setContentSize(CGSize size) override;
    /// Resizes, keeping the other dimension.
    void changeWidth(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    _vxColor3B color() const override { return color_; }
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    _vxBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { blendFunc_ = blendFunc; }

    /// The strip's vertices in pixels: (0, 0), (w, 0), (0, h), (w, h).
    const _vxVertex2F* squareVertices() const { return squareVertices_; }
    /// The colours of those four vertices.
    const _vxColor4B* squareColors() const { return squareColors_; }

    /// Draws the strip: blended with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) when translucent
    /// under the default blend function, otherwise with the layer's own; the default is restored.
    void draw() override;

protected:
    /// Gives every corner the colour and opacity.
    virtual void updateColor();

    uint8_t opacity_ = 0;              // 255 = opaque
    _vxColor3B color_;
    _vxVertex2F squareVertices_[4];    // pixels, triangle-strip order
    _vxColor4B squareColors_[4];       // one per vertex
    _vxBlendFunc blendFunc_;           // default (GL_ONE, GL_ONE_MINUS_SRC_ALPHA)
};

/// A colour layer whose corners blend from the start colour (the layer's colour) to an end
/// colour along a direction.
class VXLayerGradient : public VXLayerColor {
public:
    /// A window-sized gradient from `start` at the top to `end` at the bottom.
    static Ref<VXLayerGradient> layerWithColor(_vxColor4B start, _vxColor4B end);
    /// A window-sized gradient from `start` to `end` along `vector`.
    static Ref<VXLayerGradient> layerWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector);

    /// The start and end colours with their opacities; the layer's own opacity is 255.
    virtual bool initWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector);
    /// Along (0, -1): from top to bottom.
    virtual bool initWithColor(_vxColor4B start, _vxColor4B end);
    using VXLayerColor::initWithColor;

    _vxColor3B startColor() const { return color_; }
    void setStartColor(_vxColor3B color) { setColor(color); }
    _vxColor3B endColor() const { return endColor_; }
    void setEndColor(_vxColor3B color);
    uint8_t startOpacity() const { return startOpacity_; }
    void setStartOpacity(uint8_t opacity);
    uint8_t endOpacity() const { return endOpacity_; }
    void setEndOpacity(uint8_t opacity);
    CGPoint vector() const { return vector_; }
    /// The direction from start to end colour; (0, 0) leaves the layer one plain colour.
    void setVector(CGPoint vector);
    bool compressedInterpolation() const { return compressedInterpolation_; }
    /// On: diagonal directions are stretched so that the corners reach the full colours.
    void setCompressedInterpolation(bool compressed);

protected:
    void updateColor() override;

    _vxColor3B endColor_;
    uint8_t startOpacity_ = 255, endOpacity_ = 255;
    CGPoint vector_{0, -1};               // from the start colour to the end colour
    bool compressedInterpolation_ = true;
};

/// Shows exactly one of several layers as its only child.
class VXLayerMultiplex : public VXLayer {
public:
    /// A multiplexer of `layers` in order, showing the first; null for an empty list or a null layer.
    static Ref<VXLayerMultiplex> layerWithLayers(std::initializer_list<VXLayer*> layers);
    /// Keeps the layers (retained) and shows the first; false for an empty list or a null layer.
    virtual bool initWithLayers(std::initializer_list<VXLayer*> layers);

    /// Shows layer `n` instead of the current one (removed with cleanup). Refused with a log when
    /// `n` is out of range or its layer was released.
    void switchTo(unsigned n);
    /// As switchTo, and lets go of the layer shown until now. Refused with a log as switchTo, and
    /// when `n` is the layer shown now.
    void switchToAndReleaseMe(unsigned n);

    unsigned enabledLayer() const { return enabledLayer_; }
    /// The layer at `n`, or null when out of range or released.
    VXLayer* layerAt(unsigned n) const { return n < layers_.size() ? layers_[n].get() : nullptr; }
    unsigned layerCount() const { return static_cast<unsigned>(layers_.size()); }

private:
    bool canSwitchTo(unsigned n, const char* operation) const;
    void show(unsigned n);

    unsigned enabledLayer_ = 0;        // the index of the layer shown
    std::vector<Ref<VXLayer>> layers_; // retained; a released slot is null
};
