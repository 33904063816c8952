/*
 * Tracks the GL layer's size in points and pixels, and the layout it owes its view. Size or scale
 * changes set a pending flag and ask the host once. layoutIfNeeded then clears the flag and lays
 * the delegate out. The GL context reports new storage and presented frames back here.
 */
#include "platform/CAEAGLLayer.h"

#include "platform/Convert.h"
#include "platform/GLES.h"

#include <cmath>

unsigned eaglColorFormatToGL(const std::string& format) {
    return format == kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8;
}

CAEAGLLayer::~CAEAGLLayer() = default;

void CAEAGLLayer::setBounds(CGRect bounds) {
    // The origin is forced to 0, 0 before the comparison, so moving the rectangle alone never asks
    // for a layout.
    bounds.origin = CGPointZero;
    if (bounds == bounds_) return;
    bounds_ = bounds;
    setNeedsLayout();
}

void CAEAGLLayer::setContentsScale(float scale) {
    if (scale == contentsScale_) return;
    contentsScale_ = scale;
    setNeedsLayout();
}

// For example, 100.4 by 50 points at scale 2 gives 201 by 100 pixels; toInt saturates huge values
// and the checks below turn negative sizes into 0.
void CAEAGLLayer::drawableSize(int* width, int* height) const {
    *width = toInt(std::round(static_cast<double>(bounds_.size.width) * contentsScale_));
    *height = toInt(std::round(static_cast<double>(bounds_.size.height) * contentsScale_));
    if (*width < 0) *width = 0;
    if (*height < 0) *height = 0;
}

void CAEAGLLayer::setHost(CAEAGLLayerHost* host) {
    host_ = host;
    // A layout asked for before any host was set is passed on as soon as one arrives.
    if (host_ && needsLayout_) host_->layerNeedsLayout(this);
}

void CAEAGLLayer::setNeedsLayout() {
    bool wasPending = needsLayout_;
    needsLayout_ = true;
    // The host is asked only on the change from idle to pending, so several changes before a
    // layout give one request.
    if (host_ && !wasPending) host_->layerNeedsLayout(this);
}

void CAEAGLLayer::layoutIfNeeded() {
    if (!needsLayout_) return;
    // The flag is cleared before the delegate runs, so a setNeedsLayout made inside layoutSubviews
    // schedules a fresh layout.
    needsLayout_ = false;
    if (delegate_) delegate_->layoutSubviews();
}

void CAEAGLLayer::didAllocateStorage(unsigned renderbuffer, int width, int height) {
    renderbuffer_ = renderbuffer;
    storageWidth_ = width;
    storageHeight_ = height;
}

void CAEAGLLayer::didPresent() {
    ++presentCount_;
    if (host_) host_->layerDidPresent(this);
}
