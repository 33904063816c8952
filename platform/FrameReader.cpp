#include "platform/FrameReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr GLenum kPackInvertMesa = 0x8758;  // GL_MESA_pack_invert: the driver returns rows top first

bool packInvertSupported() {
    static const bool supported = [] {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions && std::strstr(extensions, "GL_MESA_pack_invert") != nullptr;
    }();
    return supported;
}

/// Binds a read framebuffer with the buffer attached and sets the pack state for reading rows of
/// `rowLength` pixels; puts everything back when it goes.
class ReadBinding {
public:
    ReadBinding(GLuint renderbuffer, int rowLength) {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &previousRowLength_);
        glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment_);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        complete_ = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (invert_) glPixelStorei(kPackInvertMesa, GL_TRUE);
    }
    ~ReadBinding() {
        if (invert_) glPixelStorei(kPackInvertMesa, GL_FALSE);
        glPixelStorei(GL_PACK_ROW_LENGTH, previousRowLength_);
        glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead_));
        glDeleteFramebuffers(1, &framebuffer_);
    }
    ReadBinding(const ReadBinding&) = delete;
    ReadBinding& operator=(const ReadBinding&) = delete;

    bool complete() const { return complete_; }
    /// True when the rows arrive top first; otherwise the caller flips them.
    bool inverted() const { return invert_; }

private:
    GLuint framebuffer_ = 0;
    GLint previousRead_ = 0, previousRowLength_ = 0, previousAlignment_ = 4;
    bool complete_ = false;
    bool invert_ = packInvertSupported();
};

template <typename Pixel>
void flipRows(Pixel* pixels, int w, int h, int stride) {
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + top * stride, pixels + top * stride + w, pixels + bottom * stride);
    }
}

// c * 255 / (2^bits - 1) rounded, in integer steps the compiler can vectorise.
constexpr uint32_t widen5(uint32_t c) { return (c * 527 + 23) >> 6; }
constexpr uint32_t widen6(uint32_t c) { return (c * 259 + 33) >> 6; }
static_assert(widen5(3) == 25 && widen5(31) == 255 && widen6(5) == 20 && widen6(63) == 255);

// Built for AVX2 too (eight pixels a step), chosen at start on machines that have it.
__attribute__((target_clones("avx2", "default"))) void convert565(const uint16_t* from, int w, int h, uint32_t* to,
                                                                  int stride) {
    for (int y = 0; y < h; ++y) {
        const uint16_t* in = from + y * w;
        uint32_t* out = to + y * stride;
        for (int x = 0; x < w; ++x) {
            uint32_t p = in[x];
            out[x] = 0xFF000000u | widen5(p >> 11) << 16 | widen6((p >> 5) & 63) << 8 | widen5(p & 31);
        }
    }
}

void setAlpha(uint32_t* pixels, int w, int h, int stride) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixels + y * stride;
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
}
}  // namespace

bool FrameReader::read(const Source& source, int x, int y, int w, int h, uint32_t* pixels, int stride) {
    if (source.renderbuffer == 0 || w <= 0 || h <= 0) return false;
    bool rgb565 = source.format == GL_RGB565;
    ReadBinding binding(source.renderbuffer, rgb565 ? w : stride);
    if (!binding.complete()) return false;
    int glY = source.height - y - h;  // GL counts rows from the bottom
    if (rgb565) {
        // The driver copies its own format as it is; the conversion is cheaper here than there.
        scratch_.resize(std::size_t(w) * std::size_t(h));
        glReadPixels(x, glY, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, scratch_.data());
        if (!binding.inverted()) flipRows(scratch_.data(), w, h, w);
        convert565(scratch_.data(), w, h, pixels, stride);
        return true;
    }
    glReadPixels(x, glY, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    if (!binding.inverted()) flipRows(pixels, w, h, stride);
    setAlpha(pixels, w, h, stride);
    return true;
}
