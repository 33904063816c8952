/*
 * Spins by redrawing alone: a repeating main-loop timer advances step_ around twelve positions and
 * asks for a redraw, and drawContent brightens spokes relative to step_. The timer id also serves
 * as the animating flag, and it is invalidated on stop and in the destructor, so the tick never
 * runs on a freed view.
 */
#include "platform/ui/UIActivityIndicatorView.h"

#include "platform/MainLoop.h"
#include "platform/ui/ViewItem.h"

#include <QPainter>

#include <cmath>

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style) : style_(style) {
    float side = style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    setFrame(CGRectMake(0, 0, side, side));
    setUserInteractionEnabled(false);
    setHidden(true);
}

UIActivityIndicatorView::~UIActivityIndicatorView() {
    if (timer_) MainLoop::current().invalidate(timer_);
}

void UIActivityIndicatorView::startAnimating() {
    // Starting again while running keeps the single timer.
    if (timer_) return;
    timer_ = MainLoop::current().scheduleTimer(1.0 / 12, true, [this] {
        step_ = (step_ + 1) % 12;
        setNeedsDisplay();
    }, this);
    setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
    if (timer_) MainLoop::current().invalidate(timer_);
    timer_ = 0;
    if (hidesWhenStopped_) setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, only the flag changes; stopAnimating applies it.
    if (!timer_) setHidden(hides);
}

void UIActivityIndicatorView::drawContent(QPainter& painter) {
    CGRect b = bounds();
    QPointF centre(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
    qreal outer = std::min(b.size.width, b.size.height) / 2, inner = outer * 0.45;
    QColor base = style_ == UIActivityIndicatorViewStyle::Gray ? QColor(110, 110, 110) : QColor(255, 255, 255);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 12; ++i) {
        // Spokes are 30 degrees apart, and spoke 0 points straight up.
        double angle = (i * 30.0 - 90) * M_PI / 180;
        QColor c = base;
        // The spoke at step_ gets alpha 1, the three behind it 0.625 and the rest 0.25. At step_
        // 5, spoke 5 is full, spokes 4, 3 and 2 are half-bright, and the rest are dim.
        c.setAlphaF(0.25 + 0.75 * ((12 + i - step_) % 12 == 0 ? 1.0 : ((12 + step_ - i) % 12) < 4 ? 0.5 : 0.0));
        painter.setPen(QPen(c, outer * 0.22, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         centre + QPointF(std::cos(angle) * outer * 0.9, std::sin(angle) * outer * 0.9));
    }
}
