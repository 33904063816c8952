#pragma once
// The application object: it builds the window and a navigation controller with a hidden bar
// whose root is the box home screen, lays the launch animation over it and decides at launch
// whether the game opens at once. As the home screen's delegate it opens the game when the
// child picks this application there; the application's own URL opens the game too. Going back
// from the game pops to the home screen, and every opening pushes a new game with a new engine.
// Main thread only.
#include "platform/Object.h"
#include "shell/screens/BoxIndexViewController.h"

#include <string>

class GameController;
class UINavigationController;
class UIWindow;

class AppDelegate : public Object, public BoxIndexViewDelegate {
public:
    AppDelegate();
    /// Releases the navigation controller, ends the director and releases the window.
    ~AppDelegate() override;

    /// Builds the window and the home screen, shows the launch animation and runs the launch test.
    void applicationDidFinishLaunching();
    /// Pushes a new game when the home screen is the visible controller; does nothing otherwise.
    void openKey(const std::string& key, bool animated);
    /// The same, animated.
    void openKey(const std::string& key) override { openKey(key, true); }
    /// Opens the game, without animation, for the application's own URL; answers true in every case.
    bool handleOpenURL(const std::string& url);
    /// Does nothing; nothing calls it.
    void removeStartupFlicker() {}

    /// The launch test: the game opens at once only for a build without store channel and an own
    /// record with an app id of at least 1 and displayvell "1".
    static bool launchOpensGame(bool storeChannelSet, const SingleApp* record);
    /// True when url is one of this application's own URLs (its first URL scheme).
    static bool isOwnURL(const std::string& url);

    UIWindow* window() const { return window_.get(); }
    void setWindow(UIWindow* window);
    UINavigationController* navController() const { return navController_.get(); }
    void setNavController(UINavigationController* navController);
    /// The home screen (owned by the navigation controller).
    BoxIndexViewController* box() const { return box_; }
    /// The game in front, or null when the home screen or another screen is in front.
    GameController* game() const;

private:
    /// Shows the launch animation over the navigation controller.
    void showLaunchAnimation();
    /// Connects the box's screens to the analytics log and the store product sheet.
    void connectBoxServices();

    Ref<UIWindow> window_;                    // the application window
    Ref<UINavigationController> navController_;  // the window's root
    BoxIndexViewController* box_ = nullptr;   // the home screen; owned by the navigation controller
};
