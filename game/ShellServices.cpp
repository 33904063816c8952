#include "game/ShellServices.h"

namespace {
class SilentSoundService : public SoundService {
public:
    void playEffect(const std::string&) override {}
    void playTouchSound() override {}
    void playBackgroundMusic(const std::string&) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
};

SilentSoundService silentSound;
SoundService* registeredSound = nullptr;
}  // namespace

SoundService& soundService() { return registeredSound ? *registeredSound : silentSound; }

void setSoundService(SoundService* service) { registeredSound = service; }
