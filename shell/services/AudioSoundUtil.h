#pragma once
// The application's one sound service: the looping background music and the short effects
// that creatures, words and shell controls play. Effects are pooled per file name so one name
// never sounds twice at once; music follows the user's on/off switch ("kBackGroudSoundOff"),
// holds still while the application is inactive and everything is silent while the rest
// screen is up. Sound files are bundle files named in full ("boxClick.wav").
//
// Callers use the class operations, which reach the process-wide instance. Where an instance
// operation has the same name as a class operation, its C++ name carries the prefix
// "instance" (the instance operation playBackgroundMusic: is instancePlayBackgroundMusic).
// Main thread only; idle players dropped after a memory warning are released on a short-lived
// background thread.
#include "platform/AudioEffectPlayer.h"
#include "platform/AudioMusicPlayer.h"
#include "platform/Object.h"

#include <map>
#include <string>
#include <thread>
#include <vector>

class AudioSoundUtil : public Object {
public:
    using EffectPool = std::vector<Ref<AudioEffectPlayer>>;

    /// The shared instance, made on first use; it also becomes the game's sound service.
    static AudioSoundUtil* shareAudioSound();
    /// Frees the shared instance so the next shareAudioSound() starts afresh (tests).
    static void purgeSharedAudioSound();

    /// Starts looping music unless the switch is off or the same music already plays.
    static void playBackgroundMusic(const std::string& fileName);
    /// Forgets the music's name and stops it.
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void playLatestBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    /// True unless the user switched the music off.
    static bool canPlayBackgroundMusic();
    /// Writes the switch (kept across runs).
    static void setCanPlayBackgroundMusic(bool canPlay);
    /// Plays "boxClick.wav".
    static void playTouchSound();
    /// Plays an effect, cutting off the same effect if it sounds; the player that sounds, or
    /// null when the file cannot be loaded (logged).
    static Ref<AudioEffectPlayer> playEffect(const std::string& fileName);
    /// Plays an effect beside copies of it that still sound.
    static Ref<AudioEffectPlayer> playNewEffect(const std::string& fileName);
    static Ref<AudioEffectPlayer> playEffect(const std::string& fileName, int loops);
    static void unloadEffect(const std::string& fileName);
    static void releaseUnusedSound();

    /// Empty pools, music volume 1.0, and the seven notifications observed.
    bool init();

    /// Starts the music from the beginning on a new player, whatever the switch says.
    void instancePlayBackgroundMusic(const std::string& fileName);
    /// Stops and drops the music player; the name stays.
    void instanceStopBackgroundMusic();
    void instancePauseBackgroundMusic();
    void instanceResumeBackgroundMusic();
    /// Plays the current player, or starts the last music by name when there is none.
    void instancePlayLatestBackgroundMusic();
    void instanceSetBackgroundMusicVolume(float volume);
    /// A new player for the file added to its pool and started; null when it cannot be loaded.
    Ref<AudioEffectPlayer> instancePlayEffect(const std::string& fileName, int loops);
    Ref<AudioEffectPlayer> instancePlayEffect(const std::string& fileName) { return instancePlayEffect(fileName, 0); }
    /// Stops and drops every player of the file's pool.
    void instanceUnloadEffect(const std::string& fileName);
    /// Plays the bundle file once outside the pools; the service keeps the player until it has
    /// ended (dropped at a later call). Null (logged) when the file cannot be loaded.
    Ref<AudioEffectPlayer> playWavSound(const std::string& fileName);
    /// Drops every player that does not sound; they are freed on a background thread.
    void instanceReleaseUnusedSound();
    /// Waits until players handed to the background thread are freed.
    void waitForReleasedSounds();

    /// Remembers whether the music plays and pauses it (once until reloadLastState).
    void saveLastState();
    /// Plays the music again when it played at saveLastState.
    void reloadLastState();
    /// The rest screen is up: music held, effects silent.
    void timeRest();
    /// The rest screen closes: music back as it was, effects audible.
    void gameResume();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground() {}
    void applicationWillEnterForeground() {}
    void applicationDidReceiveMemoryWarning();

    const std::string& backMusicName() const { return backMusicName_; }
    void setBackMusicName(const std::string& name) { backMusicName_ = name; }
    float backMusicVolume() const { return backMusicVolume_; }
    AudioMusicPlayer* backgroundPlayer() const { return backgroundPlayer_.get(); }
    const std::map<std::string, EffectPool>& effectDict() const { return effectDict_; }
    bool timeResting() const { return timeResting_; }

protected:
    ~AudioSoundUtil() override;

private:
    void observeNotifications();
    void setEffectVolume(float volume);

    Ref<AudioMusicPlayer> backgroundPlayer_;      // the music; null before a start and after a stop
    std::string backMusicName_;                   // the current music's file; empty for none
    float backMusicVolume_ = 1.0f;                // music volume
    std::map<std::string, EffectPool> effectDict_;  // pools by the file's last path component
    bool hasSavedLastState_ = false;              // a music state is saved and not yet restored
    bool lastPlaying_ = false;                    // the music played when the state was saved
    bool timeResting_ = false;                    // the rest screen is up
    std::vector<Ref<AudioEffectPlayer>> wavSounds_;  // one-off sounds of playWavSound until they end
    std::thread releaser_;                        // frees dropped idle players
};
