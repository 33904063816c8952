/*
 * Shows an ad picture in a child image view that folds into a zero-height line at its vertical
 * middle and unfolds back. A tap on the unfolded picture opens the ad address. initWithImage
 * builds the picture and attaches the view to its parent. setImage and setHidden set the fold
 * state that touchesEnded checks.
 */
#include "shell/views/VellAdView.h"

#include "platform/NotificationCenter.h"
#include "platform/URLOpener.h"
#include "platform/UITouch.h"

Ref<VellAdView> VellAdView::viewWithImage(UIImage* image, UIView* parent, CGRect frame) {
    return create<VellAdView>(&VellAdView::initWithImage, image, parent, frame);
}

bool VellAdView::initWithImage(UIImage* image, UIView* parent, CGRect frame) {
    if (!parent) return false;
    setFrame(frame);
    imageView_ = makeRef<UIImageView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    addSubview(imageView_.get());
    setImage(image);
    parent->addSubview(this);
    return true;
}

void VellAdView::setImage(UIImage* image) {
    imageView_->setImage(image);
    setHidden(false);
}

void VellAdView::setHidden(bool hidden) {
    const float w = bounds().size.width, h = bounds().size.height;
    // For a 100x40 view, open is (0,0,100,40) and folded is (0,20,100,0).
    const CGRect open = CGRectMake(0, 0, w, h), folded = CGRectMake(0, h / 2, w, 0);
    folded_ = hidden;
    // Jumps to the starting frame first, so the 0.1 s animation always runs the whole way from
    // open to folded or back.
    imageView_->setFrame(hidden ? open : folded);
    UIView::beginAnimations("vellAdView");
    UIView::setAnimationDuration(0.1);
    imageView_->setFrame(hidden ? folded : open);
    UIView::commitAnimations();
}

void VellAdView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    const CGPoint at = touchLocationInView(touches.anyObject(), this);
    // A tap posted while the picture is folded, or one outside it, opens nothing.
    if (!folded_ && CGRectContainsPoint(imageView_->frame(), at)) openVellAdUrl();
}

void VellAdView::openVellAdUrl() {
    if (!URLOpener::isWebURL(vellAdUrl_)) return;
    if (openInApp_)
        NotificationCenter::defaultCenter().postNotification(kTmallWebviewNotification, nullptr, Value(vellAdUrl_));
    else
        URLOpener::openWebURL(vellAdUrl_);
}
