/*
 * Drives UIImageView frame animation on the manual loop's clock. It checks the frames shown, the
 * image restored after a run and whether a timer is left behind, which the loop's pendingCount
 * reveals. A last test checks a UILabel's colour and alignment in the rendered window.
 */
#include "platform/ui/UIImageView.h"

#include "platform/ui/UILabel.h"
#include "tests/platform/ui/UITestSupport.h"

using UIImageViewTest = UITest;

TEST_F(UIImageViewTest, FrameAnimationPlaysItsPassesOnTheClockThenShowsTheImage) {
    Ref<UIImage> still = solidImage(4, 4, Qt::black);
    Ref<UIImage> a = solidImage(4, 4, Qt::red), b = solidImage(4, 4, Qt::green), c = solidImage(4, 4, Qt::blue);
    Ref<UIImageView> view = makeRef<UIImageView>(still.get());
    view->setFrame(CGRectMake(0, 0, 20, 20));
    view->setAnimationImages({a, b, c});
    view->setAnimationDuration(0.3);  // 0.1 s a frame
    view->setAnimationRepeatCount(2);
    window->addSubview(view);

    view->startAnimating();
    // The first frame shows at once, and each 0.1 s step moves on one frame. Six steps give a, b,
    // c, a, b, c, then the still image at 0.6 s.
    std::vector<UIImage*> shown{view->displayedImage()};
    for (int i = 0; i < 6; ++i) {
        loop.advance(0.1);
        shown.push_back(view->displayedImage());
    }
    EXPECT_EQ(shown, (std::vector<UIImage*>{a, b, c, a, b, c, still}));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(pixelNear(render(), 10, 10, Qt::black));

    view->setAnimationRepeatCount(0);  // without end
    view->startAnimating();
    // 10.05 s is 100.5 frames. Frame 100 is 100 mod 3 = 1, which is b, and the extra half frame
    // keeps the check off a frame boundary.
    loop.advance(10.05);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), b.get());
    EXPECT_TRUE(pixelNear(render(), 10, 10, Qt::green));
    view->stopAnimating();
    EXPECT_EQ(view->displayedImage(), still.get());
    EXPECT_EQ(loop.pendingCount(), 0u) << "a stopped animation leaves no timer behind";
}

TEST_F(UIImageViewTest, FreeingAnAnimatingViewStopsItsTimer) {
    Ref<UIImageView> view = makeRef<UIImageView>(CGRectMake(0, 0, 10, 10));
    view->setAnimationImages({solidImage(2, 2, Qt::red), solidImage(2, 2, Qt::blue)});
    view->startAnimating();
    EXPECT_EQ(loop.pendingCount(), 1u);
    // Dropping the last reference frees the view, and its timer must go with it; the advance
    // afterwards would run any timer left behind.
    view = nullptr;
    EXPECT_EQ(loop.pendingCount(), 0u);
    loop.advance(1);
}

TEST_F(UIImageViewTest, LabelDrawsItsTextInItsColourWhereItIsAligned) {
    Ref<UILabel> label = makeRef<UILabel>(CGRectMake(0, 0, 400, 40));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText("WW");
    label->setFont(UIFont::boldSystemFontOfSize(30));
    label->setTextColor(UIColor::colorWithRed(0, 0, 1, 1));
    label->setTextAlignment(UITextAlignment::Right);
    window->addSubview(label);
    QImage image = render();
    // Counts strongly blue pixels, with blue over 200 and red under 100, in columns x0 to x1 - 1
    // across the label's 40 rows.
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int x = x0; x < x1; ++x) {
            for (int y = 0; y < 40; ++y) ink += image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 100;
        }
        return ink;
    };
    EXPECT_EQ(inkIn(0, 80), 0);
    EXPECT_GT(inkIn(320, 400), 50);
    label->setTextAlignment(UITextAlignment::Left);
    image = render();
    EXPECT_GT(inkIn(0, 80), 50);
    EXPECT_EQ(inkIn(320, 400), 0);
}
