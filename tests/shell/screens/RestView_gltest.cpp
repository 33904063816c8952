// The rest screen over a running game: the engine's frame loop stops under it and runs again
// after it, and the game's banner is borrowed and given back through the game's banner service.
#include "shell/screens/RestView.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "game/GameController.h"
#include "platform/Bundle.h"
#include "platform/MainLoop.h"
#include "platform/Settings.h"
#include "platform/ui/UIGLHostView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/services/GameBannerService.h"
#include "shell/services/RestTimeScheduler.h"
#include "shell/services/VantroAdUtil.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/GLApplication.h"

#include <gtest/gtest.h>

TEST(RestViewOverGameTest, TheGameStopsUnderTheRestScreenAndRunsAgainAfter) {
    ASSERT_TRUE(ensureGLWidgetApplication());
    // A scratch home and bundle are set through the environment; the Info.plist store value web is
    // what allows the banner requested below.
    ScratchDir home;
    ScopedEnv root("APPBOX_HOME_ROOT", home.path() + "/home");
    ScopedEnv bundle("APPBOX_BUNDLE", home.path() + "/Bundle");
    home.write("Bundle/Info.plist", "<plist version=\"1.0\"><dict><key>store</key><string>web</string></dict></plist>");
    // The bundle and settings are reset after the variables are set, and again at the end, so only
    // this test reads them from the scratch paths.
    Bundle::resetMainBundle();
    Settings::resetStandardSettings();
    ManualMainLoop loop;
    MainLoop::install(&loop);
    {
        Ref<UIWindow> window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyWindow();
        Ref<UIViewController> host = makeRef<UIViewController>();
        window->setRootViewController(host.get());
        // Any game's banner is hosted by host, which the ad helper then reports as its root
        // controller.
        GameBannerService::install([&host](GameController*) { return host.get(); });
        RestView::installPresenter();
        VantroAdUtil* ads = VantroAdUtil::shareVantroAdUtil();

        Ref<GameController> game = create<GameController>(&GameController::init);
        ASSERT_NE(game->view(), nullptr);
        // The game's GL view is added before the banner is requested, so the banner lands above
        // it.
        host->view()->addSubview(UIGLHostView::viewForLayer(game->view()->layer()).get());
        EXPECT_EQ(ads->rootViewController(), host.get());
        bannerService().requestADViewWithSize(0, CGPointMake(80, -5));
        Ref<UIView> banner(ads->getADView());
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->superview(), host->view());
        EXPECT_EQ(host->view()->subviews().back().get(), banner.get());  // above the GL view

        auto* director = dynamic_cast<VXDirectorDisplayLink*>(VXDirector::sharedDirector());
        ASSERT_TRUE(director);
        EXPECT_TRUE(director->isAnimating());
        // Opening the rest screen stops the director's frame loop and moves the banner onto the
        // rest screen.
        RestTimeScheduler::share()->showRestView();
        auto* rest = dynamic_cast<RestView*>(window->subviews().back().get());
        ASSERT_TRUE(rest);
        EXPECT_FALSE(director->isAnimating());
        EXPECT_EQ(ads->getADView()->superview(), rest);

        // Closing restarts the loop and returns the banner to the host at its requested origin.
        rest->goBack();
        EXPECT_TRUE(director->isAnimating());
        ASSERT_TRUE(ads->getADView());
        EXPECT_EQ(ads->getADView()->superview(), host->view());
        EXPECT_EQ(ads->getADView()->frame().origin, CGPointMake(80, -5));
        loop.advance(3);

        game = nullptr;  // its banner goes with it
        EXPECT_EQ(ads->getADView(), nullptr);
        GameBannerService::uninstall();
        RestTimeScheduler::share()->stopRestTimer();
        RestTimeScheduler::setRestViewPresenter(nullptr);
    }
    // The block has already ended, so window, host and game are freed before the loop runs out its
    // remaining timers and is uninstalled.
    loop.advance(3);
    MainLoop::install(nullptr);
    Settings::resetStandardSettings();
    Bundle::resetMainBundle();
}
