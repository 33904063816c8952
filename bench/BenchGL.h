#pragma once
// The GL set-up the drawing benchmarks share: an offscreen context, a framebuffer to draw into,
// and the state the frame loop sets before visiting a scene. Run them under a display
// (xvfb-run on a headless machine).
#include "platform/GLES.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <stdexcept>

/// Makes the application (when there is none) and a compatibility-profile context on an
/// offscreen surface, current; both are kept for the life of the process.
inline void makeBenchContextCurrent() {
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    auto* surface = new QOffscreenSurface();
    surface->setFormat(format);
    surface->create();
    auto* context = new QOpenGLContext();
    context->setFormat(format);
    if (!context->create() || !context->makeCurrent(surface))
        throw std::runtime_error("no GL context: run the benchmark under a display (xvfb-run)");
}

/// Binds a new framebuffer object with an RGBA8 colour buffer of w x h pixels (kept for the process).
inline void bindBenchFramebuffer(int w, int h) {
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
}

/// A 2-D projection in pixels over w x h, premultiplied blending, texturing and the three client arrays.
inline void setBenchFrameState(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) glEnableClientState(array);
}
