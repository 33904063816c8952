/*
 * Gives GL tests a single offscreen OpenGL 2.1 compatibility context, made once per process and
 * made current for each test. GLTest renders into a framebuffer of its own, built from a colour
 * and a depth renderbuffer. useFramebuffer can rebuild it at another size, TearDown deletes it,
 * and readPixels and expectNoGLError inspect the results.
 */
#include "tests/support/GLFixture.h"

#include "tests/support/GLApplication.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <ostream>

// Lets gtest print RGBA values in failure messages as numbers rather than raw bytes.
void PrintTo(const RGBA& p, std::ostream* os) {
    *os << "RGBA(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

namespace {
struct TestGL {
    QOffscreenSurface* surface = nullptr;
    QOpenGLContext* context = nullptr;

    TestGL() {
        // A widget-capable application, so that widget tests can follow in the same process.
        ensureGLWidgetApplication();
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        surface = new QOffscreenSurface();
        surface->setFormat(format);
        surface->create();
        context = new QOpenGLContext();
        context->setFormat(format);
        // Without a context no GL test can run, so this fails loudly instead of letting every test
        // break later.
        if (!context->create()) throw std::runtime_error("no GL context: run the GL tests under xvfb-run");
    }
};

TestGL& testGL() {
    // Kept for the life of the process: Mesa tears itself down at exit.
    static TestGL* gl = new TestGL();
    // The static pointer is set up once and never deleted, so every test shares the same context.
    return *gl;
}
}  // namespace

void makeTestGLContextCurrent() {
    TestGL& gl = testGL();
    gl.context->makeCurrent(gl.surface);
}

void GLTest::SetUp() {
    makeTestGLContextCurrent();
    // A 64x64 target by default; a test can call useFramebuffer again to get another size.
    useFramebuffer(64, 64);
}

void GLTest::TearDown() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    // Zeroing the handles lets useFramebuffer tell that nothing is left to free.
    fbo_ = color_ = depth_ = 0;
}

void GLTest::useFramebuffer(int w, int h) {
    // Calling again frees the previous framebuffer first, so renderbuffers are not leaked.
    if (fbo_) TearDown();
    width_ = w;
    height_ = h;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // On an incomplete framebuffer the assertion returns from this function and fails the test.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, w, h);
    // Clears errors left over from set-up, so expectNoGLError reports only what the test itself
    // caused.
    while (glGetError() != GL_NO_ERROR) {
    }
}

std::vector<RGBA> GLTest::readPixels(int x, int y, int w, int h) const {
    std::vector<RGBA> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Pack alignment 1 keeps rows tightly packed to match the vector. glReadPixels counts y from
    // the bottom row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GLTest::expectNoGLError() const {
    GLenum e = glGetError();
    // The error is printed in hex.
    EXPECT_EQ(e, static_cast<GLenum>(GL_NO_ERROR)) << "GL error 0x" << std::hex << e;
}
