#pragma once
// A named rectangle of a texture that a sprite can show: the rectangle in pixels, whether it lies
// turned in the texture, and where a trimmed rectangle sits inside its original picture.
#include "engine/core/VXTexture2D.h"
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <string>

class VXSpriteFrame : public Object {
public:
    /// A frame of the texture's rectangle in points: not rotated, no offset, original size = the rect's.
    static Ref<VXSpriteFrame> frameWithTexture(VXTexture2D* texture, CGRect rect);
    /// A frame with everything given in pixels.
    static Ref<VXSpriteFrame> frameWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                               CGSize originalSize);

    /// The full initialiser with the rect x the content scale, not rotated, offset (0, 0) and the
    /// scaled rect's size as the original size; answers true.
    virtual bool initWithTexture(VXTexture2D* texture, CGRect rect);
    /// Retains the texture (null allowed) and stores the geometry, all in pixels; answers true.
    virtual bool initWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                 CGSize originalSize);
    /// "<VXSpriteFrame = ADDRESS | TextureName=n, Rect = (x,y,w,h)> rotated:r".
    std::string description() const override;
    /// A new frame with the same texture and geometry.
    Ref<VXSpriteFrame> copyWithZone() const;

    /// The rectangle in points.
    CGRect rect() const { return rect_; }
    /// Sets the rectangle in points and, scaled, in pixels.
    void setRect(CGRect rect);
    CGRect rectInPixels() const { return rectInPixels_; }
    /// Sets the rectangle in pixels and, scaled down, in points.
    void setRectInPixels(CGRect rectInPixels);
    bool rotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    /// Offset of the trimmed rectangle's centre from the original picture's centre, in pixels.
    CGPoint offsetInPixels() const { return offsetInPixels_; }
    void setOffsetInPixels(CGPoint offset) { offsetInPixels_ = offset; }
    CGSize originalSizeInPixels() const { return originalSizeInPixels_; }
    void setOriginalSizeInPixels(CGSize size) { originalSizeInPixels_ = size; }
    VXTexture2D* texture() const { return texture_.get(); }
    /// Retains the texture.
    void setTexture(VXTexture2D* texture) { texture_ = texture; }

private:
    CGRect rect_;                   // points
    CGRect rectInPixels_;           // pixels, in the texture
    bool rotated_ = false;          // stored turned by 90 degrees
    CGPoint offsetInPixels_;        // trimmed centre minus original centre
    CGSize originalSizeInPixels_;   // untrimmed size
    Ref<VXTexture2D> texture_;      // retained
};

/// A rectangle in points scaled to pixels by the content scale factor.
CGRect vxRectPointsToPixels(CGRect rect);
/// A rectangle in pixels scaled to points by the content scale factor.
CGRect vxRectPixelsToPoints(CGRect rect);
/// The GL name of a texture, 0 for none.
inline GLuint vxTextureName(const VXTexture2D* texture) { return texture ? texture->name() : 0; }
