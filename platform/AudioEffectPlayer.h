#pragma once
// A player for a short sound loaded whole into memory and mixed on a free channel, so many
// effects sound at once. Used on the main thread; the last release may happen on any thread.
#include "platform/AudioPlayer.h"

#include <string>

struct Mix_Chunk;

class AudioEffectPlayer : public AudioPlayer {
public:
    /// A player on the file at path; null (logged) when the file cannot be read or decoded.
    static Ref<AudioEffectPlayer> playerWithFile(const std::string& path);
    ~AudioEffectPlayer() override;

    bool play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    double duration() const override;

    bool initWithFile(const std::string& path);

protected:
    void applyVolume() override;

private:
    /// True while the channel last used still holds this player's sound (playing or paused).
    bool ownsChannel() const;

    Mix_Chunk* chunk_ = nullptr;  // owned; null without an audio device
    int channel_ = -1;            // the channel of the last start
};
