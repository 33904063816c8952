#pragma once
// The rest-time counter: play seconds are counted in the "timerest" item that the maker's apps
// share (shell/catalogue/SharedKeychainItems.h), so time played in any of them adds up. Once the count
// reaches the play limit (label, default 900 s), the rest screen opens, though never before the
// current play period has lasted a minute. A break at least as long as the rest length
// (description, default 1800 s) since the last leaving time (comment) starts the count afresh.
// Each change of the item is one read-modify-write of the store, so two apps counting at once
// lose no second. Timers and delays run on the main loop. Main thread only.
#include "platform/MainLoop.h"

#include <functional>

class RestTimeScheduler {
public:
    /// The shared counter, made on first call.
    static RestTimeScheduler* share();

    /// Starts a play period unless one is active or the rest screen is up.
    void applicationDidBecomeActive();
    /// Stores the leaving time, ends the play period and stops counting.
    void applicationDidEnterBackground();
    void applicationWillResignActive() {}
    void applicationWillEnterForeground() {}

    /// Starts the one-second tick when it is not running (a pending delayed opening is cancelled).
    void startRestTimer();
    /// Stops the tick and cancels a pending delayed opening.
    void stopRestTimer();
    /// The rest is over: clears the rest-screen mark and counts again.
    void resetRestTimer();
    /// One second of play: adds it to the shared count and opens the rest screen at the limit.
    void checkTimeForRest();
    /// Opens the rest screen once: stops counting and restarts the shared count at 0.
    void showRestView();

    /// Shows the rest screen; the view layer installs it (without one, the screen is only logged).
    using RestViewPresenter = std::function<void()>;
    static void setRestViewPresenter(RestViewPresenter presenter);

    bool showingRestPage() const { return showingRestPage_; }
    bool isCounting() const { return restTimer_ != 0; }
    int runningTime() const { return runningTime_; }

    static constexpr const char* kTimeStartNotification = "com.vantro.nimbolo.notification.timestart";
    static constexpr const char* kTimeStopNotification = "com.vantro.nimbolo.notification.timestop";
    static constexpr const char* kRestartNotification = "com.vantro.nimbolo.notification.restart";
    static constexpr int kDefaultPlayLimit = 900;      // seconds of play before a rest
    static constexpr int kDefaultRestLength = 1800;    // seconds of break that restart the count
    static constexpr int kMinimumPlayPeriod = 60;      // seconds every play period gets

private:
    RestTimeScheduler();
    ~RestTimeScheduler();
    RestTimeScheduler(const RestTimeScheduler&) = delete;
    RestTimeScheduler& operator=(const RestTimeScheduler&) = delete;

    void observe(const char* name, void (RestTimeScheduler::*handler)());

    MainLoop::TimerId restTimer_ = 0;   // the running one-second timer of the main loop, 0 when none
    bool showingRestPage_ = false;      // the rest screen is up
    bool firtStart_ = false;            // a play period is active
    int runningTime_ = 0;               // seconds counted in the current play period
};
