/*
 * Backs each EAGLContext with a Qt OpenGL context on its own offscreen surface, and shares GL
 * objects through a group that remembers one live member. It keeps a retained current context per
 * thread. It also maps each render buffer given storage to the layer it shows, so presenting can
 * tell that layer's host. Storage and presenting both act on the render buffer bound in the
 * current GL context, so the caller binds it first.
 */
#include "platform/EAGLContext.h"

#include "platform/CAEAGLLayer.h"
#include "platform/EngineSurfaceFormat.h"
#include "platform/GLContextGuard.h"
#include "platform/GLES.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

struct EAGLSharegroup::Impl {
    // The QPointer goes null when that context is destroyed, so the next context made in the group
    // takes its place.
    QPointer<QOpenGLContext> shareWith;  // a member of the group new contexts share with
};

struct EAGLContext::Impl {
    QOffscreenSurface* surface = nullptr;
    QOpenGLContext* context = nullptr;
    std::shared_ptr<EAGLSharegroup::Impl> group;
    // At most one entry per buffer and per layer; the Ref keeps a listed layer alive.
    std::vector<std::pair<GLuint, Ref<CAEAGLLayer>>> drawables;  // render buffer -> the layer it shows
};

QSurfaceFormat engineSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

namespace {
// setCurrentContext retains the context stored here and releases the one it replaces.
thread_local EAGLContext* threadContext = nullptr;  // retained


GLuint boundRenderbuffer() {
    GLint name = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}
}  // namespace

EAGLContext::EAGLContext() : impl_(std::make_unique<Impl>()) {}

EAGLContext::~EAGLContext() {
    // The layers are released whether or not the Qt application still exists.
    impl_->drawables.clear();
    if (!QCoreApplication::instance()) {
        // The platform went first: its contexts are gone with it, so there is nothing to free.
        return;
    }
    delete impl_->context;
    delete impl_->surface;
}

Ref<EAGLContext> EAGLContext::contextWithSharegroup(EAGLSharegroup* sharegroup) {
    return create<EAGLContext>(&EAGLContext::initWithSharegroup, sharegroup);
}

bool EAGLContext::initWithSharegroup(EAGLSharegroup* sharegroup) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        vxLog("EAGLContext: no GL without a GUI application");
        return false;
    }
    // Without a group a new one is made, so the first context in it shares with Qt's global share
    // context, if there is one.
    impl_->group = sharegroup ? sharegroup->impl() : std::make_shared<EAGLSharegroup::Impl>();
    QOpenGLContext* shareWith = impl_->group->shareWith ? impl_->group->shareWith.data() : QOpenGLContext::globalShareContext();
    impl_->surface = new QOffscreenSurface();
    impl_->surface->setFormat(engineSurfaceFormat());
    impl_->surface->create();
    impl_->context = new QOpenGLContext();
    impl_->context->setFormat(engineSurfaceFormat());
    impl_->context->setShareContext(shareWith);
    // A context that asked to share but came back without a share context would not see the
    // group's objects, so it counts as a failure.
    if (!impl_->context->create() || (shareWith && !impl_->context->shareContext())) {
        vxLog("EAGLContext: the GL context could not be created");
        return false;
    }
    // The first context that succeeds becomes the member later contexts of the group share with.
    if (!impl_->group->shareWith) impl_->group->shareWith = impl_->context;
    return true;
}

bool EAGLContext::setCurrentContext(EAGLContext* context) {
    // Making current comes before the same-context shortcut, so calling again with the current
    // context still binds it in GL.
    if (context && !context->makeCurrent()) return false;
    if (context == threadContext) return true;
    EAGLContext* old = std::exchange(threadContext, context);
    if (context) {
        context->retain();
        // The guard's event filter is installed only when running on the application's main
        // thread.
        if ((QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())) GLContextGuard::installEventFilter();
    } else if (old && old->isValid() && QOpenGLContext::currentContext() == old->impl_->context) {
        old->impl_->context->doneCurrent();
    }
    // The old context is released only after threadContext no longer points at it.
    if (old) old->release();
    return true;
}

EAGLContext* EAGLContext::currentContext() { return threadContext; }

Ref<EAGLSharegroup> EAGLContext::sharegroup() const { return makeRef<EAGLSharegroup>(impl_->group); }

bool EAGLContext::renderbufferStorageFromDrawable(unsigned target, CAEAGLLayer* layer) {
    GLuint name = boundRenderbuffer();
    // With no layer or no render buffer bound, nothing is allocated and the layer is not touched.
    if (!layer || name == 0) return false;
    int width = 0, height = 0;
    layer->drawableSize(&width, &height);
    glRenderbufferStorage(target, eaglColorFormatToGL(layer->colorFormat()), width, height);
    auto& drawables = impl_->drawables;
    // Entries for this buffer or this layer are dropped first, so a layer moved to a new buffer,
    // or a buffer reused for another layer, keeps a single mapping.
    drawables.erase(std::remove_if(drawables.begin(), drawables.end(),
                                   [&](const auto& d) { return d.first == name || d.second.get() == layer; }),
                    drawables.end());
    drawables.emplace_back(name, Ref<CAEAGLLayer>(layer));
    layer->didAllocateStorage(name, width, height);
    // Storage is still allocated and recorded when a side is 0; the false only tells the caller
    // the drawable is empty.
    return width > 0 && height > 0;
}

bool EAGLContext::presentRenderbuffer(unsigned /*target*/) {
    GLuint name = boundRenderbuffer();
    auto it = std::find_if(impl_->drawables.begin(), impl_->drawables.end(), [&](const auto& d) { return d.first == name; });
    if (it == impl_->drawables.end()) return false;
    glFlush();  // the driver draws the frame now; the widget reads it when it paints
    // The local Ref keeps the layer alive through didPresent even if the host's callback allocates
    // storage again and erases this entry.
    Ref<CAEAGLLayer> layer = it->second;
    layer->didPresent();
    return true;
}

bool EAGLContext::isValid() const {
    return QCoreApplication::instance() && impl_->context && impl_->context->isValid();
}

bool EAGLContext::makeCurrent() {
    if (!isValid()) return false;
    // When Qt already has this context current, the Qt call is skipped.
    if (QOpenGLContext::currentContext() == impl_->context) return true;
    return impl_->context->makeCurrent(impl_->surface);
}
