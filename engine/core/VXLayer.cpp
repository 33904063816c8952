/*
 * Builds the layer family on VXNode. VXLayer ties touch registration to the running state:
 * setIsTouchEnabled, onEnter and onExit add it to or remove it from the shared touch dispatcher,
 * so it is registered only while on stage. VXLayerColor keeps four strip vertices in pixels and
 * four corner colours. setContentSize rewrites the vertices, and the colour setters call the
 * virtual updateColor, which VXLayerGradient overrides to spread two colours across the corners.
 * VXLayerMultiplex retains its layers and keeps the one at enabledLayer_ as its child, chosen by
 * index.
 */
#include "engine/core/VXLayer.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXMadeWith.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Convert.h"
#include "platform/GLES.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

// ---- VXLayer

bool VXLayer::init() {
    if (!VXNode::init()) return false;
    // The anchor is the centre, but with relative anchor off the position places the layer's
    // origin, so a window-sized layer at (0, 0) covers the window.
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    setContentSize(VXDirector::sharedDirector()->winSize());
    setIsRelativeAnchorPoint(false);
    isTouchEnabled_ = false;
    isAccelerometerEnabled_ = false;
    return true;
}

void VXLayer::registerWithTouchDispatcher() {
    VXTouchDispatcher::sharedDispatcher()->addStandardDelegate(this, 0);
}

void VXLayer::setIsTouchEnabled(bool enabled) {
    // Returning on an unchanged value keeps the layer from being added to the dispatcher twice.
    if (enabled == isTouchEnabled_) return;
    isTouchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter registers the layer later and onExit unregisters
    // it, so registration follows the running state.
    if (!isRunning_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        VXTouchDispatcher::sharedDispatcher()->removeDelegate(this);
}

void VXLayer::setIsAccelerometerEnabled(bool enabled) { isAccelerometerEnabled_ = enabled; }

void VXLayer::onEnter() {
    // This registration pairs with the removal in onExit, so a layer that leaves and re-enters the
    // stage is registered once on each entry.
    if (isTouchEnabled_) registerWithTouchDispatcher();
    VXNode::onEnter();
}

void VXLayer::onExit() {
    if (isTouchEnabled_) VXTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    VXNode::onExit();
}

bool VXLayer::vxTouchBegan(UITouch*, UIEvent*) { return true; }

// ---- VXLayerColor

Ref<VXLayerColor> VXLayerColor::layerWithColor(_vxColor4B color, float width, float height) {
    // madeWith answers null when initWithColor answers false, so the factory never hands back a
    // layer whose initialiser failed.
    return madeWith<VXLayerColor>([&](VXLayerColor& l) { return l.initWithColor(color, width, height); });
}

Ref<VXLayerColor> VXLayerColor::layerWithColor(_vxColor4B color) {
    CGSize s = VXDirector::sharedDirector()->winSize();
    return layerWithColor(color, s.width, s.height);
}

bool VXLayerColor::initWithColor(_vxColor4B color, float width, float height) {
    if (!VXLayer::init()) return false;
    blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    color_ = ccc3(color.r, color.g, color.b);
    opacity_ = color.a;
    // VXLayer::init has already run the overridden setContentSize at window size; zeroing all four
    // and then resizing leaves vertex 0 at the origin and the others at the requested size.
    for (_vxVertex2F& v : squareVertices_) v = {0, 0};
    // The corner colours are filled before the strip is sized; they do not depend on its vertices.
    updateColor();
    setContentSize(CGSizeMake(width, height));
    return true;
}

bool VXLayerColor::initWithColor(_vxColor4B color) {
    CGSize s = VXDirector::sharedDirector()->winSize();
    return initWithColor(color, s.width, s.height);
}

void VXLayerColor::setContentSize(CGSize size) {
    // Vertices are in pixels: a 480 x 320 point layer at scale factor 2 gets (960, 0), (0, 640)
    // and (960, 640), while vertex 0 stays at (0, 0).
    float s = vxContentScaleFactor();
    squareVertices_[1] = {size.width * s, 0};
    squareVertices_[2] = {0, size.height * s};
    squareVertices_[3] = {size.width * s, size.height * s};
    VXLayer::setContentSize(size);
}

void VXLayerColor::changeWidth(float width, float height) { setContentSize(CGSizeMake(width, height)); }
// contentSize_ holds points, so the kept dimension is passed back unscaled and setContentSize
// scales it once.
void VXLayerColor::changeWidth(float width) { setContentSize(CGSizeMake(width, contentSize_.height)); }
void VXLayerColor::changeHeight(float height) { setContentSize(CGSizeMake(contentSize_.width, height)); }

void VXLayerColor::setColor(_vxColor3B color) {
    color_ = color;
    updateColor();
}

void VXLayerColor::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateColor();
}

void VXLayerColor::updateColor() {
    // Every corner's alpha is the layer's opacity; the colour channels are not multiplied by it.
    for (_vxColor4B& c : squareColors_) c = ccc4(color_.r, color_.g, color_.b, opacity_);
}

void VXLayerColor::draw() {
    VXLayer::draw();
    // The strip has no texture, so texture coordinates and texturing are off for this draw and
    // switched back on after it for the nodes drawn next.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glVertexPointer(2, GL_FLOAT, 0, squareVertices_);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, squareColors_);

    _vxBlendFunc drawWith = blendFunc_;
    const bool isDefault = blendFunc_ == _vxBlendFunc{VX_BLEND_SRC, VX_BLEND_DST};
    // The corner colours are not premultiplied, so a translucent layer under the default function
    // is drawn with GL_SRC_ALPHA; at opacity 128 that scales the colour by about half instead of
    // adding it in full.
    if (isDefault && opacity_ != 255) drawWith = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // glBlendFunc is called only when the function drawn with differs from the default, and the
    // default is put back after the draw, so later nodes find it unchanged.
    const bool changesBlend = !(drawWith == _vxBlendFunc{VX_BLEND_SRC, VX_BLEND_DST});
    if (changesBlend) glBlendFunc(drawWith.src, drawWith.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (changesBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);

    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

// ---- VXLayerGradient

Ref<VXLayerGradient> VXLayerGradient::layerWithColor(_vxColor4B start, _vxColor4B end) {
    return layerWithColor(start, end, CGPointMake(0, -1));
}

Ref<VXLayerGradient> VXLayerGradient::layerWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector) {
    return madeWith<VXLayerGradient>([&](VXLayerGradient& l) { return l.initWithColor(start, end, vector); });
}

bool VXLayerGradient::initWithColor(_vxColor4B start, _vxColor4B end) {
    return initWithColor(start, end, CGPointMake(0, -1));
}

bool VXLayerGradient::initWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector) {
    // The colour layer's initialiser calls updateColor, which is this class's: set its fields first.
    endColor_ = ccc3(end.r, end.g, end.b);
    endOpacity_ = end.a;
    startOpacity_ = start.a;
    vector_ = vector;
    compressedInterpolation_ = true;
    // The start colour goes in with alpha 255, so the layer's own opacity is 255 while the start
    // alpha lives in startOpacity_; the one-argument initialiser makes the layer window-sized.
    return VXLayerColor::initWithColor(ccc4(start.r, start.g, start.b, 255));
}

void VXLayerGradient::setEndColor(_vxColor3B color) {
    endColor_ = color;
    updateColor();
}

void VXLayerGradient::setStartOpacity(uint8_t opacity) {
    startOpacity_ = opacity;
    updateColor();
}

void VXLayerGradient::setEndOpacity(uint8_t opacity) {
    endOpacity_ = opacity;
    updateColor();
}

void VXLayerGradient::setVector(CGPoint vector) {
    vector_ = vector;
    updateColor();
}

void VXLayerGradient::setCompressedInterpolation(bool compressed) {
    compressedInterpolation_ = compressed;
    updateColor();
}

void VXLayerGradient::updateColor() {
    // The base fill comes first, so with a zero vector the early return leaves every corner the
    // plain start colour.
    VXLayerColor::updateColor();
    const float h = std::hypot(vector_.x, vector_.y);
    if (h == 0) return;
    CGPoint u = CGPointMake(vector_.x / h, vector_.y / h);
    if (compressedInterpolation_) {
        // Compression scales the unit vector by root 2 over |x| + |y|: (0, -1) becomes (0,
        // -1.414), while a diagonal (0.707, 0.707) is left as it is because its sum is already
        // root 2.
        const float k = 1.0f / (std::fabs(u.x) + std::fabs(u.y)) * 1.4142135f;
        u = CGPointMake(u.x * k, u.y * k);
    }
    // The layer's opacity scales both end alphas: at opacity 128 a start opacity of 255 becomes
    // about 128.
    const float f = opacity_ / 255.0f;
    const double S[4] = {double(color_.r), double(color_.g), double(color_.b), double(toByte(startOpacity_ * f))};
    const double E[4] = {double(endColor_.r), double(endColor_.g), double(endColor_.b), double(toByte(endOpacity_ * f))};
    // The same float root of 2 as the compression above, so that an axis direction gives the
    // corners exactly the start and end colours (a double root would leave them one short).
    const double c = 1.4142135f;
    // Corners in strip order: (0, 0), (w, 0), (0, h), (w, h).
    const double t[4] = {(c + u.x + u.y) / (2 * c), (c - u.x + u.y) / (2 * c), (c + u.x - u.y) / (2 * c),
                         (c - u.x - u.y) / (2 * c)};
    // t is the start colour's share at each corner, 1 giving the start and 0 the end. For (0, -1)
    // compressed, corner (0, 0) gets (1.414 - 1.414) / 2.828 = 0, the end colour at the bottom,
    // and (0, h) gets 1, the start colour at the top; uncompressed, (0, 0) would get about 0.146.
    for (int k = 0; k < 4; ++k) {
        auto channel = [&](int i) { return toByte(E[i] + (S[i] - E[i]) * t[k]); };
        squareColors_[k] = ccc4(channel(0), channel(1), channel(2), channel(3));
    }
}

// ---- VXLayerMultiplex

Ref<VXLayerMultiplex> VXLayerMultiplex::layerWithLayers(std::initializer_list<VXLayer*> layers) {
    return madeWith<VXLayerMultiplex>([&](VXLayerMultiplex& m) { return m.initWithLayers(layers); });
}

bool VXLayerMultiplex::initWithLayers(std::initializer_list<VXLayer*> layers) {
    if (!VXLayer::init()) return false;
    // An empty list is refused because the layer at index 0 is added as the child below.
    if (layers.size() == 0) {
        vxLog("VXLayerMultiplex: needs at least one layer");
        return false;
    }
    layers_.reserve(std::max<std::size_t>(5, layers.size()));
    for (VXLayer* layer : layers) {
        if (!layer) {
            vxLog("VXLayerMultiplex: cannot multiplex a null layer");
            // One null entry rejects the whole list; clearing drops the retains already taken on
            // the layers before it.
            layers_.clear();
            return false;
        }
        layers_.emplace_back(layer);
    }
    enabledLayer_ = 0;
    addChild(layers_[0]);
    return true;
}

bool VXLayerMultiplex::canSwitchTo(unsigned n, const char* operation) const {
    if (n >= layers_.size()) {
        vxLog("VXLayerMultiplex: %s: invalid index %u (%u layers)", operation, n, layerCount());
        return false;
    }
    // A slot becomes null only after switchToAndReleaseMe lets go of its layer.
    if (!layers_[n]) {
        vxLog("VXLayerMultiplex: %s: the layer at index %u was released", operation, n);
        return false;
    }
    return true;
}

void VXLayerMultiplex::show(unsigned n) {
    enabledLayer_ = n;
    addChild(layers_[n]);
}

void VXLayerMultiplex::switchTo(unsigned n) {
    if (!canSwitchTo(n, "switchTo")) return;
    // The outgoing layer is removed with cleanup; when n is the shown index, the same layer is
    // removed and added again.
    removeChild(layers_[enabledLayer_], true);
    show(n);
}

void VXLayerMultiplex::switchToAndReleaseMe(unsigned n) {
    if (!canSwitchTo(n, "switchToAndReleaseMe")) return;
    // Refused because releasing the shown slot would null the very layer about to be shown.
    if (n == enabledLayer_) {
        vxLog("VXLayerMultiplex: switchToAndReleaseMe: index %u is the layer shown", n);
        return;
    }
    // The local Ref keeps the outgoing layer alive through removeChild and lets go of it when the
    // function returns; the slot is then set to null explicitly rather than left in its moved-from
    // state.
    Ref<VXLayer> shown = std::move(layers_[enabledLayer_]);
    layers_[enabledLayer_] = nullptr;
    removeChild(shown, true);
    show(n);
}
