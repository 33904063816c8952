#pragma once
// The process-wide clock distributor: per-frame updates by priority and interval timers per target.
// Callbacks may schedule and unschedule anything, themselves included, while a tick runs.
#include "platform/Object.h"
#include "platform/Selector.h"

#include <string>
#include <unordered_map>

struct vxArray;

/// Calls one selector of a target whenever its interval has elapsed.
class VXTimer : public Object {
public:
    /// A timer firing every tick; null for a null target or selector.
    static Ref<VXTimer> timerWithTarget(Object* target, SEL_SCHEDULE selector);
    /// A timer firing every `seconds`; null for a null target or selector.
    static Ref<VXTimer> timerWithTarget(Object* target, SEL_SCHEDULE selector, float seconds);

    /// Refuses: a timer needs a target and a selector.
    bool init();
    /// Fires every tick.
    bool initWithTarget(Object* target, SEL_SCHEDULE selector);
    /// Fires whenever `seconds` have accumulated; the target is not retained.
    bool initWithTarget(Object* target, SEL_SCHEDULE selector, float seconds);

    /// Accumulates dt and calls the selector with the accumulated time once it reaches the interval.
    void update(float dt);

    float interval() const { return interval_; }
    void setInterval(float seconds) { interval_ = seconds; }
    Object* target() const { return target_; }
    SEL_SCHEDULE selector() const { return selector_; }

    /// "<VXTimer = ADDRESS | target:CLASS selector:(ADDRESS)>".
    std::string description() const override;

private:
    Object* target_ = nullptr;      // not retained: the scheduler's entry retains it
    SEL_SCHEDULE selector_ = nullptr;  // called directly with the elapsed seconds
    float elapsed_ = -1;            // seconds since the last firing; -1 before the first tick
    float interval_ = 0;            // seconds between firings; 0 fires every tick
};

/// Calls every registered update and timer once per frame from `tick`.
class VXScheduler : public Object {
public:
    /// The shared scheduler, created on first use.
    static VXScheduler* sharedScheduler();
    /// Releases the shared scheduler; the next request creates a fresh one.
    static void purgeSharedScheduler();

    VXScheduler();
    ~VXScheduler() override;

    /// Runs every update (negative, zero, positive priorities) and then every timer with dt x time scale.
    void tick(float dt);
    /// True while `tick` runs: changes made now are deferred or marked.
    bool isTicking() const { return updateHashLocked_; }

    /// Calls target->update(dt) every tick; lower priorities first. A target already scheduled keeps
    /// its priority and paused flag (an update unscheduled earlier in this tick survives).
    template <class T>
    void scheduleUpdateForTarget(T* target, int priority, bool paused) {
        scheduleUpdateForTarget(target, schedule_selector(&T::update), priority, paused);
    }
    /// The same with the update method given explicitly.
    void scheduleUpdateForTarget(Object* target, SEL_SCHEDULE update, int priority, bool paused);
    /// Stops calling the target's update; marked only while a tick runs. Null is ignored.
    void unscheduleUpdateForTarget(Object* target);

    /// Calls target's `selector` every `seconds` (0: every tick); scheduling it again only sets the interval.
    /// The target is retained until its last registration is removed.
    void scheduleSelector(SEL_SCHEDULE selector, Object* target, float seconds, bool paused);
    /// Removes the timer of `selector`; a timer removed during its own call finishes that call.
    void unscheduleSelector(SEL_SCHEDULE selector, Object* target);
    /// Removes every timer and the update of the target.
    void unscheduleAllSelectorsForTarget(Object* target);
    /// Removes every timer and every update of every target.
    void unscheduleAllSelectors();

    /// Stops calling the target's timers and update until `resumeTarget`.
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    /// The paused flag of the target's timers; false when it has none.
    bool isTargetPaused(Object* target) const;

    float timeScale() const { return timeScale_; }
    /// Multiplies every delta; 1 is normal speed.
    void setTimeScale(float scale) { timeScale_ = scale; }

private:
    struct ListEntry;
    struct HashUpdateEntry;
    struct HashSelectorEntry;

    void priorityIn(ListEntry** list, Object* target, SEL_SCHEDULE update, int priority, bool paused);
    void appendIn(ListEntry** list, Object* target, SEL_SCHEDULE update, bool paused);
    void addUpdateToHash(ListEntry** list, ListEntry* entry, Object* target);
    void removeUpdateFromHash(ListEntry* entry);
    Ref<Object> removeHashElement(HashSelectorEntry* element);
    void rescueCurrentTimer(HashSelectorEntry* element);
    void forgetEmptiedEntry(HashSelectorEntry* element);
    void tickUpdates(float dt);
    void tickTimers(float dt);
    void removeMarkedUpdates();

    float timeScale_ = 1.0f;  // multiplies every delta
    ListEntry* updatesNeg_ = nullptr;  // negative priorities, ascending
    ListEntry* updates0_ = nullptr;    // priority 0, in registration order
    ListEntry* updatesPos_ = nullptr;  // positive priorities, ascending
    std::unordered_map<Object*, HashUpdateEntry*> hashForUpdates_;  // the update entry of each target
    std::unordered_map<Object*, HashSelectorEntry*> hashForSelectors_;  // the timers of each target
    HashSelectorEntry* selectorsHead_ = nullptr;  // timer entries in registration order
    HashSelectorEntry* selectorsTail_ = nullptr;
    HashSelectorEntry* currentTarget_ = nullptr;  // the timer entry being ticked
    bool currentTargetSalvaged_ = false;  // that entry lost its last timer during the tick
    bool updateHashLocked_ = false;       // a tick is running
};
