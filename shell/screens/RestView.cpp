/*
 * Builds and runs the rest screen as a view laid over a window. initInWindow picks the day or
 * night scene by the local hour, adds the back button and the cloud, borrows the shared banner,
 * starts the sound, posts the rest notification and slides in; goBack undoes these once and
 * removes the view after the slide-out. The day panda is driven by a chain of completions:
 * movePanda's finish calls animationDidStop, whose step counter picks the next move until
 * pandaStay. The night panda reaches pandaSleep by a delayed call. Once either final pose is set,
 * touches on the panda or cloud run pandaSpeak, which returns to that pose after the sound.
 */
#include "shell/screens/RestView.h"

#include "game/GameController.h"
#include "platform/AudioEffectPlayer.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/UITouch.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWindow.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/services/RestTimeScheduler.h"
#include "shell/services/VantroAdUtil.h"
#include "shell/views/AnimationFrames.h"

#include <ctime>

namespace {
// The window is landscape, so the screen slides in from the left edge and out to the right
// edge instead of being turned from portrait.
constexpr CGPoint kShown{240, 160};
constexpr CGPoint kBeforeShown{-240, 160};
constexpr CGPoint kAfterShown{720, 160};
constexpr CGPoint kDayStart{280, 228}, kDayNear{188, 228}, kDayStay{220, 228};
constexpr CGPoint kSceneCenter{240, 160};
constexpr CGPoint kBannerPoint{160, 0};
const int kRemovalOwner = 0;  // key of the removal after the slide-out, which pandaSpeak never cancels

/// A scene picture by exact file name from the bundle; nil when missing.
Ref<UIImage> bundleImage(const std::string& file) {
    return UIImage::imageWithContentsOfFile(FileManagerUtil::getFileAtMainBundlePath(file));
}
}  // namespace

// create runs initInWindow; a null window makes it fail, so view is null, nothing is added and
// null is returned.
Ref<RestView> RestView::showInWindow(UIWindow* window) {
    Ref<RestView> view = create<RestView>(&RestView::initInWindow, window);
    if (view) window->addSubview(view.get());
    return view;
}

void RestView::installPresenter() {
    // The presenter looks up the key window at the moment the scheduler calls it, not when it is
    // installed.
    RestTimeScheduler::setRestViewPresenter([] { RestView::showInWindow(UIWindow::keyWindow()); });
}

int RestView::currentHour() {
    // The main loop's date, not the system clock, is turned into local time; e.g. 19:30 local
    // gives 19, which isNightHour takes as night.
    const std::time_t now = static_cast<std::time_t>(MainLoop::current().currentDate().secondsSince1970);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour;
}

bool RestView::initInWindow(UIWindow* window) {
    if (!window) {
        vxLog("RestView: no window to show the rest screen in");
        return false;
    }
    setFrame(CGRectMake(0, 0, 480, 320));
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    setCenter(kShown);
    const int hour = currentHour();
    vxLog("%d", hour);
    if (isNightHour(hour)) showNightView();
    else showDaytimeView();

    backButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    backButton_->setFrame(CGRectMake(10, 10, 50, 35));
    backButton_->setImage(UIImage::imageNamed("rest_back.png").get(), UIControlStateNormal);
    backButton_->addTarget(this, callfunc_selector(&RestView::goBack), UIControlEventTouchUpInside);
    addSubview(backButton_.get());
    showRestCloud();
    borrowBanner();

    restSound_ = AudioEffectPlayer::playerWithFile(FileManagerUtil::getFileAtMainBundlePath("rest_sound.mp3"));
    if (restSound_) restSound_->play();

    // The rest notification goes out before the back-to-game observer is added; from then on that
    // notification closes the screen as the back button does.
    NotificationCenter::defaultCenter().postNotification(kTimeRestNotification, this);
    NotificationCenter::defaultCenter().addObserver(this, kBackToGameNotification, [this](const Notification&) { goBack(); });

    // The screen is built at kShown, then moved off the left edge without animation and animated
    // back, so it slides in 480 points over kSlideDuration.
    setCenter(kBeforeShown);
    UIView::beginAnimations("showRest");
    UIView::setAnimationDuration(kSlideDuration);
    setCenter(kShown);
    UIView::commitAnimations();
    return true;
}

RestView::~RestView() {
    vxLog("release restView ---- ");
    NotificationCenter::defaultCenter().removeObserver(this);
    VantroAdUtil::shareVantroAdUtil()->removeRootViewControllerObserver(this);
    MainLoop::current().cancelPreviousPerformRequests(this);
}

void RestView::borrowBanner() {
    VantroAdUtil* ads = VantroAdUtil::shareVantroAdUtil();
    // The banner's host, hidden state, origin and size are recorded before the banner is moved
    // into this view, so returnBanner can put it back as it was.
    rootController_ = ads->rootViewController();
    UIView* banner = ads->getADView();
    // With no banner yet, the recorded state is hidden at the zero origin.
    adViewHidden_ = banner ? banner->isHidden() : true;
    adViewPoint_ = banner ? banner->frame().origin : CGPoint{};
    adViewSize_ = ads->currentSize();
    ads->requestADViewWithSize(0, this, rootController_, kBannerPoint);
    // A change of the utility's root controller clears rootController_, which is not retained;
    // returnBanner then skips giving the banner back.
    ads->addRootViewControllerObserver(this, [this] { rootControllerChanged(); });
}

void RestView::returnBanner() {
    VantroAdUtil* ads = VantroAdUtil::shareVantroAdUtil();
    ads->removeADViewFromView(this);
    // A controller freed meanwhile is no longer the utility's: nothing is given back to it.
    if (!rootController_ || rootController_ != ads->rootViewController()) return;
    // The banner goes back under the same controller with its recorded size and origin, then takes
    // its recorded hidden state.
    ads->requestADViewWithSize(adViewSize_, rootController_, adViewPoint_);
    ads->hideADView(adViewHidden_);
}

void RestView::rootControllerChanged() { rootController_ = nullptr; }

void RestView::goBack() {
    // Both the back button and the back-to-game notification lead here; goingBack_ makes every
    // later call a no-op.
    if (goingBack_) return;
    // The observer goes before the resume post while goingBack_ is still false, so a back-to-game
    // notification sent in answer to that post cannot reach goBack again.
    NotificationCenter::defaultCenter().removeObserver(this);
    NotificationCenter::defaultCenter().postNotification(kGameResumeNotification, this);
    VantroAdUtil::shareVantroAdUtil()->removeRootViewControllerObserver(this);
    goingBack_ = true;
    canTouch_ = false;  // a tap while sliding out must not restart the panda
    if (restSound_) restSound_->stop();
    restSound_ = nullptr;
    // Drops every delayed call keyed to this view (the day step after 0.4 s, pandaSleep, the
    // return to pose after speaking) so none runs on the leaving screen.
    MainLoop::current().cancelPreviousPerformRequests(this);
    returnBanner();
    NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kRestartNotification);

    UIView::beginAnimations("showRest");
    UIView::setAnimationDuration(kSlideDuration);
    setCenter(kAfterShown);
    UIView::commitAnimations();
    // Removal waits for the slide-out; the closure's Ref keeps the view alive until it has been
    // taken out of its superview.
    MainLoop::current().performAfterDelay(&kRemovalOwner, kSlideDuration,
                                          [self = Ref<RestView>(this)] { self->removeFromSuperview(); });
}

// Adds a picture of the given size centred at center to this view; a missing file leaves an image
// view of that size with no picture.
UIImageView* RestView::addImageView(const char* file, CGSize size, CGPoint center) {
    Ref<UIImageView> view = makeRef<UIImageView>(CGRect{{0, 0}, size});
    view->setImage(bundleImage(file).get());
    view->setCenter(center);
    addSubview(view.get());
    return view.get();
}

void RestView::showRestCloud() {
    cloud_ = makeRef<UIImageView>(CGRectMake(0, 0, 155, 178));
    cloud_->setImage(bundleImage("rest_cloud.png").get());
    cloud_->setCenter(CGPointMake(400, 42));
    Ref<UIImageView> word = makeRef<UIImageView>(CGRectMake(0, 0, 125, 40));
    word->setImage(UIImage::imageNamed("rest_word.png").get());
    word->setCenter(CGPointMake(78, 145));
    cloud_->addSubview(word.get());
    addSubview(cloud_.get());
}

void RestView::showDaytimeView() {
    isNight_ = false;
    addImageView("rest_1_bg.png", CGSizeMake(480, 320), kSceneCenter);
    // panda_ takes its own reference to the view addImageView returns.
    panda_ = Ref<UIImageView>(addImageView("rest_1_2.png", CGSizeMake(222, 165), kDayStart));
    std::vector<Ref<UIImage>> frames;
    playFrames(getAnimateArray(frames, "rest_1_%d.png", 1, 2, 6, bundleImage), 1.2, 1);
    // The move's completion starts animationDidStop with animationNum_ at 0.
    movePanda(kDayStart, kDayNear, 1.2);
}

void RestView::animationDidStop(bool) {
    std::vector<Ref<UIImage>> frames;
    // Each call runs one step and advances the counter. Step 0 holds at kDayNear and comes back
    // here after 0.4 s. Step 1 walks back to kDayStart over 1.4 s, and that walk's completion
    // gives step 2, which sets the final pose. Later calls do nothing.
    switch (animationNum_++) {
    case 0:
        panda_->setCenter(kDayNear);
        panda_->setImage(bundleImage("rest_1_16.png").get());
        playFrames(getAnimateArray(frames, "rest_1_%d.png", 13, 16, 1, bundleImage), 0.4, 1);
        // This step has no move to finish, so a delayed call keyed to this view brings the next
        // step.
        MainLoop::current().performAfterDelay(this, 0.4, [self = Ref<RestView>(this)] { self->animationDidStop(true); });
        break;
    case 1:
        panda_->setCenter(kDayNear);
        panda_->setImage(bundleImage("rest_1_30.png").get());
        // The same frames vector is passed to both calls; the vector the second call returns is
        // what plays.
        getAnimateArray(frames, "rest_1_%d.png", 17, 18, 6, bundleImage);
        playFrames(getAnimateArray(frames, "rest_1_%d.png", 29, 30, 1, bundleImage), 1.4, 1);
        movePanda(kDayNear, kDayStart, 1.4);
        break;
    case 2:
        pandaStay();
        break;
    default:
        break;
    }
}

void RestView::pandaStay() {
    panda_->setCenter(kDayStay);
    panda_->setImage(bundleImage("rest_1_38.png").get());
    std::vector<Ref<UIImage>> frames;
    playFrames(getAnimateArray(frames, "rest_1_%d.png", 31, 37, 3, bundleImage), 5.0, 0);
    // Touches open only on reaching the final pose, and stay shut when the screen is already
    // closing.
    canTouch_ = !goingBack_;
}

void RestView::showNightView() {
    isNight_ = true;
    addImageView("rest_2_bg.png", CGSizeMake(480, 320), kSceneCenter);
    UIImageView* stars = addImageView("rest_2_star_1.png", CGSizeMake(418, 189), kSceneCenter);
    std::vector<Ref<UIImage>> twinkle;
    // The star layer runs its own 2 s frame list with repeat count 0, apart from the panda.
    stars->setAnimationImages(getAnimateArray(twinkle, "rest_2_star_%d.png", 1, 2, 1, bundleImage));
    stars->setAnimationDuration(2.0);
    stars->setAnimationRepeatCount(0);
    stars->startAnimating();
    addImageView("rest_2_moon.png", CGSizeMake(177, 170), kSceneCenter);
    panda_ = Ref<UIImageView>(addImageView("rest_2_5.png", CGSizeMake(100, 74), kSceneCenter));
    std::vector<Ref<UIImage>> frames;
    playFrames(getAnimateArray(frames, "rest_2_%d.png", 1, 5, 1, bundleImage), 2.0, 1);
    // pandaSleep comes 2 s later, as the 2 s intro frames end; being keyed to this view, goBack
    // and pandaSpeak can cancel it.
    MainLoop::current().performSelector(this, callfunc_selector(&RestView::pandaSleep), 2.0);
}

void RestView::pandaSleep() {
    panda_->setImage(bundleImage("rest_2_11.png").get());
    std::vector<Ref<UIImage>> frames;
    playFrames(getAnimateArray(frames, "rest_2_%d.png", 6, 7, 1, bundleImage), 1.0, 0);
    canTouch_ = !goingBack_;
}

void RestView::pandaSpeak() {
    // A tap while closing or while the sound still plays does nothing, so speaking never overlaps
    // itself.
    if (goingBack_ || (restSound_ && restSound_->isPlaying())) return;
    // Cancels any delayed call keyed to this view, such as a pending return to pose, before this
    // call schedules its own.
    MainLoop::current().cancelPreviousPerformRequests(this);
    panda_->stopAnimating();
    if (restSound_) {
        restSound_->stop();
        restSound_->play();
    }
    // The frames last as long as the sound; with no sound they get zero duration.
    const double duration = restSound_ ? restSound_->duration() : 0.0;
    std::vector<Ref<UIImage>> frames;
    // Both night calls fill the same frames vector, which is then played as one list.
    if (isNight_) {
        getAnimateArray(frames, "rest_2_%d.png", 8, 11, 1, bundleImage);
        getAnimateArray(frames, "rest_2_%d.png", 9, 11, 1, bundleImage);
    } else {
        getAnimateArray(frames, "rest_1_%d.png", 37, 38, 6, bundleImage);
    }
    playFrames(std::move(frames), duration, 1);
    // One second after the sound's length the panda goes back to its resting pose, which also
    // reopens touches.
    MainLoop::current().performSelector(this, callfunc_selector(isNight_ ? &RestView::pandaSleep : &RestView::pandaStay), duration + 1.0);
}

void RestView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (!canTouch_ || touches.empty()) return;
    const CGPoint at = touchLocationInView(touches.anyObject(), this);
    // Both frames are in this view's coordinates, since the panda and the cloud are its direct
    // subviews.
    if (CGRectContainsPoint(panda_->frame(), at) || CGRectContainsPoint(cloud_->frame(), at)) pandaSpeak();
}

void RestView::playFrames(std::vector<Ref<UIImage>> frames, double duration, int repeat) {
    panda_->setAnimationImages(std::move(frames));
    panda_->setAnimationDuration(duration);
    panda_->setAnimationRepeatCount(repeat);
    panda_->startAnimating();
}

void RestView::movePanda(CGPoint from, CGPoint to, double duration) {
    panda_->setCenter(from);
    // The centre is set without animation first, then moved linearly; the completion's Ref keeps
    // the view alive to receive animationDidStop, which is what advances the day scene.
    UIView::animateWithDuration(duration, 0, UIViewAnimationCurve::Linear, [this, to] { panda_->setCenter(to); },
                                [self = Ref<RestView>(this)](bool finished) { self->animationDidStop(finished); });
}

