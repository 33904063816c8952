/*
 * Keeps a Qt widget in a window's underlay, placed to match this view. place() runs again whenever
 * the view moves to a window, is hidden or shown, or changes bounds size. It sets the widget's
 * visibility and geometry from the view's frame in window coordinates. Touches on the view reach
 * the widget as mouse press, move and release events.
 */
#include "platform/ui/UIGLHostView.h"

#include "platform/GLViewWidget.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewItem.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

Ref<UIGLHostView> UIGLHostView::viewForLayer(CAEAGLLayer* layer) {
    if (!layer) return nullptr;
    return makeRef<UIGLHostView>(GLViewWidget::widgetForLayer(layer, nullptr));
}

UIGLHostView::UIGLHostView(QWidget* widget) : widget_(widget) {}

UIGLHostView::~UIGLHostView() {
    // The widget is taken out of the window's underlay before it is deleted.
    if (shownIn_) shownIn_->removeUnderlayWidget(widget_);
    delete widget_;
}

void UIGLHostView::place() {
    UIWindow* now = window();
    // Leaving a window, or moving to another one, detaches the widget from the old window first.
    if (shownIn_ && shownIn_ != now) {
        shownIn_->removeUnderlayWidget(widget_);
        shownIn_ = nullptr;
    }
    if (!now || !widget_) return;
    shownIn_ = now;
    bool shown = true;
    // The widget shows only when this view and every ancestor are unhidden.
    for (const UIView* v = this; v; v = v->superview()) shown = shown && !v->isHidden();
    now->setUnderlayWidget(widget_, shown);
    // Converting to a null view yields window coordinates; each edge is rounded to whole pixels,
    // so 10.5 becomes 11.
    CGRect r = convertRectToView(bounds(), nullptr);
    widget_->setGeometry(static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
                         static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height)));
}

void UIGLHostView::setHidden(bool hidden) {
    UIView::setHidden(hidden);
    place();
}

void UIGLHostView::didMoveToWindow() { place(); }

void UIGLHostView::forward(const UITouchSet& touches, int type) {
    if (!widget_ || touches.empty()) return;
    CGPoint p = touchLocationInView(touches.anyObject(), this);
    CGPoint origin = bounds().origin;
    // The bounds origin is subtracted so the widget gets points relative to its own top-left
    // corner.
    sendMouseEvent(widget_, QPointF(p.x - origin.x, p.y - origin.y), type);
}

void UIGLHostView::touchesBegan(const UITouchSet& touches, UIEvent*) { forward(touches, QEvent::MouseButtonPress); }
void UIGLHostView::touchesMoved(const UITouchSet& touches, UIEvent*) { forward(touches, QEvent::MouseMove); }
void UIGLHostView::touchesEnded(const UITouchSet& touches, UIEvent*) { forward(touches, QEvent::MouseButtonRelease); }
void UIGLHostView::touchesCancelled(const UITouchSet& touches, UIEvent*) {
    // A cancel is sent as a release so the widget is not left with a button held down.
    forward(touches, QEvent::MouseButtonRelease);
}
