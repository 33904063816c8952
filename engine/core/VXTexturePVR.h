#pragma once
// Reader of PVR version 2 texture files (plain, gzip or VXZ), uploaded with their mipmaps.
#include "engine/core/VXTexture2D.h"

#include <cstdint>
#include <string>

#ifndef GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG
#define GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG 0x8C00
#define GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG 0x8C01
#define GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG 0x8C02
#define GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG 0x8C03
#endif

/// One mipmap level inside the file buffer.
struct VXPVRMipmap {
    const unsigned char* address = nullptr;
    uint32_t len = 0;
};

class VXTexturePVR : public Object {
public:
    static constexpr int kMaxMipmaps = 16;

    /// A reader that has uploaded the file; null when the file is unreadable or refused.
    static Ref<VXTexturePVR> pvrTextureWithContentsOfFile(const std::string& path);
    /// As above for a "file:" URL; null for any other URL.
    static Ref<VXTexturePVR> pvrTextureWithContentsOfURL(const std::string& url);

    /// Reads the file (".gz" and ".vxz" inflated first), splits it into levels and uploads them.
    bool initWithContentsOfFile(const std::string& path);
    /// As above for a "file:" URL; false for any other URL.
    bool initWithContentsOfURL(const std::string& url);
    ~VXTexturePVR() override;

    /// Checks the header and splits the pixel data into levels; false, with a log line, for a
    /// file that is not a PVR the driver can take or whose levels do not fit inside data[0, length).
    bool unpackPVRData(const unsigned char* data, uint32_t length);
    /// Uploads the levels found into a new GL texture; false when GL refuses one.
    bool createGLTexture();

    GLuint name() const { return name_; }
    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    VXTexture2DPixelFormat format() const { return format_; }
    bool retainName() const { return retainName_; }
    /// With true the GL texture outlives this reader (a texture object has taken it over).
    void setRetainName(bool retain) { retainName_ = retain; }
    int numberOfMipmaps() const { return numberOfMipmaps_; }
    /// Level i as found by unpackPVRData (valid while the data given to it lives).
    const VXPVRMipmap& mipmap(int i) const { return mipmaps_[i]; }

private:
    VXPVRMipmap mipmaps_[kMaxMipmaps];     // the levels found
    int numberOfMipmaps_ = 0;              // levels found
    unsigned tableFormatIndex_ = ~0u;      // row of the pixel-type table; all ones before one is found
    unsigned width_ = 0, height_ = 0;      // level 0 size in pixels
    GLuint name_ = 0;                      // GL texture name; 0 = none
    bool hasAlpha_ = false;                // the alpha mask was non-zero
    bool retainName_ = false;              // the GL texture outlives this reader
    VXTexture2DPixelFormat format_ = VXTexture2DPixelFormat(0);  // texture format of the row
};
