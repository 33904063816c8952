#include "platform/GLViewWidget.h"

#include "platform/AutoreleasePool.h"
#include "platform/EngineSurfaceFormat.h"
#include "platform/GLContextGuard.h"
#include "platform/Log.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QStyleHints>
#include <QTouchEvent>

namespace {
constexpr int kMouseTouchId = -1;  // touch point ids are never negative
constexpr float kTapDistance = 20;  // points between presses that still count as one place

double seconds(const QInputEvent* event) { return static_cast<double>(event->timestamp()) / 1000.0; }
CGPoint toCG(QPointF p) { return CGPointMake(static_cast<float>(p.x()), static_cast<float>(p.y())); }
}  // namespace

GLViewWidget* GLViewWidget::widgetForLayer(CAEAGLLayer* layer, QWidget* parent) {
    if (auto* existing = dynamic_cast<GLViewWidget*>(layer->host())) return existing;
    return new GLViewWidget(layer, parent);
}

GLViewWidget::GLViewWidget(CAEAGLLayer* layer, QWidget* parent)
    : QOpenGLWidget(parent),
      layer_(layer),
      tracker_(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0, kTapDistance) {
    setFormat(engineSurfaceFormat());
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizeF size(static_cast<qreal>(layer->bounds().size.width), static_cast<qreal>(layer->bounds().size.height));
    if (!size.isEmpty()) resize(size.toSize());
    layer_->setHost(this);
}

GLViewWidget::~GLViewWidget() {
    if (layer_->host() == this) layer_->setHost(nullptr);
    if (readFramebuffer_ && context()) {
        makeCurrent();
        glDeleteFramebuffers(1, &readFramebuffer_);
        doneCurrent();
    }
}

void GLViewWidget::layerDidPresent(CAEAGLLayer*) { update(); }

void GLViewWidget::layerNeedsLayout(CAEAGLLayer*) {
    if (layoutQueued_) return;
    layoutQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { layoutNow(); }, Qt::QueuedConnection);
}

void GLViewWidget::layoutNow() {
    layoutQueued_ = false;
    GLContextGuard guard;
    AutoreleasePool pool;
    layer_->layoutIfNeeded();
}

void GLViewWidget::initializeGL() {
    glGenFramebuffers(1, &readFramebuffer_);
    attachedGeneration_ = 0;
    if (!context()->shareContext()) {
        vxLog("GLViewWidget: the widget's GL context shares nothing with the engine's; "
              "set Qt::AA_ShareOpenGLContexts before the application is made");
    }
}

void GLViewWidget::attachPresentedBuffer() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    if (attachedGeneration_ == layer_->storageGeneration()) return;
    // Framebuffers are not shared between contexts: attach the engine's buffer again whenever it has new storage.
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, layer_->renderbuffer());
    attachedGeneration_ = layer_->storageGeneration();
}

void GLViewWidget::paintGL() {
    GLuint target = defaultFramebufferObject();
    int sw = layer_->storageWidth(), sh = layer_->storageHeight();
    if (layer_->presentCount() == 0 || layer_->renderbuffer() == 0 || sw <= 0 || sh <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    attachPresentedBuffer();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    qreal ratio = devicePixelRatioF();
    int dw = qRound(width() * ratio), dh = qRound(height() * ratio);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, (sw == dw && sh == dh) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void GLViewWidget::resizeEvent(QResizeEvent* event) {
    QOpenGLWidget::resizeEvent(event);
    layer_->setBounds(CGRectMake(0, 0, static_cast<float>(width()), static_cast<float>(height())));
    layoutNow();
}

void GLViewWidget::hideEvent(QHideEvent* event) {
    tracker_.cancelAll(0);
    deliverTouches(0);
    QOpenGLWidget::hideEvent(event);
}

CGPoint GLViewWidget::windowPoint(QPointF local) const { return toCG(mapTo(window(), local)); }

void GLViewWidget::followView() {
    tracker_.setView(dynamic_cast<Object*>(layer_->delegate()));
    tracker_.setMultipleTouchEnabled(layer_->multipleTouchEnabled());
}

void GLViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    followView();
    tracker_.press(kMouseTouchId, toCG(event->position()), windowPoint(event->position()), seconds(event));
    deliverTouches(seconds(event));
}

void GLViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void GLViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    tracker_.move(kMouseTouchId, toCG(event->position()), windowPoint(event->position()), seconds(event));
    deliverTouches(seconds(event));
}

void GLViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    tracker_.release(kMouseTouchId, toCG(event->position()), windowPoint(event->position()), seconds(event));
    deliverTouches(seconds(event));
}

bool GLViewWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        handleTouchEvent(static_cast<QTouchEvent*>(event));
        return true;
    default:
        return QOpenGLWidget::event(event);
    }
}

void GLViewWidget::handleTouchEvent(QTouchEvent* event) {
    double time = seconds(event);
    if (event->type() == QEvent::TouchCancel) {
        tracker_.cancelAll(time);
    } else {
        followView();
        for (const QEventPoint& p : event->points()) {
            QPointF local = mapFromGlobal(p.globalPosition());  // the same for every way the event came
            CGPoint at = toCG(local), inWindow = windowPoint(local);
            switch (p.state()) {
            case QEventPoint::Pressed: tracker_.press(p.id(), at, inWindow, time); break;
            case QEventPoint::Updated: tracker_.move(p.id(), at, inWindow, time); break;
            case QEventPoint::Released: tracker_.release(p.id(), at, inWindow, time); break;
            default: break;
            }
        }
    }
    deliverTouches(time);
}

void GLViewWidget::deliverTouches(double time) {
    CAEAGLLayerDelegate* view = layer_->delegate();
    std::vector<TouchTracker::Delivery> deliveries = tracker_.takeDeliveries(time);
    if (!view || deliveries.empty()) return;
    GLContextGuard guard;
    AutoreleasePool pool;
    for (const TouchTracker::Delivery& d : deliveries) {
        switch (d.phase) {
        case UITouchPhase::Began: view->touchesBegan(d.touches, d.event); break;
        case UITouchPhase::Moved: view->touchesMoved(d.touches, d.event); break;
        case UITouchPhase::Ended: view->touchesEnded(d.touches, d.event); break;
        case UITouchPhase::Cancelled: view->touchesCancelled(d.touches, d.event); break;
        case UITouchPhase::Stationary: break;
        }
    }
}
