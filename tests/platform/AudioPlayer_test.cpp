/*
 * Exercises the effect and music players on the audio device. It covers looping and single-pass
 * music, pause, resume and stop, effects sounding side by side, volume clamping, refused files,
 * and behaviour with no device. Each case writes tone files into a per-process temporary folder
 * and sends log lines through captureLog into logLines, so a case can count the lines a call
 * produced. eventually polls for changes that happen only as the mixer runs.
 */
#include "platform/AudioDevice.h"
#include "platform/AudioEffectPlayer.h"
#include "platform/AudioMusicPlayer.h"
#include "platform/Log.h"
#include "tests/support/AudioFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// SetUp clears this and TearDown unhooks the sink, so a case sees only its own lines.
std::vector<std::string> logLines;
void captureLog(const std::string& line) { logLines.push_back(line); }

// Polls cond for up to limit; the dummy driver mixes in real time, in steps of a few ms.
bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check after the deadline, so a condition that became true during the final sleep
    // still counts.
    return cond();
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareAudioTestEnvironment();
        // The process id in the folder name keeps test processes running at the same time from
        // sharing files.
        dir_ = fs::temp_directory_path() / ("appbox-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        logLines.clear();
        setLogSink(captureLog);
    }
    void TearDown() override {
        setLogSink(nullptr);
        fs::remove_all(dir_);
    }
    // Writes a WAV of ms milliseconds and returns its path. A failed write is recorded as a test
    // failure, but the path is still returned.
    std::string tone(const std::string& name, int ms) {
        std::string path = (dir_ / name).string();
        EXPECT_TRUE(writeToneWav(path, ms));
        return path;
    }
    fs::path dir_;
};

TEST_F(AudioPlayerTest, EndlessMusicKeepsLoopingWhileSinglePassMusicEnds) {
    ASSERT_TRUE(openAudioDevice());
    auto loop = AudioMusicPlayer::playerWithFile(tone("loop.wav", 40));
    ASSERT_TRUE(loop);
    EXPECT_NEAR(loop->duration(), 0.04, 0.005);
    // -1 asks for endless looping.
    loop->setNumberOfLoops(-1);
    ASSERT_TRUE(loop->play());
    // Several passes of the 40 ms file go by; it must still sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(loop->isPlaying());

    auto once = AudioMusicPlayer::playerWithFile(tone("once.wav", 40));
    ASSERT_TRUE(once);
    ASSERT_TRUE(once->play());
    EXPECT_FALSE(loop->isPlaying()) << "starting other music takes the stream";
    EXPECT_TRUE(eventually([&] { return !once->isPlaying(); }));
}

TEST_F(AudioPlayerTest, MusicPausesResumesAndStops) {
    ASSERT_TRUE(openAudioDevice());
    // A 10 s tone cannot end by itself during the test, so each change in isPlaying comes from
    // pause, play or stop.
    auto music = AudioMusicPlayer::playerWithFile(tone("music.wav", 10000));
    ASSERT_TRUE(music);
    music->setNumberOfLoops(-1);
    ASSERT_TRUE(music->play());
    EXPECT_TRUE(music->isPlaying());
    music->pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->play());
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    music = nullptr;  // freeing a player that does not sound leaves nothing behind
}

TEST_F(AudioPlayerTest, EffectsSoundTogetherAndStopAlone) {
    ASSERT_TRUE(openAudioDevice());
    auto a = AudioEffectPlayer::playerWithFile(tone("a.wav", 10000));
    auto b = AudioEffectPlayer::playerWithFile(tone("b.wav", 10000));
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->duration(), 10.0, 0.01);
    ASSERT_TRUE(a->play());
    ASSERT_TRUE(b->play());
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // Stopping one effect leaves the other sounding. Music differs: there, starting a second
    // player takes the stream from the first.
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    b->pause();
    EXPECT_FALSE(b->isPlaying());
    b->play();
    EXPECT_TRUE(b->isPlaying());

    auto shortOne = AudioEffectPlayer::playerWithFile(tone("short.wav", 30));
    ASSERT_TRUE(shortOne);
    ASSERT_TRUE(shortOne->play());
    // The 30 ms effect ends on its own while b keeps sounding.
    EXPECT_TRUE(eventually([&] { return !shortOne->isPlaying(); }));
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(AudioPlayerTest, VolumeIsClampedAndKept) {
    ASSERT_TRUE(openAudioDevice());
    auto a = AudioEffectPlayer::playerWithFile(tone("a.wav", 100));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->volume(), 1.0f);
    // Values below 0 and NaN become 0, values above 1 become 1, and values in range are kept as
    // set.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {-1, 0}, {3, 1}, {NAN, 0}}) {
        a->setVolume(in);
        EXPECT_EQ(a->volume(), out) << in;
    }
}

TEST_F(AudioPlayerTest, UnreadableFilesGiveNoPlayerAndALogLine) {
    ASSERT_TRUE(openAudioDevice());
    std::string garbage = (dir_ / "garbage.wav").string();
    { std::ofstream(garbage) << "not a sound"; }
    // The cases are a missing file, a folder, an empty path and a file that is not sound. Two log
    // lines per path means one from each player.
    for (const std::string& path : {(dir_ / "missing.wav").string(), dir_.string(), std::string(), garbage}) {
        logLines.clear();
        EXPECT_FALSE(AudioEffectPlayer::playerWithFile(path)) << path;
        EXPECT_FALSE(AudioMusicPlayer::playerWithFile(path)) << path;
        EXPECT_EQ(logLines.size(), 2u) << path;
    }
}

TEST_F(AudioPlayerTest, WithoutADeviceEveryCallSucceedsSilentlyAfterOneLogLine) {
    // The device is opened once for the life of the process (ctest runs each case in its own).
    if (isAudioDeviceOpen()) GTEST_SKIP() << "an earlier case in this process opened the audio device";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string path = tone("a.wav", 100);
    auto effect = AudioEffectPlayer::playerWithFile(path);
    auto music = AudioMusicPlayer::playerWithFile(path);
    ASSERT_TRUE(effect);
    ASSERT_TRUE(music);
    EXPECT_FALSE(isAudioDeviceOpen());
    // Only one line although two players were made, so the failed open is reported once.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("no audio device"), std::string::npos);
    EXPECT_FALSE(effect->play());
    EXPECT_FALSE(music->play());
    effect->pause();
    music->stop();
    effect->setVolume(0.5f);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    // Without a device the duration reads 0, although the file holds 100 ms.
    EXPECT_EQ(effect->duration(), 0);
    EXPECT_FALSE(AudioEffectPlayer::playerWithFile((dir_ / "missing.wav").string()))
        << "a missing file is still refused";
    // The refused missing file adds the only further line.
    EXPECT_EQ(logLines.size(), 2u);
}
}  // namespace
