// The title scene: what it draws where, and PLAY leading to the play scene through the real
// view, touch dispatcher and menu, with the director's clock driven by the test.
#include "game/MainScene.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXMenuItem.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "game/GameController.h"
#include "game/Scene1.h"
#include "game/AppKey.h"
#include "game/ShellServices.h"
#include "platform/Bundle.h"
#include "platform/UITouch.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/GLApplication.h"
#include "tests/support/GLFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
struct RecordingShell : SoundService, BannerService, UpdateService {
    std::vector<std::string> calls;
    void playEffect(const std::string& f) override { calls.push_back("effect " + f); }
    void playTouchSound() override {}
    void playBackgroundMusic(const std::string& f) override { calls.push_back("music " + f); }
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void setRootViewController(GameController*) override {}
    void removeADViewFrom(GameController*) override {}
    void requestADViewWithSize(int size, CGPoint p) override {
        calls.push_back("banner " + std::to_string(size) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void hideADView(bool hidden) override { calls.push_back(hidden ? "banner hidden" : "banner shown"); }
    void showUpdateByAppKey(const std::string& key, CGPoint p) override {
        calls.push_back("update " + key + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void hideUpdate() override { calls.push_back("update hidden"); }
};

class MainSceneRenderTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFramebuffer(480, 320);
        VXDirector::sharedDirector()->setContentScaleFactor(1);  // one pixel per point
        VXDirector::sharedDirector()->reshapeProjection(CGSizeMake(480, 320));
    }
    void TearDown() override {
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }
    std::vector<RGBA> drawn(VXNode* root) {
        beginSpriteFrame(width_, height_);
        if (root) root->visit();
        expectNoGLError();
        return readPixels(0, 0, width_, height_);
    }
    /// How many pixels of the rectangle (GL pixels, origin bottom-left) differ between two frames.
    int differences(const std::vector<RGBA>& a, const std::vector<RGBA>& b, CGRect r) const {
        int n = 0;
        for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
            for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) n += a[y * width_ + x] != b[y * width_ + x];
        return n;
    }
};
}  // namespace

TEST_F(MainSceneRenderTest, ThePandaTheWordAndPlayAreDrawnWhereTheyStand) {
    Ref<MainScene> title = MainScene::node();
    ASSERT_TRUE(title);
    ASSERT_TRUE(title->xiongmao() && title->word() && title->nextButton());
    std::vector<RGBA> empty = drawn(nullptr);
    std::vector<RGBA> full = drawn(title);
    struct Place {
        const char* what;
        VXNode* node;
        CGRect area;  // around where it stands
    };
    const Place places[] = {
        {"panda", title->xiongmao(), CGRectMake(260, 60, 170, 230)},  // top-left corner at (250, 300)
        {"word", title->word(), CGRectMake(30, 130, 210, 80)},        // centred at (170, 170)
        {"PLAY", title->nextButton(), CGRectMake(90, 60, 100, 40)},   // centred at (140, 80)
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        EXPECT_GT(differences(full, empty, p.area), int(p.area.size.width * p.area.size.height / 2));
        p.node->setVisible(false);
        std::vector<RGBA> without = drawn(title);
        p.node->setVisible(true);
        EXPECT_GT(differences(full, without, p.area), 200);
    }
}

TEST_F(MainSceneRenderTest, TheBadgeStillLeadsBackToTheBoxDuringTheFlyOut) {
    struct Delegate : MainSceneDelegate {
        int calls = 0;
        void backtovell() override { ++calls; }
    } delegate;
    RecordingShell shell;
    setUpdateService(&shell);
    Ref<MainScene> title = MainScene::node();
    ASSERT_TRUE(title);
    title->backButtonClick();  // no delegate yet: only the update badge goes
    title->setDelegate(&delegate);
    title->goToNext(nullptr);
    EXPECT_TRUE(title->isFlyingOut());
    title->backButtonClick();
    setUpdateService(nullptr);
    EXPECT_EQ(delegate.calls, 1);
    ASSERT_EQ(shell.calls.size(), 3u);
    EXPECT_EQ(shell.calls[1], "update hidden");
    EXPECT_EQ(shell.calls[2], "update hidden");
}

namespace {
class PlayButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGLWidgetApplication());
        setSoundService(&shell);
        setBannerService(&shell);
        setUpdateService(&shell);
        game = create<GameController>(&GameController::init);
        ASSERT_TRUE(game->view());
        director->setClock([this](VXTimeVal& t) {
            t.tv_sec = static_cast<int32_t>(micros / 1000000);
            t.tv_usec = static_cast<int32_t>(micros % 1000000);
            return true;
        });
    }
    void TearDown() override {
        game = nullptr;
        director->setClock(nullptr);
        setSoundService(nullptr);
        setBannerService(nullptr);
        setUpdateService(nullptr);
    }
    void frame(double seconds) {
        micros += static_cast<int64_t>(seconds * 1e6 + 0.5);
        director->drawScene();
    }
    /// A press and release at a point of the view (points, origin top-left) through the view's touch delegate.
    void tap(CGPoint at) {
        double time = static_cast<double>(micros) / 1e6;
        EAGLView* view = game->view();
        Ref<UITouch> touch = makeRef<UITouch>(view, at, at, time, 1u);
        UITouchSet touches;
        touches.addObject(touch);
        Ref<UIEvent> event = makeRef<UIEvent>(time, touches);
        view->touchesBegan(touches, event);
        touch->setPhase(UITouchPhase::Ended, time);
        view->touchesEnded(touches, event);
    }
    /// The running scene's layer when it is a T.
    template <class T>
    T* shownLayer() const {
        VXScene* scene = director->runningScene();
        if (!scene || scene->children()->count() == 0) return nullptr;
        return dynamic_cast<T*>(scene->children()->objectAtIndex(0));
    }

    VXDirectorIOS* director = VXDirector::sharedDirector();
    int64_t micros = 1000000000;
    RecordingShell shell;
    Ref<GameController> game;
};
}  // namespace

TEST_F(PlayButtonTest, PlayFliesTheTitleOutOnceIntoThePlaySceneWhoseBackButtonComesBack) {
    frame(0);
    Ref<MainScene> shown = shownLayer<MainScene>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"update " + ownApplicationKey() + " 135,295", "banner 0 80,-5",
                                                      "music welcomeBg.mp3"}));
    shell.calls.clear();
    const CGPoint play = CGPointMake(140, 320 - 80);  // the button's centre in the view
    tap(CGPointMake(400, 40));                          // beside it: nothing
    frame(1.0 / 60);
    EXPECT_FALSE(shown->isFlyingOut());
    // Held here to see where the fly-out leaves them: the title itself lets them go.
    Ref<VXSprite> word = shown->word(), panda = shown->xiongmao();
    Ref<VXMenuItemImage> button = shown->nextButton();
    tap(play);
    EXPECT_TRUE(shown->isFlyingOut());
    frame(1.0 / 60);  // the fly-out starts at this step
    tap(play);        // ignored while flying
    for (int i = 0; i < 10; ++i) frame(0.1);
    EXPECT_EQ(director->runningScene(), shown->parent());
    tap(play);
    for (int i = 0; i < 10; ++i) frame(0.1);
    // The last frame of the title: PLAY and the panda are out; the word, whose fly-out starts a
    // step later, has one step to go (the scene change that follows lets it go unfinished).
    EXPECT_EQ(button->position(), CGPointMake(-201.5625f, 0));
    EXPECT_EQ(panda->position(), CGPointMake(250 + 278.90625f, 300));
    EXPECT_NEAR(word->position().x, 170 - 331.875f * 0.95f, 1e-3f);
    EXPECT_EQ(word->position().y, 170);
    frame(0.1);

    Ref<VXScene> playScene = director->runningScene();
    ASSERT_NE(shownLayer<Scene1>(), nullptr);
    EXPECT_FALSE(shown->isFlyingOut());
    EXPECT_EQ(button->position(), CGPointMake(-201.5625f, 0));
    // The title's pictures went before the play scene's were loaded; what nothing else holds is
    // out of the cache.
    EXPECT_EQ(shown->children()->count(), 0u);
    EXPECT_FALSE(shown->word() || shown->xiongmao() || shown->nextButton());
    for (const char* file : {"mainbg.png", "cao.png"}) {
        EXPECT_FALSE(VXTextureCache::sharedTextureCache()->textureForKey(file)) << file;
    }
    // The title leaves (update badge and banner hidden) and the play scene asks for its banner.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"update hidden", "banner hidden", "banner 0 80,-5"}));
    for (int i = 0; i < 30; ++i) frame(0.1);
    EXPECT_EQ(director->runningScene(), playScene.get());  // one scene change only

    tap(CGPointMake(480.0f * 60 / 1024, 320 - 320.0f * 730 / 768));  // the back button
    frame(1.0 / 60);
    MainScene* again = shownLayer<MainScene>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, shown.get());
    EXPECT_EQ(again->delegate(), static_cast<MainSceneDelegate*>(game.get()));
}

TEST(MainSceneTest, TheTitleWordFollowsTheLanguageSuffix) {
    struct Case {
        std::vector<std::string> languages;
        const char* file;
    };
    const Case cases[] = {{{"ja"}, "word_jp.png"}, {{"zh-Hant", "en"}, "word_tw.png"}, {{"en"}, "word_en.png"}};
    for (const Case& c : cases) {
        Bundle::mainBundle().setPreferredLanguages(c.languages);
        EXPECT_EQ(MainScene::titleWordFile(), c.file);
    }
    Bundle::mainBundle().setPreferredLanguages({});
    ScratchDir bare;  // no strings tables: no suffix
    bare.write("Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    setenv("APPBOX_BUNDLE", bare.path().c_str(), 1);
    Bundle::resetMainBundle();
    EXPECT_EQ(MainScene::titleWordFile(), "word_.png");
    unsetenv("APPBOX_BUNDLE");
    Bundle::resetMainBundle();
}

TEST_F(PlayButtonTest, ThePandaWavesThroughItsFramesAndPlayRocks) {
    frame(0);
    MainScene* shown = shownLayer<MainScene>();
    ASSERT_NE(shown, nullptr);
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    auto showing = [&](const char* file) { return shown->xiongmao()->texture() == cache->textureForKey(file).get(); };
    // Frames of 0.3 s: 1, 2, 1, 3, then again from 1; looked at in the middle of each.
    const char* const expected[] = {"xiongmao1.png", "xiongmao2.png", "xiongmao1.png", "xiongmao3.png", "xiongmao1.png"};
    float lowest = 10, highest = 10;
    frame(0.15);
    for (const char* file : expected) {
        EXPECT_TRUE(showing(file)) << file;
        for (int i = 0; i < 3; ++i) {
            frame(0.1);
            lowest = std::min(lowest, shown->nextButton()->rotation());
            highest = std::max(highest, shown->nextButton()->rotation());
        }
    }
    EXPECT_LT(lowest, -9.5f);  // 1.5 s in: past the far end of the swing at 1 s
    EXPECT_LE(highest, 10.0f);
    EXPECT_GE(lowest, -10.0f);
}
