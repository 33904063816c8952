/*
 * Keeps the volume and loop settings both players share, maps the volume onto the mixer's scale
 * and checks files before decoding.
 */
#include "platform/AudioPlayer.h"

#include "platform/Convert.h"
#include "platform/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

void AudioPlayer::setVolume(float volume) {
    // NaN becomes silence; for example 1.7 is stored as 1 and -0.2 as 0.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

int AudioPlayer::mixerVolume() const {
    // For example a volume of 0.5 gives 0.5 × 128 = 64.
    return saturatingCast<int>(std::lround(volume_ * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME);
}

bool AudioPlayer::checkReadable(const std::string& path) {
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error) && std::ifstream(path, std::ios::binary))
        return true;
    vxLog("Audio: cannot open \"%s\"", path.c_str());
    return false;
}
