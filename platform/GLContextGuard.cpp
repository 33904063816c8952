/*
 * Makes the thread's engine context current, both for one guard's scope and, through an
 * application event filter, before each main-thread event other than painting. The guard records
 * the Qt context that was current before the switch, together with its surface. On destruction it
 * restores that context only while both the context and the surface's QObject still exist, so a
 * window deleted in between is never made current again.
 */
#include "platform/GLContextGuard.h"

#include "platform/EAGLContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurface>
#include <QThread>

struct GLContextGuardPrevious {
    QPointer<QOpenGLContext> context;
    QPointer<QObject> surfaceObject;  // keeps track of the surface's life
    QSurface* surface = nullptr;
};

namespace {
// There is nothing to switch to when the thread has no engine context or its context is not valid;
// the guard and the filter both check this first.
bool engineContextNeedsSwitch() {
    EAGLContext* engine = EAGLContext::currentContext();
    return engine && engine->isValid();
}

class EngineContextFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Expose:
            return false;  // Qt's own drawing makes its own contexts current
        default:
            break;
        }
        if (engineContextNeedsSwitch()) EAGLContext::currentContext()->makeCurrent();
        return false;
    }
};
}  // namespace

GLContextGuard::GLContextGuard() {
    if (!engineContextNeedsSwitch()) return;
    QOpenGLContext* before = QOpenGLContext::currentContext();
    EAGLContext::currentContext()->makeCurrent();
    // Only a different Qt context is remembered, so when none was current, or the engine's context
    // is that same one, the destructor changes nothing.
    if (before && before != QOpenGLContext::currentContext()) {
        previous_ = std::make_unique<GLContextGuardPrevious>();
        previous_->context = before;
        previous_->surface = before->surface();
        previous_->surfaceObject = dynamic_cast<QObject*>(before->surface());
    }
}

GLContextGuard::~GLContextGuard() {
    if (!previous_ || !previous_->context || !previous_->surfaceObject) return;
    previous_->context->makeCurrent(previous_->surface);
}

bool GLContextGuard::hasContext() const { return QCoreApplication::instance() && QOpenGLContext::currentContext(); }

void GLContextGuard::installEventFilter() {
    static QPointer<QObject> filter;
    QCoreApplication* app = QCoreApplication::instance();
    // The guarded static pointer allows one filter at a time and empties itself if the filter is
    // deleted; only the application's own thread installs it.
    if (!app || filter || QThread::currentThread() != app->thread()) return;
    filter = new EngineContextFilter(app);
    app->installEventFilter(filter);
}
