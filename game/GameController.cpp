/*
 * Hosts the engine while the game is in front. Loading the view sets up the director on a new GL
 * view, runs the title scene and subscribes handlers to the application's life-cycle notifications
 * and to the shell's rest and animation notifications. Every handler first checks ownsEngine,
 * which is true only while the director draws into this controller's view, so an older controller
 * never touches the shared director that a newer one drives. The pause token vexlinPauser_ pairs
 * each stopAnimation with its matching startAnimation, and while it is held the background and
 * foreground handlers leave the frame loop alone.
 */
#include "game/GameController.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTexture2D.h"
#include "game/MainScene.h"
#include "game/ShellServices.h"
#include "platform/ApplicationNotifications.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

namespace {
// Set by init. The destructor clears it only when it still points at the dying controller, so a
// newer controller's registration outlives an older controller's destruction.
GameController* sharedController = nullptr;  // cleared by the controller's destructor

VXDirectorIOS* director() { return VXDirector::sharedDirector(); }
}  // namespace

// Answers a raw pointer that is not retained.
GameController* GameController::shareGameController() { return sharedController; }

GameController::GameController() = default;

GameController::~GameController() {
    // Observers go first, because every observer lambda captures this and must not run once the
    // controller is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
    bannerService().removeADViewFrom(this);
    // Only this game's engine is ended: once the child reopened the game, the director draws
    // into the newer controller's view and must keep running.
    if (ownsEngine()) director()->end();
    if (sharedController == this) sharedController = nullptr;
}

bool GameController::init() {
    // A later init replaces the earlier controller as the shared one.
    sharedController = this;
    return true;
}

EAGLView* GameController::view() {
    // Loads lazily. Because loadView marks the view loaded before it builds anything, a setup that
    // failed is never retried, and view() then keeps answering null.
    if (!viewLoaded_) loadView();
    return view_.get();
}

void GameController::loadView() {
    viewLoaded_ = true;
    // The director type is chosen before setUpEngine first asks for the director.
    VXDirector::setDirectorType(static_cast<int>(VXDirectorType::DisplayLink));
    bannerService().setRootViewController(this);
    observe(UIApplicationWillResignActiveNotification, &GameController::applicationWillResignActive);
    observe(UIApplicationDidBecomeActiveNotification, &GameController::applicationDidBecomeActive);
    observe(UIApplicationDidEnterBackgroundNotification, &GameController::applicationDidEnterBackground);
    observe(UIApplicationWillEnterForegroundNotification, &GameController::applicationWillEnterForeground);
    // The desktop's stand-in for the view controller's own memory-warning call.
    observe(UIApplicationDidReceiveMemoryWarningNotification, &GameController::applicationDidReceiveMemoryWarning);
    // On failure the life-cycle observers stay registered, but with view_ null, ownsEngine is
    // false and each handler returns at once. The rest and animation observers are never added.
    if (!setUpEngine()) {
        vxLog("GameController: the game's GL view cannot be made");
        return;
    }
    runTitleScene();
    // These four observers are registered only once the engine and the title scene are running.
    observe(kTimeRestNotification, &GameController::stopAnimation);
    observe(kGameResumeNotification, &GameController::startAnimation);
    observe(kStopAnimationNotification, &GameController::stopAnimation);
    observe(kStartAnimationNotification, &GameController::startAnimation);
}

bool GameController::setUpEngine() {
    VXDirectorIOS* d = director();
    d->setAnimationInterval(1.0 / 60);
    // Only the size of viewFrame_ is used, and the origin is always zero. With the default frame
    // the bounds are (0, 0, 480, 320).
    CGRect bounds = CGRectMake(0, 0, viewFrame_.size.width, viewFrame_.size.height);
    view_ = EAGLView::viewWithFrame(bounds, kEAGLColorFormatRGB565, 0);
    if (!view_) return false;
    d->setOpenGLView(view_);
    d->enableRetinaDisplay(true);
    // When the status bar is in either landscape orientation, the director is set to portrait and
    // the status bar is set again to that same orientation, without animation.
    int barOrientation = statusBarOrientation();
    if (barOrientation == VXDeviceOrientationLandscapeLeft || barOrientation == VXDeviceOrientationLandscapeRight) {
        d->setDeviceOrientation(VXDeviceOrientationPortrait);
        setStatusBarOrientation(barOrientation, false);
    }
    d->setDisplayFPS(false);
    view_->setMultipleTouchEnabled(false);
    VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat::RGBA8888);
    return true;
}

void GameController::runTitleScene() {
    director()->runWithScene(MainScene::sceneWithDelegate(this));
}

void GameController::observe(const char* name, Handler handler) {
    // The lambda calls the member function on this. It stays valid only until the destructor
    // removes the observers.
    NotificationCenter::defaultCenter().addObserver(this, name, [this, handler](const Notification& n) { (this->*handler)(n); });
}

// False before the view loads, when the GL view could not be made, and once another controller's
// view has become the director's.
bool GameController::ownsEngine() const { return view_ && director()->openGLView() == view_.get(); }

bool GameController::shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == VXDeviceOrientationLandscapeLeft || orientation == VXDeviceOrientationLandscapeRight;
}

void GameController::backtovell() {
    soundService().playEffect("boxClick.wav");
    leaveGame();
}

void GameController::indexLayerTouchedIndex(int index, Object*) {
    soundService().playEffect("boxClick.wav");
    if (index == -1) leaveGame();
}

void GameController::leaveGame() {
    Ref<GameController> keep(this);  // popping may release the last reference
    // The engine is ended while this controller still owns it, and only then is the pop handler
    // called.
    if (ownsEngine()) director()->end();
    if (popHandler_) popHandler_(true);
}

void GameController::applicationWillResignActive(const Notification&) {
    if (!ownsEngine()) return;
    // Saving the state keeps a director that was already paused before the resign paused after the
    // application becomes active again.
    oldStateIsPaused_ = director()->isPaused();
    director()->pause();
}

void GameController::applicationDidBecomeActive(const Notification&) {
    if (!ownsEngine()) return;
    // For example, if the director was paused before the resign, oldStateIsPaused_ is true and the
    // director is not resumed.
    if (!oldStateIsPaused_) director()->resume();
}

void GameController::applicationDidEnterBackground(const Notification&) {
    // While a token is held, the rest screen owns the loop, so coming back to the foreground does
    // not restart a loop that the rest screen stopped.
    if (!ownsEngine() || vexlinPauser_) return;
    director()->stopAnimation();
}

void GameController::applicationWillEnterForeground(const Notification&) {
    if (!ownsEngine() || vexlinPauser_) return;
    director()->startAnimation();
}

void GameController::stopAnimation(const Notification& notification) {
    if (!ownsEngine() || vexlinPauser_) return;
    // The first stop wins, and further stops are ignored while a token is held. A stop whose
    // object is null leaves the token null, so nothing blocks later stops or the background
    // handlers.
    vexlinPauser_ = notification.object.get();
    director()->stopAnimation();
}

void GameController::startAnimation(const Notification& notification) {
    // Only the object that stopped the loop can restart it. If view A stopped it, a resume
    // carrying A starts it, while a resume carrying another view B is ignored.
    if (!ownsEngine() || notification.object.get() != vexlinPauser_) return;
    director()->startAnimation();
    vexlinPauser_ = nullptr;
}

void GameController::didReceiveMemoryWarning() {
    if (ownsEngine()) director()->purgeCachedData();
}

void GameController::applicationDidReceiveMemoryWarning(const Notification&) { didReceiveMemoryWarning(); }
