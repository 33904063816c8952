/*
 * Runs the timed effects of an image view on the main loop. One repeating timer in timer_ drives
 * either image switching or rotation, and an optional delayed call stops it. During each image
 * change a second timer redraws a cross-fade 60 times a second: chnageToImage records the outgoing
 * image, fadeStep ends the fade when its length has passed, and drawContent blends old and new by
 * the eased elapsed fraction. Touches drag the view by a fixed offset when canMove_ is set, and
 * post postName_ on a tap that neither moved nor ended outside the frame. Every timer and delayed
 * call is registered with this view as owner, so the destructor can cancel them all.
 */
#include "shell/views/VTImageView.h"

#include "platform/MainLoop.h"
#include "platform/ui/UIViewAnimator.h"

#include <cmath>

namespace {
// One full turn in radians, the bound within which rotateImage keeps angle_.
constexpr double kTwoPi = 6.283185307179586;
// Redraw interval of a cross-fade: 60 steps per second.
constexpr double kFadeFrame = 1.0 / 60;
}  // namespace

VTImageView::VTImageView(UIImage* image, CGRect frame) {
    setImage(image);
    setFrame(frame);
    // Recorded once here; later moves, scales or drags leave baseRect_ and baseCenter_ unchanged.
    baseRect_ = frame;
    baseCenter_ = center();
}

VTImageView::~VTImageView() {
    MainLoop::current().invalidateAll(this);  // every timer and delayed stop this view started
}

void VTImageView::setCanMove(bool canMove) {
    canMove_ = canMove;
    // Turning movement off leaves touch input on, because taps may still need to post.
    if (canMove) setUserInteractionEnabled(true);
}

void VTImageView::addTarget(Object* target, SEL_NotificationHandler action, const std::string& name) {
    setUserInteractionEnabled(true);
    // Without a target or action no observer is added, but taps still post name.
    if (target && action) {
        NotificationCenter::defaultCenter().addObserver(target, name, [target, action](const Notification& n) {
            (target->*action)(n);
        });
    }
    // A later addTarget replaces the remembered target and name; removeTarget then uses only the
    // latest name.
    postTarget_ = target;
    postName_ = name;
    canPost_ = true;
}

void VTImageView::removeTarget(Object* target) {
    // Only the registration made by addTarget goes: the target may observe other names on its own.
    if (target) NotificationCenter::defaultCenter().removeObserver(target, postName_);
    // Posting stops through canPost_ even when another target is passed; only the remembered
    // target is forgotten.
    if (target == postTarget_) postTarget_ = nullptr;
    canPost_ = false;
    postName_.clear();
}

void VTImageView::moveToPoint(CGPoint point, double seconds) {
    // The centre set inside the block is where the animation moves over seconds.
    UIView::beginAnimations("", nullptr);
    UIView::setAnimationDuration(seconds);
    setCenter(point);
    UIView::commitAnimations();
}

void VTImageView::scaleTo(CGRect frame, double seconds) {
    UIView::beginAnimations("", nullptr);
    UIView::setAnimationDuration(seconds);
    setFrame(frame);
    UIView::commitAnimations();
}

void VTImageView::chnageToImage(UIImage* image, const std::string& type, const std::string& subtype, double seconds) {
    // An empty type or subtype keeps the previous one, so the settings chosen by switchImage
    // persist.
    if (!type.empty()) transition_ = type;
    if (!subtype.empty()) from_ = subtype;
    MainLoop& loop = MainLoop::current();
    // Cancels a running fade, so a new change starts its own timer instead of running two at once.
    if (fadeTimer_) loop.invalidate(fadeTimer_);
    fadeTimer_ = 0;
    // With seconds <= 0, or with no image on screen, fadingFrom_ stays null and the image swaps at
    // once.
    fadingFrom_ = seconds > 0 ? Ref<UIImage>(displayedImage()) : nullptr;
    setImage(image);
    if (!fadingFrom_) return;
    fadeStart_ = loop.now();
    fadeDuration_ = seconds;
    // Owned by this view, so invalidateAll in the destructor cancels it.
    fadeTimer_ = loop.scheduleTimer(kFadeFrame, true, [this] { fadeStep(); }, this);
}

void VTImageView::fadeStep() {
    // Once the fade length has passed, fadingFrom_ is cleared, so the final redraw falls back to
    // drawing the new image alone.
    if (MainLoop::current().now() - fadeStart_ >= fadeDuration_) {
        MainLoop::current().invalidate(fadeTimer_);
        fadeTimer_ = 0;
        fadingFrom_ = nullptr;
    }
    setNeedsDisplay();
}

void VTImageView::drawContent(QPainter& painter) {
    if (!fadingFrom_) return UIImageView::drawContent(painter);
    // Elapsed fraction of the fade: 0.25 s into a 0.5 s fade gives t = 0.5, which is then eased
    // before blending.
    double t = (MainLoop::current().now() - fadeStart_) / fadeDuration_;
    drawCrossFade(painter, fadingFrom_.get(), image(), animationCurveValue(UIViewAnimationCurve::EaseInOut, t));
}

void VTImageView::switchImage(std::vector<Ref<UIImage>> images, const std::string& type, const std::string& subtype,
                              double seconds, double until) {
    swithImageArray_ = std::move(images);
    transition_ = type;
    from_ = subtype;
    duration_ = seconds;
    // The first image appears only after seconds, and each fade lasts as long as the interval.
    // timer_ is overwritten without cancelling an earlier timer, so stopTimer reaches only the
    // latest.
    timer_ = MainLoop::current().scheduleTimer(seconds, true, [this] { switchImage(); }, this);
    stopAfter(until);
}

void VTImageView::switchImage() {
    if (swithImageArray_.empty()) return;
    // Wraps the index: with three images it runs 0, 1, 2, 0. The index is not reset for a new
    // array, so a shorter array starts over at 0.
    if (switchIndex_ >= static_cast<int>(swithImageArray_.size())) switchIndex_ = 0;
    chnageToImage(swithImageArray_[static_cast<std::size_t>(switchIndex_)], transition_, from_, duration_);
    ++switchIndex_;
}

void VTImageView::rotate(float radians, double seconds, double until) {
    rotate_ = radians;
    timer_ = MainLoop::current().scheduleTimer(seconds, true, [this] { rotateImage(); }, this);
    stopAfter(until);
}

void VTImageView::rotateImage() {
    // The angle is applied before it advances, so the first tick shows angle 0 and a step r
    // appears only on the second tick.
    setTransform(CGAffineTransformMakeRotation(angle_));
    // Kept within one turn, so a tip that spins for days keeps its step.
    angle_ = static_cast<float>(std::fmod(static_cast<double>(angle_) + rotate_, kTwoPi));
}

void VTImageView::stopAfter(double until) {
    // until <= 0 schedules nothing, so the effect runs until stopTimer or the view's destruction.
    if (until > 0) MainLoop::current().performAfterDelay(this, until, [this] { stopTimer(); });
}

void VTImageView::stopTimer() {
    // With the array empty, any remaining switch tick returns early.
    swithImageArray_.clear();
    if (timer_) MainLoop::current().invalidate(timer_);
    timer_ = 0;
}

bool VTImageView::isTimerRunning() const { return timer_ != 0 && MainLoop::current().isValid(timer_); }

void VTImageView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    // Holds a reference, so the view outlives a delegate callback that removes or releases it.
    Ref<VTImageView> keep(this);
    hasMoved_ = false;
    if (superview()) superview()->bringSubviewToFront(this);
    // Both points are in the superview's coordinates, the same as center() and frame().
    firstTouch_ = lastTouch_ = touchLocationInView(touches.anyObject(), superview());
    // Offset from the touch to the centre keeps the grip: a touch 10 pt left of centre gives x =
    // 10, so the centre stays 10 pt right of the finger.
    if (canMove_) piancha_ = {center().x - firstTouch_.x, center().y - firstTouch_.y};
    if (delegate_) delegate_->touchesBegan(touches, this);
}

void VTImageView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    Ref<VTImageView> keep(this);
    if (canMove_) {
        hasMoved_ = true;
        CGPoint at = touchLocationInView(touches.anyObject(), superview());
        setCenter({at.x + piancha_.x, at.y + piancha_.y});
    }
    if (delegate_) delegate_->touchesMoved(touches, this);
}

void VTImageView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    Ref<VTImageView> keep(this);
    lastTouch_ = touchLocationInView(touches.anyObject(), superview());
    CGRect f = frame();
    // Inclusive bounds: a release exactly on the frame's edge still counts as inside.
    bool inside = lastTouch_.x >= f.origin.x && lastTouch_.x <= f.origin.x + f.size.width && lastTouch_.y >= f.origin.y &&
                  lastTouch_.y <= f.origin.y + f.size.height;
    if (canPost_ && !hasMoved_ && inside) NotificationCenter::defaultCenter().postNotification(postName_, this);
    if (delegate_) delegate_->touchesEnded(touches, this);
}

void VTImageView::touchesCancelled(const UITouchSet& touches, UIEvent*) {
    Ref<VTImageView> keep(this);
    if (delegate_) delegate_->touchesCancelled(touches, this);
}
