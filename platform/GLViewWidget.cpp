/*
 * Joins one CAEAGLLayer to a QWidget. Presents schedule a repaint, layout requests become one
 * queued layoutNow, and resizes write the widget's size into the layer's bounds. Painting reads
 * the presented colour buffer with FrameReader straight into the painter's 32-bit image when the
 * device transform only scales, otherwise into a temporary image drawn scaled, and paints black
 * when neither works. Mouse and touch input feed TouchTracker, and whatever it queues goes to the
 * layer's delegate under a GLContextGuard and an AutoreleasePool.
 */
#include "platform/GLViewWidget.h"

#include "platform/AutoreleasePool.h"
#include "platform/FrameStats.h"
#include "platform/GLContextGuard.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTouchEvent>

namespace {
constexpr int kMouseTouchId = -1;  // touch point ids are never negative
constexpr float kTapDistance = 20;  // points between presses that still count as one place

// Qt timestamps are milliseconds; 1500 becomes 1.5, the seconds TouchTracker receives.
double seconds(const QInputEvent* event) { return static_cast<double>(event->timestamp()) / 1000.0; }
CGPoint toCG(QPointF p) { return CGPointMake(static_cast<float>(p.x()), static_cast<float>(p.y())); }

/// The image the painter writes into when it paints into memory of 0xAARRGGBB pixels (the
/// window's backing store, an image being rendered into), else nullptr.
QImage* paintedImage(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // Any device that is not an image yields nullptr, and the caller then falls back to
    // paintThroughImage.
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return image;
    default: return nullptr;
    }
}
}  // namespace

GLViewWidget* GLViewWidget::widgetForLayer(CAEAGLLayer* layer, QWidget* parent) {
    // The layer keeps its host, so asking again for the same layer returns the widget already made
    // instead of building a second one that would take the host over.
    if (auto* existing = dynamic_cast<GLViewWidget*>(layer->host())) return existing;
    return new GLViewWidget(layer, parent);
}

GLViewWidget::GLViewWidget(CAEAGLLayer* layer, QWidget* parent)
    : QWidget(parent),
      layer_(layer),
      tracker_(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0, kTapDistance) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    // No background erase is needed, because paintEvent covers what it paints with either the
    // frame or black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizeF size(static_cast<qreal>(layer->bounds().size.width), static_cast<qreal>(layer->bounds().size.height));
    // An empty layer size leaves Qt's default size; resizeEvent then writes the widget's size back
    // into the layer.
    if (!size.isEmpty()) resize(size.toSize());
    layer_->setHost(this);
}

GLViewWidget::~GLViewWidget() {
    // The host is cleared only while it is still this widget, so a host set later on the layer is
    // not undone.
    if (layer_->host() == this) layer_->setHost(nullptr);
}

void GLViewWidget::layerDidPresent(CAEAGLLayer*) { update(); }

void GLViewWidget::layerNeedsLayout(CAEAGLLayer*) {
    // Several layout requests made before the event loop runs fold into one queued layoutNow.
    if (layoutQueued_) return;
    layoutQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { layoutNow(); }, Qt::QueuedConnection);
}

void GLViewWidget::layoutNow() {
    // The flag is cleared first, so a layout request raised during layoutIfNeeded queues another
    // pass.
    layoutQueued_ = false;
    // Layout runs engine code, so it runs with the engine's context current and inside an
    // AutoreleasePool scope.
    GLContextGuard guard;
    AutoreleasePool pool;
    layer_->layoutIfNeeded();
}

QImage GLViewWidget::grabFramebuffer() {
    // The image is sized in device pixels, so a 400 x 300 widget at ratio 1.5 gives 600 x 450, and
    // render goes through paintEvent like a window paint.
    qreal ratio = devicePixelRatioF();
    QImage image(qRound(width() * ratio), qRound(height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    render(&image);
    return image;
}

FrameReader::Source GLViewWidget::frameSource() const {
    return {layer_->renderbuffer(), eaglColorFormatToGL(layer_->colorFormat()), layer_->storageHeight()};
}

void GLViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    GLContextGuard guard;  // the frame is read in the engine's context, which owns the buffer
    // Before the first present, or while the storage has no area, there is nothing to show; then,
    // and when no context is current or both ways of reading fail, the widget is painted black.
    bool hasFrame = layer_->presentCount() > 0 && layer_->storageWidth() > 0 && layer_->storageHeight() > 0;
    if (!hasFrame || !guard.hasContext() || !(paintInPlace(painter, event->region()) || paintThroughImage(painter))) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Repaints of a frame already shown (the overlay changed, a grab) are not new frames.
    if (layer_->presentCount() == shownPresent_) return;
    // A present is counted once: frameShown is reported only when the present count has moved
    // since the last successful paint.
    shownPresent_ = layer_->presentCount();
    FrameStats::frameShown();
}

bool GLViewWidget::paintInPlace(QPainter& painter, const QRegion& region) {
    QImage* target = paintedImage(painter);
    QTransform toDevice = painter.deviceTransform();
    // Only scaling and translation map the widget to one device rectangle that can be written
    // pixel by pixel; rotation or shear goes through paintThroughImage.
    if (!target || toDevice.type() > QTransform::TxScale) return false;
    QRect frame = toDevice.mapRect(QRectF(rect())).toAlignedRect();
    // Writing in place also needs one device pixel per buffer pixel and the whole frame inside the
    // image; a 400 x 300 widget at scale 2 must meet an 800 x 600 buffer.
    if (frame.size() != QSize(layer_->storageWidth(), layer_->storageHeight()) || !target->rect().contains(frame)) {
        return false;
    }
    auto* pixels = reinterpret_cast<uint32_t*>(target->bits());
    // bytesPerLine counts bytes, and at four bytes per pixel 3200 bytes is a stride of 800 pixels.
    int stride = static_cast<int>(target->bytesPerLine() / 4);
    FrameReader::Source source = frameSource();
    // Only the region being painted: the widgets above it are painted again only there.
    for (const QRect& part : region) {
        // Each part is clipped to the frame and read at its offset inside it, so a part at device
        // (110, 60) in a frame at (100, 50) reads buffer pixel (10, 10).
        QRect r = toDevice.mapRect(QRectF(part)).toAlignedRect() & frame;
        if (r.isEmpty()) continue;
        uint32_t* at = pixels + r.y() * stride + r.x();
        // A failing read returns false even after earlier parts were written, and paintEvent then
        // paints the whole widget black.
        if (!reader_.read(source, r.x() - frame.x(), r.y() - frame.y(), r.width(), r.height(), at, stride)) return false;
    }
    return true;
}

bool GLViewWidget::paintThroughImage(QPainter& painter) {
    // Reads the whole buffer at its own size and lets the painter scale it, smoothed, into the
    // widget's rectangle.
    QImage frame(layer_->storageWidth(), layer_->storageHeight(), QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<uint32_t*>(frame.bits());
    if (!reader_.read(frameSource(), 0, 0, frame.width(), frame.height(), pixels, int(frame.bytesPerLine() / 4))) {
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), frame);
    return true;
}

void GLViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The bounds follow the widget in points, and layout runs at once here rather than queued as
    // in layerNeedsLayout.
    layer_->setBounds(CGRectMake(0, 0, static_cast<float>(width()), static_cast<float>(height())));
    layoutNow();
}

void GLViewWidget::hideEvent(QHideEvent* event) {
    // Hiding cancels every tracked touch and delivers those cancellations at time 0, so touches
    // begun before the hide are ended for the view.
    tracker_.cancelAll(0);
    deliverTouches(0);
    QWidget::hideEvent(event);
}

CGPoint GLViewWidget::windowPoint(QPointF local) const { return toCG(mapTo(window(), local)); }

void GLViewWidget::followView() {
    // Each press and each touch event rereads the layer's delegate and its multiple-touch setting,
    // so a change applies from the next input on.
    tracker_.setView(dynamic_cast<Object*>(layer_->delegate()));
    tracker_.setMultipleTouchEnabled(layer_->multipleTouchEnabled());
}

void GLViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    followView();
    tracker_.press(kMouseTouchId, toCG(event->position()), windowPoint(event->position()), seconds(event));
    deliverTouches(seconds(event));
}

// Qt sends a double click in place of the second press; treating it as a press keeps that press
// paired with its release.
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
        return QWidget::event(event);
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
    // Delivered once after every point has been fed, so one Qt touch event becomes one batch of
    // the tracker's deliveries.
    deliverTouches(time);
}

void GLViewWidget::deliverTouches(double time) {
    CAEAGLLayerDelegate* view = layer_->delegate();
    std::vector<TouchTracker::Delivery> deliveries = tracker_.takeDeliveries(time);
    // Deliveries are taken even when there is no delegate, so they are dropped rather than kept
    // for later.
    if (!view || deliveries.empty()) return;
    // The guard and pool are set up only when there is something to deliver.
    GLContextGuard guard;
    AutoreleasePool pool;
    for (const TouchTracker::Delivery& d : deliveries) {
        switch (d.phase) {
        case UITouchPhase::Began: view->touchesBegan(d.touches, d.event); break;
        case UITouchPhase::Moved: view->touchesMoved(d.touches, d.event); break;
        case UITouchPhase::Ended: view->touchesEnded(d.touches, d.event); break;
        case UITouchPhase::Cancelled: view->touchesCancelled(d.touches, d.event); break;
        // Stationary deliveries cause no call to the view.
        case UITouchPhase::Stationary: break;
        }
    }
}
