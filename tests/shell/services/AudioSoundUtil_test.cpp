/*
 * Tests the shared audio service against generated WAV tones in a scratch bundle. The cases cover
 * looping background music and its on/off switch, per-name effect pools, one-off sounds, and how
 * the service reacts to posted application notifications. Each case drives the static calls and
 * the shared instance from shareAudioSound, then inspects players, pools and captured log lines.
 * SetUp points the bundle and home variables at a per-process temporary root before resetting the
 * cached bundle and settings, so the next reads see those folders. TearDown purges the shared
 * service so every case starts with a fresh one.
 */
#include "shell/services/AudioSoundUtil.h"

#include "game/ShellServices.h"
#include "platform/ApplicationNotifications.h"
#include "platform/AudioDevice.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "tests/support/AudioFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Log lines collected by captureLog while a case runs; SetUp clears the vector and installs the
// sink, and TearDown removes the sink again.
std::vector<std::string> logLines;
void captureLog(const std::string& line) { logLines.push_back(line); }

// Counts captured lines that contain text anywhere, so a case can check that a failure was logged
// exactly once; each comparison result adds 0 or 1.
int linesWith(const std::string& text) {
    int n = 0;
    for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
    return n;
}

// Posts on the default center, where the shared service receives the application and rest
// notifications these cases send.
void post(const char* name) { NotificationCenter::defaultCenter().postNotification(name); }

// A bundle of generated tones and a settings folder of its own, under one temporary root.
class AudioSoundUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareAudioTestEnvironment();
        // The process id in the folder name keeps cases that ctest runs in separate processes from
        // sharing one root.
        root_ = fs::temp_directory_path() / ("appbox-sound-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Bundle");
        ::setenv("APPBOX_BUNDLE", (root_ / "Bundle").c_str(), 1);
        ::setenv("APPBOX_HOME_ROOT", (root_ / "home").c_str(), 1);
        // The variables are set first because bundle and settings are cached; resetting them makes
        // the next access read the new paths.
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();
        // gameBg lasts only 40 ms so a case can tell looping from ending; the others last 10 s, so
        // they are still sounding whenever a case checks isPlaying.
        for (auto [name, ms] : std::vector<std::pair<const char*, int>>{
                 {"gameBg.wav", 40}, {"nimbolo.wav", 10000}, {"boxClick.wav", 10000}, {"niu_en.wav", 10000}})
            ASSERT_TRUE(writeToneWav((root_ / "Bundle" / name).string(), ms));
        logLines.clear();
        setLogSink(captureLog);
    }
    void TearDown() override {
        setLogSink(nullptr);
        // Frees the shared service so no player, pool or remembered music name carries into the
        // next case.
        AudioSoundUtil::purgeSharedAudioSound();
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        fs::remove_all(root_);
    }
    static AudioSoundUtil* sound() { return AudioSoundUtil::shareAudioSound(); }
    // at throws when the key has no pool, so cases that expect no pool use count instead.
    static const AudioSoundUtil::EffectPool& pool(const std::string& key) { return sound()->effectDict().at(key); }

    fs::path root_;
};

TEST_F(AudioSoundUtilTest, MusicLoopsAndOnlyRestartsWhenNotPlaying) {
    AudioSoundUtil::playBackgroundMusic("gameBg.wav");  // 40 ms of music
    AudioMusicPlayer* first = sound()->backgroundPlayer();
    ASSERT_TRUE(first);
    // 200 ms is five lengths of the 40 ms tone, so a player that did not loop would already have
    // stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(first->isPlaying()) << "loops endlessly";

    AudioSoundUtil::playBackgroundMusic("gameBg.wav");
    EXPECT_EQ(sound()->backgroundPlayer(), first) << "already playing: no restart";
    // Once paused, the same name no longer counts as playing, so the next play makes a new player
    // instead of keeping the old one.
    AudioSoundUtil::pauseBackgroundMusic();
    AudioSoundUtil::playBackgroundMusic("gameBg.wav");
    EXPECT_NE(sound()->backgroundPlayer(), first) << "paused: starts again on a new player";
    EXPECT_TRUE(sound()->backgroundPlayer()->isPlaying());

    AudioSoundUtil::stopBackgroundMusic();
    EXPECT_FALSE(sound()->backgroundPlayer());
    EXPECT_EQ(sound()->backMusicName(), "");
    // Stopping cleared the remembered name, and playLatestBackgroundMusic starts only from that
    // name, so nothing plays.
    AudioSoundUtil::playLatestBackgroundMusic();
    EXPECT_FALSE(sound()->backgroundPlayer()) << "no name left to start";
}

TEST_F(AudioSoundUtilTest, MusicSwitchPersistsAcrossRestartsOfTheService) {
    EXPECT_TRUE(AudioSoundUtil::canPlayBackgroundMusic()) << "absent means on";
    // The switch goes into the settings file; purging the service and re-reading settings below
    // shows it survives a new instance.
    AudioSoundUtil::setCanPlayBackgroundMusic(false);
    AudioSoundUtil::purgeSharedAudioSound();
    post(UIApplicationWillResignActiveNotification);  // the freed service no longer observes
    Settings::resetStandardSettings();  // read the switch from the file again

    EXPECT_FALSE(AudioSoundUtil::canPlayBackgroundMusic());
    AudioSoundUtil::playBackgroundMusic("gameBg.wav");
    EXPECT_FALSE(sound()->backgroundPlayer()) << "switched off";
    sound()->instancePlayBackgroundMusic("nimbolo.wav");  // the home screen's own music ignores it
    ASSERT_TRUE(sound()->backgroundPlayer());
    EXPECT_TRUE(sound()->backgroundPlayer()->isPlaying());

    // Turning the switch back on and restarting again restores normal playback and the remembered
    // name.
    AudioSoundUtil::setCanPlayBackgroundMusic(true);
    AudioSoundUtil::purgeSharedAudioSound();
    Settings::resetStandardSettings();
    AudioSoundUtil::playBackgroundMusic("gameBg.wav");
    ASSERT_TRUE(sound()->backgroundPlayer());
    EXPECT_EQ(sound()->backMusicName(), "gameBg.wav");
}

TEST_F(AudioSoundUtilTest, EffectPlayedAgainCutsTheSoundingCopyAndRestarts) {
    Ref<AudioEffectPlayer> first = AudioSoundUtil::playEffect("niu_en.wav");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isPlaying());
    // Pools are keyed by the last path component, so both calls share the niu_en.wav pool and the
    // sounding earlier player is replaced.
    Ref<AudioEffectPlayer> second = AudioSoundUtil::playEffect("words/niu_en.wav");  // same last component
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isPlaying()) << "cut off";
    EXPECT_TRUE(second->isPlaying());
    // After the replacement the pool holds only the new player.
    EXPECT_EQ(pool("niu_en.wav"), AudioSoundUtil::EffectPool{second});

    second->stop();  // an idle player is reused, not reloaded
    EXPECT_EQ(AudioSoundUtil::playEffect("niu_en.wav"), second);
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioSoundUtilTest, PoolWalkKeepsOnlyTheLastIdlePlayer) {
    // Pool order [a, b]: overlapping copies made by playNewEffect.
    Ref<AudioEffectPlayer> a = AudioSoundUtil::playNewEffect("boxClick.wav");
    Ref<AudioEffectPlayer> b = AudioSoundUtil::playNewEffect("boxClick.wav");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(pool("boxClick.wav").size(), 2u);
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());

    a->stop();  // [a idle, b playing]: b is cut, a restarts
    EXPECT_EQ(AudioSoundUtil::playEffect("boxClick.wav"), a);
    EXPECT_EQ(pool("boxClick.wav"), AudioSoundUtil::EffectPool{a});

    Ref<AudioEffectPlayer> c = AudioSoundUtil::playNewEffect("boxClick.wav");
    c->stop();  // [a playing, c idle]: c restarts, a below it is dropped
    // In both orders only the last idle player is kept and restarted; the sounding one is stopped
    // and dropped whether it lies above or below it in the pool.
    EXPECT_EQ(AudioSoundUtil::playEffect("boxClick.wav"), c);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(pool("boxClick.wav"), AudioSoundUtil::EffectPool{c});
}

TEST_F(AudioSoundUtilTest, EffectsDuringRestAreSilentAndMusicHolds) {
    AudioSoundUtil::playBackgroundMusic("nimbolo.wav");
    Ref<AudioEffectPlayer> before = AudioSoundUtil::playEffect("niu_en.wav");
    // The rest notification sets every pooled effect's volume to 0 and pauses the music; the
    // player is kept, not released.
    post("com.vantro.nimbolo.timerest.notification");
    EXPECT_TRUE(sound()->timeResting());
    EXPECT_EQ(before->volume(), 0.0f);
    EXPECT_FALSE(sound()->backgroundPlayer()->isPlaying());
    Ref<AudioEffectPlayer> during = AudioSoundUtil::playEffect("boxClick.wav");
    EXPECT_EQ(during->volume(), 0.0f) << "a new effect is silent too";
    EXPECT_EQ(AudioSoundUtil::playEffect("niu_en.wav")->volume(), 0.0f);

    // Becoming active would normally resume music that was playing, but resting blocks it.
    post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(sound()->backgroundPlayer()->isPlaying()) << "no resume while resting";

    // Only the resume notification ends the rest: music plays again and every pooled effect is
    // back at volume 1.
    post("com.vantro.nimbolo.notification.gameresume");
    EXPECT_FALSE(sound()->timeResting());
    EXPECT_TRUE(sound()->backgroundPlayer()->isPlaying());
    for (const auto& [key, players] : sound()->effectDict())
        for (const auto& player : players) EXPECT_EQ(player->volume(), 1.0f) << key;
}

TEST_F(AudioSoundUtilTest, InactiveApplicationPausesMusicAndResumesOnlyWhatPlayed) {
    AudioSoundUtil::playBackgroundMusic("nimbolo.wav");
    post(UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(sound()->backgroundPlayer()->isPlaying());
    post(UIApplicationWillResignActiveNotification);  // must not record "not playing" over it
    // The first resign recorded that music was playing, so activation resumes it.
    post(UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(sound()->backgroundPlayer()->isPlaying());

    // Paused by the game before resigning, the recorded state is "not playing", so activation
    // leaves it paused.
    AudioSoundUtil::pauseBackgroundMusic();
    post(UIApplicationWillResignActiveNotification);
    post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(sound()->backgroundPlayer()->isPlaying()) << "it was paused before";
}

TEST_F(AudioSoundUtilTest, MemoryWarningDropsIdleEffectsOnABackgroundThread) {
    Ref<AudioEffectPlayer> sounding = AudioSoundUtil::playEffect("niu_en.wav");
    Ref<AudioEffectPlayer> idle = AudioSoundUtil::playEffect("boxClick.wav");
    idle->stop();
    // Sounding pooled players are kept, while idle ones are handed to a background thread to
    // release; waitForReleasedSounds blocks until that is done so the checks below do not race it.
    post(UIApplicationDidReceiveMemoryWarningNotification);
    sound()->waitForReleasedSounds();
    EXPECT_EQ(pool("niu_en.wav"), AudioSoundUtil::EffectPool{sounding});
    EXPECT_TRUE(pool("boxClick.wav").empty()) << "the key stays with an empty pool";
    // A count of 1 is the test's own Ref, so neither the pool nor the thread still holds the
    // player.
    EXPECT_EQ(idle->retainCount(), 1u) << "the background thread dropped its reference";
    EXPECT_TRUE(sounding->isPlaying());
}

TEST_F(AudioSoundUtilTest, WavSoundPlaysOutsideThePoolsUntilItEnds) {
    // The temporary Ref dies at the end of this statement, so click still playing below shows that
    // something besides the pools keeps it alive.
    AudioEffectPlayer* click = sound()->playWavSound("boxClick.wav").get();  // the caller keeps nothing
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(sound()->effectDict().count("boxClick.wav"), 0u);
    Ref<AudioEffectPlayer> again = sound()->playWavSound("boxClick.wav");
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), click);
    EXPECT_TRUE(click->isPlaying()) << "one-off sounds overlap";
    EXPECT_TRUE(sound()->effectDict().empty());
    // A missing file gives an empty Ref and exactly one log line naming it.
    EXPECT_FALSE(sound()->playWavSound("missing.wav"));
    EXPECT_EQ(linesWith("missing.wav"), 1);
}

TEST_F(AudioSoundUtilTest, MissingFilesLogAndLeaveNothingBehind) {
    EXPECT_FALSE(AudioSoundUtil::playEffect("missing.wav"));
    EXPECT_EQ(sound()->effectDict().count("missing.wav"), 0u);
    AudioSoundUtil::playBackgroundMusic("missing.mp3");
    EXPECT_FALSE(sound()->backgroundPlayer());
    // The name is kept even though no player could be made for it.
    EXPECT_EQ(sound()->backMusicName(), "missing.mp3");
    EXPECT_EQ(linesWith("missing.wav"), 1);
    EXPECT_EQ(linesWith("missing.mp3"), 1);
}

TEST_F(AudioSoundUtilTest, GameCallsReachTheServiceAndWithoutADeviceAllIsSilent) {
    // The device is opened once for the life of the process (ctest runs each case in its own).
    if (isAudioDeviceOpen()) GTEST_SKIP() << "an earlier case in this process opened the audio device";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sound();  // registers itself with the game
    soundService().playEffect("niu_en.wav");
    // The touch sound goes through the boxClick.wav pool, as the pool check below shows.
    soundService().playTouchSound();
    soundService().playBackgroundMusic("gameBg.wav");
    // Without a device, players are still created and pooled but never play.
    ASSERT_EQ(pool("niu_en.wav").size(), 1u);
    ASSERT_EQ(pool("boxClick.wav").size(), 1u);
    EXPECT_FALSE(pool("niu_en.wav")[0]->isPlaying());
    ASSERT_TRUE(sound()->backgroundPlayer());
    EXPECT_FALSE(sound()->backgroundPlayer()->isPlaying());
    soundService().pauseBackgroundMusic();
    soundService().resumeBackgroundMusic();
    soundService().stopBackgroundMusic();
    EXPECT_EQ(sound()->backMusicName(), "");
    // Only the failed device open is logged; the silent plays and music calls add no lines.
    EXPECT_EQ(linesWith("Audio"), 1) << "one line about the missing device, nothing else";
}
}  // namespace
