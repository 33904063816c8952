#include "game/ShellServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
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
    soundService().playTouchSound();
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"effect niu_en.mp3", "music welcomeBg.mp3", "stop"}));
    EXPECT_NE(&soundService(), static_cast<SoundService*>(&shell));
}
}  // namespace
