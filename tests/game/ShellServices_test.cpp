/*
 * Checks that the game reaches its shell only through process-wide hooks: sound, banner and update
 * services set with a setter, and factories for the back badge and the music switch. Each test
 * hands a recording double to the setters and compares the calls it logged. Before any
 * registration, and after null is passed, the accessors still answer an object that drops every
 * call, and the factories answer an empty result. Each test that registers a hook resets it to
 * null before it ends, so the next test starts with nothing registered.
 */
#include "game/ShellServices.h"

#include "engine/core/VXMenuItem.h"
#include "engine/core/VXNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Logs each call as a short string, so one vector comparison checks both which calls arrived and
// their order.
struct RecordingSound : SoundService {
    std::vector<std::string> calls;
    void playEffect(const std::string& f) override { calls.push_back("effect " + f); }
    void playTouchSound() override { calls.push_back("touch"); }
    void playBackgroundMusic(const std::string& f) override { calls.push_back("music " + f); }
    void stopBackgroundMusic() override { calls.push_back("stop"); }
    void pauseBackgroundMusic() override { calls.push_back("pause"); }
    void resumeBackgroundMusic() override { calls.push_back("resume"); }
};

TEST(ShellServicesTest, GameReachesTheRegisteredSoundServiceAndIsSilentOtherwise) {
    RecordingSound shell;
    soundService().playEffect("niu_en.mp3");  // nothing registered: silent, no crash
    setSoundService(&shell);
    soundService().playEffect("niu_en.mp3");
    soundService().playBackgroundMusic("welcomeBg.mp3");
    soundService().stopBackgroundMusic();
    setSoundService(nullptr);
    // Sent after unregistering, so "touch" must not show up in calls.
    soundService().playTouchSound();
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"effect niu_en.mp3", "music welcomeBg.mp3", "stop"}));
    // With null registered, the accessor answers some other object rather than the object
    // registered before.
    EXPECT_NE(&soundService(), static_cast<SoundService*>(&shell));
}
}  // namespace

namespace {
// One object plays all three roles, so one calls vector shows which of them the game reached.
// backButtonClick logs nothing because the test only checks that the badge factory receives this
// delegate.
struct RecordingShell : BannerService, UpdateService, BackToVellDelegate {
    std::vector<std::string> calls;
    void setRootViewController(GameController*) override { calls.push_back("root"); }
    void removeADViewFrom(GameController*) override { calls.push_back("remove"); }
    void requestADViewWithSize(int size, CGPoint) override { calls.push_back("banner " + std::to_string(size)); }
    void hideADView(bool) override { calls.push_back("hide banner"); }
    void showUpdateByAppKey(const std::string& key, CGPoint) override { calls.push_back("update " + key); }
    void hideUpdate() override { calls.push_back("hide update"); }
    void backButtonClick() override {}
};
}  // namespace

TEST(ShellServicesTest, BannerUpdateAndBadgeHooksAreSilentUntilTheShellRegistersThem) {
    RecordingShell shell;
    bannerService().requestADViewWithSize(0, CGPointMake(80, -5));
    updateService().showUpdateByAppKey("k", CGPointMake(135, 295));
    // With no factory registered, makeBackToVellBadge answers an empty node, which tests false.
    EXPECT_FALSE(makeBackToVellBadge(&shell));

    setBannerService(&shell);
    setUpdateService(&shell);
    BackToVellDelegate* seen = nullptr;
    // Captures the delegate handed to the factory, so the test can check that makeBackToVellBadge
    // passes its argument through unchanged.
    setBackToVellFactory([&](BackToVellDelegate* d) {
        seen = d;
        return VXNode::node();
    });
    bannerService().requestADViewWithSize(0, CGPointMake(80, -5));
    updateService().showUpdateByAppKey("k", CGPointMake(135, 295));
    updateService().hideUpdate();
    EXPECT_TRUE(makeBackToVellBadge(&shell));
    EXPECT_EQ(seen, &shell);

    setBannerService(nullptr);
    setUpdateService(nullptr);
    setBackToVellFactory(nullptr);
    bannerService().hideADView(true);
    EXPECT_FALSE(makeBackToVellBadge(&shell));
    // Only the three calls made while the services were registered appear; those made before
    // registering and after the reset are dropped.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"banner 0", "update k", "hide update"}));
}

TEST(ShellServicesTest, TheMusicSwitchComesFromTheShellsFactory) {
    EXPECT_FALSE(makeMusicMenu("muiscon.png", "muiscoff.png", "gameBg.mp3"));
    std::string asked;
    // Joins the three names in order, so one comparison shows that on, off and music each reach
    // the matching parameter.
    setMusicMenuFactory([&](const std::string& on, const std::string& off, const std::string& music) -> Ref<VXMenuItem> {
        asked = on + " " + off + " " + music;
        return VXMenuItem::itemWithTarget(nullptr, nullptr);
    });
    EXPECT_TRUE(makeMusicMenu("muiscon.png", "muiscoff.png", "gameBg.mp3"));
    EXPECT_EQ(asked, "muiscon.png muiscoff.png gameBg.mp3");
    setMusicMenuFactory(nullptr);
    EXPECT_FALSE(makeMusicMenu("muiscon.png", "muiscoff.png", "gameBg.mp3"));
}
