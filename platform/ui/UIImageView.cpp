/*
 * Shows either the still image or an animation frame picked by counting timer ticks.
 * startAnimating schedules a repeating main-loop timer whose step() advances the count. step()
 * stops the timer once the repeat count's frames have all been shown. After stopAnimating cancels
 * the timer, displayedImage returns the still image again.
 */
#include "platform/ui/UIImageView.h"

#include "platform/MainLoop.h"
#include "platform/ui/ViewItem.h"

#include <QPainter>

UIImageView::UIImageView() { setUserInteractionEnabled(false); }

UIImageView::UIImageView(CGRect frame) : UIView(frame) { setUserInteractionEnabled(false); }

UIImageView::UIImageView(UIImage* image) : UIImageView() {
    image_ = image;
    // The frame takes the image's size in points, not pixels.
    if (image) setFrame({{0, 0}, image->size()});
}

UIImageView::~UIImageView() {
    // The timer's callback captures this, so the timer is cancelled before the view goes away.
    if (timer_) MainLoop::current().invalidate(timer_);
}

void UIImageView::setImage(UIImage* image) {
    if (image == image_.get()) return;
    image_ = image;
    setNeedsDisplay();
}

void UIImageView::setAnimationImages(std::vector<Ref<UIImage>> images) {
    animationImages_ = std::move(images);
    if (animationImages_.empty()) stopAnimating();
}

void UIImageView::startAnimating() {
    stopAnimating();
    if (animationImages_.empty()) return;
    double n = static_cast<double>(animationImages_.size());
    // Ten images over 2 seconds give 0.2 s per frame; a duration of 0 gives 1/30 s per frame.
    double interval = animationDuration_ > 0 ? animationDuration_ / n : 1.0 / 30;
    frame_ = 0;
    timer_ = MainLoop::current().scheduleTimer(interval, true, [this] { step(); }, this);
    setNeedsDisplay();
}

void UIImageView::stopAnimating() {
    if (!timer_) return;
    MainLoop::current().invalidate(timer_);
    timer_ = 0;
    setNeedsDisplay();
}

void UIImageView::step() {
    ++frame_;
    // With 4 images and 3 repeats the total is 12, and the twelfth tick stops the timer.
    std::size_t total = animationImages_.size() * static_cast<std::size_t>(animationRepeatCount_);
    if (animationRepeatCount_ > 0 && frame_ >= total) return stopAnimating();
    setNeedsDisplay();
}

UIImage* UIImageView::displayedImage() const {
    // The modulo wraps the tick count into the list on each pass.
    if (timer_ && !animationImages_.empty()) return animationImages_[frame_ % animationImages_.size()].get();
    return image_.get();
}

void UIImageView::drawContent(QPainter& painter) {
    CGRect b = bounds();
    drawImage(painter, displayedImage(), QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

void UIImageView::drawCrossFade(QPainter& painter, const UIImage* from, const UIImage* to, double progress) {
    CGRect b = bounds();
    QRectF rect(b.origin.x, b.origin.y, b.size.width, b.size.height);
    // Both fades are scaled by the painter's current opacity, which is restored afterwards.
    qreal base = painter.opacity();
    painter.setOpacity(base * (1 - progress));
    drawImage(painter, from, rect);
    painter.setOpacity(base * progress);
    drawImage(painter, to, rect);
    painter.setOpacity(base);
}
