/*
 * Loads a PVR version 2 file into one GL texture with its mipmap levels. initWithContentsOfFile
 * reads the whole file, inflating it if needed, into one buffer. unpackPVRData checks the 52-byte
 * header and records each level as a pointer and length into that buffer, and createGLTexture then
 * uploads those levels. The buffer is freed when initWithContentsOfFile returns, so the upload
 * must follow the unpacking inside that call. The header's pixel type selects a row of a fixed
 * table (GL formats, bits per pixel, whether compressed), and that row's index is what links the
 * two steps.
 */
#include "engine/core/VXTexturePVR.h"

#include "engine/core/VXConfiguration.h"
#include "engine/core/VXFileUtils.h"
#include "engine/core/VXPointMath.h"
#include "engine/core/VXZipUtils.h"
#include "platform/Log.h"
#include "platform/SharedGLContext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr uint32_t kHeaderLength = 52;
constexpr uint32_t kPVRTag = 0x21525650;  // "PVR!" read little-endian

enum PixelType : uint32_t {
    kRGBA4444 = 0x10, kRGBA5551 = 0x11, kRGBA8888 = 0x12, kRGB565 = 0x13, kA8 = 0x1B,
    kI8 = 0x16, kAI88 = 0x17, kPVRTC2 = 0x18, kPVRTC4 = 0x19, kBGRA8888 = 0x1A,
};

// Compressed rows leave format and type 0, since glCompressedTexImage2D takes only the internal
// format; the BGRA row uploads BGRA source data into an RGBA texture.
struct PixelTypeRow {
    uint32_t type;
    GLenum internalFormat, format, glType;
    uint32_t bitsPerPixel;
    bool compressed;
    VXTexture2DPixelFormat textureFormat;
};
// Searched in this order; the row found is remembered by its index.
constexpr PixelTypeRow kPixelTypes[] = {
    {kRGBA4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, VXTexture2DPixelFormat::RGBA4444},
    {kRGBA5551, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, VXTexture2DPixelFormat::RGB5A1},
    {kRGBA8888, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, VXTexture2DPixelFormat::RGBA8888},
    {kRGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, VXTexture2DPixelFormat::RGB565},
    {kA8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, VXTexture2DPixelFormat::A8},
    {kI8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, VXTexture2DPixelFormat::I8},
    {kAI88, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, VXTexture2DPixelFormat::AI88},
    {kPVRTC2, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true, VXTexture2DPixelFormat::PVRTC2},
    {kPVRTC4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true, VXTexture2DPixelFormat::PVRTC4},
    {kBGRA8888, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false, VXTexture2DPixelFormat::RGBA8888},
};

// Built from single bytes, so the header reads the same on any host byte order.
uint32_t littleEndian(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Only the path side is lowercased, so the suffix must be given in lowercase; ".GZ" and ".gz" both
// match ".gz".
bool endsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Answers false so a check can log and fail in one return statement.
bool refuse(const char* reason) {
    vxLog("VXTexturePVR: %s", reason);
    return false;
}

// Bytes of one level: PVRTC counts blocks of 8x4 (2 bpp) or 4x4 (4 bpp), at least 2x2 of them.
uint64_t levelSize(uint32_t type, uint32_t bpp, uint32_t w, uint32_t h) {
    // Uncompressed types count single pixels as blocks, and the two-block minimum still applies: a
    // 1 x 1 RGBA8888 level comes to 2 x 2 x 4 = 16 bytes.
    uint64_t blockSize = 1, widthBlocks = w, heightBlocks = h;
    if (type == kPVRTC2) {
        blockSize = 8 * 4;
        widthBlocks = w / 8;
        heightBlocks = h / 4;
    } else if (type == kPVRTC4) {
        blockSize = 4 * 4;
        widthBlocks = w / 4;
        heightBlocks = h / 4;
    }
    widthBlocks = std::max<uint64_t>(widthBlocks, 2);
    heightBlocks = std::max<uint64_t>(heightBlocks, 2);
    // PVRTC4 at 256 x 256 gives 64 x 64 blocks of 4 x 4 x 4 / 8 = 8 bytes, 32,768 bytes; a 1 x 1
    // PVRTC2 level is raised to 2 x 2 blocks of 8 bytes, 32 bytes.
    return widthBlocks * heightBlocks * (blockSize * bpp / 8);
}

void logGLError(const char* where) {
    GLenum error = glGetError();
    // Goes to stdout, not the engine log, and only when GL reports an error.
    if (error != GL_NO_ERROR) std::printf("OpenGL error 0x%04X in %s\n", error, where);
}
}  // namespace

Ref<VXTexturePVR> VXTexturePVR::pvrTextureWithContentsOfFile(const std::string& path) {
    return create<VXTexturePVR>(&VXTexturePVR::initWithContentsOfFile, path);
}

Ref<VXTexturePVR> VXTexturePVR::pvrTextureWithContentsOfURL(const std::string& url) {
    return create<VXTexturePVR>(&VXTexturePVR::initWithContentsOfURL, url);
}

bool VXTexturePVR::initWithContentsOfFile(const std::string& path) {
    unsigned char* raw = nullptr;
    // The suffix picks the reader; each reader yields a buffer that the unique_ptr below frees
    // with std::free.
    int32_t length = endsWith(path, ".vxz")  ? inflateVxzFile(path.c_str(), &raw)
                     : endsWith(path, ".gz") ? inflateGzipFile(path.c_str(), &raw)
                                             : readWholeFile(path.c_str(), &raw);
    if (length < 0) return false;
    std::unique_ptr<unsigned char, decltype(&std::free)> data(raw, &std::free);
    numberOfMipmaps_ = 0;
    name_ = 0;
    width_ = height_ = 0;
    tableFormatIndex_ = ~0u;
    hasAlpha_ = false;
    retainName_ = false;
    // Both steps run while data lives, because the level pointers point into it and it is freed on
    // return.
    return unpackPVRData(data.get(), uint32_t(length)) && createGLTexture();
}

bool VXTexturePVR::initWithContentsOfURL(const std::string& url) {
    const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    return initWithContentsOfFile(url.substr(scheme.size()));
}

VXTexturePVR::~VXTexturePVR() {
    // Skipped when a texture object has taken the name over or when no GL context is current.
    if (name_ != 0 && !retainName_ && hasCurrentGLContext()) glDeleteTextures(1, &name_);
}

bool VXTexturePVR::unpackPVRData(const unsigned char* data, uint32_t length) {
    // Header fields, little-endian: height at 4, width at 8, pixel type in the low byte at 16,
    // data length at 20, alpha mask at 40, tag at 44.
    if (length < kHeaderLength) return refuse("file shorter than its header");
    if (littleEndian(data + 44) != kPVRTag) return refuse("no PVR! tag");
    uint32_t height = littleEndian(data + 4), width = littleEndian(data + 8);
    VXConfiguration* configuration = VXConfiguration::sharedConfiguration();
    if (!configuration->supportsNPOT() && (width != nextPowerOfTwo(width) || height != nextPowerOfTwo(height))) {
        return refuse("non-power-of-two size without driver support");
    }
    uint32_t type = littleEndian(data + 16) & 0xFF;
    auto row = std::find_if(std::begin(kPixelTypes), std::end(kPixelTypes), [&](const PixelTypeRow& r) { return r.type == type; });
    if (row == std::end(kPixelTypes)) return refuse("unknown pixel type");
    if (type == kBGRA8888 && !configuration->supportsBGRA8888()) return refuse("BGRA8888 without driver support");
    uint32_t dataLength = littleEndian(data + 20);
    // length was checked against the header size first, so this subtraction cannot wrap; bytes
    // past the recorded length are ignored.
    if (dataLength > length - kHeaderLength) return refuse("data length runs past the end of the file");

    numberOfMipmaps_ = 0;
    // createGLTexture finds the same row through this index without the header.
    tableFormatIndex_ = unsigned(row - std::begin(kPixelTypes));
    width_ = width;
    height_ = height;
    hasAlpha_ = littleEndian(data + 40) != 0;
    format_ = row->textureFormat;

    uint32_t offset = 0, w = width, h = height;
    // Levels are taken until the recorded data is used up, each half the previous size, down to 1
    // x 1 and staying there; a data length of 0 gives no levels.
    while (offset < dataLength) {
        // mipmaps_ holds 16 levels, so a 17th is refused.
        if (numberOfMipmaps_ == kMaxMipmaps) return refuse("more than 16 mipmap levels");
        uint64_t size = levelSize(type, row->bitsPerPixel, w, h);
        uint32_t left = dataLength - offset;
        // The last level is clipped to the bytes left, so compressed data may end short of its
        // computed size.
        uint32_t len = uint32_t(std::min<uint64_t>(size, left));
        // GL reads a whole uncompressed level whatever length is recorded.
        if (!row->compressed && len < uint64_t(w) * h * row->bitsPerPixel / 8) return refuse("uncompressed mipmap level cut short");
        // The address skips the header, while offset counts from the start of the pixel data.
        mipmaps_[numberOfMipmaps_++] = {data + kHeaderLength + offset, len};
        offset += len;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    return true;
}

bool VXTexturePVR::createGLTexture() {
    // With no levels no texture is made and name_ stays as it was; the call still succeeds.
    if (numberOfMipmaps_ > 0) {
        // An earlier texture of this reader is deleted first, so a repeated upload does not keep
        // two.
        if (name_ != 0) glDeleteTextures(1, &name_);
        // Levels are packed without row padding, so rows whose byte length is not a multiple of
        // four (a 3-pixel RGB565 row is 6 bytes) are read correctly.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
    }
    logGLError("-[VXTexturePVR createGLTexture]");
    if (numberOfMipmaps_ == 0) return true;

    // unpackPVRData sets tableFormatIndex_ whenever it records a level, so the index is valid
    // here.
    const PixelTypeRow& row = kPixelTypes[tableFormatIndex_];
    // Checked after the name was made and bound; a refusal leaves that name in name_ for the
    // destructor.
    if (row.compressed && !VXConfiguration::sharedConfiguration()->supportsPVRTC()) {
        return refuse("PVRTC data without driver support");
    }
    unsigned w = width_, h = height_;
    // Sizes halve as in unpackPVRData: 256 x 128 uploads as 256 x 128, 128 x 64, and so on down to
    // 1 x 1.
    for (int i = 0; i < numberOfMipmaps_; ++i) {
        const VXPVRMipmap& level = mipmaps_[i];
        if (row.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, i, row.internalFormat, GLsizei(w), GLsizei(h), 0, GLsizei(level.len),
                                   level.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, i, GLint(row.internalFormat), GLsizei(w), GLsizei(h), 0, row.format, row.glType,
                         level.address);
        }
        // Stops at the first level GL rejects; levels already uploaded stay in the texture.
        if (glGetError() != GL_NO_ERROR) return false;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    return true;
}
