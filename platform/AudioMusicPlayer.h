#pragma once
// A player on the mixer's single music stream (decoded while it plays). Only one music
// player sounds at a time: starting one takes the stream from whichever had it.
// Used on the main thread only.
#include "platform/AudioPlayer.h"

#include <string>

struct _Mix_Music;

class AudioMusicPlayer : public AudioPlayer {
public:
    /// A player on the file at path; null (logged) when the file cannot be read or decoded.
    static Ref<AudioMusicPlayer> playerWithFile(const std::string& path);
    ~AudioMusicPlayer() override;

    bool play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    double duration() const override;

    bool initWithFile(const std::string& path);

protected:
    void applyVolume() override;

private:
    bool ownsStream() const;

    _Mix_Music* music_ = nullptr;  // owned; null without an audio device
};
