#pragma once
// GL tests: a compatibility-profile context on an offscreen surface (Mesa llvmpipe under
// Xvfb), a framebuffer object of a chosen size bound for drawing, and pixel read-back.
#include "platform/GLES.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const RGBA&) const = default;
};
void PrintTo(const RGBA& p, std::ostream* os);

/// Makes the test process's GL context current (creating the application and context once).
void makeTestGLContextCurrent();

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Replaces the bound framebuffer object with a new RGBA8 one of w x h pixels (and a depth buffer).
    void useFramebuffer(int w, int h);
    /// Reads a w x h block of RGBA pixels; row 0 is the bottom row, as GL counts.
    std::vector<RGBA> readPixels(int x, int y, int w, int h) const;
    RGBA pixelAt(int x, int y) const { return readPixels(x, y, 1, 1)[0]; }
    /// Fails the test when GL reported an error since the last call.
    void expectNoGLError() const;

    int width_ = 0, height_ = 0;

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};
