#include "platform/FrameReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr GLenum kPackInvertMesa = 0x8758;  // GL_MESA_pack_invert: the driver returns rows top first

void flipRows(uint32_t* pixels, int w, int h, int stride) {
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + top * stride, pixels + top * stride + w, pixels + bottom * stride);
    }
}

void setAlpha(uint32_t* pixels, int w, int h, int stride) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = pixels + y * stride;
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
}
}  // namespace

FrameReader::FrameReader(GLuint renderbuffer, int height, bool opaque) : height_(height), opaque_(opaque) {
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &previousRowLength_);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    complete_ = renderbuffer != 0 && glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

FrameReader::~FrameReader() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead_));
    glDeleteFramebuffers(1, &framebuffer_);
    glPixelStorei(GL_PACK_ROW_LENGTH, previousRowLength_);
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment_);
}

bool FrameReader::packInvertSupported() {
    static const bool supported = [] {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions && std::strstr(extensions, "GL_MESA_pack_invert") != nullptr;
    }();
    return supported;
}

void FrameReader::read(int x, int y, int w, int h, uint32_t* pixels, int stride) {
    if (!complete_ || w <= 0 || h <= 0) return;
    glPixelStorei(GL_PACK_ROW_LENGTH, stride);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    bool invert = packInvertSupported();
    if (invert) glPixelStorei(kPackInvertMesa, GL_TRUE);
    // GL counts rows from the bottom.
    glReadPixels(x, height_ - y - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    if (invert) {
        glPixelStorei(kPackInvertMesa, GL_FALSE);
    } else {
        flipRows(pixels, w, h, stride);
    }
    if (opaque_) setAlpha(pixels, w, h, stride);
}
