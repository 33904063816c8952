#pragma once
// Deferred calls and timers on the main loop, and the clocks they run on. One loop is current
// for the whole process: the Qt event loop (precise QTimers) unless a test installs a
// ManualMainLoop, whose clock moves only when the test advances it.
//
// A deferred call runs once after its delay and can be cancelled by its target (the stand-in for
// performing a selector after a delay and cancelling a target's previous requests); a timer runs
// after each interval until invalidated. Calls made for an Object target retain the target (and
// the argument) until they run or are cancelled. Calls whose delay is due at the same time run in
// the order they were made. After each call the thread's autorelease pool is drained, as after
// every event. Main thread only.
#include "platform/Object.h"
#include "platform/Selector.h"
#include "platform/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class MainLoop {
public:
    /// Identifies a deferred call or timer; 0 is never used. Ids are unique across every loop of
    /// the process, so an id kept from one loop never names a call of another.
    using TimerId = uint64_t;
    using Call = std::function<void()>;
    /// Runs a call the loop makes; installed by the application to guard entries (GL context, ...).
    using CallWrapper = std::function<void(const Call&)>;

    virtual ~MainLoop();

    /// The process's loop: the installed one, else the Qt loop (made on first use).
    static MainLoop& current();
    /// Makes loop the process's loop (the caller keeps it alive); nullptr restores the Qt loop.
    static void install(MainLoop* loop);
    /// Calls listener each time the process's loop changes (tests install loops of their own):
    /// whatever was timed on the old loop's clock can never come due on the new one.
    static void addInstallListener(std::function<void()> listener);

    /// Monotonic seconds of this loop's clock.
    virtual double now() const = 0;
    /// The wall-clock date of this loop's clock.
    virtual Value::Date currentDate() const = 0;

    /// Runs call once after delay seconds; owner (never dereferenced) is the key for cancelling.
    TimerId performAfterDelay(const void* owner, double delay, Call call);
    /// Calls (target->*selector)() after delay seconds, retaining target until then.
    TimerId performSelector(Object* target, SEL_CallFunc selector, double delay);
    /// Calls (target->*selector)(argument) after delay seconds, retaining both until then.
    TimerId performSelector(Object* target, SEL_CallFuncO selector, Object* argument, double delay);
    /// Cancels every pending deferred call of owner (timers are left running).
    void cancelPreviousPerformRequests(const void* owner);
    /// Cancels owner's pending deferred calls of selector.
    void cancelPreviousPerformRequests(const void* owner, SEL_CallFunc selector);
    /// Cancels owner's pending deferred calls of selector with argument.
    void cancelPreviousPerformRequests(const void* owner, SEL_CallFuncO selector, Object* argument);

    /// Runs call after interval seconds, again every interval when repeats, until invalidated.
    /// Intervals below 0.1 ms count as 0.1 ms.
    TimerId scheduleTimer(double interval, bool repeats, Call call, const void* owner = nullptr);
    /// A timer calling (target->*selector)(), retaining target until invalidated (or run, when not repeating).
    TimerId scheduleTimer(Object* target, SEL_CallFunc selector, double interval, bool repeats);
    /// Stops a deferred call or timer; harmless for unknown, finished or already stopped ids.
    void invalidate(TimerId id);
    /// Stops every timer and deferred call of owner.
    void invalidateAll(const void* owner);
    /// True while the call or timer is pending.
    bool isValid(TimerId id) const { return entries_.count(id) != 0; }
    /// The number of pending calls and timers.
    std::size_t pendingCount() const { return entries_.size(); }

    /// Installs the wrapper around every call this loop makes (empty: none).
    void setCallWrapper(CallWrapper wrapper) { wrapper_ = std::move(wrapper); }

protected:
    /// Starts the backend's clock for id: fire(id) after delay seconds, and every delay when repeating.
    virtual void arm(TimerId id, double delay, bool repeating) = 0;
    /// Stops the backend's clock for id.
    virtual void disarm(TimerId id) = 0;
    /// Runs the call of id now (the backend's clock came due); unknown ids are ignored.
    void fire(TimerId id);

private:
    struct Entry;
    TimerId add(std::shared_ptr<Entry> entry, double delay);
    template <class Match>
    void removeIf(Match match);

    std::map<TimerId, std::shared_ptr<Entry>> entries_;  // pending calls and timers by id (ids grow)
    CallWrapper wrapper_;                                 // runs each call, when set
    int firing_ = 0;                                      // calls running now (nested when a call spins the loop)
};

/// A loop whose clock only moves when a test advances it.
class ManualMainLoop : public MainLoop {
public:
    /// A clock at 0 seconds and at the given wall-clock date.
    explicit ManualMainLoop(Value::Date startDate = {1.7e9});

    double now() const override { return now_; }
    Value::Date currentDate() const override { return {startDate_.secondsSince1970 + now_}; }

    /// Moves the clock forward by seconds, running every call that comes due, in time order, with the
    /// clock set to each one's due time.
    void advance(double seconds);
    /// Runs the calls due now (zero delays).
    void runPending() { advance(0); }
    /// Seconds until the next pending call is due, or a negative number when nothing is pending.
    double timeToNext() const;

protected:
    void arm(TimerId id, double delay, bool repeating) override;
    void disarm(TimerId id) override;

private:
    struct Due {
        double at;          // clock time it comes due
        double interval;    // for repeating timers, 0 otherwise
        uint64_t sequence;  // arming order, breaks ties
    };
    std::map<TimerId, Due> due_;  // armed ids
    double now_ = 0;              // seconds since the loop was made
    Value::Date startDate_;       // the wall-clock date at now_ == 0
    uint64_t sequence_ = 0;       // arming counter
};

/// Runs fn on the main thread's Qt event loop, after the events queued before it; callable from
/// any thread, never waits. It does not go through an installed ManualMainLoop. Without an
/// application object nothing can run it, and it is dropped with a log line.
void runOnMainThread(std::function<void()> fn);
