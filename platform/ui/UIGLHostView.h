#pragma once
// The place of a GL view in the view tree. The GL widget itself cannot live in the Graphics
// View scene, so while this view is in a window (and not hidden) the window shows the widget
// below its transparent view tree, over the view's frame; views above this one are drawn on
// top of the GL picture (banners, the rest screen). Touches that reach this view go on to the
// widget as mouse input, so the engine's touch dispatcher gets them.
#include "platform/ui/UIView.h"

class CAEAGLLayer;
class QWidget;

class UIGLHostView : public UIView {
public:
    /// A host for the widget that shows layer's GL view (made for it on first use); one host per layer.
    static Ref<UIGLHostView> viewForLayer(CAEAGLLayer* layer);
    /// A host for widget (Qt side of the layer); the view owns the widget and deletes it when freed.
    explicit UIGLHostView(QWidget* widget);
    ~UIGLHostView() override;

    /// The hosted widget (Qt side of the layer).
    QWidget* widget() const { return widget_; }

    void setHidden(bool hidden) override;
    void didMoveToWindow() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    void boundsSizeDidChange() override { place(); }

private:
    void place();
    void forward(const UITouchSet& touches, int type);

    QWidget* widget_;             // the hosted widget
    UIWindow* shownIn_ = nullptr; // the window whose underlay holds the widget (not retained)
};
