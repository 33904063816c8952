/*
 * Draws a dark rounded box centred in the view's bounds, with the wheel subview and an optional
 * label, and fades the whole view's alpha in and out. show and hide share showing_: hide's
 * completion stops the wheel and removes the view only if no show came during the fade. show and
 * hide also cancel any delayed hide queued on the main loop for this object, and the destructor
 * does the same, so a queued hide never reaches a freed overlay.
 */
#include "platform/ui/ProgressHUD.h"

#include "platform/MainLoop.h"
#include "platform/ui/ViewItem.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr double kFade = 0.3;  // seconds
const UIFont kLabelFont = UIFont::boldSystemFontOfSize(16);
}  // namespace

Ref<ProgressHUD> ProgressHUD::showHUDAddedTo(UIView* view, bool animated) {
    if (!view) return nullptr;
    Ref<ProgressHUD> hud = makeRef<ProgressHUD>(view->bounds());
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

ProgressHUD* ProgressHUD::HUDForView(UIView* view) {
    if (!view) return nullptr;
    const auto& subs = view->subviews();
    // Subviews are searched from the end, so the one added last is found first.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto* hud = dynamic_cast<ProgressHUD*>(it->get())) return hud;
    }
    return nullptr;
}

bool ProgressHUD::hideHUDForView(UIView* view, bool animated) {
    ProgressHUD* hud = HUDForView(view);
    if (!hud) return false;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

ProgressHUD::ProgressHUD(CGRect frame) : UIView(frame) {
    wheel_ = makeRef<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    addSubview(wheel_);
    setAlpha(0);
}

ProgressHUD::~ProgressHUD() { MainLoop::current().cancelPreviousPerformRequests(this); }

CGRect ProgressHUD::boxRect() const {
    CGRect b = bounds();
    // The box is 100 wide, or the label width plus 30 when that is larger, and it is 50 tall in
    // text mode, else 100. A label 150 wide gives a 180 by 100 box, centred in the bounds.
    float w = 100, h = mode_ == Mode::Text ? 50 : 100;
    if (!text_.empty()) w = std::max(w, static_cast<float>(QFontMetricsF(qFont(kLabelFont)).horizontalAdvance(
                                                QString::fromStdString(text_))) + 30);
    return CGRectMake(b.origin.x + (b.size.width - w) / 2, b.origin.y + (b.size.height - h) / 2, w, h);
}

void ProgressHUD::setMode(Mode mode) {
    mode_ = mode;
    // The wheel stays hidden in text mode and while the overlay is not showing.
    wheel_->setHidden(mode == Mode::Text || !showing_);
    setNeedsDisplay();
}

void ProgressHUD::setLabelText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

void ProgressHUD::show(bool animated) {
    MainLoop::current().cancelPreviousPerformRequests(this);
    showing_ = true;
    CGRect box = boxRect();
    // With a label, the wheel sits 38 below the box top, leaving the bottom band for the label,
    // which is drawn from 34 above the box bottom.
    wheel_->setCenter({box.origin.x + box.size.width / 2, box.origin.y + (text_.empty() ? box.size.height / 2 : 38)});
    if (mode_ == Mode::Indeterminate) wheel_->startAnimating();
    if (!animated) return setAlpha(1);
    UIView::animateWithDuration(kFade, [this] { setAlpha(1); });
}

void ProgressHUD::hide(bool animated) {
    MainLoop::current().cancelPreviousPerformRequests(this);
    if (!showing_) return;
    showing_ = false;
    // keep holds a reference until the fade's completion runs, so the overlay cannot be freed
    // mid-fade, even after it leaves its view.
    Ref<ProgressHUD> keep(this);
    auto done = [this, keep](bool) {
        // A show during the fade-out sets showing_ again; the wheel then keeps turning and the
        // overlay stays.
        if (showing_) return;
        wheel_->stopAnimating();
        if (removeOnHide_) removeFromSuperview();
    };
    if (!animated) {
        setAlpha(0);
        return done(true);
    }
    UIView::animateWithDuration(kFade, [this] { setAlpha(0); }, done);
}

void ProgressHUD::hide(bool animated, double delay) {
    MainLoop::current().cancelPreviousPerformRequests(this);
    MainLoop::current().performAfterDelay(this, delay, [this, animated] { hide(animated); });
}

void ProgressHUD::drawContent(QPainter& painter) {
    CGRect box = boxRect();
    QRectF rect(box.origin.x, box.origin.y, box.size.width, box.size.height);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(rect, 10, 10);
    if (text_.empty()) return;
    painter.setPen(Qt::white);
    painter.setFont(qFont(kLabelFont));
    QRectF line = mode_ == Mode::Text ? rect : QRectF(rect.left(), rect.bottom() - 34, rect.width(), 24);
    painter.drawText(line, Qt::AlignCenter, QString::fromStdString(text_));
}
