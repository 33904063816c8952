/*
 * Tests ProgressHUD on a UIView inside the UITest window, moving time forward with the fixture's
 * loop. The first case is a text overlay that hides after a delay and detaches from its view. The
 * second is an overlay without interaction, whose pending delayed hide is replaced by an immediate
 * one.
 */
#include "platform/ui/ProgressHUD.h"

#include "tests/platform/ui/UITestSupport.h"

using ProgressHUDTest = UITest;

TEST_F(ProgressHUDTest, TextOverlayHidesAfterItsDelayAndLeavesItsView) {
    Ref<UIView> screen = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    window->addSubview(screen);
    Ref<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText("networkTip");
    hud->setRemoveFromSuperViewOnHide(true);
    // The hide waits 2 seconds, so at 1.9 the HUD still shows, and by 2.4 it is gone and removed
    // from screen.
    hud->hide(true, 2.0);
    EXPECT_EQ(ProgressHUD::HUDForView(screen), hud.get());
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), hud.get()) << "it swallows touches";

    loop.advance(1.9);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_TRUE(pixelNear(render(), 240, 140, QColor(0, 0, 0), 60)) << "the dark box is on screen";
    loop.advance(0.5);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(hud->superview(), nullptr);
    // Once removed, the view has no HUD left for hideHUDForView to find.
    EXPECT_FALSE(ProgressHUD::hideHUDForView(screen, false));
}

TEST_F(ProgressHUDTest, AnOverlayWithoutInteractionLetsTouchesThroughAndHidesWithItsView) {
    Ref<UIView> screen = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    window->addSubview(screen);
    Ref<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(screen, false);
    hud->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), screen.get());
    hud->hide(true, 5.0);
    EXPECT_TRUE(ProgressHUD::hideHUDForView(screen, false));  // replaces the pending hide
    EXPECT_EQ(hud->superview(), nullptr);
    loop.advance(6);
    // No timer from the cancelled 5-second hide remains queued.
    EXPECT_EQ(loop.pendingCount(), 0u);
}
