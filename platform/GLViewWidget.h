#pragma once
// The widget that shows a GL view's layer: it copies the frames the engine presents into its
// own framebuffer, lays the view out when resized, and turns mouse and touch input into the
// view's touches. Needs Qt::AA_ShareOpenGLContexts set before the application is made, so its
// context shares render buffers with the engine's.
#include "platform/CAEAGLLayer.h"
#include "platform/GLES.h"
#include "platform/TouchTracker.h"

#include <QOpenGLWidget>

class GLViewWidget : public QOpenGLWidget, public CAEAGLLayerHost {
public:
    /// The widget that shows layer, made (with parent) the first time it is asked for.
    static GLViewWidget* widgetForLayer(CAEAGLLayer* layer, QWidget* parent = nullptr);
    ~GLViewWidget() override;

    CAEAGLLayer* layer() const { return layer_.get(); }

    void layerDidPresent(CAEAGLLayer* layer) override;
    void layerNeedsLayout(CAEAGLLayer* layer) override;

protected:
    explicit GLViewWidget(CAEAGLLayer* layer, QWidget* parent);

    void initializeGL() override;
    void paintGL() override;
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
    void attachPresentedBuffer();
    void handleTouchEvent(class QTouchEvent* event);
    void deliverTouches(double time);
    CGPoint windowPoint(QPointF local) const;

    Ref<CAEAGLLayer> layer_;
    GLuint readFramebuffer_ = 0;       // the engine's colour buffer attached, read by the blit
    unsigned attachedGeneration_ = 0;  // the layer's storage generation attached last
    bool layoutQueued_ = false;
    TouchTracker tracker_;
};
