// ctest: one process per test
// The application end to end on the real bundle and a fresh home: launching opens the game at
// once (the seed catalogue's own record has displayvell "1"), going back pops to a working home
// screen with the engine ended, and the game opens again with a new engine, more than once.
#include "shell/AppDelegate.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "game/AppKey.h"
#include "game/GameController.h"
#include "platform/Bundle.h"
#include "platform/GLContextGuard.h"
#include "platform/MainLoop.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/ui/UIGLHostView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/screens/GameViewController.h"
#include "shell/screens/StartAnimationView.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/GLApplication.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGLWidgetApplication());
        Bundle::resetMainBundle();  // the bundle beside the test program
        Settings::resetStandardSettings();
        // Refreshes the box starts fail at once on a closed local port instead of waiting for a name lookup.
        Settings::standardSettings().setString("http://127.0.0.1:9/%@", ClientHelper::kServerTemplateKey);
        MainLoop::install(&loop);
    }
    void TearDown() override {
        {
            GLContextGuard guard;
            delegate = nullptr;
        }
        loop.advance(1);
        MainLoop::install(nullptr);
        Settings::resetStandardSettings();
    }

    UINavigationController* nav() const { return delegate->navController(); }
    VXDirectorIOS* director() const { return VXDirector::sharedDirector(); }

    ScratchDir home;
    ScopedEnv homeEnv{"APPBOX_HOME_ROOT", home.path()};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    ManualMainLoop loop;
    Ref<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, GameOpensGoesBackToTheBoxAndOpensAgainWithAFreshEngine) {
    const std::string stale = Paths::documentsPath() + "/apps.sqlite.unzip-4194304-0";  // a killed run's unpack
    std::filesystem::create_directories(Paths::documentsPath());
    std::ofstream(stale) << "half";
    delegate = makeRef<AppDelegate>();
    delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(std::filesystem::exists(stale)) << "the launch sweeps what a killed run left";
    ASSERT_NE(UIWindow::keyWindow(), nullptr);
    EXPECT_EQ(delegate->window()->rootViewController(), nav());
    EXPECT_TRUE(nav()->isNavigationBarHidden());
    EXPECT_EQ(nav()->viewControllers().front().get(), delegate->box());
    EXPECT_EQ(delegate->box()->delegate(), delegate.get());

    Ref<EAGLView> previousView;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        if (opening > 0) delegate->box()->view();  // the child taps the start button
        if (opening > 0) delegate->openKey(ownApplicationKey());
        ASSERT_EQ(nav()->viewControllers().size(), 2u);
        GameController* game = delegate->game();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->view(), nullptr);
        EXPECT_EQ(director()->openGLView(), game->view()) << "the new game runs its own engine";
        EXPECT_NE(game->view(), previousView.get());
        EXPECT_NE(director()->runningScene(), nullptr);
        auto* screen = dynamic_cast<GameViewController*>(nav()->topViewController());
        ASSERT_NE(screen, nullptr);
        UIGLHostView* host = nullptr;
        for (const Ref<UIView>& v : screen->view()->subviews()) host = host ? host : dynamic_cast<UIGLHostView*>(v.get());
        ASSERT_NE(host, nullptr) << "the screen shows the game's GL view";
        EXPECT_EQ(host->window(), delegate->window());
        EXPECT_EQ(host->frame(), CGRectMake(0, 0, 480, 320));
        EXPECT_TRUE(host->widget()->isVisibleTo(delegate->window()->hostWidget()));

        EXPECT_TRUE(delegate->handleOpenURL("nimboloanimalpark:open"));
        delegate->openKey(ownApplicationKey());
        EXPECT_EQ(nav()->viewControllers().size(), 2u) << "a request while the game is in front does nothing";

        previousView = game->view();
        game->backtovell();  // the badge's body
        EXPECT_EQ(nav()->topViewController(), delegate->box());
        EXPECT_EQ(director()->runningScene(), nullptr) << "the engine ended";
        EXPECT_EQ(director()->openGLView(), nullptr);
        loop.advance(1);  // the slide ends and the game's screen is freed
        EXPECT_EQ(nav()->viewControllers().size(), 1u);
        EXPECT_EQ(delegate->game(), nullptr);
        EXPECT_EQ(previousView->retainCount(), 1u) << "only this test still holds the old GL view";
        EXPECT_EQ(delegate->box()->view()->window(), delegate->window()) << "the home screen is back";
    }
}

// A store build (Info.plist "store" set) stays on the home screen with the launch animation over
// it. Its application object is freed 0.05 s into the launch: no step of the animation or the home
// screen timed after that reads the controllers that went with it, and the animation goes.
TEST_F(AppDelegateTest, AStoreBuildFreedEarlyInItsLaunchLeavesNoStepReadingWhatWent) {
    ScratchDir store;
    const std::string real = Bundle::mainBundle().bundlePath();
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Info.plist")
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(store.path()) / entry.path().filename());
    std::ifstream in(real + "/Info.plist");
    std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t empty = info.find("<string></string>", info.find("<key>store</key>"));
    ASSERT_NE(empty, std::string::npos) << "the bundle's Info.plist names no store";
    info.replace(empty, 17, "<string>shop1</string>");
    store.write("Info.plist", info);
    ScopedEnv storeBundle{"APPBOX_BUNDLE", store.path()};
    Bundle::resetMainBundle();
    // Freed before the jump, while the board bounces, while the heart shows, during the fade.
    for (const double freedAt : {0.05, 1.8, 2.5, 5.5}) {
        SCOPED_TRACE(freedAt);
        StartAnimationView::resetSequenceForTesting();
        delegate = makeRef<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        ASSERT_EQ(delegate->game(), nullptr) << "a store build stays on the home screen";
        loop.advance(freedAt);
        const int steps = StartAnimationView::stepCount();
        {
            GLContextGuard guard;
            delegate = nullptr;
        }
        loop.advance(8);
        EXPECT_EQ(StartAnimationView::stepCount(), steps) << "no step after the application went";
    }
    Bundle::resetMainBundle();
}

// A later start (this version seeded before) on a catalogue a crash left as garbage: the launch sets
// it aside and seeds again, so the own record is read and the game opens as on a fresh home.
TEST_F(AppDelegateTest, ADamagedCatalogueIsSetAsideAtLaunchAndTheSeedServesIt) {
    const std::string version = Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    Settings::standardSettings().setBool(true, "v_key" + version);
    const std::string catalogue = Paths::documentsPath() + "/apps.sqlite";
    std::filesystem::create_directories(Paths::documentsPath());
    std::ofstream(catalogue) << std::string(8192, 'x');
    delegate = makeRef<AppDelegate>();
    delegate->applicationDidFinishLaunching();
    EXPECT_NE(delegate->game(), nullptr) << "the seed's own record opens the game";
    std::error_code missing;
    EXPECT_EQ(std::filesystem::file_size(catalogue + ".damaged", missing), 8192u) << "kept beside it";
}

}  // namespace
