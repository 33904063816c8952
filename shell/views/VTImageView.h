#pragma once
// The maker's image view with timed effects: endless or bounded rotation, image switching
// with a transition, animated moves and resizes, dragging with the finger and a tap that posts
// a notification. The stop sign uses its rotation for the spinning tip beside the current
// category. Its timers run on the main loop; the view owns them, so freeing the view stops
// every timer it started.
#include "platform/NotificationCenter.h"
#include "platform/ui/UIImageView.h"

#include <string>
#include <vector>

class VTImageView;

/// Touch reports of a VTImageView; each operation is optional.
class VTImageViewDelegate {
public:
    virtual ~VTImageViewDelegate() = default;
    virtual void touchesBegan(const UITouchSet&, VTImageView*) {}
    virtual void touchesMoved(const UITouchSet&, VTImageView*) {}
    virtual void touchesEnded(const UITouchSet&, VTImageView*) {}
    virtual void touchesCancelled(const UITouchSet&, VTImageView*) {}
};

/// A notification handler of a target.
using SEL_NotificationHandler = void (Object::*)(const Notification&);
template <class T>
SEL_NotificationHandler notification_selector(void (T::*m)(const Notification&)) {
    return selector<SEL_NotificationHandler>(m);
}

class VTImageView : public UIImageView {
public:
    /// The plain initialiser: no image, empty frame.
    VTImageView() = default;
    /// Shows image in frame; baseRect and baseCenter remember them.
    VTImageView(UIImage* image, CGRect frame);
    ~VTImageView() override;

    VTImageViewDelegate* delegate() const { return delegate_; }
    void setDelegate(VTImageViewDelegate* delegate) { delegate_ = delegate; }
    CGRect baseRect() const { return baseRect_; }
    CGPoint baseCenter() const { return baseCenter_; }
    bool canMove() const { return canMove_; }
    /// YES also turns touch input on.
    void setCanMove(bool canMove);

    /// Turns touch input on; target observes name (any sender) with action, and a tap posts name.
    void addTarget(Object* target, SEL_NotificationHandler action, const std::string& name);
    /// Stops the tap's notification and target's observing of it.
    void removeTarget(Object* target);

    /// Moves the centre to point in an animation of seconds.
    void moveToPoint(CGPoint point, double seconds);
    /// Sets the frame in an animation of seconds.
    void scaleTo(CGRect frame, double seconds);
    /// Shows image with a transition of seconds (ease-in-ease-out) of type and subtype (kept; drawn as a cross-fade).
    void chnageToImage(UIImage* image, const std::string& type, const std::string& subtype, double seconds);
    /// Shows images in turn, one every seconds, each with the transition; stops after until seconds when until > 0.
    void switchImage(std::vector<Ref<UIImage>> images, const std::string& type, const std::string& subtype,
                     double seconds, double until);
    /// Shows the next image of the switch.
    void switchImage();
    /// Turns the view by radians every seconds; stops after until seconds when until > 0 (0: without end).
    void rotate(float radians, double seconds, double until);
    /// One turn step: the transform becomes the rotation by the current angle, then the angle grows.
    void rotateImage();
    /// Drops the switched images and stops the current timer.
    void stopTimer();
    /// True while the current switch or rotation timer runs.
    bool isTimerRunning() const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    void drawContent(QPainter& painter) override;

private:
    void stopAfter(double until);
    void fadeStep();

    VTImageViewDelegate* delegate_ = nullptr;  // not retained
    CGRect baseRect_ = CGRectZero;
    CGPoint baseCenter_;
    bool canPost_ = false;
    std::string postName_;
    Object* postTarget_ = nullptr;             // the observer added by addTarget (not retained)
    bool canMove_ = false;
    bool hasMoved_ = false;
    CGPoint firstTouch_;
    CGPoint piancha_;
    CGPoint lastTouch_;
    std::vector<Ref<UIImage>> swithImageArray_;
    int switchIndex_ = 0;
    uint64_t timer_ = 0;                       // the current switch or rotation timer
    std::string transition_;
    std::string from_;
    double duration_ = 0;
    float rotate_ = 0;
    float angle_ = 0;
    Ref<UIImage> fadingFrom_;                  // the image fading out during a transition
    double fadeStart_ = 0, fadeDuration_ = 0;  // main-loop time and length of the transition
    uint64_t fadeTimer_ = 0;
};
