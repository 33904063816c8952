#pragma once
// The widget that shows a GL view's layer: it lays the view out when resized, turns mouse and
// touch input into the view's touches, and paints the frames the engine presents. It is a plain
// raster widget with no GL context of its own: painting reads the engine's colour buffer, with
// the engine's context current, straight into the window's backing store (one copy), and the
// widgets above it (the view tree's transparent overlay) are painted over it there.
#include "platform/CAEAGLLayer.h"
#include "platform/FrameReader.h"
#include "platform/TouchTracker.h"

#include <QWidget>

class QImage;
class QPainter;

class GLViewWidget : public QWidget, public CAEAGLLayerHost {
public:
    /// The widget that shows layer, made (with parent) the first time it is asked for.
    static GLViewWidget* widgetForLayer(CAEAGLLayer* layer, QWidget* parent = nullptr);
    ~GLViewWidget() override;

    CAEAGLLayer* layer() const { return layer_.get(); }
    /// What the widget shows, painted as the window paints it, in device pixels.
    QImage grabFramebuffer();

    void layerDidPresent(CAEAGLLayer* layer) override;
    void layerNeedsLayout(CAEAGLLayer* layer) override;

protected:
    explicit GLViewWidget(CAEAGLLayer* layer, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutNow();
    void followView();
    FrameReader::Source frameSource() const;
    bool paintInPlace(QPainter& painter, const QRegion& region);
    bool paintThroughImage(QPainter& painter);
    void handleTouchEvent(class QTouchEvent* event);
    void deliverTouches(double time);
    CGPoint windowPoint(QPointF local) const;

    Ref<CAEAGLLayer> layer_;
    bool layoutQueued_ = false;
    TouchTracker tracker_;
    FrameReader reader_;  // reads the presented frames
    unsigned shownPresent_ = 0;  // the layer's present count of the last frame shown
};
