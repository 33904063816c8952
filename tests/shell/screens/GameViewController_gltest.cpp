// ctest: one process per test
// The game pushed from the shelf and tapped through the whole input path (window, GL host,
// GL widget, GL view, touch dispatcher): a burst of taps on PLAY followed by a tap on the car
// badge, at several offsets from the push and from the title's first frame, with the
// director's clock and the main loop driven by the test.
#include "shell/screens/GameViewController.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXMenu.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "game/GameController.h"
#include "game/MainScene.h"
#include "game/Scene1.h"
#include "game/ShellServices.h"
#include "platform/Bundle.h"
#include "platform/GLContextGuard.h"
#include "platform/MainLoop.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shell/views/BackToVell.h"
#include "tests/support/GLApplication.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SilentShell : BannerService, UpdateService {
    void setRootViewController(GameController*) override {}
    void removeADViewFrom(GameController*) override {}
    void requestADViewWithSize(int, CGPoint) override {}
    void hideADView(bool) override {}
    void showUpdateByAppKey(const std::string&, CGPoint) override {}
    void hideUpdate() override {}
};

constexpr double kFrame = 1.0 / 60;
constexpr CGPoint kPlay = {140, 240};   // window points: the PLAY button
constexpr CGPoint kBadge = {30, 20};    // the car badge's body; the play scene's back button is there too

class GamePushTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGLWidgetApplication());
        Bundle::resetMainBundle();  // the bundle beside the test program
        MainLoop::install(&loop);
        setSoundService(&sound);
        setBannerService(&shell);
        setUpdateService(&shell);
        setBackToVellFactory([](BackToVellDelegate* delegate) -> Ref<VXNode> {
            Ref<BackToVell> badge = BackToVell::node();
            if (badge) badge->setDelegate(delegate);
            return badge;
        });
        director->setClock([this](VXTimeVal& t) {
            t.tv_sec = static_cast<int32_t>(micros / 1000000);
            t.tv_usec = static_cast<int32_t>(micros % 1000000);
            return true;
        });
        window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyAndVisible();
        box = makeRef<UIViewController>();
        nav = makeRef<UINavigationController>(box.get());
        window->setRootViewController(nav);
    }
    void TearDown() override {
        {
            GLContextGuard guard;
            nav = nullptr;
            window = nullptr;
            box = nullptr;
            screen = nullptr;
        }
        loop.advance(1);
        director->setClock(nullptr);
        setBackToVellFactory({});
        setSoundService(nullptr);
        setBannerService(nullptr);
        setUpdateService(nullptr);
        MainLoop::install(nullptr);
    }

    /// The shelf's logo: a new game screen slides in.
    void pushGame() {
        screen = create<GameViewController>(&GameViewController::init);
        nav->pushViewController(screen.get(), true);
    }
    /// Game time and main-loop time move on by one frame; the director draws when it runs.
    void frame() {
        micros += static_cast<int64_t>(kFrame * 1e6 + 0.5);
        loop.advance(kFrame);
        if (director->openGLView()) director->drawScene();
    }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) frame();
    }
    double seconds() const { return static_cast<double>(micros) / 1e6; }
    void press(CGPoint p) { window->pointerPressed(0, p, seconds()); }
    void release(CGPoint p) { window->pointerReleased(0, p, seconds()); }
    void tap(CGPoint p) {
        press(p);
        release(p);
    }
    /// Six taps on PLAY 50 ms apart (three frames), then the badge.
    void burstThenBadge() {
        for (int i = 0; i < 6; ++i) {
            tap(kPlay);
            frames(0.05);
        }
        tap(kBadge);
    }
    bool backAtTheBox() const { return nav->topViewController() == box.get(); }
    MainScene* title() const {
        VXScene* scene = director->runningScene();
        if (!scene || scene->children()->count() == 0) return nullptr;
        return dynamic_cast<MainScene*>(scene->children()->objectAtIndex(0));
    }

    VXDirectorIOS* director = VXDirector::sharedDirector();
    int64_t micros = 1000000000;
    ManualMainLoop loop;
    RecordingSoundService sound{[] { return 0.0; }};
    SilentShell shell;
    Ref<UIWindow> window;
    Ref<UIViewController> box;
    Ref<UINavigationController> nav;
    Ref<GameViewController> screen;
};

TEST_F(GamePushTest, ABurstOnPlayThenTheBadgeLeadsBackToTheBoxAtEveryOffset) {
    struct Case {
        const char* what;
        double wait;            // seconds of frames between the push and the burst
        bool pressBeforeFirst;  // a PLAY press made before the title's first frame, released after it
    };
    const Case cases[] = {
        {"burst during the slide, before the title's first frame", 0, false},
        {"a press before the first frame, released after it", 0, true},
        {"burst one frame after the push", kFrame, false},
        {"burst as the slide ends", 0.35, false},
        {"burst 1.5 s after the push", 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushGame();
        ASSERT_NE(screen->game()->view(), nullptr);
        if (c.pressBeforeFirst) press(kPlay);
        frames(c.wait);
        if (c.pressBeforeFirst) {
            frame();
            release(kPlay);
        }
        burstThenBadge();
        frame();
        EXPECT_TRUE(backAtTheBox());
        EXPECT_EQ(window->activeTouchCount(), 0u);
        EXPECT_TRUE(VXTouchDispatcher::sharedDispatcher()->targetedHandlers().empty()) << "the ended engine let every handler go";
        frames(0.5);  // the slide back ends and the game screen goes
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        screen = nullptr;
    }
}

TEST_F(GamePushTest, EveryTapOfTheBurstReachesTheMenuWhichEndsEachTouch) {
    pushGame();
    frames(1.5);
    MainScene* shown = title();
    ASSERT_NE(shown, nullptr);
    VXMenu* menu = nullptr;
    for (uint32_t i = 0; i < shown->childrenCount() && !menu; ++i)
        menu = dynamic_cast<VXMenu*>(shown->children()->objectAtIndex(i));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 6; ++i) {
        press(kPlay);
        if (i == 0) {
            EXPECT_EQ(menu->state(), tVXMenuState::TrackingTouch);
        }
        release(kPlay);
        EXPECT_EQ(menu->state(), tVXMenuState::Waiting) << "tap " << i;
        EXPECT_TRUE(shown->isFlyingOut());
        frames(0.05);
    }
}

TEST_F(GamePushTest, ABadgeTapAfterTheFlyOutHitsThePlaySceneBackButtonInstead) {
    pushGame();
    frames(1.5);
    tap(kPlay);
    frames(2.5);  // the fly-out (2 s) is over: the play scene runs
    VXScene* scene = director->runningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(dynamic_cast<Scene1*>(scene->children()->objectAtIndex(0)), nullptr);
    tap(kBadge);
    frame();
    EXPECT_FALSE(backAtTheBox());
    EXPECT_NE(title(), nullptr) << "the back button shows the title again";
}

}  // namespace
