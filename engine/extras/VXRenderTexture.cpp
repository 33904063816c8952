/*
 * Renders into an off-screen texture through its own framebuffer. initWithWidth creates a zeroed
 * power-of-two texture, attaches it to a new framebuffer, and shows it through a vertically
 * flipped child sprite. Drawing goes between begin and end; each remembers and restores the
 * previous framebuffer binding. The read-back paths call readPixels, which itself runs inside
 * begin and end. They flip the rows to top-first, undo premultiplied alpha for images, and then
 * encode the result or write it atomically to a file.
 */
#include "engine/extras/VXRenderTexture.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXFileUtils.h"
#include "engine/core/VXPointMath.h"
#include "engine/core/VXSprite.h"
#include "platform/AtomicFile.h"
#include "platform/Convert.h"
#include "platform/Exception.h"
#include "platform/GLES.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SharedGLContext.h"

#include <new>

namespace {
// Four bytes per pixel, e.g. a 100-pixel-wide content area gives 400-byte rows.
size_t rowBytes(CGSize size) { return static_cast<size_t>(toInt(size.width)) * 4; }

/// Bottom-first rows as top-first rows.
std::vector<uint8_t> flipRows(const std::vector<uint8_t>& pixels, size_t stride) {
    std::vector<uint8_t> flipped(pixels.size());
    // A zero stride yields a zero-filled buffer of the same size. Bytes past the last whole row
    // stay zero.
    size_t rows = stride ? pixels.size() / stride : 0;
    for (size_t y = 0; y < rows; ++y)
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>((rows - 1 - y) * stride), stride,
                    flipped.begin() + static_cast<ptrdiff_t>(y * stride));
    return flipped;
}

/// Premultiplied R, G, B, A bytes as straight ones, which the image interface takes.
std::vector<uint8_t> unpremultiplied(std::vector<uint8_t> rgba) {
    // Alpha 0 is skipped to avoid dividing by zero, and 255 needs no change. Otherwise the result
    // is rounded, e.g. red 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
    return rgba;
}

/// Where a save of `name` goes: an absolute path as given, a relative one inside Documents.
std::string savePath(const std::string& name) {
    if (VXPath::isAbsolutePath(name)) return name;
    return Paths::documentsPath() + "/" + name;
}
}  // namespace

Ref<VXRenderTexture> VXRenderTexture::renderTextureWithWidth(int width, int height, VXTexture2DPixelFormat format) {
    // The cast picks the three-argument overload out of the two initWithWidth functions.
    return create<VXRenderTexture>(static_cast<bool (VXRenderTexture::*)(int, int, VXTexture2DPixelFormat)>(
                                       &VXRenderTexture::initWithWidth),
                                   width, height, format);
}

Ref<VXRenderTexture> VXRenderTexture::renderTextureWithWidth(int width, int height) {
    return renderTextureWithWidth(width, height, VXTexture2DPixelFormat::RGBA8888);
}

VXRenderTexture::~VXRenderTexture() {
    // The context may be gone (after the director's end); its framebuffers went with it.
    if (fbo_ != 0 && hasCurrentGLContext()) glDeleteFramebuffers(1, &fbo_);
}

bool VXRenderTexture::initWithWidth(int width, int height) {
    return initWithWidth(width, height, VXTexture2DPixelFormat::RGBA8888);
}

bool VXRenderTexture::initWithWidth(int width, int height, VXTexture2DPixelFormat format) {
    if (!VXNode::init()) return false;
    // Saved so the binding in place before initialisation can be restored on both success and
    // failure.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO_);
    float scale = vxContentScaleFactor();
    // Sizes are in pixels, e.g. width 100 at scale 2 gives 200 pixels and a 256-pixel-wide
    // texture. The texture's content size stays 200.
    int w = toInt(scale * static_cast<float>(width)), h = toInt(scale * static_cast<float>(height));
    uint32_t potW = nextPowerOfTwo(static_cast<uint32_t>(std::max(w, 1)));
    uint32_t potH = nextPowerOfTwo(static_cast<uint32_t>(std::max(h, 1)));
    pixelFormat_ = format;
    Ref<VXTexture2D> texture;
    {
        std::vector<uint8_t> zeros(static_cast<size_t>(potW) * potH * 4, 0);
        texture = create<VXTexture2D>(&VXTexture2D::initWithData, static_cast<const void*>(zeros.data()), format, potW,
                                      potH, CGSizeMake(float(w), float(h)));
    }
    if (!texture) return false;

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO_));
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
        throw VXException("Render Texture", "Could not attach texture to framebuffer");
    }
    texture->setAliasTexParameters();
    Ref<VXSprite> sprite = VXSprite::spriteWithTexture(texture.get());
    // Flipped vertically so what was drawn into the framebuffer appears upright when the sprite
    // shows it.
    sprite->setScaleY(-1);
    addChild(sprite.get());
    // The texture's content is blended as premultiplied alpha.
    sprite->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    texture_ = texture.get();
    // Stored as raw pointers: the sprite lives as a child, and it keeps the texture alive.
    sprite_ = sprite.get();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO_));
    return true;
}

void VXRenderTexture::begin() {
    glPushMatrix();
    CGSize texSize = texture_->contentSizeInPixels();
    CGSize display = VXDirector::sharedDirector()->displaySizeInPixels();
    float widthRatio = display.width / texSize.width;
    float heightRatio = display.height / texSize.height;
    // Scales the current matrix by the display-to-content ratio, e.g. a 480-pixel display over
    // 240-pixel content gives ratio 2 and bounds of ±0.5. Together with the texture-sized
    // viewport, this maps scene coordinates one to one onto pixels.
    glOrthof(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio, -1, 1);
    glViewport(0, 0, toInt(texSize.width), toInt(texSize.height));
    // Read again here so end returns to whatever was bound at this moment.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

void VXRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The previous clear colour is put back so later clears elsewhere are unaffected.
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

void VXRenderTexture::end() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO_));
    glPopMatrix();
    CGSize display = VXDirector::sharedDirector()->displaySizeInPixels();
    // The viewport is reset to the full display rather than to any earlier value.
    glViewport(0, 0, toInt(display.width), toInt(display.height));
}

void VXRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

std::vector<uint8_t> VXRenderTexture::readPixels() {
    CGSize size = texture_->contentSizeInPixels();
    // Sized to the content area, not the padded power-of-two texture.
    std::vector<uint8_t> pixels(rowBytes(size) * static_cast<size_t>(toInt(size.height)));
    begin();
    // Byte packing makes GL write rows without padding, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, toInt(size.width), toInt(size.height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    end();
    return pixels;
}

Ref<Image> VXRenderTexture::getUIImageFromBuffer() {
    try {
        CGSize size = texture_->contentSizeInPixels();
        // Read-back is premultiplied and bottom-first; the image gets straight alpha, top row
        // first.
        std::vector<uint8_t> pixels = flipRows(readPixels(), rowBytes(size));
        return Image::imageWithRGBA(static_cast<unsigned>(toInt(size.width)), static_cast<unsigned>(toInt(size.height)),
                                    unpremultiplied(std::move(pixels)), true);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::vector<uint8_t> VXRenderTexture::getUIImageAsDataFromBuffer(int32_t format) {
    try {
        CGSize size = texture_->contentSizeInPixels();
        std::vector<uint8_t> pixels = flipRows(readPixels(), rowBytes(size));
        // Raw data comes back top-first but still premultiplied.
        if (format == kVXImageFormatRawData) return pixels;
        Ref<Image> image = Image::imageWithRGBA(static_cast<unsigned>(toInt(size.width)),
                                                static_cast<unsigned>(toInt(size.height)),
                                                unpremultiplied(std::move(pixels)), true);
        if (!image) return {};
        // Any format other than PNG (and raw, handled above) is encoded as full-quality JPEG.
        return format == kVXImageFormatPNG ? image->pngRepresentation() : image->jpegRepresentation(1.0f);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool VXRenderTexture::saveBuffer(const std::string& name) { return saveBuffer(name, kVXImageFormatJPG); }

bool VXRenderTexture::saveBuffer(const std::string& name, int32_t format) {
    std::vector<uint8_t> data = getUIImageAsDataFromBuffer(format);
    if (data.empty()) {
        vxLog("Render Texture: nothing to save to %s", name.c_str());
        return false;
    }
    std::string path = savePath(name);
    // An empty error string from the write means success.
    if (std::string error = AtomicFile::write(path, data, "save"); !error.empty()) {
        vxLog("Render Texture: %s", error.c_str());
        return false;
    }
    return true;
}
