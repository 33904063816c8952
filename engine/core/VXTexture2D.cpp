/*
 * Creates GL textures from raw pixel data, decoded images, rendered text and PVR data, and draws
 * them as quads. Image and text paths pad each side to a power of two and hand the result to
 * initWithData. That call makes the GL name, binds it, sets linear clamped filtering, and records
 * sizes and the maxS/maxT fractions. RGBA8888 pictures are sent straight from the converted rows,
 * with the padding filled by banded uploads of zeros; 16-bit formats are packed from a padded RGBA
 * bitmap. Two process-wide atomics hold the default alpha format and the PVR premultiplied flag,
 * which later inits read.
 */
#include "engine/core/VXTexture2D.h"

#include "engine/core/VXConfiguration.h"
#include "engine/core/VXTexturePVR.h"
#include "engine/core/VXPointMath.h"
#include "engine/core/VXDirector.h"
#include "platform/Exception.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/SharedGLContext.h"
#include "platform/TextRenderer.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {
// Atomic so the setter and getter can run on any thread without tearing. initWithImage reads it
// for every image that is not a mask and has alpha or at least 8 bits per component.
std::atomic<VXTexture2DPixelFormat> defaultAlphaFormat{VXTexture2DPixelFormat::RGBA8888};
// Both PVR init paths copy this into hasPremultipliedAlpha_ when they run, so a change affects
// only textures made afterwards.
std::atomic<bool> pvrHavePremultipliedAlpha{false};

// How each pixel format is uploaded; glFormat 0 marks the formats raw data cannot use.
struct FormatRow {
    VXTexture2DPixelFormat format;
    // What bitsPerPixelForFormat answers, including 4 and 2 for the compressed PVRTC rows.
    unsigned bitsPerPixel;
    // Also passed as the internal format to glTexImage2D, so a texture stores exactly the layout
    // it is uploaded in.
    GLenum glFormat;
    GLenum glType;
};
constexpr FormatRow kFormats[] = {
    {VXTexture2DPixelFormat::RGBA8888, 32, GL_RGBA, GL_UNSIGNED_BYTE},
    {VXTexture2DPixelFormat::RGB565, 16, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {VXTexture2DPixelFormat::A8, 8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {VXTexture2DPixelFormat::I8, 8, 0, 0},
    {VXTexture2DPixelFormat::AI88, 16, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {VXTexture2DPixelFormat::RGBA4444, 16, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {VXTexture2DPixelFormat::RGB5A1, 16, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {VXTexture2DPixelFormat::PVRTC4, 4, 0, 0},
    {VXTexture2DPixelFormat::PVRTC2, 2, 0, 0},
};

// Linear scan over the nine rows; numbers with no row (0, or above 9) give null, which
// initWithData turns into an exception and bitsPerPixelForFormat into all ones.
const FormatRow* formatRow(VXTexture2DPixelFormat format) {
    for (const FormatRow& row : kFormats) {
        if (row.format == format) return &row;
    }
    return nullptr;
}

// Packs 32-bit R, G, B, A pixels into 16 bits by dropping the low bits of each component.
std::vector<uint16_t> packTo16(const std::vector<uint8_t>& rgba, VXTexture2DPixelFormat format) {
    // One output pixel per four input bytes; any trailing bytes short of a whole pixel are
    // ignored.
    std::vector<uint16_t> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2], a = rgba[i * 4 + 3];
        switch (format) {
        // Keeps the top 5, 6 and 5 bits. For example r=255, g=128, b=0 gives (31<<11)|(32<<5)|0 =
        // 64512.
        case VXTexture2DPixelFormat::RGB565: out[i] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); break;
        // Keeps the top nibble of each component, red in the highest nibble and alpha in the
        // lowest.
        case VXTexture2DPixelFormat::RGBA4444: out[i] = uint16_t((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4)); break;
        // Reached for RGB5A1 from initWithImage: 5 bits per colour, and the single alpha bit is
        // set only when alpha is at least 128.
        default: out[i] = uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >> 7)); break;
        }
    }
    return out;
}

// Sends w x h RGBA pixels, rows rowLength pixels apart, to (x, y) of the bound texture.
void sendRGBA(unsigned x, unsigned y, unsigned w, unsigned h, const uint8_t* pixels, size_t rowLength) {
    // The row length in pixels lets a sub-rectangle of wider rows be sent; it is reset to 0
    // afterwards so later uploads assume rows exactly w pixels long.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rowLength));
    glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Sends the picture's last column and last row (and its last pixel for the corner) once more,
// into the texels beside them, straight from the picture's rows: linear sampling at the
// picture's edge then finds the picture there and not the cleared padding.
void repeatEdgesRGBA(const uint8_t* rows, size_t bytesPerRow, unsigned imageW, unsigned imageH, unsigned w,
                     unsigned h) {
    const uint8_t* lastRow = rows + (imageH - 1) * bytesPerRow;
    // Starts at the last pixel of row 0 and steps a whole picture row per texel row, giving a
    // 1-pixel-wide column of height imageH.
    if (imageW < w) sendRGBA(imageW, 0, 1, imageH, rows + (imageW - 1) * 4, bytesPerRow / 4);
    // A single row, so a row length of 0 (tightly packed) is enough.
    if (imageH < h) sendRGBA(0, imageH, imageW, 1, lastRow, 0);
    if (imageW < w && imageH < h) sendRGBA(imageW, imageH, 1, 1, lastRow + (imageW - 1) * 4, 0);
}

// Fills the bound w x h RGBA8888 texture: the image's rows (bytesPerRow apart) at the top-left,
// its edges repeated beside it and zeros around that, the zeros sent in bands from one small
// buffer, so no padded copy of the whole picture is ever made. The texels are those of
// uploading the padded bitmap Image::drawRGBA makes at once.
void uploadTopLeftRGBA(const uint8_t* rows, size_t bytesPerRow, unsigned imageW, unsigned imageH, unsigned w,
                       unsigned h) {
    // The picture goes first. When both sides are already powers of two there is no padding, and
    // nothing more is sent.
    sendRGBA(0, 0, imageW, imageH, rows, bytesPerRow / 4);
    if (imageW == w && imageH == h) return;
    repeatEdgesRGBA(rows, bytesPerRow, imageW, imageH, w, h);
    constexpr size_t kZeroPixels = 64 * 1024;  // 256 KB of zeros
    // Capped at the texture's own pixel count, so small textures get a small buffer: a 64x64
    // texture allocates 4096 pixels, 16 KB.
    std::vector<uint8_t> zeros(std::min(kZeroPixels, size_t(w) * h) * 4, 0);
    auto clear = [&](unsigned x, unsigned y, unsigned cw, unsigned ch) {
        if (cw == 0) return;
        // Rows per upload so one band fits the buffer. For example a clear width of 1024 gives 64
        // rows per glTexSubImage2D call.
        unsigned band = unsigned(std::max<size_t>(1, kZeroPixels / cw));
        for (unsigned top = y; top < y + ch; top += band) {
            // The last band may be shorter than band rows.
            unsigned rowsNow = std::min(band, y + ch - top);
            glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(top), GLsizei(cw), GLsizei(rowsNow), GL_RGBA,
                            GL_UNSIGNED_BYTE, zeros.data());
        }
    };
    // The picture plus its repeated column and row, clamped to the texture. A 100x60 image in
    // 128x64 gives 101x61, clearing a 27x61 strip on the right and a 128x3 strip below.
    const unsigned edgedW = std::min(w, imageW + 1), edgedH = std::min(h, imageH + 1);
    clear(edgedW, 0, w - edgedW, edgedH);  // right of the picture and its repeated column
    clear(0, edgedH, w, h - edgedH);       // below them
}

// The longest run of rows in which every pixel has alpha 255 (RGBA rows, alpha last).
VXTexture2D::OpaqueRows longestOpaqueRun(const uint8_t* rows, size_t bytesPerRow, unsigned w, unsigned h) {
    // Both start empty (count 0), so a picture with no opaque row answers an empty run.
    VXTexture2D::OpaqueRows best, run;
    for (unsigned y = 0; y < h; ++y) {
        const uint8_t* alpha = rows + y * bytesPerRow + 3;
        unsigned x = 0;
        while (x < w && alpha[4 * x] == 255) ++x;
        // Any pixel below 255 alpha ends the current run.
        if (x < w) {
            run = {};
            continue;
        }
        // A count of 0 means no run is open, so this row starts one. Opaque rows 2 to 4 followed
        // by a translucent row 5 give {2, 4}.
        if (run.count() <= 0) run.first = int(y);
        run.last = int(y);
        if (run.count() > best.count()) best = run;
    }
    return best;
}

bool fitsMaxTextureSize(unsigned w, unsigned h) {
    // A negative configured maximum is treated as 0, so then every texture is refused.
    unsigned max = unsigned(std::max(0, VXConfiguration::sharedConfiguration()->maxTextureSize()));
    return w <= max && h <= max;
}

// Truncates a box side in pixels to an unsigned count; negative and NaN sides are empty.
unsigned boxSide(float side) { return side > 0 ? (side < 4294967296.0f ? unsigned(side) : 0xFFFFFFFFu) : 0; }
}  // namespace

// Throws for formats with no row or with glFormat 0 (I8, PVRTC2, PVRTC4). Null data allocates the
// storage without contents, which initWithImage fills later.
bool VXTexture2D::initWithData(const void* data, VXTexture2DPixelFormat format, unsigned pixelsWide,
                               unsigned pixelsHigh, CGSize contentSize) {
    const FormatRow* row = formatRow(format);
    if (!row || row->glFormat == 0) throw VXException("NSInternalInconsistencyException", "");
    // Alignment 1 lets rows of any byte width be tightly packed, such as 3-pixel A8 rows; the
    // setting stays in effect for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    setAntiAliasTexParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(row->glFormat), GLsizei(pixelsWide), GLsizei(pixelsHigh), 0, row->glFormat,
                 row->glType, data);
    size_ = contentSize;
    width_ = pixelsWide;
    height_ = pixelsHigh;
    format_ = format;
    // The fraction of the texture the content covers: 100 pixels of content in a 128-pixel texture
    // gives 0.78125. A zero side gives 0 instead of dividing by zero.
    maxS_ = pixelsWide ? contentSize.width / float(pixelsWide) : 0.0f;
    maxT_ = pixelsHigh ? contentSize.height / float(pixelsHigh) : 0.0f;
    // Callers that know better, such as initWithImage, overwrite this after the call.
    hasPremultipliedAlpha_ = false;
    return true;
}

VXTexture2D::~VXTexture2D() {
    // The context may be gone (after the director's end); its textures went with it.
    if (name_ != 0 && hasCurrentGLContext()) glDeleteTextures(1, &name_);
}

std::string VXTexture2D::description() const {
    return stringWithFormat("<%s = %08X | Name = %i | Dimensions = %ix%i | Coordinates = (%.2f, %.2f)>",
                            className().c_str(), unsigned(reinterpret_cast<uintptr_t>(this)), int(name_), int(width_),
                            int(height_), double(maxS_), double(maxT_));
}

// For example 200 pixels at a scale factor of 2 are 100 points.
CGSize VXTexture2D::contentSize() const {
    float scale = vxContentScaleFactor();
    return CGSizeMake(size_.width / scale, size_.height / scale);
}

bool VXTexture2D::initWithImage(Image* image) {
    if (!image) return false;
    unsigned imageW = image->width(), imageH = image->height();
    // Padded sides: a 100x60 image becomes a 128x64 texture. A zero padded side is refused before
    // any GL call.
    unsigned w = nextPowerOfTwo(imageW), h = nextPowerOfTwo(imageH);
    if (w == 0 || h == 0 || !fitsMaxTextureSize(w, h)) return false;

    bool hasAlpha = image->hasAlpha();
    // Masks always become A8. Other images without alpha and with under 8 bits per component
    // become RGB565; the rest use the default alpha format.
    VXTexture2DPixelFormat format = VXTexture2DPixelFormat::A8;
    if (!image->isMask()) {
        format = (hasAlpha || image->bitsPerComponent() >= 8) ? defaultAlphaPixelFormat() : VXTexture2DPixelFormat::RGB565;
    }
    CGSize content = CGSizeMake(float(imageW), float(imageH));
    // A8, including a default alpha format set to A8, is drawn as alpha only and returns here,
    // leaving premultiplied false and the opaque run empty. Defaults of I8, AI88 or the PVRTC
    // formats throw.
    switch (format) {
    case VXTexture2DPixelFormat::A8: {
        std::vector<uint8_t> alpha = image->drawAlpha(w, h);
        return initWithData(alpha.data(), format, w, h, content);
    }
    case VXTexture2DPixelFormat::RGBA8888:
    case VXTexture2DPixelFormat::RGB565:
    case VXTexture2DPixelFormat::RGBA4444:
    case VXTexture2DPixelFormat::RGB5A1: break;
    default: throw VXException("NSInternalInconsistencyException", "Invalid pixel format");
    }
    // RGB565 keeps no alpha, so its colours are not premultiplied.
    bool premultiplied = hasAlpha && format != VXTexture2DPixelFormat::RGB565;
    if (format == VXTexture2DPixelFormat::RGBA8888) {
        // Sent from the converted picture itself: a padded copy of a background would be
        // another 4 MB at the moment the most is held.
        image->withRGBA(premultiplied, [&](const uint8_t* rows, size_t bytesPerRow) {
            // Storage is allocated empty first, then filled from the converted rows while they are
            // still valid inside the callback.
            initWithData(nullptr, format, w, h, content);
            uploadTopLeftRGBA(rows, bytesPerRow, imageW, imageH, w, h);
            // Measured on the picture rows; the picture sits at the top-left of the texture, so
            // the row numbers are texture rows too.
            opaqueRows_ = longestOpaqueRun(rows, bytesPerRow, imageW, imageH);
        });
    } else {
        // A full w x h padded RGBA bitmap, which packTo16 then halves.
        std::vector<uint8_t> rgba = image->drawRGBA(w, h, premultiplied);
        std::vector<uint16_t> packed = packTo16(rgba, format);
        initWithData(packed.data(), format, w, h, content);
        // The RGBA4444 and RGB5A1 paths leave the run empty.
        if (format == VXTexture2DPixelFormat::RGB565) opaqueRows_ = {0, int(imageH) - 1};  // no alpha at all
    }
    // Set after initWithData, which had reset it to false.
    hasPremultipliedAlpha_ = premultiplied;
    return true;
}

bool VXTexture2D::initWithString(const std::string& str, CGSize dimensions, int alignment, int lineBreakMode,
                                 const TextFont& font) {
    return initWithStringInFont(str, dimensions, alignment, lineBreakMode, font);
}

bool VXTexture2D::initWithString(const std::string& str, const std::string& fontName, float fontSize) {
    std::optional<TextFont> font = TextRenderer::findFont(fontName, fontSize);
    if (!font) return false;
    CGSize measured = TextRenderer::measureString(*font, str);
    // Alignment 1 is centred and line-break mode 0 is word wrap, in a box exactly the measured
    // size.
    return initWithStringInFont(str, measured, 1, 0, *font);
}

bool VXTexture2D::initWithString(const std::string& str, CGSize dimensions, int alignment, int lineBreakMode,
                                 const std::string& fontName, float fontSize) {
    std::optional<TextFont> font = TextRenderer::findFont(fontName, fontSize);
    if (!font) return false;
    return initWithStringInFont(str, dimensions, alignment, lineBreakMode, *font);
}

bool VXTexture2D::initWithString(const std::string& str, CGSize dimensions, int alignment, const std::string& fontName,
                                 float fontSize) {
    // Line-break mode 0, word wrap.
    return initWithString(str, dimensions, alignment, 0, fontName, fontSize);
}

bool VXTexture2D::initWithStringInFont(const std::string& str, CGSize dimensions, int alignment, int lineBreakMode,
                                       const TextFont& font) {
    // A 300x40 box pads to 512x64, while the content size stays 300x40, so maxS is 300/512.
    unsigned w = nextPowerOfTwo(boxSide(dimensions.width));
    unsigned h = nextPowerOfTwo(boxSide(dimensions.height));
    // A non-zero side whose padded size came back 0 could not be padded, and is refused like an
    // oversized one.
    bool oversized = (w == 0 && boxSide(dimensions.width) != 0) || (h == 0 && boxSide(dimensions.height) != 0);
    if (oversized || !fitsMaxTextureSize(w, h)) {
        vxLog("VXTexture2D: text box %.0fx%.0f exceeds the maximum texture size", double(dimensions.width),
              double(dimensions.height));
        return false;
    }
    // The renderer gets the padded size and the box, and answers a w x h alpha buffer.
    std::vector<uint8_t> alpha = TextRenderer::drawString(font, str, w, h, dimensions, alignment, lineBreakMode);
    return initWithData(alpha.data(), VXTexture2DPixelFormat::A8, w, h, dimensions);
}

bool VXTexture2D::initWithPVRTCData(const void* data, int level, int bpp, bool hasAlpha, int length,
                                    VXTexture2DPixelFormat pixelFormat) {
    if (!VXConfiguration::sharedConfiguration()->supportsPVRTC()) return false;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    setAntiAliasTexParameters();
    // Any bpp other than 4 is treated as 2 bits per pixel.
    GLenum format = hasAlpha ? (bpp == 4 ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG)
                             : (bpp == 4 ? GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
    int64_t bits = int64_t(bpp) * length * length;
    // Data size in bytes with a floor of 32. Side 8 at 4 bpp gives 256 bits, that is 32 bytes;
    // side 16 at 4 bpp gives 128 bytes; side 4 at 2 bpp gives 32 bits, raised to 32 bytes.
    GLsizei size = GLsizei(bits < 256 ? 32 : bits / 8);
    glCompressedTexImage2D(GL_TEXTURE_2D, level, format, length, length, 0, size, data);
    size_ = CGSizeMake(float(length), float(length));
    width_ = height_ = unsigned(length);
    // The data fills the whole texture, so no padding fraction applies.
    maxS_ = maxT_ = 1.0f;
    hasPremultipliedAlpha_ = pvrHavePremultipliedAlpha;
    // Taken from the argument, not derived from bpp or hasAlpha.
    format_ = pixelFormat;
    return true;
}

bool VXTexture2D::initWithPVRFile(const std::string& path) {
    Ref<VXTexturePVR> pvr = VXTexturePVR::pvrTextureWithContentsOfFile(path);
    if (!pvr) return false;
    // The reader is marked before its name is taken, so this texture draws with the reader's GL
    // name.
    pvr->setRetainName(true);
    name_ = pvr->name();
    maxS_ = maxT_ = 1.0f;
    width_ = pvr->width();
    height_ = pvr->height();
    size_ = CGSizeMake(float(width_), float(height_));
    hasPremultipliedAlpha_ = pvrHavePremultipliedAlpha;
    format_ = pvr->format();
    // Binds name_, now the reader's texture, and sets linear clamped filtering on it.
    setAntiAliasTexParameters();
    return true;
}

void VXTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

void VXTexture2D::drawAtPoint(CGPoint point) const {
    // Row 0 of the texture is the picture's top, so t=0 goes to the upper vertices and maxT to the
    // lower; strip order is bottom-left, bottom-right, top-left, top-right.
    GLfloat coordinates[] = {0.0f, maxT_, maxS_, maxT_, 0.0f, 0.0f, maxS_, 0.0f};
    // Content size in pixels: 128 x 0.78125 = 100.
    GLfloat width = float(width_) * maxS_, height = float(height_) * maxT_;
    GLfloat vertices[] = {point.x, point.y, 0.0f,  width + point.x, point.y, 0.0f,
                          point.x, height + point.y, 0.0f, width + point.x, height + point.y, 0.0f};
    glBindTexture(GL_TEXTURE_2D, name_);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void VXTexture2D::drawInRect(CGRect rect) const {
    GLfloat coordinates[] = {0.0f, maxT_, maxS_, maxT_, 0.0f, 0.0f, maxS_, 0.0f};
    GLfloat left = rect.origin.x, bottom = rect.origin.y;
    GLfloat right = left + rect.size.width, top = bottom + rect.size.height;
    // Two components per vertex here, against three in drawAtPoint.
    GLfloat vertices[] = {left, bottom, right, bottom, left, top, right, top};
    glBindTexture(GL_TEXTURE_2D, name_);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void VXTexture2D::setTexParameters(const _vxTexParams& params) {
    // Bound first so the parameters apply to this texture; it stays bound afterwards.
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(params.wrapT));
}

void VXTexture2D::setAntiAliasTexParameters() { setTexParameters({GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}); }

void VXTexture2D::setAliasTexParameters() { setTexParameters({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}); }

void VXTexture2D::generateMipmap() {
    // The mipmap call leaves the texture bound.
    opaqueRows_ = {};  // minified samples reach across the band's edges
    glBindTexture(GL_TEXTURE_2D, name_);
    glGenerateMipmapOES(GL_TEXTURE_2D);
}

void VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat format) { defaultAlphaFormat = format; }

VXTexture2DPixelFormat VXTexture2D::defaultAlphaPixelFormat() { return defaultAlphaFormat; }

unsigned VXTexture2D::bitsPerPixelForFormat() const {
    const FormatRow* row = formatRow(format_);
    // For example RGB565 answers 16 and PVRTC4 answers 4.
    return row ? row->bitsPerPixel : 0xFFFFFFFFu;
}
