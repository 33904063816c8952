#pragma once
// The services the hosting shell gives the game. The game cannot link the shell, so each
// service is a small interface here that the shell implements and registers at start-up.
// Until something is registered, a silent default answers, so the game runs on its own
// (tests, a game without its box). Main thread only.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <functional>
#include <string>

class GameController;
class VXMenuItem;
class VXNode;

/// The sound service as the game uses it: the class operations of the shell's sound service.
class SoundService {
public:
    virtual ~SoundService() = default;

    /// Plays a short effect from the bundle file name ("boxClick.wav"), cutting off the same
    /// effect if it still sounds.
    virtual void playEffect(const std::string& fileName) = 0;
    /// Plays the shell's click sound.
    virtual void playTouchSound() = 0;
    /// Starts looping music from the bundle file name, unless the user switched music off or
    /// that music already plays.
    virtual void playBackgroundMusic(const std::string& fileName) = 0;
    /// Stops the music and forgets its name.
    virtual void stopBackgroundMusic() = 0;
    /// Pauses the music.
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes paused music.
    virtual void resumeBackgroundMusic() = 0;
};

/// The registered sound service, or the silent default.
SoundService& soundService();
/// Registers the shell's sound service (not owned: it must outlive its registration);
/// nullptr restores the silent default.
void setSoundService(SoundService* service);

/// The banner utility as the game uses it: banners over the game's view.
class BannerService {
public:
    virtual ~BannerService() = default;

    /// Makes controller the one whose view banners are placed in (a change removes the banner).
    virtual void setRootViewController(GameController* controller) = 0;
    /// Removes the banner when controller is the stored one (the controller is going away).
    virtual void removeADViewFrom(GameController* controller) = 0;
    /// Asks for a banner of size index (0 = 320 x 50) at point, in the root controller's view.
    virtual void requestADViewWithSize(int size, CGPoint point) = 0;
    /// Hides or shows the banner when there is one.
    virtual void hideADView(bool hidden) = 0;
};

/// The registered banner service, or the silent default (no banners).
BannerService& bannerService();
/// Registers the shell's banner service (not owned); nullptr restores the silent default.
void setBannerService(BannerService* service);

/// The update prompt as the game uses it: a "new version" badge over the title scene.
class UpdateService {
public:
    virtual ~UpdateService() = default;

    /// Shows the badge at position (top-left origin) when an update of the application key exists.
    virtual void showUpdateByAppKey(const std::string& appKey, CGPoint position) = 0;
    /// Hides the badge when there is one.
    virtual void hideUpdate() = 0;
};

/// The registered update service, or the silent default (no badge).
UpdateService& updateService();
/// Registers the shell's update service (not owned); nullptr restores the silent default.
void setUpdateService(UpdateService* service);

/// What the back-to-box badge tells the scene that carries it.
class BackToVellDelegate {
public:
    /// The badge's body was tapped: the child wants to go back to the app box.
    virtual void backButtonClick() = 0;

protected:
    ~BackToVellDelegate() = default;
};

/// Makes the shell's back-to-box badge node with its delegate (not retained by the badge).
using BackToVellFactory = std::function<Ref<VXNode>(BackToVellDelegate* delegate)>;
/// A new back-to-box badge, or null when no shell registered one (the scene then has no badge).
Ref<VXNode> makeBackToVellBadge(BackToVellDelegate* delegate);
/// Registers the badge factory; an empty function restores "no badge".
void setBackToVellFactory(BackToVellFactory factory);

/// Makes the shell's music switch: a menu item showing onImage while the music plays and
/// offImage while it is switched off, playing `music` when its scene has entered.
using MusicMenuFactory =
    std::function<Ref<VXMenuItem>(const std::string& onImage, const std::string& offImage, const std::string& music)>;
/// A new music switch, or null when no shell registered one (the scene then has no switch).
Ref<VXMenuItem> makeMusicMenu(const std::string& onImage, const std::string& offImage, const std::string& music);
/// Registers the music switch factory; an empty function restores "no switch".
void setMusicMenuFactory(MusicMenuFactory factory);
