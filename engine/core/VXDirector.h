#pragma once
// The director: the frame loop, the scene stack, GL defaults and projection, orientation and the
// conversions between the view's and GL's coordinates, the content scale factor, pause and resume,
// and the shutdown of the engine. `VXDirectorIOS` adds the device-dependent half; four subclasses
// differ only in what drives the loop.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class DisplayLink;
class EAGLView;
class VXLabelAtlas;
class VXDirectorIOS;
class VXNode;
class VXScene;

/// The process-wide content scale factor (points to pixels): 1, or 2 on a double-resolution screen.
float vxContentScaleFactor();

/// Sets up a custom projection (projection kind 2).
class VXProjectionProtocol : public Object {
public:
    /// Loads the projection and model-view matrices.
    virtual void updateProjection() = 0;
};

/// A wall-clock reading: seconds and microseconds.
struct VXTimeVal {
    int32_t tv_sec = 0;
    int32_t tv_usec = 0;
};
/// Reads the clock into its argument; answers false when it cannot be read.
using VXClock = std::function<bool(VXTimeVal&)>;

/// The director's loop drivers, numbered as `setDirectorType` takes them.
enum class VXDirectorType : int { NSTimer = 0, MainLoop = 1, ThreadMainLoop = 2, DisplayLink = 3 };

/// Device orientations, numbered as the platform numbers them.
enum VXDeviceOrientation : int {
    VXDeviceOrientationPortrait = 1,
    VXDeviceOrientationPortraitUpsideDown = 2,
    VXDeviceOrientationLandscapeLeft = 3,
    VXDeviceOrientationLandscapeRight = 4,
};

/// Projection kinds.
enum VXDirectorProjection : int {
    kVXDirectorProjection2D = 0,
    kVXDirectorProjection3D = 1,
    kVXDirectorProjectionCustom = 2,
    kVXDirectorProjectionDefault = kVXDirectorProjection3D,
};

class VXDirector : public Object {
public:
    /// The shared director, a timer-driven one when none exists yet.
    static VXDirectorIOS* sharedDirector();
    /// Creates the shared director of type 0 (timer), 1 (fast), 2 (fast threaded) or 3 (display link);
    /// other values answer true and do nothing, as does any call once a director exists.
    static bool setDirectorType(int type);
    /// The class used when no type is chosen: the timer director's name.
    static const char* defaultDirector();

    ~VXDirector() override;
    /// The defaults: no scenes, 1/60 s, projection 3-D, counter off, not paused; answers true.
    virtual bool init();

    /// Pushes `scene` (refused with a log when null) and starts the loop.
    void runWithScene(VXScene* scene);
    /// Covers the running scene with `scene` (no cleanup of the covered one); null is refused.
    void pushScene(VXScene* scene);
    /// Replaces the top of the stack with `scene` (the replaced one is cleaned up). Refused with a
    /// log when `scene` is null or the stack is empty.
    void replaceScene(VXScene* scene);
    /// Drops the top scene; the one below comes back, or the director ends when none is left.
    void popScene();
    VXScene* runningScene() const { return runningScene_.get(); }
    /// Whether the scene being switched away from gets `cleanup`.
    bool sendCleanupToScene() const { return sendCleanupToScene_; }
    VXNode* notificationNode() const { return notificationNode_.get(); }
    /// An extra node visited after the running scene every frame (retained; null for none).
    void setNotificationNode(VXNode* node);

    /// Starts the frame loop; the first delta counts from now.
    virtual void startAnimation() {}
    /// Halts the frame loop.
    virtual void stopAnimation() {}
    /// Sets the seconds between frames.
    virtual void setAnimationInterval(double seconds) {}
    double animationInterval() const { return animationInterval_; }
    /// Slows the loop to four frames a second and stops time; nothing when paused.
    void pause();
    /// Restores the loop's speed; the next delta counts from now. Nothing when not paused.
    void resume();
    bool isPaused() const { return isPaused_; }
    /// Tears the engine down: scenes, loop, managers and caches, then the view. Safe to call again.
    /// Called during a scheduler tick (an update, a timer, an action step) it runs once the frame's
    /// tick has finished, and that frame draws nothing more.
    void end();

    /// One frame.
    virtual void drawScene() {}
    /// Measures the seconds since the previous frame.
    void calculateDeltaTime();
    /// Installs the pending scene: the old one exits, the new one enters.
    void setNextScene();
    /// Counts the frame; every tenth of a second or more writes the rate into the counter's label, which
    /// is then drawn in the window's bottom-left corner.
    void showFPS();
    void showProfilers() {}
    bool nextDeltaTimeZero() const { return nextDeltaTimeZero_; }
    /// Makes the next frame's delta 0.
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    uint32_t totalFrames() const { return totalFrames_; }
    bool displayFPS() const { return displayFPS_; }
    void setDisplayFPS(bool on) { displayFPS_ = on; }
    /// The last measured frames per second.
    float frameRate() const { return frameRate_; }
    /// The counter's label; null before the first view or when its character map is missing.
    VXLabelAtlas* FPSLabel() const { return FPSLabel_.get(); }
    /// The seconds between the last two frames.
    float deltaTime() const { return dt; }
    /// The thread that created the director.
    std::thread::id runningThread() const { return runningThread_; }
    /// Replaces the wall clock the delta is measured with (tests drive time); empty restores it.
    void setClock(VXClock clock);

    EAGLView* openGLView() const { return openGLView_; }
    /// Draws into `view` (retained); sizes, GL defaults and projection follow. Nothing when unchanged.
    virtual void setOpenGLView(EAGLView* view);
    /// Blending on with (GL_ONE, GL_ONE_MINUS_SRC_ALPHA), depth test on, the projection, black clear
    /// colour; the first time, also the counter's label (in RGBA4444, drawn only when the counter is on).
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    int projection() const { return projection_; }
    /// Stores the projection kind; the device director also loads its matrices.
    virtual void setProjection(int projection) { projection_ = projection; }
    VXProjectionProtocol* projectionDelegate() const { return projectionDelegate_.get(); }
    /// The custom projection's delegate (retained).
    void setProjectionDelegate(VXProjectionProtocol* delegate);
    /// The eye's distance for the 3-D projection: the window height in pixels / 1.1566.
    float getZEye() const;
    /// Takes a new window size and sets the projection again.
    virtual void reshapeProjection(CGSize size);
    /// The window size in points as the scene sees it.
    virtual CGSize winSize() const { return winSizeInPoints_; }
    /// The window size in pixels as the scene sees it.
    virtual CGSize winSizeInPixels() const { return winSizeInPixels_; }
    /// The window size in pixels as laid out (never swapped).
    CGSize displaySizeInPixels() const { return winSizeInPixels_; }
    /// A view point (origin top-left) in GL coordinates; (0,0) here.
    virtual CGPoint convertToGL(CGPoint point) const { return CGPointZero; }
    /// A GL point in view coordinates; (0,0) here.
    virtual CGPoint convertToUI(CGPoint point) const { return CGPointZero; }

    /// Drops every cached texture and font configuration nothing else uses.
    void purgeCachedData();

protected:
    VXDirector();
    /// Answers the shared director, creating a T when none exists.
    template <class T>
    static VXDirectorIOS* sharedDirectorOfClass();
    /// Moves the previous-frame time to now.
    void resetLastUpdate();
    /// The counter's label: "00.0" over "fps_images.png", 16 x 24 cells from '.', in RGBA4444.
    void makeFPSLabel();
    /// The shutdown itself, run outside any scheduler tick.
    virtual void tearDown();
    /// Runs a shutdown that was requested during the scheduler tick; answers whether one ran.
    bool runPendingEnd();
    /// drawScene inside an autorelease pool drained when the frame ends.
    void drawFrame();

    Ref<EAGLView> openGLView_;            // drawn into; retained
    double animationInterval_ = 1.0 / 60;  // seconds between frames
    double oldAnimationInterval_ = 1.0 / 60;  // saved by pause
    bool displayFPS_ = false;             // draw the counter
    uint32_t frames_ = 0;                 // frames since the counter last updated
    uint32_t totalFrames_ = 0;            // frames since start
    float accumDt_ = 0;                   // seconds since the counter last updated
    float frameRate_ = 0;                 // last measured frames per second
    Ref<VXLabelAtlas> FPSLabel_;          // the counter's character-map label; null until it can be made
    std::atomic<bool> isPaused_{false};   // read by the threaded loop
    Ref<VXScene> runningScene_;           // drawn; retained
    Ref<VXNode> notificationNode_;        // visited after the running scene; retained
    VXScene* nextScene_ = nullptr;        // installed at the next swap; the stack holds it
    bool sendCleanupToScene_ = false;     // the scene left at the next swap gets cleanup
    std::vector<Ref<VXScene>> scenesStack_;  // retains its scenes
    VXTimeVal lastUpdate_;                // time of the previous frame
    float dt = 0;                         // seconds since the previous frame
    bool nextDeltaTimeZero_ = false;      // the next delta is 0
    int projection_ = kVXDirectorProjectionDefault;
    Ref<VXProjectionProtocol> projectionDelegate_;  // custom projection; retained
    CGSize winSizeInPoints_;              // as laid out, never swapped
    CGSize winSizeInPixels_;              // as laid out, never swapped
    std::thread::id runningThread_;       // the creating thread
    VXClock clock_;                       // the wall clock
    bool endPending_ = false;             // end was asked for during a tick

private:
    static VXDirectorIOS* shared_;
};

/// The device half: drawing, projection, orientation and content scale.
class VXDirectorIOS : public VXDirector {
public:
    /// Adds orientation portrait and resets the content scale factor to 1.
    bool init() override;

    /// One frame: delta, tick, clear, scene swap, draw, present.
    void drawScene() override;
    void setOpenGLView(EAGLView* view) override;
    /// Loads the matrices of `projection` (0: 2-D, 1: 3-D, 2: the delegate's) and stores it.
    void setProjection(int projection) override;
    /// Takes the view's bounds as the window size and sets the projection again.
    void reshapeProjection(CGSize size) override;
    /// The device's orientation, 1 to 4.
    int deviceOrientation() const { return deviceOrientation_; }
    /// Stores the orientation and turns the status bar; other values than 1 to 4 are logged.
    void setDeviceOrientation(int orientation);
    /// Rotates the current matrix into the device's orientation.
    void applyOrientation();
    /// Swapped in the landscape orientations.
    CGSize winSize() const override;
    CGSize winSizeInPixels() const override;
    CGPoint convertToGL(CGPoint point) const override;
    CGPoint convertToUI(CGPoint point) const override;

    float contentScaleFactor() const;
    /// Sets the process-wide factor, recomputes the pixel sizes and the projection.
    void setContentScaleFactor(float scale);
    /// Passes the factor to the view when it accepts one.
    void updateContentScaleFactor();
    /// Switches double resolution on or off; false without a view or on a single-resolution screen.
    bool enableRetinaDisplay(bool on);

protected:
    /// Empties the touch dispatcher, then the common shutdown.
    void tearDown() override;

    int deviceOrientation_ = VXDeviceOrientationPortrait;  // 1 to 4
    bool isContentScaleSupported_ = false;  // the view took a content scale

private:
    void loadProjection2D();
    void loadProjection3D();
    void enableDrawingState();
    void disableDrawingState();
};

/// Type 0: a repeating timer on the main event loop (the default).
class VXDirectorTimer : public VXDirectorIOS {
public:
    static VXDirectorIOS* sharedDirector();
    ~VXDirectorTimer() override;
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double seconds) override;
    /// One tick of the timer: a frame.
    void mainLoop();
    /// True while the timer runs.
    bool isAnimating() const;

protected:
    std::unique_ptr<DisplayLink> animationTimer_;  // the repeating timer
};

/// Type 1: the main thread pumps its event loop and draws in a tight loop.
class VXDirectorFast : public VXDirectorIOS {
public:
    static VXDirectorIOS* sharedDirector();
    void startAnimation() override;
    /// The loop ends after its current pass.
    void stopAnimation() override;
    /// Logs that the interval cannot change.
    void setAnimationInterval(double seconds) override;
    /// Draws frame after frame, handling events between them, while running.
    void mainLoop();
    bool isAnimating() const { return isRunning_; }

protected:
    bool isRunning_ = false;   // the loop goes on
    bool inMainLoop_ = false;  // the loop is on the stack
};

/// Type 2: a thread asks the main thread to draw, frame after frame.
class VXDirectorFastThreaded : public VXDirectorIOS {
public:
    static VXDirectorIOS* sharedDirector();
    ~VXDirectorFastThreaded() override;
    void startAnimation() override;
    /// Ends and joins the loop thread.
    void stopAnimation() override;
    /// Logs that the interval cannot change.
    void setAnimationInterval(double seconds) override;
    bool isAnimating() const { return isRunning_; }

protected:
    struct Loop;
    /// The loop thread's body.
    static void mainLoop(std::shared_ptr<Loop> loop);

    std::atomic<bool> isRunning_{false};  // the loop thread goes on
    std::shared_ptr<Loop> loop_;          // shared with the thread and its queued frames
    std::thread thread_;
};

/// Type 3: the display link, one frame per refresh x frame interval (what the game uses).
class VXDirectorDisplayLink : public VXDirectorIOS {
public:
    static VXDirectorIOS* sharedDirector();
    ~VXDirectorDisplayLink() override;
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double seconds) override;
    /// One refresh of the link: a frame.
    void mainLoop();
    /// True while the link runs.
    bool isAnimating() const;
    /// The refreshes per frame: floor(interval x 60), at least 1.
    int frameInterval() const;

protected:
    std::unique_ptr<DisplayLink> displayLink_;  // the link
};
