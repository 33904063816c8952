/*
 * Builds sprite frames and keeps each frame's rectangle in points and in pixels in step,
 * converting with the content scale factor whichever one is set.
 */
#include "engine/core/VXSpriteFrame.h"

#include "engine/core/VXDirector.h"
#include "platform/Log.h"

#include <cinttypes>

CGRect vxRectPointsToPixels(CGRect r) {
    // With a scale of 2, points (10, 20, 30, 40) become pixels (20, 40, 60, 80); the inverse
    // divides.
    float s = vxContentScaleFactor();
    return CGRectMake(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

CGRect vxRectPixelsToPoints(CGRect r) {
    float s = vxContentScaleFactor();
    return CGRectMake(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

Ref<VXSpriteFrame> VXSpriteFrame::frameWithTexture(VXTexture2D* texture, CGRect rect) {
    Ref<VXSpriteFrame> frame = makeRef<VXSpriteFrame>();
    frame->initWithTexture(texture, rect);
    return frame;
}

Ref<VXSpriteFrame> VXSpriteFrame::frameWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated,
                                                   CGPoint offset, CGSize originalSize) {
    Ref<VXSpriteFrame> frame = makeRef<VXSpriteFrame>();
    frame->initWithTexture(texture, rectInPixels, rotated, offset, originalSize);
    return frame;
}

bool VXSpriteFrame::initWithTexture(VXTexture2D* texture, CGRect rect) {
    CGRect inPixels = vxRectPointsToPixels(rect);
    // The point rectangle is turned into pixels once, and its pixel size serves as the original
    // size, since the frame is treated as untrimmed with no offset.
    return initWithTexture(texture, inPixels, false, CGPointZero, inPixels.size);
}

bool VXSpriteFrame::initWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                    CGSize originalSize) {
    texture_ = texture;
    // Going through setRectInPixels also fills the point rectangle.
    setRectInPixels(rectInPixels);
    rotated_ = rotated;
    offsetInPixels_ = offset;
    originalSizeInPixels_ = originalSize;
    return true;
}

std::string VXSpriteFrame::description() const {
    // The address is printed in hex, padded to eight digits.
    return stringWithFormat("<%s = %08" PRIXPTR " | TextureName=%d, Rect = (%.2f,%.2f,%.2f,%.2f)> rotated:%d",
                            className().c_str(), reinterpret_cast<uintptr_t>(this), int(vxTextureName(texture_)),
                            double(rect_.origin.x), double(rect_.origin.y), double(rect_.size.width),
                            double(rect_.size.height), int(rotated_));
}

Ref<VXSpriteFrame> VXSpriteFrame::copyWithZone() const {
    // Copies through the pixel factory, so the content scale is not applied a second time.
    return frameWithTexture(texture_, rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
}

void VXSpriteFrame::setRect(CGRect rect) {
    rect_ = rect;
    rectInPixels_ = vxRectPointsToPixels(rect);
}

void VXSpriteFrame::setRectInPixels(CGRect rectInPixels) {
    rectInPixels_ = rectInPixels;
    rect_ = vxRectPixelsToPoints(rectInPixels);
}
