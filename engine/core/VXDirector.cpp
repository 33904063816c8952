/*
 * Runs the engine's frame loop around one shared director. VXDirector keeps the scene stack, frame
 * timing, pause state and shutdown; VXDirectorIOS adds the GL drawing of a frame, projection,
 * device orientation and content scale. Four subclasses decide what calls drawFrame: a DisplayLink
 * started with an interval in seconds, one started with a frame count at 60 Hz, a loop that holds
 * the main thread, or a worker thread that posts one frame at a time to the main thread. Scene
 * changes only set nextScene_, which drawScene applies at the start of the next frame, and an end
 * asked for during a scheduler tick waits for drawScene to run it.
 */
#include "engine/core/VXDirector.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXAnimation.h"
#include "engine/core/VXGLMatrix.h"
#include "engine/core/VXLabelAtlas.h"
#include "engine/core/VXLabelBMFont.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXScheduler.h"
#include "engine/core/VXSpriteFrameCache.h"
#include "engine/core/VXTextureCache.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/AutoreleasePool.h"
#include "platform/Convert.h"
#include "platform/DisplayLink.h"
#include "platform/GLES.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>


namespace {
float contentScaleFactor_ = 1.0f;

// Microseconds since the steady clock's epoch, split into seconds and remainder; this clock never
// reports failure, unlike one set through setClock.
bool readSteadyClock(VXTimeVal& now) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    now.tv_sec = static_cast<int32_t>(us / 1000000);
    now.tv_usec = static_cast<int32_t>(us % 1000000);
    return true;
}

// Whether a scene is a transition scene (the extras' transitions say so).
bool isTransitionScene(const VXScene* scene) { return scene && scene->isTransition(); }
}  // namespace

float vxContentScaleFactor() { return contentScaleFactor_; }

// ---- VXDirector: creation

VXDirectorIOS* VXDirector::shared_ = nullptr;

template <class T>
VXDirectorIOS* VXDirector::sharedDirectorOfClass() {
    // The first call creates a director of its class and runs init; later calls of any class
    // answer that same instance.
    if (!shared_) {
        auto* director = new T();  // the shared instance keeps this reference for the process
        director->init();
        shared_ = director;
    }
    return shared_;
}

VXDirectorIOS* VXDirector::sharedDirector() { return sharedDirectorOfClass<VXDirectorTimer>(); }
VXDirectorIOS* VXDirectorTimer::sharedDirector() { return sharedDirectorOfClass<VXDirectorTimer>(); }
VXDirectorIOS* VXDirectorFast::sharedDirector() { return sharedDirectorOfClass<VXDirectorFast>(); }
VXDirectorIOS* VXDirectorFastThreaded::sharedDirector() { return sharedDirectorOfClass<VXDirectorFastThreaded>(); }
VXDirectorIOS* VXDirectorDisplayLink::sharedDirector() { return sharedDirectorOfClass<VXDirectorDisplayLink>(); }

bool VXDirector::setDirectorType(int type) {
    // The desktop always has what the display link needs, so type 3 never answers false.
    switch (static_cast<unsigned>(type)) {
        // Once a director exists every case here is a no-op, and types outside 0 to 3 create
        // nothing, yet the answer is still true.
        case 0: VXDirectorTimer::sharedDirector(); break;
        case 1: VXDirectorFast::sharedDirector(); break;
        case 2: VXDirectorFastThreaded::sharedDirector(); break;
        case 3: VXDirectorDisplayLink::sharedDirector(); break;
        default: break;
    }
    return true;
}

const char* VXDirector::defaultDirector() { return "VXDirectorTimer"; }

VXDirector::VXDirector() : clock_(readSteadyClock) {}

VXDirector::~VXDirector() {
    // Clears the shared pointer only when this is the shared instance.
    if (shared_ == this) shared_ = nullptr;
}

bool VXDirector::init() {
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    notificationNode_ = nullptr;
    // 60 frames per second; the old interval is what resume goes back to.
    oldAnimationInterval_ = animationInterval_ = 1.0 / 60;
    scenesStack_.clear();
    scenesStack_.reserve(10);
    projection_ = kVXDirectorProjectionDefault;
    projectionDelegate_ = nullptr;
    displayFPS_ = false;
    totalFrames_ = frames_ = 0;
    isPaused_ = false;
    winSizeInPoints_ = winSizeInPixels_ = CGSizeZero;
    return true;
}

// A null clock puts the steady clock back.
void VXDirector::setClock(VXClock clock) { clock_ = clock ? std::move(clock) : VXClock(readSteadyClock); }

// ---- Scenes

void VXDirector::runWithScene(VXScene* scene) {
    if (!scene) {
        vxLog("Director: runWithScene needs a scene");
        return;
    }
    // The scene becomes running at the next drawScene, when setNextScene finds nextScene_.
    pushScene(scene);
    startAnimation();
}

void VXDirector::pushScene(VXScene* scene) {
    if (!scene) {
        vxLog("Director: pushScene needs a scene");
        return;
    }
    // No cleanup: the scene underneath gets onExit but stays ready to come back when this one is
    // popped.
    sendCleanupToScene_ = false;
    scenesStack_.emplace_back(scene);
    nextScene_ = scene;
}

void VXDirector::replaceScene(VXScene* scene) {
    if (!scene) {
        vxLog("Director: replaceScene needs a scene");
        return;
    }
    if (scenesStack_.empty()) {
        vxLog("Director: replaceScene needs a running scene; use runWithScene first");
        return;
    }
    // The replaced scene leaves for good, so it also gets cleanup.
    sendCleanupToScene_ = true;
    // The top of the stack is overwritten, so the stack depth stays the same.
    scenesStack_.back() = scene;
    nextScene_ = scene;
}

void VXDirector::popScene() {
    if (scenesStack_.empty()) return;
    scenesStack_.pop_back();
    if (scenesStack_.empty()) {
        // Popping the last scene ends the director, which may be deferred while the scheduler
        // ticks.
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = scenesStack_.back().get();
}

void VXDirector::setNotificationNode(VXNode* node) { notificationNode_ = node; }

void VXDirector::setNextScene() {
    bool runningIsTransition = isTransitionScene(runningScene_.get());
    bool newIsTransition = isTransitionScene(nextScene_);
    // When the incoming scene is a transition, the outgoing scene is not exited here.
    if (!newIsTransition && runningScene_) {
        runningScene_->onExit();
        if (sendCleanupToScene_) runningScene_->cleanup();
    }
    // nextScene_ is cleared so the switch happens once per request.
    runningScene_ = nextScene_;
    nextScene_ = nullptr;
    // When the outgoing scene was a transition, the new scene gets no onEnter or
    // onEnterTransitionDidFinish here.
    if (!runningIsTransition && runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

// ---- Time

void VXDirector::resetLastUpdate() {
    VXTimeVal now;
    // A failing clock leaves the previous time in place.
    if (clock_(now)) lastUpdate_ = now;
}

void VXDirector::calculateDeltaTime() {
    VXTimeVal now;
    if (!clock_(now)) {
        dt = 0;
        return;
    }
    // A frame flagged to start fresh reports 0 and only moves the time base forward.
    if (nextDeltaTimeZero_) {
        dt = 0;
        nextDeltaTimeZero_ = false;
    } else {
        // Seconds and microseconds are subtracted separately: from 5 s 900000 us to 6 s 100000 us
        // gives 1 + (-0.8) = 0.2 s.
        dt = static_cast<float>(now.tv_sec - lastUpdate_.tv_sec) +
             static_cast<float>(now.tv_usec - lastUpdate_.tv_usec) / 1000000.0f;
        // A clock that steps back yields 0, never a negative step.
        if (dt < 0) dt = 0;
    }
    lastUpdate_ = now;
}

void VXDirector::pause() {
    if (isPaused_) return;
    oldAnimationInterval_ = animationInterval_;
    // Four frames per second while paused; the old interval is saved first so resume can restore
    // it.
    setAnimationInterval(1 / 4.0);
    isPaused_ = true;
}

void VXDirector::resume() {
    if (!isPaused_) return;
    setAnimationInterval(oldAnimationInterval_);
    // Restarting the time base here keeps the paused time out of the next dt, and dt is zeroed for
    // the same reason.
    resetLastUpdate();
    isPaused_ = false;
    dt = 0;
}

void VXDirector::showFPS() {
    frames_++;
    accumDt_ += dt;
    // The rate is averaged over at least 0.1 s: 7 frames in 0.116 s show 60.3.
    if (accumDt_ > 0.1f) {
        frameRate_ = static_cast<float>(frames_) / accumDt_;
        frames_ = 0;
        accumDt_ = 0;
        if (FPSLabel_) FPSLabel_->setString(stringWithFormat("%.1f", frameRate_));
    }
    // The label is drawn every frame even when its text did not change.
    if (FPSLabel_) FPSLabel_->draw();
}

// ---- Shutdown

void VXDirector::end() {
    VXScheduler* scheduler = VXScheduler::sharedScheduler();
    if (scheduler->isTicking()) {
        endPending_ = true;  // purging the scheduler now would pull it from under its own walk
        return;
    }
    tearDown();
}

bool VXDirector::runPendingEnd() {
    // Runs a deferred end once; drawScene calls it right after the scheduler's tick.
    if (!endPending_) return false;
    endPending_ = false;
    tearDown();
    return true;
}

void VXDirector::tearDown() {
    // A local reference keeps the scene alive while onExit and cleanup run, even though
    // runningScene_ is cleared right after.
    if (Ref<VXScene> scene = runningScene_) {
        scene->onExit();
        scene->cleanup();
    }
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    scenesStack_.clear();
    // Animation is stopped before the shared caches and managers are purged.
    stopAnimation();
    FPSLabel_ = nullptr;
    projectionDelegate_ = nullptr;
    VXAnimationCache::purgeSharedAnimationCache();
    VXLabelBMFont::purgeCachedData();
    VXSpriteFrameCache::purgeSharedSpriteFrameCache();
    VXScheduler::purgeSharedScheduler();
    VXActionManager::purgeSharedManager();
    VXTextureCache::purgeSharedTextureCache();
    openGLView_ = nullptr;
}

// Unlike tearDown, this keeps scenes and the scheduler and drops only cached font data and
// textures no one uses.
void VXDirector::purgeCachedData() {
    VXLabelBMFont::purgeCachedData();
    VXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

// ---- View, GL state and projection

void VXDirector::setOpenGLView(EAGLView* view) {
    // The same view again changes nothing, not even the GL defaults.
    if (view == openGLView_.get()) return;
    openGLView_ = view;
    if (!view) return;
    // In the base class points and pixels are the same size.
    winSizeInPoints_ = winSizeInPixels_ = view->bounds().size;
    setGLDefaultValues();
}

void VXDirector::setGLDefaultValues() {
    // The blend pairs GL_ONE with GL_ONE_MINUS_SRC_ALPHA, the rule for premultiplied alpha.
    setAlphaBlending(true);
    setDepthTest(true);
    setProjection(projection_);
    glClearColor(0, 0, 0, 1);
    // The FPS label is built only once, on the first view.
    if (!FPSLabel_) makeFPSLabel();
}

void VXDirector::makeFPSLabel() {
    VXTexture2DPixelFormat format = VXTexture2D::defaultAlphaPixelFormat();
    // The label texture is loaded as RGBA4444, and the caller's default format is put back right
    // after.
    VXTexture2D::setDefaultAlphaPixelFormat(VXTexture2DPixelFormat::RGBA4444);
    FPSLabel_ = VXLabelAtlas::labelWithString("00.0", "fps_images.png", 16, 24, '.');
    VXTexture2D::setDefaultAlphaPixelFormat(format);
}

void VXDirector::setAlphaBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void VXDirector::setDepthTest(bool on) {
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // GL_LEQUAL lets a fragment at the same depth as the one drawn before it still pass.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void VXDirector::setProjectionDelegate(VXProjectionProtocol* delegate) { projectionDelegate_ = delegate; }

// Window height 480 pixels gives an eye distance of about 415.
float VXDirector::getZEye() const { return winSizeInPixels_.height / 1.1566f; }

void VXDirector::reshapeProjection(CGSize size) {
    // In the base class points and pixels both take the new size.
    winSizeInPoints_ = winSizeInPixels_ = size;
    setProjection(projection_);
}

void VXDirector::drawFrame() {
    // One pool per frame, scoped to the drawScene call.
    AutoreleasePool pool;
    drawScene();
}

// ---- VXDirectorIOS

bool VXDirectorIOS::init() {
    if (!VXDirector::init()) return false;
    deviceOrientation_ = VXDeviceOrientationPortrait;
    contentScaleFactor_ = 1.0f;
    isContentScaleSupported_ = false;
    // Records the thread that created the director.
    runningThread_ = std::this_thread::get_id();
    return true;
}

void VXDirectorIOS::drawScene() {
    calculateDeltaTime();
    // The scheduler ticks before the pending end runs, so an end asked for inside a scheduled
    // callback takes effect here, before anything is drawn; a paused director skips the tick.
    if (!isPaused_) VXScheduler::sharedScheduler()->tick(dt);
    if (runPendingEnd()) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A scene pushed, replaced or popped since the last frame takes over before drawing.
    if (nextScene_) setNextScene();
    // The orientation transform is pushed and popped around the frame, so it never builds up
    // across frames.
    glPushMatrix();
    applyOrientation();
    enableDrawingState();
    // Held for the walk: a draw may end the director, which lets go of both.
    if (Ref<VXScene> scene = runningScene_) scene->visit();
    if (Ref<VXNode> node = notificationNode_) node->visit();
    // The FPS label is drawn after the scenes, on top of them.
    if (displayFPS_) showFPS();
    disableDrawingState();
    glPopMatrix();
    // Counted even when no view is attached.
    totalFrames_++;
    // Buffers are swapped only while a view is attached.
    if (Ref<EAGLView> view = openGLView_) view->swapBuffers();
}

void VXDirectorIOS::enableDrawingState() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

void VXDirectorIOS::disableDrawingState() {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void VXDirectorIOS::setOpenGLView(EAGLView* view) {
    if (view == openGLView_.get()) return;
    VXDirector::setOpenGLView(view);
    if (!view) return;
    // Pixels follow the current scale: a 320 x 480 view at scale 2 is 640 x 960 pixels.
    float s = contentScaleFactor_;
    winSizeInPixels_ = CGSizeMake(winSizeInPoints_.width * s, winSizeInPoints_.height * s);
    // The view's own scale is set only when the scale is not 1.
    if (s != 1) updateContentScaleFactor();
    VXTouchDispatcher* dispatcher = VXTouchDispatcher::sharedDispatcher();
    // Touches from the view go to the shared dispatcher from now on.
    view->setTouchDelegate(dispatcher);
    dispatcher->setDispatchEvents(true);
}

void VXDirectorIOS::setProjection(int projection) {
    switch (projection) {
        case kVXDirectorProjection2D: loadProjection2D(); break;
        case kVXDirectorProjection3D: loadProjection3D(); break;
        case kVXDirectorProjectionCustom:
            // A custom projection with no delegate leaves the GL matrices as they are.
            if (projectionDelegate_) projectionDelegate_->updateProjection();
            break;
        default: break;
    }
    // The value is recorded even when it matched no case, so setGLDefaultValues and reshapes reuse
    // it.
    projection_ = projection;
}

void VXDirectorIOS::loadProjection2D() {
    CGSize size = winSizeInPixels_;
    glViewport(0, 0, toInt(size.width), toInt(size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Orthographic in pixels with the origin at the bottom left; depth spans ±1024 at scale 1 and
    // ±2048 at scale 2.
    glOrthof(0, size.width, 0, size.height, -1024 * contentScaleFactor_, 1024 * contentScaleFactor_);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void VXDirectorIOS::loadProjection3D() {
    CGSize size = winSizeInPixels_;
    glViewport(0, 0, toInt(size.width), toInt(size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 60-degree vertical field of view, near plane 0.5, far plane 1500.
    multPerspectiveMatrix(60, size.width / size.height, 0.5f, 1500.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float w = size.width / 2, h = size.height / 2;
    // The eye sits above the window centre at getZEye, looks straight down the z axis and keeps y
    // up.
    multLookAtMatrix(w, h, getZEye(), w, h, 0, 0, 1, 0);
}

void VXDirectorIOS::reshapeProjection(CGSize size) {
    if (!openGLView_) {
        VXDirector::reshapeProjection(size);
        return;
    }
    // With a view attached the size comes from its bounds and the argument is ignored.
    winSizeInPoints_ = openGLView_->bounds().size;
    winSizeInPixels_ = CGSizeMake(winSizeInPoints_.width * contentScaleFactor_,
                                  winSizeInPoints_.height * contentScaleFactor_);
    setProjection(projection_);
}

void VXDirectorIOS::setDeviceOrientation(int orientation) {
    if (orientation == deviceOrientation_) return;
    deviceOrientation_ = orientation;
    // Values 1 to 4 reach the status bar; others are logged but still stored, and applyOrientation
    // then leaves the matrix unrotated.
    if (orientation >= 1 && orientation <= 4) {
        setStatusBarOrientation(orientation, false);
    } else {
        vxLog("Director: Unknown device orientation");
    }
}

void VXDirectorIOS::applyOrientation() {
    // Each rotation pivots on the window centre; in landscape the final translation swaps the
    // halves because the axes have turned.
    float w = winSizeInPixels_.width / 2, h = winSizeInPixels_.height / 2;
    switch (deviceOrientation_) {
        case VXDeviceOrientationPortraitUpsideDown:
            glTranslatef(w, h, 0);
            glRotatef(180, 0, 0, 1);
            glTranslatef(-w, -h, 0);
            break;
        case VXDeviceOrientationLandscapeLeft:
            glTranslatef(w, h, 0);
            glRotatef(-90, 0, 0, 1);
            glTranslatef(-h, -w, 0);
            break;
        case VXDeviceOrientationLandscapeRight:
            glTranslatef(w, h, 0);
            glRotatef(90, 0, 0, 1);
            glTranslatef(-h, -w, 0);
            break;
        default: break;
    }
}

CGSize VXDirectorIOS::winSize() const {
    // Landscape swaps width and height so callers get the size as seen in the current orientation.
    if (deviceOrientation_ == VXDeviceOrientationLandscapeLeft ||
        deviceOrientation_ == VXDeviceOrientationLandscapeRight)
        return CGSizeMake(winSizeInPoints_.height, winSizeInPoints_.width);
    return winSizeInPoints_;
}

CGSize VXDirectorIOS::winSizeInPixels() const {
    CGSize s = winSize();
    return CGSizeMake(s.width * contentScaleFactor_, s.height * contentScaleFactor_);
}

CGPoint VXDirectorIOS::convertToGL(CGPoint p) const {
    float W = winSizeInPoints_.width, H = winSizeInPoints_.height;
    switch (deviceOrientation_) {
        // UI coordinates run down from the top: in portrait with H 480, y 100 becomes 380.
        case VXDeviceOrientationPortrait: return CGPointMake(p.x, H - p.y);
        case VXDeviceOrientationPortraitUpsideDown: return CGPointMake(W - p.x, p.y);
        case VXDeviceOrientationLandscapeLeft: return CGPointMake(p.y, p.x);
        case VXDeviceOrientationLandscapeRight: return CGPointMake(H - p.y, W - p.x);
        // An unknown orientation maps every point to the origin.
        default: return CGPointZero;
    }
}

CGPoint VXDirectorIOS::convertToUI(CGPoint p) const {
    float W = winSizeInPoints_.width, H = winSizeInPoints_.height;
    switch (deviceOrientation_) {
        // Only the flipped coordinate is truncated to a whole number.
        case VXDeviceOrientationPortrait: return CGPointMake(p.x, std::trunc(H - p.y));
        case VXDeviceOrientationPortraitUpsideDown: return CGPointMake(std::trunc(W - p.x), p.y);
        case VXDeviceOrientationLandscapeLeft: return CGPointMake(p.y, p.x);
        case VXDeviceOrientationLandscapeRight: return CGPointMake(W - p.y, H - p.x);
        default: return CGPointZero;
    }
}

float VXDirectorIOS::contentScaleFactor() const { return contentScaleFactor_; }

void VXDirectorIOS::setContentScaleFactor(float scale) {
    // The same scale changes nothing, not even the projection.
    if (scale == contentScaleFactor_) return;
    contentScaleFactor_ = scale;
    winSizeInPixels_ = CGSizeMake(winSizeInPoints_.width * scale, winSizeInPoints_.height * scale);
    // Without a view only the pixel size and the projection follow the new scale.
    if (openGLView_) updateContentScaleFactor();
    setProjection(projection_);
}

void VXDirectorIOS::updateContentScaleFactor() {
    if (!openGLView_) return;
    openGLView_->setContentScaleFactor(contentScaleFactor_);
    isContentScaleSupported_ = true;
}

bool VXDirectorIOS::enableRetinaDisplay(bool on) {
    // Already at the requested scale answers true without needing a view.
    if (on && contentScaleFactor_ == 2) return true;
    if (!on && contentScaleFactor_ == 1) return true;
    if (!openGLView_) return false;
    // A main screen of scale 1 refuses the change in either direction.
    if (mainScreenScale() == 1) return false;
    setContentScaleFactor(on ? 2 : 1);
    return true;
}

void VXDirectorIOS::tearDown() {
    // Touch delegates are dropped before the scenes are torn down.
    VXTouchDispatcher::sharedDispatcher()->removeAllDelegates();
    VXDirector::tearDown();
}

// ---- VXDirectorTimer

VXDirectorTimer::~VXDirectorTimer() = default;

void VXDirectorTimer::startAnimation() {
    // dt starts from now so the first frame does not count the time spent idle.
    resetLastUpdate();
    // Built on first start and reused afterwards; it calls mainLoop each interval.
    if (!animationTimer_) animationTimer_ = std::make_unique<DisplayLink>([this] { mainLoop(); });
    animationTimer_->startWithInterval(animationInterval_);
}

// The timer object is kept: the director may stop it from inside its own tick.
void VXDirectorTimer::stopAnimation() {
    if (animationTimer_) animationTimer_->stop();
}

void VXDirectorTimer::setAnimationInterval(double seconds) {
    animationInterval_ = seconds;
    // An active timer is restarted so the new interval takes effect; a stopped one picks it up at
    // its next start.
    if (isAnimating()) {
        stopAnimation();
        startAnimation();
    }
}

void VXDirectorTimer::mainLoop() { drawFrame(); }

bool VXDirectorTimer::isAnimating() const { return animationTimer_ && animationTimer_->isActive(); }

// ---- VXDirectorDisplayLink

VXDirectorDisplayLink::~VXDirectorDisplayLink() = default;

void VXDirectorDisplayLink::startAnimation() {
    resetLastUpdate();
    if (!displayLink_) displayLink_ = std::make_unique<DisplayLink>([this] { mainLoop(); });
    // The link takes a frame count, not seconds; see frameInterval.
    displayLink_->startWithFrameInterval(frameInterval());
}

// The link object is kept: the director may stop it from inside its own refresh.
void VXDirectorDisplayLink::stopAnimation() {
    if (displayLink_) displayLink_->stop();
}

void VXDirectorDisplayLink::setAnimationInterval(double seconds) {
    animationInterval_ = seconds;
    // An active link is restarted so the new frame count takes effect.
    if (isAnimating()) {
        stopAnimation();
        startAnimation();
    }
}

void VXDirectorDisplayLink::mainLoop() { drawFrame(); }

bool VXDirectorDisplayLink::isAnimating() const { return displayLink_ && displayLink_->isActive(); }

int VXDirectorDisplayLink::frameInterval() const {
    // Frames per draw at 60 Hz: 1/30 s gives 2, 1/4 s gives 15, and 1/120 s gives 0, which is
    // raised to 1. The 1e-9 keeps a product a hair under a whole number from flooring down.
    return std::max(1, toInt(std::floor(animationInterval_ * 60 + 1e-9)));
}

// ---- VXDirectorFast

void VXDirectorFast::startAnimation() {
    resetLastUpdate();
    isRunning_ = true;
    // The loop runs as one call on the main thread and keeps it until stopped.
    runOnMainThread([this] { mainLoop(); });
}

// Only clears the flag; the loop finishes its current pass and returns.
void VXDirectorFast::stopAnimation() { isRunning_ = false; }

void VXDirectorFast::setAnimationInterval(double) {
    vxLog("FastDirectory doesn't support setAnimationInterval, yet");
}

void VXDirectorFast::mainLoop() {
    if (inMainLoop_) return;  // a restart queued while the loop still runs joins the running loop
    inMainLoop_ = true;
    while (isRunning_) {
        AutoreleasePool pool;
        // Pending events are drained before and after each frame so input is handled between
        // frames.
        while (processPendingEvents()) {
        }
        // While paused the loop sleeps a quarter second before each frame.
        if (isPaused_) std::this_thread::sleep_for(std::chrono::microseconds(250000));
        drawScene();
        while (processPendingEvents()) {
        }
    }
    inMainLoop_ = false;
}

// ---- VXDirectorFastThreaded

struct VXDirectorFastThreaded::Loop {
    VXDirectorFastThreaded* director = nullptr;  // drawn on the main thread; its pause flag is atomic
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;               // guarded by mutex
    uint64_t framesRequested = 0;    // guarded by mutex
    uint64_t framesDone = 0;         // guarded by mutex
};

// Stops and joins the worker so it posts no frames for a destroyed director.
VXDirectorFastThreaded::~VXDirectorFastThreaded() { stopAnimation(); }

void VXDirectorFastThreaded::startAnimation() {
    // A second start while running is ignored, so only one worker exists at a time.
    if (isRunning_) return;
    resetLastUpdate();
    isRunning_ = true;
    // The Loop is shared with the thread and with each posted frame, so a frame still queued on
    // the main thread after stopAnimation resets loop_ finds it alive.
    loop_ = std::make_shared<Loop>();
    loop_->director = this;
    thread_ = std::thread(&VXDirectorFastThreaded::mainLoop, loop_);
}

void VXDirectorFastThreaded::stopAnimation() {
    isRunning_ = false;
    if (loop_) {
        {
            std::lock_guard<std::mutex> lock(loop_->mutex);
            // stop is set under the lock so a waiting worker sees it and a queued frame skips
            // drawing.
            loop_->stop = true;
        }
        loop_->wake.notify_all();
    }
    // Joins the worker; its wait ends as soon as it sees stop.
    if (thread_.joinable()) thread_.join();
    loop_.reset();
}

void VXDirectorFastThreaded::setAnimationInterval(double) {
    vxLog("FastDirector doesn't support setAnimationInterval, yet");
}

void VXDirectorFastThreaded::mainLoop(std::shared_ptr<Loop> loop) {
    std::unique_lock<std::mutex> lock(loop->mutex);
    while (!loop->stop) {
        // Frame numbers count up; the worker waits until the main thread reports this number done.
        uint64_t frame = ++loop->framesRequested;
        // The lock is released while posting so the main thread can take it inside the frame.
        lock.unlock();
        runOnMainThread([loop, frame] {
            {
                std::lock_guard<std::mutex> guard(loop->mutex);
                // A frame posted before stop is dropped once stop is set.
                if (loop->stop) return;
            }
            loop->director->drawFrame();
            {
                std::lock_guard<std::mutex> guard(loop->mutex);
                loop->framesDone = frame;
            }
            loop->wake.notify_all();
        });
        lock.lock();
        // Only one frame is in flight at a time: the next is posted only after this one is drawn
        // or the loop is told to stop.
        loop->wake.wait(lock, [&] { return loop->stop || loop->framesDone >= frame; });
        // While paused each frame is followed by a wait of up to a quarter second, which stop cuts
        // short.
        if (loop->director->isPaused())
            loop->wake.wait_for(lock, std::chrono::microseconds(250000), [&] { return loop->stop; });
    }
}
