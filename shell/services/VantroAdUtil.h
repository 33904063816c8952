#pragma once
// The one advertisement the application shows at a time: a banner (from the mediation client or
// the banner network, both stand-ins that show the maker's own banner pictures from the bundle
// and send no traffic) or the maker's own ad (VellAdView) from the shared keychain item. Whether a
// banner may be shown is decided by the application's own catalogue record (adShow / adType,
// adFrameShow / adFrameType for the home screen) and, failing that, by a non-empty Info.plist
// "store" value.
//
// The ad view is retained by the view it was added to and here, so forgetting it is always
// safe; the host controller is not retained: its view is kept to learn whether the controller
// still lives (a freed controller detaches from its view), so a freed controller leaves no
// dangling pointer and its banner is taken away at the next use.
// The shared instance's operations stand for the class operations of the same names. Main
// thread only.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIView;
class UIViewController;
class VellAdView;

class VantroAdUtil : public Object {
public:
    /// The shared utility, made on first call.
    static VantroAdUtil* shareVantroAdUtil();

    /// Banner sizes by size index: 0 = 320 x 50, 1 = 468 x 60, 2 = 728 x 90 (points).
    static CGSize bannerSizeForIndex(int size);

    /// Makes controller the ad's host (a different one removes the ad first) and tells the
    /// host-controller observers.
    void setRootViewController(UIViewController* controller);

    /// The banner rule: reuses the banner of the same size, controller and parent, else places a
    /// new one in view at point; nil when banners are not allowed.
    UIView* requestADViewWithSize(int size, UIView* inView, UIViewController* controller, CGPoint point);
    /// The banner rule in controller's view.
    UIView* requestADViewWithSize(int size, UIViewController* controller, CGPoint point);
    /// The banner rule in the stored controller's view; nil without one.
    UIView* requestADViewWithSize(int size, CGPoint point);
    /// The home screen's banner: the reuse test ignores the parent, the record's adFrameShow and
    /// adFrameType decide, and the banner goes into controller's view at point.
    UIView* boxADViewWithSize(int size, UIViewController* controller, CGPoint point);
    /// The own ad from the keychain item of the current language in controller's view at frame;
    /// nil (and an own ad on screen removed) when it is hidden or its picture is too small.
    VellAdView* vellADView4RootViewController(UIViewController* controller, CGRect frame);

    /// Takes the ad out of its parent and forgets it.
    void removeADView();
    /// removeADView when the ad's parent is view.
    void removeADViewFromView(UIView* view);
    /// removeADView when controller is the stored one.
    void removeADViewFrom(UIViewController* controller);
    /// Hides or shows the ad when there is one.
    void hideADView(bool hidden);
    /// hideADView when controller is the stored one.
    void hideADView(bool hidden, UIViewController* controller);

    /// The ad placed now, or nil.
    UIView* getADView() const;
    /// True when size is the current size index.
    bool checkADViewSize(int size) const { return size == currentSize_; }
    /// The controller the ad belongs to, or nil (also once that controller is freed).
    UIViewController* rootViewController() const;
    int currentSize() const { return currentSize_; }

    /// Calls changed whenever setRootViewController changes the host controller, until removed.
    void addRootViewControllerObserver(const void* observer, std::function<void()> changed);
    void removeRootViewControllerObserver(const void* observer);

    // What the mediation client asks its delegate.
    /// The mediation application key (the setting "AdMediationApplicationKey").
    std::string adViewApplicationKey() const;
    UIViewController* viewControllerForPresentingModalView() const { return rootViewController(); }
    /// The client's size code: 5 for index 2, 4 for index 1, 2 otherwise.
    int PreferBannerSize() const;
    bool adGpsMode() const { return false; }
    /// A mediation banner arrived: fits the view to it.
    void adViewDidReceiveAd(UIView* adView);
    /// Animates ("AdResize", 0.7 s) the mediation view to the ad's actual size, origin kept.
    void adjustAdSize(UIView* adView);

    /// The publisher identifier of the banner network (the setting "AdNetworkPublisherId").
    std::string publisherId() const;

    static constexpr const char* kMediationKeySetting = "AdMediationApplicationKey";
    static constexpr const char* kPublisherIdSetting = "AdNetworkPublisherId";

    ~VantroAdUtil() override;

private:
    VantroAdUtil();
    enum class Rule { Banner, Box };
    UIView* placeBanner(Rule rule, int size, UIView* inView, UIViewController* controller, CGPoint point);
    bool reusable(Rule rule, int size, UIView* inView, UIViewController* controller) const;
    Ref<UIView> makeBanner(bool mediation, int size, CGPoint point);
    void storeController(UIViewController* controller);

    /// Forgets a freed host controller and takes its ad away.
    void forgetFreedController() const;

    mutable Ref<UIView> adView_;                    // the ad placed now (also held by its parent)
    mutable UIViewController* rootViewController_ = nullptr;  // the host controller; not retained
    mutable Ref<UIView> rootView_;                  // its view: tells whether the controller still lives
    int currentSize_ = 0;                           // size index of the current banner
    std::vector<std::pair<const void*, std::function<void()>>> observers_;  // host-controller watchers
};
