/*
 * Drives the mixer's single music stream. A file-scope pointer records which player last started
 * it; pause, stop, volume changes and the destructor check that pointer first, so a player whose
 * stream another has taken leaves it alone. A player built without an audio device has no music,
 * so its play answers false and its other calls do nothing.
 */
#include "platform/AudioMusicPlayer.h"

#include "platform/AudioDevice.h"
#include "platform/Log.h"

#include <SDL_mixer.h>

namespace {
// The player whose music is on the stream now (started, maybe paused or finished).
const AudioMusicPlayer* streamOwner = nullptr;

// The mixer counts passes, not repeats, and treats 0 like 1.
int mixerLoops(int loops) { return loops < 0 ? -1 : loops + 1; }
}  // namespace

Ref<AudioMusicPlayer> AudioMusicPlayer::playerWithFile(const std::string& path) {
    return create<AudioMusicPlayer>(&AudioMusicPlayer::initWithFile, path);
}

bool AudioMusicPlayer::initWithFile(const std::string& path) {
    if (!checkReadable(path)) return false;
    if (!openAudioDevice()) return true;  // silent, but a player all the same
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        vxLog("Audio: cannot decode \"%s\" (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

AudioMusicPlayer::~AudioMusicPlayer() {
    // Halts only its own stream and clears the owner, so the pointer never refers to a destroyed
    // player.
    if (ownsStream()) {
        Mix_HaltMusic();
        streamOwner = nullptr;
    }
    if (music_) Mix_FreeMusic(music_);
}

bool AudioMusicPlayer::ownsStream() const { return music_ && streamOwner == this; }

bool AudioMusicPlayer::play() {
    if (!music_) return false;
    // Resuming needs the stream still running: once the music has finished, Mix_PlayingMusic is
    // false and the file starts again from the beginning.
    if (ownsStream() && Mix_PlayingMusic()) {
        Mix_ResumeMusic();
        return true;
    }
    // The volume is set before the start so the first samples already play at this player's level.
    Mix_VolumeMusic(mixerVolume());
    if (Mix_PlayMusic(music_, mixerLoops(numberOfLoops())) != 0) {
        vxLog("Audio: cannot play music (%s)", Mix_GetError());
        return false;
    }
    // Taking the stream turns the previous owner's ownsStream false, so its pause or stop no
    // longer touches this music.
    streamOwner = this;
    return true;
}

void AudioMusicPlayer::pause() {
    if (ownsStream()) Mix_PauseMusic();
}

void AudioMusicPlayer::stop() {
    if (!ownsStream()) return;
    Mix_HaltMusic();
    streamOwner = nullptr;
}

bool AudioMusicPlayer::isPlaying() const {
    return ownsStream() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

double AudioMusicPlayer::duration() const {
    if (!music_) return 0;
    double seconds = Mix_MusicDuration(music_);
    // A negative answer means the length is unknown; it becomes 0.
    return seconds > 0 ? seconds : 0;
}

void AudioMusicPlayer::applyVolume() {
    // Only the owner pushes its volume; any other player applies its own at its next play.
    if (ownsStream()) Mix_VolumeMusic(mixerVolume());
}
