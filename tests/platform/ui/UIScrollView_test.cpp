/*
 * Checks paging, the delayed hand-over of touches to content, and touch cancelling in
 * UIScrollView, using a Shelf of nine button cells in a paging strip. Each drag is fed as a press,
 * five moves 0.01 s apart and a release, all stamped with the manual loop's clock, so the scroll
 * view sees real speeds and delays. After a release the content offset holds its target at once,
 * while the presentation reaches it within 0.5 s.
 */
#include "platform/ui/UIScrollView.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "tests/platform/ui/UITestSupport.h"

namespace {

/// A paging shelf of nine 78-point cells in a 312-point strip, as the home screen's car carries.
struct Shelf {
    // The strip is one 312-point page wide and its content is 9 x 78 = 702 wide, so offsets run
    // from 0 to 702 - 312 = 390.
    Ref<UIScrollView> strip = makeRef<UIScrollView>(CGRectMake(20.5f, 109.5f, 312, 102));
    std::vector<Ref<UIButton>> buttons;
    int taps = 0;
    Shelf(UIWindow* window, bool cancelContent) {
        strip->setPagingEnabled(true);
        strip->setCanCancelContentTouches(cancelContent);
        for (int i = 0; i < 9; ++i) {
            // Cell i starts at 5 + 78 i. Its 57-point logo, placed at (5, 5) in the cell, spans
            // window x 30.5 to 87.5 in the first cell and 108.5 to 165.5 in the second, and y
            // 126.5 to 183.5.
            Ref<UIImageView> cell = makeRef<UIImageView>(CGRectMake(5 + 78.0f * i, 12, 68, 80));
            cell->setUserInteractionEnabled(true);
            Ref<UIButton> logo = makeRef<UIButton>(CGRectMake(5, 5, 57, 57));
            logo->addAction([this](UIControl*) { ++taps; }, UIControlEventTouchUpInside);
            cell->addSubview(logo);
            strip->addSubview(cell);
            buttons.push_back(logo);
        }
        strip->setContentSize({78 * 9, 102});
        window->addSubview(strip);
    }
};

}  // namespace

using UIScrollViewTest = UITest;

TEST_F(UIScrollViewTest, PagingSettlesOnPagesAndTheLastOneStopsAtTheContentEnd) {
    Shelf shelf(window, false);
    struct Drag {
        const char* what;
        float from, to;  // window x of the finger
        float settle;    // content offset reached
    } drags[] = {
        {"a short drag springs back", 200, 170, 0},
        {"a fifth of a page turns it", 300, 200, 312},
        {"the last page stops at 702 - 312", 300, 100, 390},
        {"past the end springs back", 300, 100, 390},
        {"back one page from the clamped last one", 100, 250, 312},
        {"past the start springs back", 100, 450, 0},
    };
    // The drags run in order and each starts where the last one settled, so the cases settle in
    // turn on 0, 312, 390, 390, 312 and 0.
    for (const Drag& d : drags) {
        window->pointerPressed(0, {d.from, 150}, loop.now());
        for (int i = 1; i <= 5; ++i) {
            loop.advance(0.01);
            window->pointerMoved(0, {d.from + (d.to - d.from) * i / 5, 150}, loop.now());
        }
        EXPECT_TRUE(shelf.strip->isDragging()) << d.what;
        window->pointerReleased(0, {d.to, 150}, loop.now());
        EXPECT_EQ(shelf.strip->contentOffset().x, d.settle) << d.what;
        loop.advance(0.5);
        EXPECT_EQ(shelf.strip->presentationState().bounds.origin.x, d.settle) << d.what;
    }
    EXPECT_EQ(shelf.taps, 0) << "drags never press a logo";
}

TEST_F(UIScrollViewTest, ContentGetsTapsAfterTheDelayAndKeepsHeldTouchesWhenNotCancellable) {
    Shelf shelf(window, false);
    tap({60, 150});  // inside the first logo
    EXPECT_EQ(shelf.taps, 1);

    window->pointerPressed(0, {60, 150}, loop.now());
    loop.advance(0.2);  // the logo has the touch now
    EXPECT_TRUE(shelf.buttons[0]->isHighlighted());
    // x 20 lies left of the logo's edge at 30.5, yet the release there still counts as a tap on
    // it.
    window->pointerMoved(0, {20, 150}, loop.now());
    EXPECT_FALSE(shelf.strip->isDragging()) << "content touches are not cancelled";
    window->pointerReleased(0, {20, 150}, loop.now());
    EXPECT_EQ(shelf.taps, 2);
    EXPECT_EQ(shelf.strip->contentOffset().x, 0);
}

TEST_F(UIScrollViewTest, CancellableContentLosesItsTouchWhenTheFingerDrags) {
    Shelf shelf(window, true);
    int cancels = 0;
    shelf.buttons[1]->addAction([&](UIControl*) { ++cancels; }, UIControlEventTouchCancel);
    window->pointerPressed(0, {140, 150}, loop.now());
    loop.advance(0.2);
    // An 80-point drag to the left, more than a fifth of the 312-point page, cancels the held logo
    // and turns the strip to 312.
    window->pointerMoved(0, {60, 150}, loop.now());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(shelf.strip->isDragging());
    window->pointerReleased(0, {60, 150}, loop.now());
    EXPECT_EQ(shelf.strip->contentOffset().x, 312);
    EXPECT_EQ(shelf.taps, 0);
}
