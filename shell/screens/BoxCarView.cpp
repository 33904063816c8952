/*
 * Builds the car, the panda, the bird, the start button with the own logo and, when asked, the
 * shelf. It also listens for the notification that switches the shelf's box and category. Every
 * delayed call goes through later, keyed on this view, so stopAnimation and the destructor cancel
 * them all. buildShelf drops any old shelf and reads the rows for the language, box and category,
 * installed apps first. shelfPending_ records a scheduled shelf so that startAnimation can
 * schedule it again after stopAnimation cancelled it. goAnimations reschedules itself, giving the
 * start button its endless bob.
 */
#include "shell/screens/BoxCarView.h"

#include "platform/Convert.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/screens/BoxVellStopView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/views/AppLogo.h"

namespace {

const CGRect kStartButtonFrame = CGRectMake(200, 15, 58.8f, 62.4f);
const CGRect kShelfFrame = CGRectMake(20.5f, 109.5f, 312, 102);
constexpr double kWheelCycle = 0.4;   // seconds per turn of the wheels
constexpr double kBobSeconds = 0.7;   // one bob of the start button

// The images in the order of names, which is the animation's frame order.
std::vector<Ref<UIImage>> images(std::initializer_list<std::string> names) {
    std::vector<Ref<UIImage>> result;
    for (const std::string& name : names) result.push_back(UIImage::imageNamed(name));
    return result;
}

// Sets the frames, the duration and the repeat count only. The caller must still call
// startAnimating.
void animate(UIImageView* view, std::vector<Ref<UIImage>> frames, double duration, int repeats) {
    view->setAnimationImages(std::move(frames));
    view->setAnimationDuration(duration);
    view->setAnimationRepeatCount(repeats);
}

}  // namespace

BoxCarView::BoxCarView(int stop, int appType, bool showShelf, const std::string& selfAppLogoPath)
    : UIView(CGRectMake(0, 0, 400, 320)) {
    // Set first because pandaDrink, at the end of the constructor, reads it.
    carIndex_ = stop;
    auto car = makeRef<UIImageView>(UIImage::imageNamed("box_car_" + std::to_string(stop) + "_1").get());
    car->setCenter(CGPointMake(205, 205));
    addSubview(car.get());
    carImageView_ = car.get();

    auto panda = makeRef<UITouchImageView>(UIImage::imageNamed(stop == 1 ? "box_panda_1.png" : "box_panda_3.png").get());
    panda->setDelegate(this);
    panda->setCenter(CGPointMake(105, 65));
    addSubview(panda.get());
    pandaView_ = panda.get();

    // The own logo is read once: the shelf of this build shows the same read when it holds the own app.
    const AppLogo::Read ownLogo = AppLogo::read(selfAppLogoPath);
    // makeStartButton falls back to the default logo when the read gave no image.
    makeStartButton(ownLogo.image);
    makeBird();
    // Set before buildShelf, which reads both.
    boxid_ = BoxVellStopView::boxIDForStop(stop);
    apptype_ = appType;
    if (showShelf) buildShelf(&ownLogo);
    // The observer captures this and is removed in the destructor.
    NotificationCenter::defaultCenter().addObserver(this, kClickChangeCarScrollViewNotification,
                                                    [this](const Notification& n) { changeCarScrollView(n); });
    pandaDrink();
}

BoxCarView::~BoxCarView() {
    // Cancels every delayed call aimed at this view, so none runs after it is destroyed.
    MainLoop::current().cancelPreviousPerformRequests(this);
    NotificationCenter::defaultCenter().removeObserver(this, kClickChangeCarScrollViewNotification);
}

void BoxCarView::makeStartButton(Ref<UIImage> logo) {
    auto button = MyUIButton::buttonWithType(UIButtonType::Custom);
    button->setImage(UIImage::imageNamed("selfApp_Tip").get(), UIControlStateNormal);
    button->addTarget(this, callfunc_selector(&BoxCarView::goSelf), UIControlEventTouchUpInside);
    button->setFrame(kStartButtonFrame);
    if (!logo) logo = AppLogo::defaultLogo();
    auto logoView = makeRef<UIImageView>(CGRectMake(7, 4, 45.6f, 45.6f));
    logoView->setImage(logo.get());
    button->addSubview(logoView.get());
    addSubview(button.get());
    startButton_ = button.get();
}

void BoxCarView::makeBird() {
    auto bird = makeRef<UITouchImageView>(UIImage::imageNamed("box_bird_car_1").get());
    bird->setCenter(CGPointMake(260, 90));
    bird->setUserInteractionEnabled(true);
    bird->setDelegate(this);
    // Two frames in 0.3 s, twice, started only when the bird is tapped.
    animate(bird.get(), images({"box_bird_car_2", "box_bird_car_1"}), 0.3, 2);
    addSubview(bird.get());
    birdInCar_ = bird.get();
}

std::vector<Ref<SingleApp>> BoxCarView::orderByData(const std::vector<Ref<SingleApp>>& rows, int) {
    // Whether an app is installed was answered by the store when it read the row.
    std::vector<Ref<SingleApp>> installed, others;
    // Keeps row order inside each group. For example, A (not installed), B and C (installed)
    // become B, C, A.
    for (const Ref<SingleApp>& row : rows) (row->isInstall() ? installed : others).push_back(row);
    installed.insert(installed.end(), others.begin(), others.end());
    return installed;
}

void BoxCarView::showScrollView() { buildShelf(nullptr); }

void BoxCarView::buildShelf(const AppLogo::Read* ownLogo) {
    // Cleared because the shelf is being shown now, whether it was asked for directly or by a
    // delayed call.
    shelfPending_ = false;
    // A shelf still shown leaves first, so two never stand on the car.
    dropScrollView();
    auto rows = DataBaseUtil::shareDataBaseUtil()->getDataFromLocal(ClientHelper::getLocalLanguage(), boxid_, apptype_);
    carScrollView_ = makeRef<CarScrollView>(kShelfFrame, orderByData(rows, apptype_), ownLogo);
    addSubview(carScrollView_.get());
}

void BoxCarView::changeCarScrollView(const Notification& notification) {
    // Ignored while no shelf is shown, for example after carRunning dropped it.
    if (!carScrollView_) return;
    boxid_ = notification.userInfo["notification_box_id"].intValue();
    apptype_ = notification.userInfo["notification_app_type"].intValue();
    dropScrollView();
    // The old shelf animates out, and the new box and category are shown 0.3 s later.
    showScrollViewAfter(0.3);
}

void BoxCarView::showScrollViewAfter(double delay) {
    // Set before scheduling, so a stopAnimation in between leaves a mark that startAnimation acts
    // on.
    shelfPending_ = true;
    later(delay, &BoxCarView::showScrollView);
}

void BoxCarView::dropScrollView() {
    if (!carScrollView_) return;
    carScrollView_->removeFromSuperWithAnimation();
    carScrollView_ = nullptr;
}

void BoxCarView::pandaDrink() {
    // Only the panda of stop 2 is made tappable. Its four frames play once in 1 s, with
    // box_panda_3 as the resting image.
    if (carIndex_ == 2) {
        pandaView_->setUserInteractionEnabled(true);
        pandaView_->setImage(UIImage::imageNamed("box_panda_3").get());
        animate(pandaView_, images({"box_panda_2", "box_panda_3", "box_panda_4", "box_panda_3"}), 1.0, 1);
    } else {
        pandaView_->setImage(UIImage::imageNamed("box_panda_1").get());
        animate(pandaView_, images({"box_panda_3", "box_panda_2", "box_panda_1"}), 1.0, 1);
    }
    pandaView_->startAnimating();
}

void BoxCarView::touchedImageView(UITouchImageView* imageView) {
    // Stopping first makes each tap restart the animation from its first frame.
    if (imageView->isAnimating()) imageView->stopAnimating();
    if (imageView == birdInCar_) {
        AudioSoundUtil::playEffect("box_niao.mp3");
        birdInCar_->startAnimating();
    } else if (imageView == pandaView_) {
        AudioSoundUtil::playEffect("box_panda.wav");
        // Replaces the drink frames with a two-frame 0.3 s loop played twice. Later taps reuse
        // these frames.
        animate(pandaView_, images({"box_panda_4", "box_panda_3"}), 0.3, 2);
        pandaView_->startAnimating();
    }
}

void BoxCarView::goSelf() {
    AudioSoundUtil::playEffect("boxClick.wav");
    AnalyticsHook::event("Start_Click", ClientHelper::getLocalLanguage());
    NotificationCenter::defaultCenter().postNotification(kBoxIndexNotification, nullptr,
                                                         Value(Value::Dictionary{{"from_flag", "openSelf"}}));
}

void BoxCarView::carRunning(float seconds) {
    shelfPending_ = false;  // the car drives off: the home screen brings a new car with its shelf
    dropScrollView();
    const std::string stop = std::to_string(carIndex_);
    // The repeat count is seconds / 0.4 through toInt. For example, 2 s gives 5 cycles of the two
    // car frames.
    animate(carImageView_, images({"box_car_" + stop + "_1", "box_car_" + stop + "_2"}), kWheelCycle,
            toInt(static_cast<double>(seconds) / kWheelCycle));
    carImageView_->startAnimating();
}

void BoxCarView::startAnimation() {
    // Invalidating first keeps a single pending bob when startAnimation is called again.
    MainLoop::current().invalidate(goAnimationsCall_);
    goAnimationsCall_ = later(kBobSeconds, &BoxCarView::goAnimations);
    if (shelfPending_) showScrollViewAfter(0.3);  // its call was cancelled while the screen was covered
}

void BoxCarView::goAnimations() {
    MainLoop::current().invalidate(goAnimationsCall_);
    goAnimationsCall_ = later(kBobSeconds, &BoxCarView::goAnimations);
    CGRect frame = kStartButtonFrame;
    // Toggles between 15 and 20 from the current frame. At 15 the button animates to 20, and the
    // next call animates it back to 15.
    frame.origin.y = toInt(startButton_->frame().origin.y) == 15 ? 20 : 15;
    UIView::beginAnimations("AppGo");
    UIView::setAnimationDuration(kBobSeconds);
    UIView::setAnimationCurve(UIViewAnimationCurve::EaseInOut);
    startButton_->setFrame(frame);
    UIView::commitAnimations();
}

void BoxCarView::stopAnimation() {
    startButton_->setFrame(kStartButtonFrame);
    // Also cancels a delayed shelf, while shelfPending_ stays set, so startAnimation shows it
    // again.
    MainLoop::current().cancelPreviousPerformRequests(this);
    goAnimationsCall_ = 0;
}

MainLoop::TimerId BoxCarView::later(double delay, void (BoxCarView::*call)()) {
    // Keyed on this, so cancelPreviousPerformRequests(this) reaches it. The returned id lets
    // invalidate stop a single call.
    return MainLoop::current().performAfterDelay(this, delay, [this, call] { (this->*call)(); });
}
