/*
 * Builds the app box's 480 x 320 home screen and drives everything on it. loadView reads the
 * application's own catalogue record to pick the starting stop and category, stacks a background
 * under a car, and registers the handlers that the box's other views reach through notifications.
 * A trip (carGoNextStop) flips the stop, slides a new background in while the old one slides out,
 * then showNextCar swaps the car at 5 s and carStoped restores the shop button, ad and touch at 6
 * s. Delayed calls go through the main loop keyed on this, so the destructor can cancel them all.
 */
#include "shell/screens/BoxIndexViewController.h"

#include "game/AppKey.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/URLOpener.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "shell/screens/AboutViewController.h"
#include "shell/services/Analytics.h"
#include "shell/services/AppBuild.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/views/BackToVell.h"
#include "shell/screens/BoxBackgroundView.h"
#include "shell/screens/BoxCarView.h"
#include "shell/screens/BoxVellStopView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/screens/RecAppViewController.h"
#include "shell/services/RestTimeScheduler.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "shell/services/ShellNotifications.h"
#include "shell/screens/TmallViewController.h"
#include "shell/services/VantroAdUtil.h"
#include "shell/views/VellAdView.h"

#include <cmath>

namespace {
constexpr const char* kNimboloMusic = "nimbolo.mp3";
// On the first appearance the music waits 5.5 s and the ad 6 s; on later appearances the music
// starts at once and the ad follows after 1 s.
constexpr double kFirstMusicDelay = 5.5, kFirstAdDelay = 6.0, kLaterAdDelay = 1.0;
// The slide lasts 6 s, the new car replaces the old one at 5 s (a second before the slide ends),
// and its shelf appears 0.7 s after that.
constexpr double kTripSeconds = 6.0, kCarDriveSeconds = 5.0, kShelfDelay = 0.7;
// The progress overlay is hidden after 30 s even if the product sheet never answers.
constexpr double kSheetTimeout = 30.0, kNetworkTipSeconds = 2.0;
// The shop button slides in 0.5 s and swings for 3 s to a tilt of 0.06 radians on each side.
constexpr double kShopSlide = 0.5, kShakeSeconds = 3.0, kShakeAngle = 0.06;
// The button's x, and the y of its top-centre anchor when shown and when slid away above the view.
constexpr float kShopX = 370, kShopShownY = -20, kShopHiddenY = -200;
constexpr float kSwipeDistance = 50;  // points left of the start, and the vertical drift limit
// Frames in the 480 x 320 root view: the trip ad button, the own ad, and the banner's origin.
constexpr CGRect kTripAdFrame = {{20, 110}, {315, 99}};
constexpr CGRect kOwnAdFrame = {{22, 212}, {300, 40}};
constexpr CGPoint kBannerPoint = {18, 209};

// This flips after each swing, so successive swings tilt +0.06, -0.06, +0.06 and so on.
int shakeSign = 1;  // the side of the shop button's next swing, shared by every home screen

MainLoop& loop() { return MainLoop::current(); }

/// The userInfo text of key: "" when missing or null.
std::string infoText(const Value& userInfo, const char* key) {
    // Any userInfo that is not a dictionary yields "" without a key lookup.
    if (!userInfo.isDictionary()) return {};
    return userInfo[key].stringValue();
}
}  // namespace

BoxIndexViewController::BoxIndexViewController() = default;

BoxIndexViewController::~BoxIndexViewController() {
    // Drops every observer registration and every delayed call made for this controller, so none
    // runs after it is freed.
    NotificationCenter::defaultCenter().removeObserver(this);
    loop().cancelPreviousPerformRequests(this);
}

bool BoxIndexViewController::init() {
    // The window is a phone-sized 480 x 320, so the phone key is used.
    const std::string channel = storeChannel();
    // Both analytics clients report the same store channel, and each takes its key from settings
    // or falls back to its default.
    Analytics::startWithAppkey(Analytics::kUsageClient,
                               Analytics::appKeySetting(Analytics::kPhoneKeySetting, Analytics::kPhoneKeyDefault), channel);
    Analytics::startWithAppkey(Analytics::kSecondClient,
                               Analytics::appKeySetting(Analytics::kSecondKeySetting, Analytics::kSecondKeyDefault), channel, 0);
    // Touching the shared rest-time scheduler and sound utility creates them before any screen
    // needs them.
    RestTimeScheduler::share();
    AudioSoundUtil::shareAudioSound();
    return true;
}

void BoxIndexViewController::loadView() {
    Ref<UIView> root = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    setView(root.get());
    ClientHelper::copyDefaultResourcesToDocuments();
    // Marks the first appearance as pending, which makes viewWillAppear use the long delays.
    showNimbolo_ = true;
    const std::string key = ownApplicationKey();
    // Without URL types there is no own key: no catalogue row (not even one with an empty key) is ours.
    if (!key.empty())
        selfApp_ = DataBaseUtil::shareDataBaseUtil()->getDataFromLocalByKeyAndLanguage(key, ClientHelper::getLocalLanguage());
    // An empty record stands in when the lookup is skipped or fails, so selfApp_ is never null
    // after this; startFetches and showAdView dereference it.
    if (!selfApp_) selfApp_ = makeRef<SingleApp>();
    currentStop_ = 1;
    currentAppType_ = 2;
    // A catalogue entry (appID > 0) starts at stop 2 when its box is 13, matching
    // BoxVellStopView::boxIDForStop(2), and otherwise at stop 1; it also shows its own category.
    if (selfApp_->appID() > 0) {
        currentStop_ = selfApp_->boxID() == 13 ? 2 : 1;
        currentAppType_ = static_cast<int>(Value(selfApp_->appType()).longLongValue());
    }
    Ref<BoxBackgroundView> background = makeBackground(currentStop_, currentAppType_);
    backgroundView_ = background.get();
    // The background goes in first so the car draws above it; later swaps keep this order by
    // inserting relative to each other.
    root->addSubview(background.get());
    Ref<BoxCarView> car = makeCar(currentStop_, currentAppType_, true);
    carView_ = car.get();
    root->addSubview(car.get());
    observe(kBoxIndexNotification, &BoxIndexViewController::boxIndexNotification);
    observe(kSigleAppDownloadAllNotification, &BoxIndexViewController::singleAppDownLoadAll);
    observe(kDownloadToAppstoreNotification, &BoxIndexViewController::downLoadAppStore);
    DataBaseUtil::shareDataBaseUtil()->checkMalloraUrl();
    // The button does not exist yet, so this call only makes it, or makes nothing when the shop
    // link is hidden; the swinging starts in viewDidAppear.
    shopButtonShow();
    observe(kTmallWebviewNotification, &BoxIndexViewController::openWebView);
}

void BoxIndexViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    startFetches();
}

// Each fetch runs only when DataBaseUtil reports its throttle key as due. Keys that contain the
// language are throttled separately for each language.
void BoxIndexViewController::startFetches() {
    DataBaseUtil* db = DataBaseUtil::shareDataBaseUtil();
    const std::string language = ClientHelper::getLocalLanguage();
    if (db->isNeedUpdate(8640, "v_key_update_nimbolo_theme_4_" + language)) db->getNimboloThemeFromServer(language);
    if (db->isNeedUpdate(4320, "v_key_4_all_apps_url")) db->getAllAppsUrlfromServer();
    // The ad request needs the own record in the catalogue (appID ≥ 1). A stored paid or free
    // download flag switches it to the ad-type request.
    if (db->isNeedUpdate(240, "v_key_update_ad_show_4_" + language) && selfApp_->appID() >= 1) {
        Settings& settings = Settings::standardSettings();
        if (settings.boolForKey("paid_download_for_key") || settings.boolForKey("free_download_for_key"))
            db->getAdTypeFromServer(selfApp_->appServerID(), selfApp_->adImgLastupdate());
        else
            db->getADInfoFromServer(selfApp_->appServerID(), selfApp_->adImgLastupdate());
    }
    if (db->isNeedUpdate(720, "v_key_car_going_ad_4_" + language)) db->getCarGoingAdfromServer(language);
}

void BoxIndexViewController::viewWillAppear(bool) {
    // showNimbolo_ is cleared here, so only the first appearance takes the long delays.
    if (showNimbolo_) {
        loop().performSelector(this, callfunc_selector(&BoxIndexViewController::playNimboloMusic), kFirstMusicDelay);
        loop().performSelector(this, callfunc_selector(&BoxIndexViewController::showAdView), kFirstAdDelay);
        showNimbolo_ = false;
    } else {
        loop().performSelector(this, callfunc_selector(&BoxIndexViewController::showAdView), kLaterAdDelay);
        playNimboloMusic();
    }
    // startAnimation runs on every appearance, matching the stopAnimation in viewWillDisappear.
    startAnimation();
}

void BoxIndexViewController::viewDidAppear(bool) { shopButtonShake(); }

void BoxIndexViewController::viewWillDisappear(bool) {
    AudioSoundUtil::shareAudioSound()->instanceStopBackgroundMusic();
    // Only these three delayed calls are cancelled here; carStoped and showNextCar stay scheduled,
    // so a trip that has started still completes while the screen is hidden.
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::shopButtonShake));
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::showAdView));
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::playNimboloMusic));
    stopAnimation();
}

bool BoxIndexViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == 3 || orientation == 4;
}

void BoxIndexViewController::observe(const char* name, void (BoxIndexViewController::*handler)(const Notification&)) {
    NotificationCenter::defaultCenter().addObserver(this, name, [this, handler](const Notification& n) {
        // Holds a reference for the length of the handler, so a handler that pops or releases the
        // screen does not free it mid-call.
        Ref<BoxIndexViewController> keep(this);
        (this->*handler)(n);
    });
}

void BoxIndexViewController::boxIndexNotification(const Notification& notification) {
    // Unknown or missing flags fall through every branch and are ignored.
    const std::string flag = infoText(notification.userInfo, "from_flag");
    if (flag == "openSelf") openSelf();
    else if (flag == "about") pushAboutView();
    else if (flag == "recApp") pushRecAppView(static_cast<int>(notification.userInfo["rec_box_id"].longLongValue()));
    else if (flag == "nextStop") carGoNextStop();
}

void BoxIndexViewController::openSelf() {
    // Does nothing when no delegate is set.
    if (delegate_) delegate_->openKey(ownApplicationKey());
}

void BoxIndexViewController::pushAboutView() {
    if (UINavigationController* nav = navigationController()) nav->pushViewController(makeRef<AboutViewController>().get(), true);
}

void BoxIndexViewController::pushRecAppView(int boxID) {
    Ref<RecAppViewController> list = makeRef<RecAppViewController>();
    list->setBoxID(boxID);
    if (UINavigationController* nav = navigationController()) nav->pushViewController(list.get(), true);
}

void BoxIndexViewController::presentTmallView(const std::string& url) {
    Ref<TmallViewController> shop =
        url.empty() ? TmallViewController::tmallViewController() : TmallViewController::viewControllerWithUrl(url);
    // Presents from the navigation controller when there is one, so the shop page covers the whole
    // stack; a null shop controller presents nothing.
    UIViewController* presenter = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    if (shop) presenter->presentModalViewController(shop.get(), true);
}

void BoxIndexViewController::singleAppDownLoadAll(const Notification&) {
    Analytics::event("Single_App_DownAll_Click", Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleIdentifier").stringValue());
    URLOpener::openURL(DataBaseUtil::shareDataBaseUtil()->getAllAppsUrl());
}

void BoxIndexViewController::downLoadAppStore(const Notification& notification) {
    // Without network only the tip overlay shows. Otherwise an installed app is opened by its key,
    // else the product sheet shows when there is a store id and the sheet is available, else the
    // store web address opens.
    if (!checkNetWork()) return;
    const std::string appKey = infoText(notification.userInfo, "app_key");
    const std::string storeID = infoText(notification.userInfo, "store_id");
    if (!appKey.empty() && ClientHelper::checkAppIsInstall(appKey)) {
        URLOpener::openAppURL(appKey);
    } else if (!storeID.empty() && StoreProductViewController::isAvailable()) {
        showProductSheet(Value(storeID).longLongValue());
    } else {
        URLOpener::openWebURL(infoText(notification.userInfo, "store_url"));
    }
}

void BoxIndexViewController::showProductSheet(int64_t storeID) {
    ProgressHUD::showHUDAddedTo(view(), true);
    // Cancelling first restarts the 30 s time-out for this request instead of letting an older
    // request's time-out hide the new overlay early.
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::hideHUDView));
    loop().performSelector(this, callfunc_selector(&BoxIndexViewController::hideHUDView), kSheetTimeout);
    Ref<StoreProductViewController> sheet = makeRef<StoreProductViewController>();
    sheet->setDelegate(this);
    Ref<BoxIndexViewController> keep(this);
    StoreProductViewController* loading = sheet.get();
    // The callback holds keep, so the controller stays alive until the load answers.
    sheet->loadProductWithParameters(storeID, [keep, loading](bool result, const std::string&) {
        keep->boxStoreSheetLoaded(loading, result);
    });
}

void BoxIndexViewController::boxStoreSheetLoaded(StoreProductViewController* sheet, bool result) {
    // The overlay is hidden after each of the three outcomes: a failure alert, a dropped sheet, or
    // a presented sheet.
    if (!result) {
        makeRef<UIAlertView>("Oh,I'm sorry!", "There was a problem displaying the app", nullptr, "Ok")->show();
    } else if (navigationController() && navigationController()->visibleViewController() != this) {
        // A load that outlived its time-out must not cover the game or another screen.
        vxLog("BoxIndexViewController: the product sheet is dropped, the home screen is no longer in front");
    } else {
        presentModalViewController(sheet, true);
    }
    hideHUDView();
}

void BoxIndexViewController::hideHUDView() { ProgressHUD::hideHUDForView(view(), true); }

void BoxIndexViewController::productViewControllerDidFinish(StoreProductViewController*) {
    // Closing the sheet stops the pending time-out and hides the overlay before the dismissal.
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::hideHUDView));
    hideHUDView();
    dismissModalViewControllerAnimated(true);
}

void BoxIndexViewController::openWebView(const Notification& notification) {
    if (checkNetWork()) presentTmallView(notification.userInfo.stringValue());
}

void BoxIndexViewController::showTmallView() {
    if (checkNetWork()) presentTmallView({});
}

bool BoxIndexViewController::checkNetWork() {
    // Answers true at once when ClientHelper's check passes. Otherwise it shows a text-only
    // overlay that removes itself from the view 2 s later.
    if (ClientHelper::checkIsWIFIAndReachable()) return true;
    Ref<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(appsBoxString("networkTip"));
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, kNetworkTipSeconds);
    return false;
}

void BoxIndexViewController::playNimboloMusic() {
    AudioSoundUtil* sound = AudioSoundUtil::shareAudioSound();
    AudioMusicPlayer* player = sound->backgroundPlayer();
    // Leaves the track alone when "nimbolo.mp3" is already the current music and playing, so
    // coming back to the screen does not restart it.
    if (sound->backMusicName() == kNimboloMusic && player && player->isPlaying()) return;
    sound->instancePlayBackgroundMusic(kNimboloMusic);
}

void BoxIndexViewController::showAdView() {
    adView_ = placeOwnAd();
    // The own ad has priority. A banner is tried only when the application has a catalogue entry
    // or a store channel; otherwise adView_ stays null.
    if (adView_) return;
    if (selfApp_->appID() < 1 && !hasStoreChannel()) return;
    adView_ = placeBanner();
}

UIView* BoxIndexViewController::placeOwnAd() {
    return VantroAdUtil::shareVantroAdUtil()->vellADView4RootViewController(this, kOwnAdFrame);
}

UIView* BoxIndexViewController::placeBanner() {
    return VantroAdUtil::shareVantroAdUtil()->boxADViewWithSize(0, this, kBannerPoint);
}

void BoxIndexViewController::hideAd(bool hidden) { VantroAdUtil::shareVantroAdUtil()->hideADView(hidden, this); }

bool BoxIndexViewController::shopLinkHidden() const {
    Value::Data flag = SharedKeychainItems::shopItem(ClientHelper::getLocalLanguage()).dataForKey(KeychainItemWrapper::Field::ValueData);
    // The shop item for the current language is stored as bytes, which are read as text and then
    // as a bool.
    return Value(std::string(flag.begin(), flag.end())).boolValue();
}

void BoxIndexViewController::makeShopButton() {
    shopButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    shopButton_->setImage(UIImage::imageNamed("tmall_button.png").get(), UIControlStateNormal);
    shopButton_->setFrame(CGRectMake(0, 0, 50, 90));
    shopButton_->addTarget(this, callfunc_selector(&BoxIndexViewController::showTmallView), UIControlEventTouchUpInside);
    view()->addSubview(shopButton_.get());
    // With the anchor at the top centre, the button hangs from its top edge and rotates about it,
    // so the swing looks like a pendulum.
    shopButton_->setAnchorPoint(CGPointMake(0.5f, 0));
    shopButton_->setCenter(CGPointMake(kShopX, kShopShownY));
}

void BoxIndexViewController::shopButtonShow() {
    // The first call makes the button (unless the shop link is hidden) and shows it in place
    // without animation. Later calls bring it above views the trip inserted, slide it down, and
    // start swinging once the slide ends.
    if (!shopButton_) {
        if (!shopLinkHidden()) makeShopButton();
        return;
    }
    view()->bringSubviewToFront(shopButton_.get());
    UIButton* button = shopButton_.get();
    UIView::animateWithDuration(kShopSlide, [button] { button->setCenter(CGPointMake(button->center().x, kShopShownY)); });
    loop().performSelector(this, callfunc_selector(&BoxIndexViewController::shopButtonShake), kShopSlide);
}

void BoxIndexViewController::shopButtonShake() {
    // Cancelling first means calls from viewDidAppear and from shopButtonShow never run two swing
    // chains at once; each swing then schedules the next one.
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::shopButtonShake));
    if (!shopButton_) return;
    UIView::beginAnimations("transform");
    UIView::setAnimationDuration(kShakeSeconds);
    UIView::setAnimationCurve(UIViewAnimationCurve::EaseInOut);
    shopButton_->setTransform(CGAffineTransformMakeRotation(static_cast<float>(shakeSign * kShakeAngle)));
    UIView::commitAnimations();
    shakeSign = -shakeSign;
    loop().performSelector(this, callfunc_selector(&BoxIndexViewController::shopButtonShake), kShakeSeconds);
}

void BoxIndexViewController::shopButtonHidden() {
    if (!shopButton_) return;
    // Stops the swinging and straightens the button so it slides up level.
    loop().cancelPreviousPerformRequests(this, callfunc_selector(&BoxIndexViewController::shopButtonShake));
    shopButton_->setTransform(CGAffineTransformIdentity);
    UIButton* button = shopButton_.get();
    UIView::animateWithDuration(kShopSlide, [button] { button->setCenter(CGPointMake(button->center().x, kShopHiddenY)); });
}

// The category kept on arrival. Going to stop 2 maps 3 to 9 and 4 to 10, and going back to stop 1
// maps 9 to 3 and 10 to 4. Any other type falls back to the stop's default, for example 5 arriving
// at stop 2 becomes 8 and 11 arriving at stop 1 becomes 2.
int BoxIndexViewController::appTypeForStop(int newStop, int oldType) {
    struct Row { int stop, from, to; };
    static constexpr Row kRows[] = {{2, 3, 9}, {2, 4, 10}, {1, 9, 3}, {1, 10, 4}};
    for (const Row& row : kRows)
        if (row.stop == newStop && row.from == oldType) return row.to;
    return newStop == 2 ? 8 : 2;
}

void BoxIndexViewController::carGoNextStop() {
    // Repeated swipe moves call this again during a trip; this guard stops them until carStoped
    // clears the flag.
    if (carIsGoing_) return;
    shopButtonHidden();
    hideAd(true);
    carIsGoing_ = true;
    Analytics::event("ChangeCar_Click", ClientHelper::getLocalLanguage());
    if (!goingImgViewButton_) addTripAdButton();
    // Flips the stop: 1 becomes 2 and 2 becomes 1.
    currentStop_ = currentStop_ % 2 + 1;
    currentAppType_ = appTypeForStop(currentStop_, currentAppType_);

    // The Ref keeps the outgoing background alive until the completion block removes it from the
    // view.
    Ref<BoxBackgroundView> leaving(backgroundView_);
    leaving->setUserInteractionEnabled(false);
    Ref<BoxBackgroundView> next = makeBackground(currentStop_, currentAppType_);
    CGRect frame = leaving->frame();
    // The new background starts 720 points off to the right and slides to the old centre while the
    // old one moves to x = -720.
    frame.origin.x = 720;
    next->setFrame(frame);
    next->setUserInteractionEnabled(false);
    // Inserted below the car so the car stays in front while both backgrounds move.
    view()->insertSubviewBelowSubview(next.get(), carView_);
    carView_->stopAnimation();
    carView_->carRunning(static_cast<float>(kCarDriveSeconds));
    const CGPoint arrival = leaving->center();
    // The background that slid out leaves the view tree when the slide ends.
    UIView::animateWithDuration(kTripSeconds, 0, UIViewAnimationCurve::EaseInOut,
        [&] {
            next->setCenter(arrival);
            CGRect gone = leaving->frame();
            gone.origin.x = -720;
            leaving->setFrame(gone);
        },
        [leaving](bool) { leaving->removeFromSuperview(); });
    // From here backgroundView_ is the incoming view, which is where showNextCar inserts the new
    // car.
    backgroundView_ = next.get();
    loop().performSelector(this, callfunc_selector(&BoxIndexViewController::carStoped), kTripSeconds);
    loop().performSelector(this, callfunc_selector(&BoxIndexViewController::showNextCar), kCarDriveSeconds);
}

void BoxIndexViewController::addTripAdButton() {
    // When no ad is stored for the language, an empty model stands in, and the button then uses
    // the bundled default image.
    Ref<VellAdModel> ad = DataBaseUtil::shareDataBaseUtil()->getVellAdModelByLang(ClientHelper::getLocalLanguage());
    if (!ad) ad = makeRef<VellAdModel>();
    Ref<MyUIButton> button = MyUIButton::buttonWithType(UIButtonType::Custom);
    button->setBackgroundColor(UIColor::clearColor());
    button->setFrame(kTripAdFrame);
    Ref<UIImage> image = UIImage::imageWithContentsOfFile(ClientHelper::getFullImagePath(ad->adPath()));
    if (!image) image = UIImage::imageWithContentsOfFile(Bundle::mainBundle().pathForResource("going.ad.default", "png"));
    button->setBackgroundImage(image.get(), UIControlStateNormal);
    button->setMyAppServerID(ad->appServerID());
    // Without an app server id (< 1) the button opens the ad's own address; otherwise it opens the
    // store address.
    button->setMyUrl(ad->appServerID() < 1 ? ad->adUrl() : ad->appStoreUrl());
    button->setStoreID(ad->appStoreID());
    button->setMyKey(ad->appKey());
    button->addTarget(this, callfuncO_selector(&BoxIndexViewController::tripAdTapped), UIControlEventTouchUpInside);
    view()->addSubview(button.get());
    goingImgViewButton_ = button.get();
}

// A sender that is not a MyUIButton becomes null, which vellAdToAppStore ignores.
void BoxIndexViewController::tripAdTapped(Object* sender) { vellAdToAppStore(dynamic_cast<MyUIButton*>(sender)); }

void BoxIndexViewController::vellAdToAppStore(MyUIButton* button) {
    if (!button) return;
    Analytics::event("Vell_Ad_To_AppStore_Click", "ServerID:" + std::to_string(button->myAppServerID()));
    postDownloadToAppstore(button->myUrl(), button->storeID(), button->myKey());
}

void BoxIndexViewController::showNextCar() {
    // The Ref keeps the old car alive while it is stopped and removed.
    Ref<BoxCarView> old(carView_);
    Ref<BoxCarView> car = makeCar(currentStop_, currentAppType_, false);
    old->stopAnimation();
    old->removeFromSuperview();
    // The new car is made without its shelf and goes above the current background; its shelf
    // appears 0.7 s later.
    view()->insertSubviewAboveSubview(car.get(), backgroundView_);
    carView_ = car.get();
    car->showScrollViewAfter(kShelfDelay);
}

void BoxIndexViewController::carStoped() {
    shopButtonShow();
    hideAd(false);
    // Undoes what carGoNextStop changed: the trip ad goes away, touch returns to the background,
    // and a new trip may start.
    if (goingImgViewButton_) goingImgViewButton_->removeFromSuperview();
    goingImgViewButton_ = nullptr;
    backgroundView_->setUserInteractionEnabled(true);
    carIsGoing_ = false;
    carView_->startAnimation();
}

void BoxIndexViewController::startAnimation() {
    // Only a car that is in the view tree is started.
    if (carView_ && carView_->superview()) carView_->startAnimation();
}

void BoxIndexViewController::stopAnimation() {
    if (carView_) carView_->stopAnimation();
}

void BoxIndexViewController::touchesBegan(const UITouchSet& touches, UIEvent*) {
    startPoint_ = touchLocationInView(touches.anyObject(), view());
    canCarGo_ = true;
}

void BoxIndexViewController::touchesMoved(const UITouchSet& touches, UIEvent*) {
    const CGPoint point = touchLocationInView(touches.anyObject(), view());
    // The current touch loses its chance once it drifts more than 50 points up or down.
    if (std::fabs(startPoint_.y - point.y) > kSwipeDistance) canCarGo_ = false;
    // A leftward swipe of more than 50 points starts the trip; for example, a touch from (300,
    // 150) to (240, 160) moves 60 to the left and 10 down, so the car goes.
    if (canCarGo_ && startPoint_.x - point.x > kSwipeDistance) carGoNextStop();
}

Ref<BoxBackgroundView> BoxIndexViewController::makeBackground(int stop, int type) const {
    return makeRef<BoxBackgroundView>(stop, type);
}

Ref<BoxCarView> BoxIndexViewController::makeCar(int stop, int type, bool showShelf) const {
    // The car shows the application's logo, or an empty name when there is no record.
    return makeRef<BoxCarView>(stop, type, showShelf, selfApp_ ? selfApp_->appLogo() : std::string());
}
