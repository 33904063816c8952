#pragma once
// The services the hosting shell gives the game. The game cannot link the shell, so each
// service is a small interface here that the shell implements and registers at start-up.
// Until something is registered, a silent default answers, so the game runs on its own
// (tests, a game without its box). Main thread only.
#include <string>

/// The sound service as the game uses it: the class operations of the shell's sound service.
class SoundService {
public:
    virtual ~SoundService() = default;

    /// Plays a short effect from the bundle file name ("boxClick.wav"), cutting off the same
    /// effect if it still sounds.
    virtual void playEffect(const std::string& fileName) = 0;
    /// Plays the shell's click sound.
    virtual void playTouchSound() = 0;
    /// Starts looping music from the bundle file name, unless the user switched music off or
    /// that music already plays.
    virtual void playBackgroundMusic(const std::string& fileName) = 0;
    /// Stops the music and forgets its name.
    virtual void stopBackgroundMusic() = 0;
    /// Pauses the music.
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes paused music.
    virtual void resumeBackgroundMusic() = 0;
};

/// The registered sound service, or the silent default.
SoundService& soundService();
/// Registers the shell's sound service (not owned: it must outlive its registration);
/// nullptr restores the silent default.
void setSoundService(SoundService* service);
