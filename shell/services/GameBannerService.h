#pragma once
// The game's banner service on the banner utility: banners over the game's GL view go into the
// view of the controller that shows that view (the window draws them above the GL picture).
// Main thread only.
#include "game/ShellServices.h"

#include <functional>

class UIViewController;

class GameBannerService : public BannerService {
public:
    /// Answers the controller whose view shows game's GL view, or nullptr.
    using HostResolver = std::function<UIViewController*(GameController* game)>;

    /// Registers the service with the game; hostFor finds the controller hosting a game.
    static void install(HostResolver hostFor);
    /// Takes the service back out of the game.
    static void uninstall();

    void setRootViewController(GameController* controller) override;
    void removeADViewFrom(GameController* controller) override;
    void requestADViewWithSize(int size, CGPoint point) override;
    void hideADView(bool hidden) override;

private:
    explicit GameBannerService(HostResolver hostFor) : hostFor_(std::move(hostFor)) {}
    UIViewController* host(GameController* controller) const;

    HostResolver hostFor_;  // game controller -> its hosting view controller
};
