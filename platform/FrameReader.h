#pragma once
// Reads a presented frame out of a colour render buffer on the CPU, top row first, as 32-bit
// 0xFFRRGGBB pixels (the layout of QImage's RGB32 and ARGB32 formats; the buffer's alpha is not
// part of the picture). Use it with the context that owns the buffer current; each read binds a
// read framebuffer of its own and leaves the context's bindings and pack state as it found them.
#include "platform/GLES.h"

#include <cstdint>
#include <vector>

class FrameReader {
public:
    /// The buffer to read: its name, internal format (GL_RGB565 or GL_RGBA8) and height in rows.
    struct Source {
        GLuint renderbuffer;
        GLenum format;
        int height;
    };

    /// Copies the w x h pixels whose top-left corner is (x, y), counted from the frame's top-left,
    /// into pixels, rows stride pixels apart; false (and nothing written) when the buffer cannot
    /// be read. RGB565 channels widen as GL converts them: c * 255 / (2^bits - 1), rounded.
    bool read(const Source& source, int x, int y, int w, int h, uint32_t* pixels, int stride);

private:
    std::vector<uint16_t> scratch_;  // RGB565 rows between the driver and the conversion
};
