/*
 * Drives per-frame work: tick runs every update entry from three priority-sorted linked lists,
 * then every target's timers in registration order. Hash maps from target to entry give direct
 * lookup for pausing and removal, and each map holds a Ref to the target, so a target lives while
 * any registration does. Callbacks may unschedule anything mid-tick, so removals are deferred.
 * Updates are only marked while updateHashLocked_ is set, and a running timer is retained by
 * rescueCurrentTimer. A timer entry emptied while it is walked is flagged through
 * currentTargetSalvaged_ and freed only after its timers finish.
 */
#include "engine/core/VXScheduler.h"

#include "engine/core/VXArrayData.h"
#include "platform/Log.h"

#include <cinttypes>
#include <cstring>
#include <vector>

// ---- VXTimer

Ref<VXTimer> VXTimer::timerWithTarget(Object* target, SEL_SCHEDULE selector) {
    return timerWithTarget(target, selector, 0);
}

Ref<VXTimer> VXTimer::timerWithTarget(Object* target, SEL_SCHEDULE selector, float seconds) {
    Ref<VXTimer> timer = Ref<VXTimer>::adopt(new VXTimer());
    if (!timer->initWithTarget(target, selector, seconds)) return nullptr;
    return timer;
}

bool VXTimer::init() { return false; }

bool VXTimer::initWithTarget(Object* target, SEL_SCHEDULE selector) { return initWithTarget(target, selector, 0); }

bool VXTimer::initWithTarget(Object* target, SEL_SCHEDULE selector, float seconds) {
    if (!target || !selector) return false;
    target_ = target;
    selector_ = selector;
    // -1 marks a timer that has not ticked yet, so update's first call starts counting from zero
    // instead of adding its dt.
    elapsed_ = -1;
    interval_ = seconds;
    return true;
}

void VXTimer::update(float dt) {
    // The first tick only resets the count. A 1-second timer ticked every 0.5 s fires on the third
    // tick with elapsed 1.0; with interval 0 it fires on the first tick with 0.
    if (elapsed_ == -1) {
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    if (elapsed_ >= interval_) {
        (target_->*selector_)(elapsed_);
        // Overshoot is dropped, not carried: firing at 1.2 with interval 1 restarts at 0. This
        // write reaches a live timer even if the call removed it, because the scheduler retains a
        // timer removed during its own call.
        elapsed_ = 0;
    }
}

std::string VXTimer::description() const {
    // A member pointer has no name here: the selector is shown by its bytes.
    uintptr_t code = 0;
    std::memcpy(&code, &selector_, sizeof code);
    return stringWithFormat("<%s = %08" PRIXPTR " | target:%s selector:(%08" PRIXPTR ")>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), target_ ? target_->className().c_str() : "(null)",
                            code);
}

// ---- VXScheduler

struct VXScheduler::ListEntry {
    ListEntry* prev = nullptr;
    ListEntry* next = nullptr;
    SEL_SCHEDULE impMethod = nullptr;  // the target's update, called directly
    Object* target = nullptr;          // not retained: the hash entry retains it
    // Each list stays sorted ascending on this value, and priorityIn puts a new entry after those
    // with an equal value.
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;    // skipped from now on, removed at the end of the tick
};

// The map value for each target with an update; it points at the list node so pausing, marking and
// unlinking need no list walk.
struct VXScheduler::HashUpdateEntry {
    ListEntry** list = nullptr;  // the list holding the entry
    ListEntry* entry = nullptr;
    Ref<Object> target;          // retained
};

// One entry per target with timers. It is also linked from selectorsHead_, so tickTimers walks
// targets in registration order while the map gives direct lookup.
struct VXScheduler::HashSelectorEntry {
    vxArray* timers = nullptr;          // the target's timers, retained
    Ref<Object> target;                 // retained
    uint32_t timerIndex = 0;            // the timer being run
    VXTimer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;  // the timer being run was removed during its own call
    bool paused = false;
    HashSelectorEntry* prev = nullptr;  // registration order
    HashSelectorEntry* next = nullptr;
};

namespace {
VXScheduler* sharedScheduler_ = nullptr;

template <class E>
void unlink(E** head, E* entry) {
    // The entry's own links are left as they were; every caller deletes it right afterwards.
    if (entry->prev) entry->prev->next = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    if (*head == entry) *head = entry->next;
}

template <class E>
void insertBefore(E** head, E* before, E* entry) {
    entry->next = before;
    entry->prev = before->prev;
    if (before->prev) before->prev->next = entry;
    else *head = entry;
    before->prev = entry;
}

template <class E>
void append(E** head, E* entry) {
    if (!*head) {
        *head = entry;
        return;
    }
    // Walks to the end on each call, so appending costs the list's length.
    E* last = *head;
    while (last->next) last = last->next;
    last->next = entry;
    entry->prev = last;
}
}  // namespace

VXScheduler* VXScheduler::sharedScheduler() {
    if (!sharedScheduler_) sharedScheduler_ = new VXScheduler();
    return sharedScheduler_;
}

void VXScheduler::purgeSharedScheduler() {
    // The pointer is cleared before the release, so a later sharedScheduler call creates a new
    // scheduler even while this one is still held, for example by a running tick.
    VXScheduler* scheduler = std::exchange(sharedScheduler_, nullptr);
    if (scheduler) scheduler->release();
}

VXScheduler::VXScheduler() = default;

VXScheduler::~VXScheduler() {
    unscheduleAllSelectors();
    if (sharedScheduler_ == this) sharedScheduler_ = nullptr;
}

void VXScheduler::scheduleUpdateForTarget(Object* target, SEL_SCHEDULE update, int priority, bool paused) {
    if (!target || !update) {
        vxLog("VXScheduler: an update needs a target and a method");
        return;
    }
    // There is one update per target. A second request changes neither priority nor method; it
    // only clears a deletion mark left by an unschedule earlier in the same tick.
    auto found = hashForUpdates_.find(target);
    if (found != hashForUpdates_.end()) {
        found->second->entry->markedForDeletion = false;
        return;
    }
    if (priority == 0) {
        appendIn(&updates0_, target, update, paused);
    } else {
        priorityIn(priority < 0 ? &updatesNeg_ : &updatesPos_, target, update, priority, paused);
    }
}

void VXScheduler::priorityIn(ListEntry** list, Object* target, SEL_SCHEDULE update, int priority, bool paused) {
    auto* entry = new ListEntry{nullptr, nullptr, update, target, priority, paused, false};
    ListEntry* before = *list;
    while (before && before->priority <= priority) before = before->next;
    if (before) insertBefore(list, before, entry);
    else append(list, entry);
    addUpdateToHash(list, entry, target);
}

void VXScheduler::appendIn(ListEntry** list, Object* target, SEL_SCHEDULE update, bool paused) {
    auto* entry = new ListEntry{nullptr, nullptr, update, target, 0, paused, false};
    append(list, entry);
    addUpdateToHash(list, entry, target);
}

void VXScheduler::addUpdateToHash(ListEntry** list, ListEntry* entry, Object* target) {
    hashForUpdates_.emplace(target, new HashUpdateEntry{list, entry, Ref<Object>(target)});
}

void VXScheduler::unscheduleUpdateForTarget(Object* target) {
    if (!target) return;
    auto found = hashForUpdates_.find(target);
    if (found == hashForUpdates_.end()) return;
    // During a tick the walk may hold this entry as its next pointer, so it is only marked;
    // removeMarkedUpdates frees it at the end of the tick.
    if (updateHashLocked_) {
        found->second->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(found->second->entry);
    }
}

void VXScheduler::removeUpdateFromHash(ListEntry* entry) {
    auto found = hashForUpdates_.find(entry->target);
    if (found == hashForUpdates_.end()) return;
    HashUpdateEntry* element = found->second;
    unlink(element->list, entry);
    delete entry;
    hashForUpdates_.erase(found);
    // The Ref is moved out so the target's release, possibly its last, runs when this function
    // returns, after the map and list no longer refer to it.
    Ref<Object> releaseLast = std::move(element->target);
    delete element;
}

void VXScheduler::scheduleSelector(SEL_SCHEDULE selector, Object* target, float seconds, bool paused) {
    if (!target || !selector) {
        vxLog("VXScheduler: a timer needs a target and a selector");
        return;
    }
    // operator[] inserts a null slot for a new target, which is filled just below.
    HashSelectorEntry*& element = hashForSelectors_[target];
    if (!element) {
        element = new HashSelectorEntry();
        element->target = target;
        element->paused = paused;
        append(&selectorsHead_, element);
    }
    if (!element->timers) {
        element->timers = vxArrayNew(10);
    } else {
        for (uint32_t i = 0; i < element->timers->count; ++i) {
            auto* timer = static_cast<VXTimer*>(element->timers->items[i]);
            // A selector appears at most once per target. Rescheduling it updates the interval but
            // keeps the timer's elapsed time.
            if (timer->selector() == selector) {
                timer->setInterval(seconds);
                return;
            }
        }
    }
    Ref<VXTimer> timer = VXTimer::timerWithTarget(target, selector, seconds);
    vxArrayAppendObjectWithResize(element->timers, timer.get());
}

void VXScheduler::rescueCurrentTimer(HashSelectorEntry* element) {
    // The salvaged flag stops a second removal of the same running timer from retaining it twice;
    // tickTimers releases it once after the call returns.
    if (!element->currentTimer || element->currentTimerSalvaged) return;
    element->currentTimer->retain();
    element->currentTimerSalvaged = true;
}

void VXScheduler::unscheduleSelector(SEL_SCHEDULE selector, Object* target) {
    if (!target || !selector) return;
    auto found = hashForSelectors_.find(target);
    if (found == hashForSelectors_.end() || !found->second->timers) return;
    HashSelectorEntry* element = found->second;
    for (uint32_t i = 0; i < element->timers->count; ++i) {
        auto* timer = static_cast<VXTimer*>(element->timers->items[i]);
        if (timer->selector() != selector) continue;
        if (timer == element->currentTimer) rescueCurrentTimer(element);
        vxArrayRemoveObjectAtIndex(element->timers, i);
        // Example: while tickTimers is at index 2, removing index 1 or 2 sets timerIndex to 1, and
        // the walk's increment resumes at 2, which now holds the next unrun timer. Removing index
        // 3 leaves it unchanged.
        if (element->timerIndex >= i) --element->timerIndex;  // wraps below 0; the walk's ++ brings it back
        if (element->timers->count == 0) forgetEmptiedEntry(element);
        return;
    }
}

void VXScheduler::forgetEmptiedEntry(HashSelectorEntry* element) {
    // An entry being walked by tickTimers cannot be freed under it. The flag lets tickTimers free
    // it after its timers finish, if none were added back meanwhile.
    if (currentTarget_ == element) {
        currentTargetSalvaged_ = true;
    } else {
        removeHashElement(element);
    }
}

Ref<Object> VXScheduler::removeHashElement(HashSelectorEntry* element) {
    // The target's Ref is handed to the caller, which chooses when the release happens.
    vxArrayFree(element->timers);
    element->timers = nullptr;
    unlink(&selectorsHead_, element);
    hashForSelectors_.erase(element->target.get());
    Ref<Object> target = std::move(element->target);
    delete element;
    return target;
}

void VXScheduler::unscheduleAllSelectorsForTarget(Object* target) {
    if (!target) return;
    auto found = hashForSelectors_.find(target);
    if (found != hashForSelectors_.end()) {
        HashSelectorEntry* element = found->second;
        rescueCurrentTimer(element);
        if (element->timers) vxArrayRemoveAllObjects(element->timers);
        if (currentTarget_ == element) {
            currentTargetSalvaged_ = true;
        } else {
            // The update entry still retains the target, or nothing does and this was the last use of it.
            Ref<Object> keepUntilUpdateGone = element->target;
            removeHashElement(element);
            unscheduleUpdateForTarget(target);
            return;
        }
    }
    unscheduleUpdateForTarget(target);
}

void VXScheduler::unscheduleAllSelectors() {
    // next is read before each call, because the call deletes the entry unless it is the one being
    // ticked.
    for (HashSelectorEntry* element = selectorsHead_; element;) {
        HashSelectorEntry* next = element->next;
        unscheduleAllSelectorsForTarget(element->target.get());
        element = next;
    }
    for (ListEntry** list : {&updates0_, &updatesNeg_, &updatesPos_}) {
        for (ListEntry* entry = *list; entry;) {
            ListEntry* next = entry->next;
            unscheduleUpdateForTarget(entry->target);
            entry = next;
        }
    }
}

void VXScheduler::pauseTarget(Object* target) {
    if (!target) return;
    if (auto found = hashForSelectors_.find(target); found != hashForSelectors_.end()) found->second->paused = true;
    if (auto found = hashForUpdates_.find(target); found != hashForUpdates_.end()) found->second->entry->paused = true;
}

void VXScheduler::resumeTarget(Object* target) {
    if (!target) return;
    if (auto found = hashForSelectors_.find(target); found != hashForSelectors_.end()) found->second->paused = false;
    if (auto found = hashForUpdates_.find(target); found != hashForUpdates_.end()) found->second->entry->paused = false;
}

bool VXScheduler::isTargetPaused(Object* target) const {
    // Only the timer entry is consulted, so a target with just a paused update reports false.
    auto found = hashForSelectors_.find(target);
    return found != hashForSelectors_.end() && found->second->paused;
}

void VXScheduler::tick(float dt) {
    Ref<VXScheduler> keepAlive(this);  // a callback may purge the shared scheduler
    updateHashLocked_ = true;
    // Example: dt 0.016 at scale 0.5 gives every update and timer 0.008.
    if (timeScale_ != 1.0f) dt *= timeScale_;
    tickUpdates(dt);
    tickTimers(dt);
    // Runs after both walks, so updates unscheduled by timer callbacks are also freed in this
    // tick.
    removeMarkedUpdates();
    updateHashLocked_ = false;
    // Cleared so that forgetEmptiedEntry, called outside a tick, removes entries at once.
    currentTarget_ = nullptr;
}

void VXScheduler::tickUpdates(float dt) {
    for (ListEntry** list : {&updatesNeg_, &updates0_, &updatesPos_}) {
        for (ListEntry* entry = *list; entry;) {
            ListEntry* next = entry->next;
            // Marked entries are skipped. Since removal waits for the end of the tick, next stays
            // valid even if this call unschedules it.
            if (!entry->paused && !entry->markedForDeletion) (entry->target->*entry->impMethod)(dt);
            entry = next;
        }
    }
}

void VXScheduler::tickTimers(float dt) {
    std::vector<Ref<Object>> releaseAfterWalk;  // a target released now could unschedule the next entry
    for (HashSelectorEntry* element = selectorsHead_; element;) {
        // Set before the timers run, so removals aimed at this entry are deferred by
        // forgetEmptiedEntry and unscheduleAllSelectorsForTarget.
        currentTarget_ = element;
        currentTargetSalvaged_ = false;
        if (!element->paused) {
            // The count is read again each step: timers added to this target now also run in this tick.
            for (element->timerIndex = 0; element->timerIndex < element->timers->count; ++element->timerIndex) {
                element->currentTimer = static_cast<VXTimer*>(element->timers->items[element->timerIndex]);
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                // Balances rescueCurrentTimer's retain now that the timer's own call is over.
                if (element->currentTimerSalvaged) element->currentTimer->release();
                element->currentTimer = nullptr;
            }
        }
        // next is read only after the callbacks, since they may have unlinked the following entry.
        HashSelectorEntry* next = element->next;
        // The entry is removed only if it was emptied during its walk and nothing was scheduled
        // back onto it.
        if (currentTargetSalvaged_ && element->timers->count == 0) releaseAfterWalk.push_back(removeHashElement(element));
        element = next;
    }
}

void VXScheduler::removeMarkedUpdates() {
    for (ListEntry** list : {&updatesNeg_, &updates0_, &updatesPos_}) {
        for (ListEntry* entry = *list; entry;) {
            ListEntry* next = entry->next;
            if (entry->markedForDeletion) removeUpdateFromHash(entry);
            entry = next;
        }
    }
}
