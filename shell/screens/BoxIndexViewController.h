#pragma once
// The app box's home screen and the root of the navigation stack: one of two roadside stops (a
// background with the sign of app categories and a car carrying the shelf of the chosen
// category), the car trip between the stops, the hanging shop button, the ad place, the store
// product sheet with its progress overlay and 30-second time-out, the home screen's music and
// the throttled catalogue fetches. Every view of the box talks to it through notifications; the
// child's choice of this application's own entry goes to the delegate, which opens the game.
// Delayed calls run on the main loop and are cancelled when the screen goes. Main thread only.
#include "platform/Geometry.h"
#include "platform/ui/UIViewController.h"
#include "shell/catalogue/SingleApp.h"
#include "shell/screens/StoreProductViewController.h"

#include <string>

class BoxBackgroundView;
class BoxCarView;
class MyUIButton;
class UIButton;
struct Notification;

/// Receives the child's choice of this application's own entry.
class BoxIndexViewDelegate {
public:
    virtual ~BoxIndexViewDelegate() = default;
    /// Opens this application (key: its own key "scheme:name").
    virtual void openKey(const std::string& key) = 0;
};

class BoxIndexViewController : public UIViewController, public StoreProductViewControllerDelegate {
public:
    BoxIndexViewController();
    ~BoxIndexViewController() override;
    /// Starts the analytics clients and makes the rest-time and sound services; answers true.
    bool init();

    // Life cycle.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override {}
    /// True for the two landscape orientations (3 and 4) only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;

    BoxIndexViewDelegate* delegate() const { return delegate_; }
    void setDelegate(BoxIndexViewDelegate* delegate) { delegate_ = delegate; }

    // Notification handlers.
    /// Routes by userInfo "from_flag": openSelf, about, recApp (with "rec_box_id"), nextStop.
    void boxIndexNotification(const Notification& notification);
    /// Logs the click and opens the page of all the maker's apps.
    void singleAppDownLoadAll(const Notification& notification);
    /// Opens an installed app, its product sheet or its store page (userInfo "store_url", "store_id", "app_key").
    void downLoadAppStore(const Notification& notification);
    /// Presents the shop page at the userInfo address when the network is there.
    void openWebView(const Notification& notification);

    /// True when the network is reachable; otherwise shows the "networkTip" overlay for 2 s.
    bool checkNetWork();
    /// The shop button's action: presents the shop page when the network is there.
    void showTmallView();
    void shopButtonShow();
    void shopButtonShake();
    void shopButtonHidden();
    /// Places the own ad, else a banner where this build shows them.
    void showAdView();
    /// Starts the trip to the other stop unless one runs.
    void carGoNextStop();
    /// Replaces the car by the next stop's car, whose shelf follows 0.7 s later.
    void showNextCar();
    /// Ends the trip.
    void carStoped();
    /// Plays "nimbolo.mp3" unless it plays already (the music switch is not consulted).
    void playNimboloMusic();
    /// The car-trip ad button's action: posts Download_To_Appstore_Notification for its app.
    void vellAdToAppStore(MyUIButton* button);
    /// Hides the progress overlay, animated.
    void hideHUDView();
    void productViewControllerDidFinish(StoreProductViewController* controller) override;
    void startAnimation();
    void stopAnimation();

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet&, UIEvent*) override {}

    /// The category that follows oldType when the car arrives at newStop.
    static int appTypeForStop(int newStop, int oldType);

    // State, for the screens that look at it.
    int currentStop() const { return currentStop_; }
    int currentAppType() const { return currentAppType_; }
    bool carIsGoing() const { return carIsGoing_; }
    SingleApp* selfApp() const { return selfApp_.get(); }
    BoxBackgroundView* backgroundView() const { return backgroundView_; }
    BoxCarView* carView() const { return carView_; }
    UIButton* shopButton() const { return shopButton_.get(); }
    MyUIButton* goingImgViewButton() const { return goingImgViewButton_; }
    UIView* adView() const { return adView_; }

protected:
    // One member per screen the home screen opens (overridden by tests that only check routing).
    /// Sends the own key to the delegate.
    virtual void openSelf();
    /// Pushes the About screen, animated.
    virtual void pushAboutView();
    /// Pushes the recommended list of box, animated.
    virtual void pushRecAppView(int boxID);
    /// Presents the shop page at url (the shop link when url is empty), animated.
    virtual void presentTmallView(const std::string& url);
    /// Shows the product sheet of storeID with the overlay and its 30 s time-out.
    virtual void showProductSheet(int64_t storeID);
    /// The own ad placed by the ad utility in this view at (22, 212, 300, 40), or null.
    virtual UIView* placeOwnAd();
    /// A 320 x 50 banner placed by the ad utility for this controller at (18, 209), or null.
    virtual UIView* placeBanner();

private:
    void observe(const char* name, void (BoxIndexViewController::*handler)(const Notification&));
    void startFetches();
    void addTripAdButton();
    void makeShopButton();
    bool shopLinkHidden() const;
    Ref<BoxBackgroundView> makeBackground(int stop, int type) const;
    Ref<BoxCarView> makeCar(int stop, int type, bool showShelf) const;
    /// The ad utility hides or shows its ad for this controller.
    void hideAd(bool hidden);
    void tripAdTapped(Object* sender);
    void boxStoreSheetLoaded(StoreProductViewController* sheet, bool result);

    BoxBackgroundView* backgroundView_ = nullptr;  // the current stop's background (held by the view tree)
    BoxCarView* carView_ = nullptr;                // the current car (held by the view tree)
    int currentStop_ = 1;                          // 1 or 2
    int currentAppType_ = 2;                       // the category of the car's shelf
    CGPoint startPoint_{};                         // where the current touch began
    bool canCarGo_ = false;                        // the current touch may still start a trip
    bool carIsGoing_ = false;                      // a trip runs
    bool showNimbolo_ = true;                      // the first appearance is still to come
    Ref<SingleApp> selfApp_;                       // the application's own catalogue record
    UIView* adView_ = nullptr;                     // the ad last placed here (not retained)
    MyUIButton* goingImgViewButton_ = nullptr;     // the car-trip ad button (held by the view tree), during a trip
    Ref<UIButton> shopButton_;                     // the hanging shop button, made once
    BoxIndexViewDelegate* delegate_ = nullptr;     // not retained
};
