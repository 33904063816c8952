// The game controller with a real engine: the set-up of its view, pause and resume on the
// life-cycle and rest notifications, leaving the game and the end of a controller.
#include "game/GameController.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTextureCache.h"
#include "game/MainScene.h"
#include "game/ShellServices.h"
#include "platform/ApplicationNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "tests/support/GLApplication.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
// SetUp needs a GL widget application and installs the recording sound service; TearDown clears it
// because it points at this fixture's member.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGLWidgetApplication());
        setSoundService(&sound);
    }
    void TearDown() override { setSoundService(nullptr); }

    /// A controller as the box opens it: initialised, its view loaded.
    Ref<GameController> openGame() {
        Ref<GameController> game = create<GameController>(&GameController::init);
        // Records the animated flag of each pop request so tests can check how the game was left.
        game->setPopHandler([this](bool animated) { pops.push_back(animated); });
        EXPECT_NE(game->view(), nullptr);
        return game;
    }
    VXDirectorIOS* director() { return VXDirector::sharedDirector(); }
    // Assumes the director is the display-link kind, which the first test checks.
    bool loopRuns() { return dynamic_cast<VXDirectorDisplayLink*>(director())->isAnimating(); }

    // The clock always answers 0, so effect times here carry no meaning.
    RecordingSoundService sound{[] { return 0.0; }};
    std::vector<bool> pops;
};

void post(const std::string& name, Object* object = nullptr) { NotificationCenter::defaultCenter().postNotification(name, object); }
}  // namespace

TEST_F(GameControllerTest, LoadingTheViewSetsTheEngineUpAndRunsTheTitleScene) {
    // Set before the game opens so the view set-up reads them.
    setMainScreenScale(2);
    setStatusBarOrientation(VXDeviceOrientationLandscapeRight, false);
    Ref<GameController> game = openGame();
    EAGLView* view = game->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GameController::shareGameController(), game.get());
    EXPECT_NE(dynamic_cast<VXDirectorDisplayLink*>(director()), nullptr);
    EXPECT_DOUBLE_EQ(director()->animationInterval(), 1.0 / 60);
    EXPECT_EQ(director()->openGLView(), view);
    EXPECT_EQ(view->pixelFormat(), kEAGLColorFormatRGB565);
    EXPECT_EQ(view->depthFormat(), 0u);
    EXPECT_FALSE(view->isMultipleTouchEnabled());
    EXPECT_EQ(director()->contentScaleFactor(), 2.0f);
    // The director stays portrait while the status bar reports landscape right, and the window is
    // 480 x 320.
    EXPECT_EQ(director()->deviceOrientation(), VXDeviceOrientationPortrait);
    EXPECT_EQ(statusBarOrientation(), VXDeviceOrientationLandscapeRight);
    EXPECT_EQ(director()->winSize(), CGSizeMake(480, 320));
    EXPECT_FALSE(director()->displayFPS());
    EXPECT_EQ(VXTexture2D::defaultAlphaPixelFormat(), VXTexture2DPixelFormat::RGBA8888);
    EXPECT_TRUE(loopRuns());
    // Of the values tried, 3 and 4 are accepted and 1 is refused.
    EXPECT_TRUE(game->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(game->shouldAutorotateToInterfaceOrientation(4));
    EXPECT_FALSE(game->shouldAutorotateToInterfaceOrientation(1));

    director()->drawScene();  // the first frame installs the title scene
    VXScene* scene = director()->runningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->children()->count(), 1u);
    auto* title = dynamic_cast<MainScene*>(scene->children()->objectAtIndex(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->delegate(), static_cast<MainSceneDelegate*>(game.get()));
}

TEST_F(GameControllerTest, LifeCycleAndRestNotificationsPauseAndStopTheEngine) {
    // R resign, A become active, B background, F foreground, P the game pauses itself;
    // T/S rest stop (timerest / stopanimation) and G/U rest start (gameresume / startanimation)
    // with the object a, b or - (none).
    struct Case {
        // Expected pause state of the director and whether the display loop runs after the whole
        // sequence.
        const char* sequence;
        bool paused, running;
    };
    // Background stops the loop and foreground restarts it, but not while a rest stop from an
    // object is outstanding. Each stop from a or b needs a start from that same object (T:a S:b
    // U:b stays stopped), and a start without an object lifts neither a stop from a (T:a G:-) nor
    // one from a later object (T:- S:a U:-).
    const Case cases[] = {
        {"", false, true},
        {"R", true, true},
        {"R A", false, true},
        {"P R A", true, true},
        {"R B F A", false, true},
        {"B", false, false},
        {"B F", false, true},
        {"T:a", false, false},
        {"T:a B F", false, false},
        {"T:a B F G:a", false, true},
        {"S:a U:a B", false, false},
        {"T:a S:b U:b", false, false},
        {"T:a S:b U:b U:a", false, true},
        {"T:a G:-", false, false},
        {"T:- B F", false, true},
        {"T:- S:a U:-", false, false},
        {"B U:-", false, true},
    };
    const std::map<char, std::string> names = {
        {'R', UIApplicationWillResignActiveNotification}, {'A', UIApplicationDidBecomeActiveNotification},
        {'B', UIApplicationDidEnterBackgroundNotification}, {'F', UIApplicationWillEnterForegroundNotification},
        {'T', kTimeRestNotification}, {'S', kStopAnimationNotification},
        {'G', kGameResumeNotification}, {'U', kStartAnimationNotification},
    };
    // Two distinct objects let the table tell which rest start matches which rest stop.
    Ref<Object> a = makeRef<Object>(), b = makeRef<Object>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        Ref<GameController> game = openGame();
        std::istringstream steps(c.sequence);
        std::string step;
        while (steps >> step) {
            if (step == "P") {
                director()->pause();
                continue;
            }
            // A step such as T:a selects a object by its third character; a two-character step, or
            // - in that place, posts without an object.
            Object* object = step.size() > 2 ? (step[2] == 'a' ? a.get() : step[2] == 'b' ? b.get() : nullptr) : nullptr;
            post(names.at(step[0]), object);
        }
        EXPECT_EQ(director()->isPaused(), c.paused);
        EXPECT_EQ(loopRuns(), c.running);
        game = nullptr;
        // The controller is released first, then any pause left by R or P is cleared, so each case
        // starts from a running director.
        director()->resume();  // the next game starts unpaused
    }
}

TEST_F(GameControllerTest, LeavingEndsTheEngineAndALateControllerLeavesTheNewerGameRunning) {
    Ref<GameController> first = openGame();
    first->indexLayerTouchedIndex(2, nullptr);
    EXPECT_EQ(director()->openGLView(), first->view());
    EXPECT_TRUE(pops.empty());
    first->backtovell();
    // The index 2 touch and backtovell together give two boxClick.wav effects.
    EXPECT_EQ(sound.effectNames(), (std::vector<std::string>{"boxClick.wav", "boxClick.wav"}));
    EXPECT_EQ(pops, std::vector<bool>{true});
    // Leaving detaches the view from the director and stops the loop.
    EXPECT_EQ(director()->openGLView(), nullptr);
    EXPECT_FALSE(loopRuns());

    // The child opens the game again before the first controller goes away.
    Ref<GameController> second = openGame();
    EXPECT_EQ(GameController::shareGameController(), second.get());
    post(UIApplicationWillResignActiveNotification);
    post(UIApplicationDidBecomeActiveNotification);
    // Releasing the older controller after the newer one opened must leave the newer view, loop,
    // pause state and shared controller alone.
    first = nullptr;
    EXPECT_EQ(director()->openGLView(), second->view());
    EXPECT_TRUE(loopRuns());
    EXPECT_FALSE(director()->isPaused());
    director()->drawScene();
    EXPECT_NE(director()->runningScene(), nullptr);
    EXPECT_EQ(GameController::shareGameController(), second.get());

    // Index -1 also leaves the game with an animated pop.
    second->indexLayerTouchedIndex(-1, nullptr);
    EXPECT_EQ(pops, (std::vector<bool>{true, true}));
    EXPECT_EQ(director()->openGLView(), nullptr);
    second = nullptr;
    // The shared controller is cleared only once the last controller is released.
    EXPECT_EQ(GameController::shareGameController(), nullptr);
}

TEST_F(GameControllerTest, AMemoryWarningDropsTexturesNothingUses) {
    Ref<GameController> game = openGame();
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    ASSERT_TRUE(cache->addImage("bg3_1.png"));
    ASSERT_TRUE(cache->textureForKey("bg3_1.png"));
    post(UIApplicationDidReceiveMemoryWarningNotification);
    // The texture was only in the cache and no node used it, so the warning drops it.
    EXPECT_FALSE(cache->textureForKey("bg3_1.png"));
}
