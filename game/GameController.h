#pragma once
// The view controller that hosts the engine while the game is in front. Loading its view sets
// the engine up (display-link director at 1/60 s, a 16-bit GL view without depth buffer, double
// resolution, single touch, 32-bit default texture format) and runs the title scene. It pauses
// and resumes the engine on the application's life cycle, stops and restarts the frame loop
// for the shell's rest screen, purges caches on memory warnings, and takes the game back to the
// app box when the title scene asks. Main thread only.
#include "game/MainSceneDelegate.h"
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <functional>

class EAGLView;
struct Notification;

/// The shell's rest screen comes up (its view is the notification's object).
inline constexpr const char* kTimeRestNotification = "com.vantro.nimbolo.timerest.notification";
/// The rest screen goes away (its view is the notification's object).
inline constexpr const char* kGameResumeNotification = "com.vantro.nimbolo.notification.gameresume";
/// The shell asks the game to stop its frame loop.
inline constexpr const char* kStopAnimationNotification = "com.vantro.nimbolo.notification.stopanimation";
/// The shell asks the game to start its frame loop again.
inline constexpr const char* kStartAnimationNotification = "com.vantro.nimbolo.notification.startanimation";

class GameController : public Object, public MainSceneDelegate {
public:
    /// Pops the controller off whatever shows it (the navigation controller); animated or not.
    using PopHandler = std::function<void(bool animated)>;

    /// The controller initialised last while it lives; null once it is gone.
    static GameController* shareGameController();

    GameController();
    /// Stops observing, removes its banner and ends the engine when it still runs this
    /// controller's view (a newer game's engine is left alone).
    ~GameController() override;
    /// Records the controller as the shared one; answers true.
    bool init();

    /// Sets the engine up on a new GL view and runs the title scene (see the file comment).
    void loadView();
    /// The controller's view (the director's GL view), loaded on first use; null when GL is unavailable.
    EAGLView* view();
    bool isViewLoaded() const { return viewLoaded_; }
    /// The size of the view when it loads, in points (the window's 480 x 320 by default).
    void setViewFrame(CGRect frame) { viewFrame_ = frame; }
    /// True only for the two landscape orientations, 3 and 4.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    /// Sets how the controller is popped; without one, popping does nothing.
    void setPopHandler(PopHandler handler) { popHandler_ = std::move(handler); }

    /// Plays the click, ends the engine and pops the controller (animated).
    void backtovell() override;
    /// Plays the click; for index -1 also ends the engine and pops (animated).
    void indexLayerTouchedIndex(int index, Object* scene);

    /// Saves whether the director was paused, then pauses it.
    void applicationWillResignActive(const Notification& notification);
    /// Resumes the director unless it was paused before the application resigned.
    void applicationDidBecomeActive(const Notification& notification);
    /// Stops the frame loop unless the rest screen holds it.
    void applicationDidEnterBackground(const Notification& notification);
    /// Starts the frame loop unless the rest screen holds it.
    void applicationWillEnterForeground(const Notification& notification);
    /// Unless a pause token is held, takes the notification's object as the token and stops the loop.
    void stopAnimation(const Notification& notification);
    /// When the notification's object is the token (null matching null), starts the loop and drops the token.
    void startAnimation(const Notification& notification);
    /// Purges the director's cached data.
    void didReceiveMemoryWarning();
    /// The same purge, for the application's memory-warning notification.
    void applicationDidReceiveMemoryWarning(const Notification& notification);

    /// The director's paused state saved at the last resign-active.
    bool oldStateIsPaused() const { return oldStateIsPaused_; }
    /// The rest pause token (compared by identity, never dereferenced); null when none holds.
    const Object* vexlinPauser() const { return vexlinPauser_; }

private:
    using Handler = void (GameController::*)(const Notification&);
    /// Calls handler for every notification called name, from any sender.
    void observe(const char* name, Handler handler);
    /// Makes the GL view and hands it to the director (steps 5 to 11 of loading).
    bool setUpEngine();
    /// Runs a new title scene with this controller as its delegate.
    void runTitleScene();
    /// True while the director draws into this controller's view: the engine is this game's.
    bool ownsEngine() const;
    /// Ends the director and pops the controller.
    void leaveGame();

    bool oldStateIsPaused_ = false;             // the director's paused state at resign-active
    const Object* vexlinPauser_ = nullptr;      // the rest pause token; not retained, never dereferenced
    Ref<EAGLView> view_;                        // the GL view, also the director's while this game runs
    bool viewLoaded_ = false;                   // loadView ran
    CGRect viewFrame_ = CGRectMake(0, 0, 480, 320);  // the view's frame in points
    PopHandler popHandler_;                     // pops the controller
};
