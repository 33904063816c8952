#include "platform/AudioDevice.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <mutex>

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;  // samples per mix: about 23 ms of latency
constexpr int kMixChannels = 32;  // enough for every effect pool sounding at once

std::mutex mutex;
bool tried = false;
bool opened = false;

// SDL sets up helpers (its D-Bus connection) for any subsystem and keeps them after a failed
// start; with nothing else of SDL in use they are released again.
void releaseIdleSDL() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Closes the device and SDL when the process ends, so SDL's helpers do not outlive it.
void closeAtExit() {
    std::lock_guard lock(mutex);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    releaseIdleSDL();
    opened = false;
}

bool openLocked() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        vxLog("Audio: no audio device (%s); sound is off", SDL_GetError());
        releaseIdleSDL();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        vxLog("Audio: no audio device (%s); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        releaseIdleSDL();
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    std::atexit(closeAtExit);
    return true;
}
}  // namespace

bool openAudioDevice() {
    std::lock_guard lock(mutex);
    if (!tried) {
        tried = true;
        opened = openLocked();
    }
    return opened;
}

bool isAudioDeviceOpen() {
    std::lock_guard lock(mutex);
    return opened;
}

int audioDeviceBytesPerSecond() {
    std::lock_guard lock(mutex);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!opened || Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
    return frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}
