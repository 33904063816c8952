#include "platform/AudioEffectPlayer.h"

#include "platform/AudioDevice.h"
#include "platform/Log.h"

#include <SDL_mixer.h>

Ref<AudioEffectPlayer> AudioEffectPlayer::playerWithFile(const std::string& path) {
    return create<AudioEffectPlayer>(&AudioEffectPlayer::initWithFile, path);
}

bool AudioEffectPlayer::initWithFile(const std::string& path) {
    if (!checkReadable(path)) return false;
    if (!openAudioDevice()) return true;  // silent, but a player all the same
    // The mixer leaks a file handle it was given to close when decoding fails, so close it here.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    chunk_ = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk_) {
        vxLog("Audio: cannot decode \"%s\" (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

// Freeing the chunk halts any channel still mixing it; the mixer locks for that itself.
AudioEffectPlayer::~AudioEffectPlayer() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool AudioEffectPlayer::ownsChannel() const {
    return chunk_ && channel_ >= 0 && Mix_GetChunk(channel_) == chunk_ && Mix_Playing(channel_);
}

bool AudioEffectPlayer::play() {
    if (!chunk_) return false;
    if (ownsChannel()) {
        Mix_Resume(channel_);
        return true;
    }
    // The volume lives on the chunk, which is this player's alone, so the channel stays at full.
    Mix_VolumeChunk(chunk_, mixerVolume());
    int loops = numberOfLoops() < 0 ? -1 : numberOfLoops();
    channel_ = Mix_PlayChannel(-1, chunk_, loops);
    if (channel_ < 0) return false;  // every channel busy: this sound is skipped
    Mix_Volume(channel_, MIX_MAX_VOLUME);
    return true;
}

void AudioEffectPlayer::pause() {
    if (ownsChannel()) Mix_Pause(channel_);
}

void AudioEffectPlayer::stop() {
    if (ownsChannel()) Mix_HaltChannel(channel_);
    channel_ = -1;
}

bool AudioEffectPlayer::isPlaying() const { return ownsChannel() && !Mix_Paused(channel_); }

double AudioEffectPlayer::duration() const {
    int bytesPerSecond = audioDeviceBytesPerSecond();
    if (!chunk_ || bytesPerSecond <= 0) return 0;
    return static_cast<double>(chunk_->alen) / bytesPerSecond;
}

void AudioEffectPlayer::applyVolume() {
    if (chunk_) Mix_VolumeChunk(chunk_, mixerVolume());
}
