#pragma once
// A node that owns an off-screen texture with its own framebuffer object: what is drawn between
// begin and end lands in the texture, a child sprite shows it, and its pixels can be read back as
// an image or saved as JPEG, PNG or raw RGBA bytes.
#include "engine/core/VXNode.h"
#include "engine/core/VXTexture2D.h"

#include <cstdint>
#include <string>
#include <vector>

class Image;
class VXSprite;

/// How saved pixels are encoded; the numbers are part of the interface.
enum VXImageFormat : int32_t {
    kVXImageFormatJPG = 0,
    kVXImageFormatPNG = 1,
    kVXImageFormatRawData = 2,  // 4 bytes per pixel, R, G, B, A (premultiplied), top row first
};

class VXRenderTexture : public VXNode {
public:
    /// A render texture of width x height points in the pixel format.
    static Ref<VXRenderTexture> renderTextureWithWidth(int width, int height, VXTexture2DPixelFormat format);
    /// A render texture of width x height points in RGBA8888.
    static Ref<VXRenderTexture> renderTextureWithWidth(int width, int height);

    ~VXRenderTexture() override;
    /// initWithWidth in RGBA8888.
    virtual bool initWithWidth(int width, int height);
    /// A cleared texture of the size in pixels (padded to powers of two) on a new framebuffer, shown
    /// by a child sprite. Throws "Render Texture" when the framebuffer cannot take the texture; the
    /// previous framebuffer is bound again either way.
    virtual bool initWithWidth(int width, int height, VXTexture2DPixelFormat format);

    /// Sends drawing into the texture, with the display's scene coordinates mapped 1:1 in pixels.
    /// Pairs with end and must not be nested; the current matrix is the one pushed.
    void begin();
    /// begin, then clears the texture to the colour (the clear colour is restored).
    void beginWithClear(float r, float g, float b, float a);
    /// Sends drawing back to the framebuffer bound at begin, with the display's viewport.
    void end();
    /// Clears the texture to the colour.
    void clear(float r, float g, float b, float a);

    /// The texture's pixels as an image (top row first); null when the buffers cannot be had.
    Ref<Image> getUIImageFromBuffer();
    /// The texture's pixels encoded in `format` (raw, PNG, else JPEG at full quality);
    /// empty when the buffers cannot be had or encoding fails.
    std::vector<uint8_t> getUIImageAsDataFromBuffer(int32_t format);
    /// Writes the JPEG encoding to `name` (see saveBuffer with a format).
    bool saveBuffer(const std::string& name);
    /// Writes the encoding to `name` atomically: an absolute path as given, a relative one inside
    /// the Documents folder. Answers whether the whole file was written; a failure leaves any
    /// earlier file of that name as it was.
    bool saveBuffer(const std::string& name, int32_t format);

    /// The sprite showing the texture (a child; not retained here).
    VXSprite* sprite() const { return sprite_; }
    VXTexture2D* texture() const { return texture_; }
    GLuint framebuffer() const { return fbo_; }

private:
    /// The content's pixels as GL reads them (bottom row first), inside begin/end.
    std::vector<uint8_t> readPixels();

    GLuint fbo_ = 0;                // owned framebuffer object
    GLint oldFBO_ = 0;              // bound before begin (or before initialisation)
    VXTexture2D* texture_ = nullptr;  // the target; kept alive by the sprite
    VXSprite* sprite_ = nullptr;    // child showing the texture; kept alive as a child
    VXTexture2DPixelFormat pixelFormat_ = VXTexture2DPixelFormat::RGBA8888;
};
