/*
 * Checks VTImageView's rotation timer, its timed image switching with transitions, and its tap
 * notification and dragging. Time is driven by the UI fixture's loop, and touches are sent as
 * window pointer events, so each check runs at exact times and points.
 */
#include "shell/views/VTImageView.h"

#include "tests/platform/ui/UITestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// For a rotation transform, atan2(b, a) gives the angle, in the range -pi to pi.
float angleOf(CGAffineTransform t) { return std::atan2(t.b, t.a); }

struct Listener : Object {
    std::vector<Object*> heard;
    void tipped(const Notification& n) { heard.push_back(n.object.get()); }
};

}  // namespace

using VTImageViewTest = UITest;

TEST_F(VTImageViewTest, RotationTurnsTwoRadiansASecondUntilStopped) {
    Ref<VTImageView> tip = makeRef<VTImageView>();
    tip->setFrame(CGRectMake(0, 97, 11.4f, 11.4f));
    // A step of 0.1 rad every 0.05 s is 2 rad a second. A bound of 0 leaves the timer running with
    // no end, as the check after 100 s shows.
    tip->rotate(0.1f, 0.05, 0);
    loop.advance(1.01);
    float first = angleOf(tip->transform());
    EXPECT_NEAR(first, 1.9f, 1e-3);  // the 20th step shows the angle before it grew
    loop.advance(1.0);
    // std::remainder by 2 pi folds away atan2's wrap-around, so only the 2 rad gained in the
    // second second is compared.
    EXPECT_NEAR(std::remainder(angleOf(tip->transform()) - first - 2.0f, 6.2831853f), 0, 1e-3);
    loop.advance(100);
    EXPECT_TRUE(tip->isTimerRunning());
    tip->stopTimer();
    CGAffineTransform held = tip->transform();
    loop.advance(1);
    EXPECT_TRUE(CGAffineTransformEqualToTransform(held, tip->transform()));

    Ref<VTImageView> bounded = makeRef<VTImageView>();
    // With a bound of 0.52 s the timer stops after 10 steps. The shown angle is 0.9, one step
    // behind 1.0, just as at the first check.
    bounded->rotate(0.1f, 0.05, 0.52);
    loop.advance(2);
    EXPECT_FALSE(bounded->isTimerRunning());
    EXPECT_NEAR(angleOf(bounded->transform()), 0.9f, 1e-3);

    bounded->rotate(0.1f, 0.05, 0);
    bounded = nullptr;  // freeing the view stops its timer
    // Nothing is left pending on the loop once the view is freed.
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(VTImageViewTest, SwitchShowsTheImagesInTurn) {
    Ref<UIImage> a = solidImage(2, 2, Qt::red), b = solidImage(2, 2, Qt::green), c = solidImage(2, 2, Qt::blue);
    Ref<VTImageView> view = makeRef<VTImageView>(nullptr, CGRectMake(0, 0, 20, 20));
    window->addSubview(view);
    // Each image stays for 0.5 s, and the list repeats from a after c.
    view->switchImage({a, b, c}, "push", "fromLeft", 0.5, 0);
    std::vector<UIImage*> shown;
    for (int i = 0; i < 6; ++i) {
        loop.advance(0.5);
        shown.push_back(view->image());
    }
    EXPECT_EQ(shown, (std::vector<UIImage*>{a, b, c, a, b, c}));
    loop.advance(0.25);  // half way through the cross-fade from b to c
    // Mid-transition both green and blue show at the centre pixel.
    QColor mid = render().pixelColor(10, 10);
    EXPECT_GT(mid.green(), 60);
    EXPECT_GT(mid.blue(), 60);
    view->stopTimer();
    loop.advance(2);
    // After stopTimer the image stays on the last one shown, c.
    EXPECT_EQ(view->image(), c.get());
    EXPECT_TRUE(pixelNear(render(), 10, 10, Qt::blue));
}

TEST_F(VTImageViewTest, ATapPostsItsNotificationButADragDoesNot) {
    Ref<Listener> listener = makeRef<Listener>();
    Ref<VTImageView> view = makeRef<VTImageView>(nullptr, CGRectMake(100, 100, 40, 40));
    view->addTarget(listener, notification_selector(&Listener::tipped), "vt_tap");
    window->addSubview(view);
    EXPECT_TRUE(view->isUserInteractionEnabled());

    tap({120, 120});
    // The notification's object is the view itself.
    EXPECT_EQ(listener->heard, std::vector<Object*>{view.get()});

    // Ending exactly on the frame's edge counts as inside.
    window->pointerPressed(0, {120, 120}, loop.now());
    // (140, 140) is the frame's far corner, at 100 + 40.
    window->pointerReleased(0, {140, 140}, loop.now());
    EXPECT_EQ(listener->heard.size(), 2u);

    view->setCanMove(true);
    window->pointerPressed(0, {110, 110}, loop.now());
    window->pointerMoved(0, {210, 160}, loop.now());
    // The press at (110, 110) is 10 points up-left of the centre (120, 120), so moving to (210,
    // 160) puts the centre at (220, 170).
    EXPECT_EQ(view->center(), CGPointMake(220, 170)) << "follows the finger, keeping the grab offset";
    window->pointerReleased(0, {210, 160}, loop.now());
    EXPECT_EQ(listener->heard.size(), 2u) << "a drag posts nothing";

    // With the target removed and dragging off, a tap on the moved view posts nothing.
    view->removeTarget(listener);
    view->setCanMove(false);
    tap({220, 170});
    EXPECT_EQ(listener->heard.size(), 2u);
    NotificationCenter::defaultCenter().removeObserver(listener.get());
}
