#pragma once
// An immutable GL texture with the facts textured nodes need to map it.
#include "engine/core/VXTypes.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>

class Image;
struct TextFont;

/// Pixel formats; the numbers are part of the interface (0 and above 9 are invalid).
enum class VXTexture2DPixelFormat : int32_t {
    RGBA8888 = 1,
    RGB565 = 2,
    A8 = 3,
    I8 = 4,
    AI88 = 5,
    RGBA4444 = 6,
    RGB5A1 = 7,
    PVRTC4 = 8,
    PVRTC2 = 9,
    Default = RGBA8888,
};

class VXTexture2D : public Object {
public:
    /// Uploads w x h pixels of the given format (top row first, rows tightly packed) as a new
    /// GL texture; content size in pixels. Throws for I8, the PVRTC formats and invalid numbers.
    bool initWithData(const void* data, VXTexture2DPixelFormat format, unsigned pixelsWide, unsigned pixelsHigh,
                      CGSize contentSize);
    ~VXTexture2D() override;
    /// "<VXTexture2D = ... | Name = n | Dimensions = wxh | Coordinates = (s, t)>".
    std::string description() const override;

    /// Content size in points (pixels / the content-scale factor).
    CGSize contentSize() const;
    CGSize contentSizeInPixels() const { return size_; }
    VXTexture2DPixelFormat pixelFormat() const { return format_; }
    unsigned pixelsWide() const { return width_; }
    unsigned pixelsHigh() const { return height_; }
    GLuint name() const { return name_; }
    float maxS() const { return maxS_; }
    void setMaxS(float s) { maxS_ = s; }
    float maxT() const { return maxT_; }
    void setMaxT(float t) { maxT_ = t; }
    bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }

    /// Rows of the texture, top first, in which every pixel of the picture is opaque: the
    /// longest run of them, [first, last]; empty (first > last) for pictures with no such row,
    /// text, 16-bit alpha formats, raw data and mipmapped textures. Inside it a draw with full
    /// colour alpha may leave blending off and still put down what blending would.
    struct OpaqueRows {
        int first = 0;
        int last = -1;
        int count() const { return last - first + 1; }
    };
    OpaqueRows opaqueRows() const { return opaqueRows_; }

    // Image
    /// Texture of a decoded image, padded to powers of two; false when the image is null or a
    /// padded side exceeds the maximum texture size. Throws "Invalid pixel format" when the
    /// default alpha format cannot hold images.
    bool initWithImage(Image* image);

    // Text: alpha-only textures, white where the text is drawn.
    /// Draws the string into a box of the given size in pixels (alignment 0 left, 1 centre,
    /// 2 right; line-break mode 0 word wrap, 1 character wrap, 2 clip, 3-5 truncation). False
    /// when the padded box exceeds the maximum texture size.
    bool initWithString(const std::string& str, CGSize dimensions, int alignment, int lineBreakMode, const TextFont& font);
    /// Measures the string in the named font and draws it centred into a box of that size;
    /// false when no font of that name exists.
    bool initWithString(const std::string& str, const std::string& fontName, float fontSize);
    /// As the font-object form with the named font; false when no font of that name exists.
    bool initWithString(const std::string& str, CGSize dimensions, int alignment, int lineBreakMode,
                        const std::string& fontName, float fontSize);
    /// As above with word wrap.
    bool initWithString(const std::string& str, CGSize dimensions, int alignment, const std::string& fontName,
                        float fontSize);

    // PVRSupport
    /// One level of square PVRTC data of side length; false without PVRTC support.
    bool initWithPVRTCData(const void* data, int level, int bpp, bool hasAlpha, int length,
                           VXTexture2DPixelFormat pixelFormat);
    /// Texture of a PVR file (plain, .gz or .vxz); false when the reader refuses it.
    bool initWithPVRFile(const std::string& path);
    /// Whether textures made from PVR data count as premultiplied (initially no).
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

    // Drawing: the caller has the vertex and texture-coordinate arrays enabled.
    /// Draws the picture with its bottom-left corner at a point in pixels.
    void drawAtPoint(CGPoint point) const;
    /// Draws the picture stretched over a rectangle in pixels.
    void drawInRect(CGRect rect) const;

    // GLFilter
    /// Binds the texture and sets min filter, mag filter, wrap s and wrap t in that order.
    void setTexParameters(const _vxTexParams& params);
    /// Linear filters, clamped edges: what every new texture gets.
    void setAntiAliasTexParameters();
    /// Nearest filters, clamped edges.
    void setAliasTexParameters();
    /// Binds the texture and has GL generate its mipmaps.
    void generateMipmap();

    // PixelFormat
    /// The format given to images with alpha or 8-bit components (initially RGBA8888).
    static void setDefaultAlphaPixelFormat(VXTexture2DPixelFormat format);
    static VXTexture2DPixelFormat defaultAlphaPixelFormat();
    /// Bits per pixel of this texture's format; all ones for an invalid format.
    unsigned bitsPerPixelForFormat() const;

private:
    bool initWithStringInFont(const std::string& str, CGSize dimensions, int alignment, int lineBreakMode,
                              const TextFont& font);

    GLuint name_ = 0;                // GL texture name; 0 = none
    CGSize size_;                    // content size in pixels
    unsigned width_ = 0;             // texture width in pixels
    unsigned height_ = 0;            // texture height in pixels
    VXTexture2DPixelFormat format_ = VXTexture2DPixelFormat(0);  // pixel format
    float maxS_ = 0;                 // content width / texture width
    float maxT_ = 0;                 // content height / texture height
    bool hasPremultipliedAlpha_ = false;  // colours are premultiplied by alpha
    OpaqueRows opaqueRows_;               // of a picture's texture
};
