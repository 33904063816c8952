/*
 * Drives start-up and screen flow. Launch repairs and seeds the catalogue, registers the shell's
 * services, and builds a 480×320 window whose root is a navigation controller over the box home
 * screen. It may then push the game at once. Later openings, from the home screen or a URL, push a
 * fresh GameViewController only while the home screen is in front.
 */
#include "shell/AppDelegate.h"

#include "engine/core/VXDirector.h"
#include "game/AppKey.h"
#include "game/GameController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shell/services/Analytics.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AppBuild.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/services/GameBannerService.h"
#include "shell/screens/GameViewController.h"
#include "shell/screens/RestView.h"
#include "shell/screens/StartAnimationView.h"
#include "shell/ShellServicesInstall.h"

#include <cctype>

AppDelegate::AppDelegate() = default;

// The banner service is uninstalled first because its lookup captures this and reads
// navController_.
AppDelegate::~AppDelegate() {
    GameBannerService::uninstall();
    navController_ = nullptr;
    VXDirector::sharedDirector()->end();
    window_ = nullptr;
}

void AppDelegate::applicationDidFinishLaunching() {
    // What a killed run left half written goes first; everything below reads the catalogue, so
    // a damaged one is set aside and its seed is unpacked next.
    ClientHelper::removeStaleTemporaries();
    // Runs after the sweep and before seeding: a catalogue moved aside leaves its path empty, so
    // the next call unpacks the seed there.
    ClientHelper::setAsideDamagedDatabase();
    ClientHelper::copyDefaultResourcesToDocuments();
    installShellServices();
    connectBoxServices();
    window_ = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
    Ref<BoxIndexViewController> box = create<BoxIndexViewController>(&BoxIndexViewController::init);
    box->setDelegate(this);
    // Kept as a plain pointer for openKey's test of whether the home screen is in front.
    box_ = box.get();
    navController_ = makeRef<UINavigationController>(box.get());
    navController_->setNavigationBarHidden(true);
    window_->setRootViewController(navController_.get());
    window_->makeKeyAndVisible();
    showLaunchAnimation();

    // An empty own key skips the lookup, leaving record null, so the launch test fails.
    const std::string ownKey = ownApplicationKey();
    Ref<SingleApp> record;
    if (!ownKey.empty())
        record = DataBaseUtil::shareDataBaseUtil()->getDataFromLocalByKeyAndLanguage(ownKey, ClientHelper::getLocalLanguage());
    if (launchOpensGame(hasStoreChannel(), record.get())) openKey(ownKey, false);
}

bool AppDelegate::launchOpensGame(bool storeChannelSet, const SingleApp* record) {
    // The tests short-circuit left to right, so a null record is never read; an empty record with
    // appID 0 fails.
    return !storeChannelSet && record && record->appID() >= 1 && record->displayvell() == "1";
}

void AppDelegate::showLaunchAnimation() { StartAnimationView::showAnimateInRootNavigation(navController_.get()); }

void AppDelegate::connectBoxServices() {
    RestView::installPresenter();
    // Walks the whole stack rather than the top, so a game under another screen is still found.
    GameBannerService::install([this](GameController* game) -> UIViewController* {
        if (!navController_) return nullptr;
        for (const Ref<UIViewController>& screen : navController_->viewControllers()) {
            auto* host = dynamic_cast<GameViewController*>(screen.get());
            if (host && host->game() == game) return host;
        }
        return nullptr;
    });
    AnalyticsHook::setRecorder({&Analytics::event, &Analytics::beginPage, &Analytics::endPage});
}

// The key is unused. Pushing only while the home screen is visible keeps a second tap or URL from
// stacking another game.
void AppDelegate::openKey(const std::string&, bool animated) {
    if (!navController_ || navController_->visibleViewController() != box_) return;
    AudioSoundUtil::stopBackgroundMusic();
    Ref<GameViewController> game = create<GameViewController>(&GameViewController::init);
    navController_->pushViewController(game.get(), animated);
}

bool AppDelegate::handleOpenURL(const std::string& url) {
    openKey(url, false);
    return true;
}

bool AppDelegate::isOwnURL(const std::string& url) {
    const std::string key = ownApplicationKey();
    // Only the key's scheme is compared. Example: key "box:cars" gives colon 3; "BOX:x" passes,
    // "boxes:x" fails at url[3]. A key without a colon rejects every url.
    const std::size_t colon = key.find(':');
    if (colon == std::string::npos) return false;
    if (url.size() <= colon || url[colon] != ':') return false;
    for (std::size_t i = 0; i < colon; ++i)  // schemes compare without case
        if (std::tolower(static_cast<unsigned char>(url[i])) != std::tolower(static_cast<unsigned char>(key[i]))) return false;
    return true;
}

void AppDelegate::setWindow(UIWindow* window) { window_ = window; }

void AppDelegate::setNavController(UINavigationController* navController) { navController_ = navController; }

GameController* AppDelegate::game() const {
    if (!navController_) return nullptr;
    auto* top = dynamic_cast<GameViewController*>(navController_->topViewController());
    return top ? top->game() : nullptr;
}
