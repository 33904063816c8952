#pragma once
// Reads a presented frame out of a colour render buffer on the CPU, top row first, as 32-bit
// 0xAARRGGBB pixels (the layout of QImage's RGB32 and ARGB32 formats). Use it with the context
// that owns the buffer current; the reader binds a read framebuffer of its own for its lifetime
// and leaves the context's bindings and pack state as it found them.
#include "platform/GLES.h"

#include <cstdint>

class FrameReader {
public:
    /// Attaches renderbuffer (height rows high) to a new read framebuffer; opaque forces every
    /// pixel's alpha to 255 (the buffer's alpha is not part of the picture).
    FrameReader(GLuint renderbuffer, int height, bool opaque);
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    /// True when the buffer can be read.
    bool isComplete() const { return complete_; }
    /// Copies the w x h pixels whose top-left corner is (x, y), counted from the frame's top-left,
    /// into pixels, rows stride pixels apart. Nothing when the reader is not complete.
    void read(int x, int y, int w, int h, uint32_t* pixels, int stride);

private:
    static bool packInvertSupported();

    GLuint framebuffer_ = 0;      // the reader's own read framebuffer
    GLint previousRead_ = 0;      // the read framebuffer bound before
    GLint previousRowLength_ = 0; // pack state before
    GLint previousAlignment_ = 4;
    int height_;
    bool opaque_;
    bool complete_ = false;
};
