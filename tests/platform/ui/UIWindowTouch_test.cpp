/*
 * Tests touch delivery through UIWindow. Pointer events are hit-tested to a view, passed up the
 * responder chain when nothing handles them, and drive UIButton tracking and target actions.
 * Logging wraps a view or controller so each touch phase it gets is recorded and then forwarded to
 * nextResponder through a member pointer, unless keep is set. Target records which button action
 * ran, and each test compares the recorded sequence with what its arrangement should produce.
 */
#include "platform/ui/UIWindow.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "tests/platform/ui/UITestSupport.h"

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

/// A view or controller that logs the touches it gets and passes them on unless told to keep them.
template <class Base>
struct Logging : Base {
    Log* log = nullptr;
    std::string name;
    bool keep = false;
    // Records the name and phase, then calls the same phase on the next responder; with keep set,
    // or with no next responder, the touch stops here.
    void note(const char* phase, const UITouchSet& t, UIEvent* e, void (UIResponder::*next)(const UITouchSet&, UIEvent*)) {
        log->push_back(name + " " + phase);
        // this->Base:: reaches the member of the dependent base, and void() gives both branches of
        // the conditional the type void.
        if (!keep) (this->Base::nextResponder() ? (this->Base::nextResponder()->*next)(t, e) : void());
    }
    void touchesBegan(const UITouchSet& t, UIEvent* e) override { note("began", t, e, &UIResponder::touchesBegan); }
    void touchesMoved(const UITouchSet& t, UIEvent* e) override { note("moved", t, e, &UIResponder::touchesMoved); }
    void touchesEnded(const UITouchSet& t, UIEvent* e) override { note("ended", t, e, &UIResponder::touchesEnded); }
    void touchesCancelled(const UITouchSet& t, UIEvent* e) override {
        note("cancelled", t, e, &UIResponder::touchesCancelled);
    }
};

struct Target : Object {
    Log* log = nullptr;
    void pressed() { log->push_back("pressed"); }
    // Records whether the button passed itself as the sender.
    void pressedBy(Object* sender) { log->push_back(sender ? "pressed by sender" : "pressed by nobody"); }
};

}  // namespace

using UIWindowTouchTest = UITest;

TEST_F(UIWindowTouchTest, UnhandledTouchesBubbleThroughViewsToTheController) {
    Log log;
    Ref<Logging<UIViewController>> controller = makeRef<Logging<UIViewController>>();
    controller->log = &log;
    controller->name = "controller";
    window->setRootViewController(controller);
    Ref<UIView> card = makeRef<UIView>(CGRectMake(100, 100, 100, 100));
    Ref<UIImageView> picture = makeRef<UIImageView>(CGRectMake(10, 10, 50, 50));
    picture->setUserInteractionEnabled(true);  // takes the touch, handles nothing
    card->addSubview(picture);
    controller->view()->addSubview(card);

    // The press lands on picture (window 110..160), and since neither it nor the plain views
    // handle touches, every phase reaches the controller.
    window->pointerPressed(0, {120, 120}, 0);
    // The move leaves picture, but the touch stays with the view it began in, so the same chain
    // reports it.
    window->pointerMoved(0, {60, 125}, 0.1);
    window->pointerReleased(0, {60, 125}, 0.2);
    EXPECT_EQ(log, (Log{"controller began", "controller moved", "controller ended"}));

    CGPoint seen{-1, -1};
    // Probe records where the touch lands in its own coordinates, then logs as Logging does.
    struct Probe : Logging<UIView> {
        CGPoint* seen;
        void touchesBegan(const UITouchSet& t, UIEvent* e) override {
            *seen = touchLocationInView(t.anyObject(), this);
            Logging<UIView>::touchesBegan(t, e);
        }
    };
    Ref<Probe> swallow = makeRef<Probe>();
    swallow->setFrame(CGRectMake(300, 0, 180, 320));
    swallow->log = &log;
    swallow->name = "panel";
    swallow->keep = true;  // overrides the touch operations with nothing: the chain stops
    swallow->seen = &seen;
    controller->view()->addSubview(swallow);
    log.clear();
    window->pointerPressed(0, {350, 40}, 1);
    window->pointerReleased(0, {350, 40}, 1.1);
    EXPECT_EQ(log, (Log{"panel began", "panel ended"}));
    // The location is in swallow's coordinates: 350 - 300 = 50, with y unchanged.
    EXPECT_EQ(seen, CGPointMake(50, 40));
}

TEST_F(UIWindowTouchTest, ATouchedWindowIsFreedWithItsControllerOnceTheTouchesEnd) {
    struct Watched : UIViewController {
        bool* freed = nullptr;
        ~Watched() override { *freed = true; }
    };
    bool freed = false;
    {
        // Only this Ref holds the second window, so after the touch ends, leaving the block must
        // free the window and its controller.
        Ref<UIWindow> other = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        Ref<Watched> controller = makeRef<Watched>();
        controller->freed = &freed;
        other->setRootViewController(controller);
        other->pointerPressed(0, {120, 120}, 0);
        other->pointerMoved(0, {60, 125}, 0.1);
        other->pointerReleased(0, {60, 125}, 0.2);
    }
    EXPECT_TRUE(freed) << "the window's touch tracking must not keep the window alive";
}

TEST_F(UIWindowTouchTest, ButtonsSendTouchUpInsideWithinTheirSlopAndNotWhenDisabled) {
    Log log;
    Ref<Target> target = makeRef<Target>();
    target->log = &log;
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(100, 100, 40, 20));
    button->addTarget(target, callfunc_selector(&Target::pressed), UIControlEventTouchUpInside);
    button->addTarget(target, callfuncO_selector(&Target::pressedBy), UIControlEventTouchUpInside);
    int outside = 0;
    button->addAction([&](UIControl*) { ++outside; }, UIControlEventTouchUpOutside);
    window->addSubview(button);

    window->pointerPressed(0, {110, 110}, 0);
    EXPECT_TRUE(button->isHighlighted());
    // The button's right edge is at 140, and a release at 180 still counts as inside.
    window->pointerMoved(0, {180, 110}, 0.1);  // 40 points past the edge: still inside the slop
    window->pointerReleased(0, {180, 110}, 0.2);
    // Both targets run in the order they were added, and pressedBy gets the button as its sender.
    EXPECT_EQ(log, (Log{"pressed", "pressed by sender"}));
    EXPECT_FALSE(button->isHighlighted());

    window->pointerPressed(0, {110, 110}, 1);
    // 300 is 160 points past the edge, which is outside the slop, so the highlight goes.
    window->pointerMoved(0, {300, 110}, 1.1);
    EXPECT_FALSE(button->isHighlighted());
    window->pointerReleased(0, {300, 110}, 1.2);
    EXPECT_EQ(outside, 1);
    // Touch-up outside runs the action block but neither target.
    EXPECT_EQ(log.size(), 2u);

    button->setEnabled(false);
    tap({110, 110});
    EXPECT_EQ(log.size(), 2u);
    button->setEnabled(true);
    // removeTarget drops both of target's selectors at once, since the later tap adds nothing to
    // the log.
    button->removeTarget(target);
    tap({110, 110});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UIWindowTouchTest, ButtonDrawsBackgroundStretchedAndImageCentredAtItsSize) {
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(100, 100, 60, 40));
    // A 2 by 2 background stretched to 60 by 40 covers the corner pixel at (102, 102).
    button->setBackgroundImage(solidImage(2, 2, Qt::green), UIControlStateNormal);
    button->setImage(solidImage(20, 10, Qt::blue), UIControlStateNormal);
    window->addSubview(button);
    QImage image = render();
    EXPECT_TRUE(pixelNear(image, 102, 102, Qt::green));
    // The button's centre is (130, 120), so the 20-point image spans x 120..140 and pixel 118
    // shows the background.
    EXPECT_TRUE(pixelNear(image, 130, 120, Qt::blue));
    EXPECT_TRUE(pixelNear(image, 118, 120, Qt::green)) << "the image keeps its 20 points";

    window->pointerPressed(0, {130, 120}, 0);  // highlighted: the normal image darkened
    QImage pressed = render();
    EXPECT_LT(pressed.pixelColor(130, 120).blue(), 200);
    // Releases the touch so none is left tracked after the test.
    window->pointerReleased(0, {130, 120}, 0.1);
}
