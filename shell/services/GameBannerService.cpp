/*
 * Routes the game's banner calls to the shared VantroAdUtil. Each GameController is mapped through
 * the installed resolver to the view controller that hosts it, while size, position and hiding
 * pass straight through. install replaces any earlier instance. uninstall unregisters the service
 * from the game before deleting it, so the game is never left holding a freed service.
 */
#include "shell/services/GameBannerService.h"

#include "shell/services/VantroAdUtil.h"

namespace {
GameBannerService*& installed() {
    static GameBannerService* service = nullptr;
    return service;
}
}  // namespace

void GameBannerService::install(HostResolver hostFor) {
    uninstall();
    installed() = new GameBannerService(std::move(hostFor));
    setBannerService(installed());
}

void GameBannerService::uninstall() {
    if (!installed()) return;
    setBannerService(nullptr);
    delete installed();
    installed() = nullptr;
}

UIViewController* GameBannerService::host(GameController* controller) const {
    // A missing resolver or controller gives nullptr, which setRootViewController passes on so
    // that the utility drops its root controller and its ad.
    return controller && hostFor_ ? hostFor_(controller) : nullptr;
}

void GameBannerService::setRootViewController(GameController* controller) {
    VantroAdUtil::shareVantroAdUtil()->setRootViewController(host(controller));
}

void GameBannerService::removeADViewFrom(GameController* controller) {
    UIViewController* hostController = host(controller);
    if (hostController) VantroAdUtil::shareVantroAdUtil()->removeADViewFrom(hostController);
}

void GameBannerService::requestADViewWithSize(int size, CGPoint point) {
    VantroAdUtil::shareVantroAdUtil()->requestADViewWithSize(size, point);
}

void GameBannerService::hideADView(bool hidden) { VantroAdUtil::shareVantroAdUtil()->hideADView(hidden); }
