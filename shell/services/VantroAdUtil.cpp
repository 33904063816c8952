/*
 * Owns at most one ad view at a time, along with the root view controller it belongs to and a held
 * reference to that controller's view. Banner requests go through placeBanner, which reuses the
 * current view when the controller, the size and, for plain banners, the parent view all match.
 * Otherwise it removes that view and builds a new banner after reading permission from the app's
 * own catalogue record. The own "vell" ad is built instead from a shared keychain item's reply
 * text and picture. Many entry points first call forgetFreedController, and observers are told
 * each time the root controller is set.
 */
#include "shell/services/VantroAdUtil.h"

#include "game/AppKey.h"
#include "platform/Bundle.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/UIViewController.h"
#include "shell/views/AdBannerView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "shell/catalogue/SingleApp.h"
#include "shell/views/VellAdView.h"

#include <algorithm>

namespace {
constexpr std::size_t kMinimumOwnAdImageBytes = 5000;          // smaller pictures are not shown
constexpr std::size_t kMaximumOwnAdImageBytes = 4 * 1024 * 1024;  // larger ones are refused unread
constexpr std::size_t kMaximumOwnAdReplyBytes = 64 * 1024;     // the stored reply text

/// Whether the own record allows ads, and whether the mediation client places them.
struct AdPermission {
    bool allowed = false;
    bool mediation = false;
};

AdPermission readPermission(bool homeScreen) {
    const std::string key = ownApplicationKey();
    // An empty own key skips the lookup, so permission then rests on the bundle's "store" entry
    // alone.
    Ref<SingleApp> own = key.empty() ? Ref<SingleApp>()
        : DataBaseUtil::shareDataBaseUtil()->getDataFromLocalByKeyAndLanguage(key, ClientHelper::getLocalLanguage());
    AdPermission permission;
    // The home-screen box reads the frame fields and banners read the plain ones. A record flag of
    // "1" allows ads; failing that, a non-empty "store" entry in the bundle's info allows them.
    if (own && (homeScreen ? own->adFrameShow() : own->adShow()) == "1")
        permission.allowed = true;
    else
        permission.allowed = !Bundle::mainBundle().objectForInfoDictionaryKey("store").stringValue().empty();
    // Without a record, mediation stays false.
    if (own) permission.mediation = (homeScreen ? own->adFrameType() : own->adType()) == "2";
    return permission;
}

/// The own ad's reply and picture from the keychain item, or nothing when it may not be shown.
struct OwnAd {
    Ref<UIImage> image;
    bool openInApp = false;
    std::string url;
};

std::optional<OwnAd> readOwnAd() {
    const std::string language = ClientHelper::getLocalLanguage();
    KeychainItemWrapper item = SharedKeychainItems::ownAdItem(language);
    const std::string reply = item.stringForKey(KeychainItemWrapper::Field::Comment);
    const Value::Data picture = item.dataForKey(KeychainItemWrapper::Field::Label);
    // Size limits are checked before parsing, so oversized data is never parsed or decoded.
    if (reply.size() > kMaximumOwnAdReplyBytes || picture.size() > kMaximumOwnAdImageBytes) {
        vxLog("VantroAdUtil: the stored own ad is too large, not shown");
        return std::nullopt;
    }
    std::optional<Value> json = parseJson(reply);
    if (!json || !json->isDictionary() || (*json)["hidden"].boolValue() || picture.empty())
        return std::nullopt;
    // The picture must be strictly larger than the minimum. Example: exactly 5000 bytes is refused
    // and 5001 passes.
    if (picture.size() <= kMinimumOwnAdImageBytes) {
        vxLog("VantroAdUtil: the own ad stored for %s is not shown: its picture has %zu bytes, where more than %zu "
              "are needed", language.c_str(), picture.size(), kMinimumOwnAdImageBytes);
        return std::nullopt;
    }
    OwnAd ad;
    ad.image = UIImage::imageWithData(picture);
    if (!ad.image) return std::nullopt;
    ad.openInApp = (*json)["openInApp"].boolValue();
    ad.url = (*json)["url"].stringValue();
    return ad;
}
}  // namespace

VantroAdUtil* VantroAdUtil::shareVantroAdUtil() {
    static VantroAdUtil* shared = new VantroAdUtil();
    return shared;
}

VantroAdUtil::VantroAdUtil() = default;
VantroAdUtil::~VantroAdUtil() = default;

// Index 1 gives 468×60, index 2 gives 728×90, and any other value, including 0, gives 320×50.
CGSize VantroAdUtil::bannerSizeForIndex(int size) {
    switch (size) {
    case 1: return CGSizeMake(468, 60);
    case 2: return CGSizeMake(728, 90);
    default: return CGSizeMake(320, 50);
    }
}

void VantroAdUtil::forgetFreedController() const {
    // The held rootView_ outlives its controller. Once that view no longer reports the stored
    // controller, the controller is taken as gone and its ad is dropped.
    if (!rootViewController_ || (rootView_ && rootView_->viewController() == rootViewController_)) return;
    rootViewController_ = nullptr;
    rootView_ = nullptr;
    if (!adView_) return;
    // Moving the view to a local keeps it alive through removeFromSuperview after adView_ is
    // cleared.
    Ref<UIView> leaving = std::move(adView_);
    adView_ = nullptr;
    if (leaving->superview()) leaving->removeFromSuperview();
}

UIViewController* VantroAdUtil::rootViewController() const {
    forgetFreedController();
    return rootViewController_;
}

void VantroAdUtil::storeController(UIViewController* controller) {
    rootViewController_ = controller;
    rootView_ = controller ? Ref<UIView>(controller->view()) : Ref<UIView>();
}

void VantroAdUtil::setRootViewController(UIViewController* controller) {
    // A change of controller removes the ad, while setting the same controller keeps it and
    // refreshes the held view.
    if (controller != rootViewController()) removeADView();
    storeController(controller);
    // Iterating over a copy lets a callback remove its own entry without breaking the loop.
    auto observers = observers_;  // an observer may remove itself
    for (auto& [observer, changed] : observers) changed();
}

void VantroAdUtil::addRootViewControllerObserver(const void* observer, std::function<void()> changed) {
    observers_.emplace_back(observer, std::move(changed));
}

void VantroAdUtil::removeRootViewControllerObserver(const void* observer) {
    // Every entry of that observer goes, including duplicates added by repeated calls.
    std::erase_if(observers_, [observer](const auto& entry) { return entry.first == observer; });
}

bool VantroAdUtil::reusable(Rule rule, int size, UIView* inView, UIViewController* controller) const {
    if (controller != rootViewController() || !adView_ || size != currentSize_) return false;
    // Example: a size 1 request after a size 0 banner is never reused. A box ad is reused in any
    // parent, but a banner only in the same parent.
    return rule == Rule::Box || adView_->superview() == inView;
}

UIView* VantroAdUtil::placeBanner(Rule rule, int size, UIView* inView, UIViewController* controller, CGPoint point) {
    if (!controller || !inView) return nullptr;
    if (reusable(rule, size, inView, controller)) {
        adView_->setHidden(false);
        CGRect frame = adView_->frame();
        // Reuse moves only the origin and leaves the size as it was.
        frame.origin = point;
        adView_->setFrame(frame);
        return adView_.get();
    }
    removeADView();
    currentSize_ = size;
    // The size and controller are recorded before the permission check, so a refused request still
    // makes this controller current.
    storeController(controller);
    AdPermission permission = readPermission(rule == Rule::Box);
    if (!permission.allowed) return nullptr;
    adView_ = makeBanner(permission.mediation, size, point);
    if (!adView_) return nullptr;
    // Mediation banners are resized at once through adjustAdSize.
    if (permission.mediation) adViewDidReceiveAd(adView_.get());
    inView->addSubview(adView_.get());
    return adView_.get();
}

Ref<UIView> VantroAdUtil::makeBanner(bool mediation, int size, CGPoint point) {
    return AdBannerView::bannerWithSize(mediation ? AdBannerView::Source::Mediation : AdBannerView::Source::Network,
                                        size, point);
}

UIView* VantroAdUtil::requestADViewWithSize(int size, UIView* inView, UIViewController* controller, CGPoint point) {
    return placeBanner(Rule::Banner, size, inView, controller, point);
}

UIView* VantroAdUtil::requestADViewWithSize(int size, UIViewController* controller, CGPoint point) {
    return controller ? requestADViewWithSize(size, controller->view(), controller, point) : nullptr;
}

UIView* VantroAdUtil::requestADViewWithSize(int size, CGPoint point) {
    // Uses the stored root controller. When there is none, the two-argument overload answers
    // nullptr.
    return requestADViewWithSize(size, rootViewController(), point);
}

UIView* VantroAdUtil::boxADViewWithSize(int size, UIViewController* controller, CGPoint point) {
    return controller ? placeBanner(Rule::Box, size, controller->view(), controller, point) : nullptr;
}

VellAdView* VantroAdUtil::vellADView4RootViewController(UIViewController* controller, CGRect frame) {
    DataBaseUtil::shareDataBaseUtil()->checkNimboloAdSupport();
    // Setting the controller first removes any ad that belongs to a different controller.
    setRootViewController(controller);
    std::optional<OwnAd> ad = readOwnAd();
    // An own-ad view already shown is updated in place, while an ad view of any other kind is
    // removed and replaced.
    auto* shown = dynamic_cast<VellAdView*>(adView_.get());
    if (!ad || !controller) {
        if (shown) removeADView();
        return nullptr;
    }
    if (!shown) {
        removeADView();
        Ref<VellAdView> made = VellAdView::viewWithImage(ad->image.get(), controller->view(), frame);
        adView_ = made;
        shown = made.get();
    } else {
        shown->setImage(ad->image.get());
    }
    if (!shown) return nullptr;
    shown->setOpenInApp(ad->openInApp);
    shown->setVellAdUrl(ad->url);
    return shown;
}

void VantroAdUtil::removeADView() {
    forgetFreedController();
    if (!adView_) return;
    Ref<UIView> leaving = std::move(adView_);
    adView_ = nullptr;
    if (leaving->superview()) leaving->removeFromSuperview();
}

void VantroAdUtil::removeADViewFromView(UIView* view) {
    // Only an ad whose parent is exactly this view is removed.
    if (adView_ && adView_->superview() == view) removeADView();
}

void VantroAdUtil::removeADViewFrom(UIViewController* controller) {
    // Compares with the stored pointer as it stands, and a null controller never matches.
    if (controller && controller == rootViewController_) removeADView();
}

void VantroAdUtil::hideADView(bool hidden) {
    forgetFreedController();
    if (adView_) adView_->setHidden(hidden);
}

void VantroAdUtil::hideADView(bool hidden, UIViewController* controller) {
    if (controller && controller == rootViewController()) hideADView(hidden);
}

UIView* VantroAdUtil::getADView() const {
    forgetFreedController();
    return adView_.get();
}

std::string VantroAdUtil::adViewApplicationKey() const {
    return Settings::standardSettings().stringForKey(kMediationKeySetting);
}

std::string VantroAdUtil::publisherId() const {
    return Settings::standardSettings().stringForKey(kPublisherIdSetting);
}

int VantroAdUtil::PreferBannerSize() const {
    if (currentSize_ == 2) return 5;
    if (currentSize_ == 1) return 4;
    return 2;
}

void VantroAdUtil::adViewDidReceiveAd(UIView* adView) { adjustAdSize(adView); }

void VantroAdUtil::adjustAdSize(UIView* adView) {
    auto* banner = dynamic_cast<AdBannerView*>(adView);
    if (!banner) return;
    CGSize actual = banner->actualAdSize();
    // Example: a reported 480×32 becomes 320×32, and 60×468 becomes 60×60.
    if (actual.height == 32) actual.width = 320;
    if (actual.height == 468) actual.height = 60;
    // The new size is animated over 0.7 seconds while the frame keeps its origin.
    UIView::beginAnimations("AdResize");
    UIView::setAnimationDuration(0.7);
    CGRect frame = banner->frame();
    frame.size = actual;
    banner->setFrame(frame);
    UIView::commitAnimations();
}
