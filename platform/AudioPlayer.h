#pragma once
// A player for one sound file: the shape both the music stream and the effect players share.
// Loops count like the phone's players: 0 plays once, n plays n + 1 times, negative is endless.
// Without an audio device a player still exists for a readable file but never sounds.
#include "platform/Object.h"

#include <string>

class AudioPlayer : public Object {
public:
    /// Starts playing, or resumes after pause(); false when nothing sounds (no device, no channel).
    virtual bool play() = 0;
    /// Pauses; play() resumes at the same place.
    virtual void pause() = 0;
    /// Stops; a later play() starts from the beginning.
    virtual void stop() = 0;
    /// True while the sound is audible: started, not paused, not finished.
    virtual bool isPlaying() const = 0;
    /// Length of one pass through the file in seconds (0 when unknown or silent).
    virtual double duration() const = 0;

    /// Volume from 0 to 1 (clamped); applies at once, also to a sounding player.
    void setVolume(float volume);
    float volume() const { return volume_; }
    /// Takes effect at the next start.
    void setNumberOfLoops(int loops) { numberOfLoops_ = loops; }
    int numberOfLoops() const { return numberOfLoops_; }

protected:
    /// Pushes volume() to the mixer.
    virtual void applyVolume() = 0;
    /// The mixer's volume (0..128) for volume().
    int mixerVolume() const;
    /// True for a regular file that can be opened for reading; logs the path otherwise.
    static bool checkReadable(const std::string& path);

private:
    float volume_ = 1.0f;   // 1.0 for a new player
    int numberOfLoops_ = 0; // plays once
};
