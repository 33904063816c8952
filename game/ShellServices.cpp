/*
 * Each shell service and factory has one file-local slot that its setter fills. While a service
 * slot is null, its accessor answers a file-local default whose methods do nothing, so game code
 * can call it unconditionally. The two factory wrappers answer null while no function is set, and
 * scenes then simply go without the badge or the music switch. Registered services are not owned,
 * so the shell must replace or clear the pointer before its object is destroyed.
 */
#include "game/ShellServices.h"

#include "engine/core/VXMenuItem.h"
#include "engine/core/VXNode.h"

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

class NoBannerService : public BannerService {
public:
    void setRootViewController(GameController*) override {}
    void removeADViewFrom(GameController*) override {}
    void requestADViewWithSize(int, CGPoint) override {}
    void hideADView(bool) override {}
};

class NoUpdateService : public UpdateService {
public:
    void showUpdateByAppKey(const std::string&, CGPoint) override {}
    void hideUpdate() override {}
};

// The defaults are namespace-scope objects, so the references the accessors hand out stay valid
// for the whole run.
SilentSoundService silentSound;
SoundService* registeredSound = nullptr;
NoBannerService noBanner;
BannerService* registeredBanner = nullptr;
NoUpdateService noUpdate;
UpdateService* registeredUpdate = nullptr;
BackToVellFactory backToVellFactory;
MusicMenuFactory musicMenuFactory;
}  // namespace

SoundService& soundService() { return registeredSound ? *registeredSound : silentSound; }

void setSoundService(SoundService* service) { registeredSound = service; }

BannerService& bannerService() { return registeredBanner ? *registeredBanner : noBanner; }

void setBannerService(BannerService* service) { registeredBanner = service; }

UpdateService& updateService() { return registeredUpdate ? *registeredUpdate : noUpdate; }

void setUpdateService(UpdateService* service) { registeredUpdate = service; }

Ref<VXNode> makeBackToVellBadge(BackToVellDelegate* delegate) {
    // Calling an empty std::function throws std::bad_function_call, so an unset factory yields
    // null instead.
    if (!backToVellFactory) return nullptr;
    return backToVellFactory(delegate);
}

void setBackToVellFactory(BackToVellFactory factory) { backToVellFactory = std::move(factory); }

Ref<VXMenuItem> makeMusicMenu(const std::string& onImage, const std::string& offImage, const std::string& music) {
    // Same guard as the badge: no registered factory means no switch, not an exception.
    if (!musicMenuFactory) return nullptr;
    return musicMenuFactory(onImage, offImage, music);
}

void setMusicMenuFactory(MusicMenuFactory factory) { musicMenuFactory = std::move(factory); }
