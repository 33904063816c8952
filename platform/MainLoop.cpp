/*
 * Keeps every deferred call and timer as an Entry in entries_, keyed by a TimerId, and leaves the
 * timing to the subclass through arm and disarm. The subclass calls fire when an id comes due.
 * current() answers the installed loop or, when none is installed, a loop on Qt's event loop that
 * is made once. ManualMainLoop keeps virtual time and fires due entries only inside advance,
 * earliest first, and in arming order when times are equal. Install listeners run each time the
 * installed loop changes, including when the installed loop is destroyed.
 */
#include "platform/MainLoop.h"

#include "platform/AutoreleasePool.h"

#include <algorithm>
#include <limits>
#include <variant>
#include <vector>

// Made in QtMainLoop.cpp: the loop on Qt's event loop.
std::unique_ptr<MainLoop> makeQtMainLoop();

namespace {
// Not owned; the installed loop's destructor clears it and notifies the listeners.
MainLoop* installed = nullptr;

std::vector<std::function<void()>>& installListeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

void setInstalled(MainLoop* loop) {
    // Only a real change notifies, so installing the same loop twice runs the listeners once.
    if (loop == installed) return;
    installed = loop;
    // Iterates a copy, so a listener that adds another listener does not invalidate the loop.
    for (const auto& listener : std::vector(installListeners())) listener();
}

constexpr double kMinimumInterval = 0.0001;  // a repeating timer never fires in a tight loop

double cleanDelay(double delay) { return delay > 0 ? delay : 0; }  // NaN and negatives run at once
double cleanInterval(double interval) { return interval >= kMinimumInterval ? interval : kMinimumInterval; }  // NaN too
}  // namespace

struct MainLoop::Entry {
    const void* owner = nullptr;  // key for cancelling
    // the selector it was made with, so one request can be cancelled among the owner's
    std::variant<std::monostate, SEL_CallFunc, SEL_CallFuncO> selector;
    Ref<Object> target;    // retained until the call runs or is cancelled
    Ref<Object> argument;  // retained likewise
    Call call;
    bool timer = false;      // a timer (not a deferred call)
    bool repeats = false;
};

MainLoop::~MainLoop() {
    if (installed == this) setInstalled(nullptr);
}

MainLoop& MainLoop::current() {
    if (installed) return *installed;
    // Made on the first call that finds no loop installed, and kept until exit; installing a loop
    // later hides it without destroying it.
    static std::unique_ptr<MainLoop> qt = makeQtMainLoop();
    return *qt;
}

void MainLoop::install(MainLoop* loop) { setInstalled(loop); }

void MainLoop::addInstallListener(std::function<void()> listener) { installListeners().push_back(std::move(listener)); }

// Ids start at 1 and only grow, and they are shared by all loops, so two loops never hand out the
// same id.
MainLoop::TimerId MainLoop::add(std::shared_ptr<Entry> entry, double delay) {
    static TimerId nextId = 1;  // shared by all loops (main thread only)
    TimerId id = nextId++;
    // Read before the move, which leaves entry empty.
    bool repeats = entry->repeats;
    entries_.emplace(id, std::move(entry));
    arm(id, delay, repeats);
    return id;
}

MainLoop::TimerId MainLoop::performAfterDelay(const void* owner, double delay, Call call) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->call = std::move(call);
    // A delay of -2, or NaN, becomes 0 and runs at the loop's next chance.
    return add(std::move(e), cleanDelay(delay));
}

MainLoop::TimerId MainLoop::performSelector(Object* target, SEL_CallFunc selector, double delay) {
    auto e = std::make_shared<Entry>();
    e->owner = target;
    e->selector = selector;
    e->target = target;
    e->call = [target, selector] { (target->*selector)(); };
    return add(std::move(e), cleanDelay(delay));
}

MainLoop::TimerId MainLoop::performSelector(Object* target, SEL_CallFuncO selector, Object* argument, double delay) {
    auto e = std::make_shared<Entry>();
    e->owner = target;
    e->selector = selector;
    e->target = target;
    e->argument = argument;
    e->call = [target, selector, argument] { (target->*selector)(argument); };
    return add(std::move(e), cleanDelay(delay));
}

template <class Match>
void MainLoop::removeIf(Match match) {
    // Ids are collected first because invalidate erases from entries_, which would break this
    // iteration.
    std::vector<TimerId> doomed;
    for (const auto& [id, e] : entries_)
        if (match(*e)) doomed.push_back(id);
    for (TimerId id : doomed) invalidate(id);
}

void MainLoop::cancelPreviousPerformRequests(const void* owner) {
    // Only deferred calls are matched; timers of the same owner stay. invalidateAll removes both
    // kinds.
    removeIf([owner](const Entry& e) { return !e.timer && e.owner == owner; });
}

void MainLoop::cancelPreviousPerformRequests(const void* owner, SEL_CallFunc selector) {
    removeIf([&](const Entry& e) {
        auto* s = std::get_if<SEL_CallFunc>(&e.selector);
        return !e.timer && e.owner == owner && s && *s == selector;
    });
}

void MainLoop::cancelPreviousPerformRequests(const void* owner, SEL_CallFuncO selector, Object* argument) {
    removeIf([&](const Entry& e) {
        auto* s = std::get_if<SEL_CallFuncO>(&e.selector);
        // The argument is compared by pointer, so passing a different object with equal contents
        // cancels nothing.
        return !e.timer && e.owner == owner && s && *s == selector && e.argument.get() == argument;
    });
}

MainLoop::TimerId MainLoop::scheduleTimer(double interval, bool repeats, Call call, const void* owner) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->call = std::move(call);
    e->timer = true;
    e->repeats = repeats;
    // The cleaned interval goes to arm as the delay; for a repeating timer, ManualMainLoop also
    // uses it as the period.
    return add(std::move(e), cleanInterval(interval));
}

MainLoop::TimerId MainLoop::scheduleTimer(Object* target, SEL_CallFunc selector, double interval, bool repeats) {
    auto e = std::make_shared<Entry>();
    e->owner = target;
    e->selector = selector;
    e->target = target;
    e->call = [target, selector] { (target->*selector)(); };
    e->timer = true;
    e->repeats = repeats;
    return add(std::move(e), cleanInterval(interval));
}

void MainLoop::invalidate(TimerId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    disarm(id);
    std::shared_ptr<Entry> doomed = std::move(it->second);  // released after the map is consistent again
    entries_.erase(it);
}

void MainLoop::invalidateAll(const void* owner) {
    // Matches timers and deferred calls alike.
    removeIf([owner](const Entry& e) { return e.owner == owner; });
}

void MainLoop::fire(TimerId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    std::shared_ptr<Entry> entry = it->second;  // alive until the call returns, even when it invalidates itself
    // A one-shot entry is removed before its call runs, so the call can schedule it again or
    // cancel others without meeting it. A repeating entry stays armed.
    if (!entry->repeats) {
        disarm(id);
        entries_.erase(it);
    }
    // firing_ counts nested fires, and the pool drains only when the outermost call returns, so
    // objects autoreleased inside a nested call outlive it.
    ++firing_;
    // When set, wrapper_ receives the call and decides how to run it.
    if (wrapper_) wrapper_(entry->call);
    else entry->call();
    --firing_;
    if (firing_ == 0) AutoreleasePool::current().drain();
}

ManualMainLoop::ManualMainLoop(Value::Date startDate) : startDate_(startDate) {}

void ManualMainLoop::arm(TimerId id, double delay, bool repeating) {
    // At now_ 2.0, a repeating delay of 0.5 is due at 2.5 with period 0.5. A one-shot entry gets
    // period 0. The rising sequence breaks ties in due time.
    due_[id] = Due{now_ + delay, repeating ? delay : 0, sequence_++};
}

void ManualMainLoop::disarm(TimerId id) { due_.erase(id); }

double ManualMainLoop::timeToNext() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [id, d] : due_) next = std::min(next, d.at);
    // Answers -1 when nothing is armed, and 0 when the earliest entry is already overdue.
    return due_.empty() ? -1 : std::max(0.0, next - now_);
}

void ManualMainLoop::advance(double seconds) {
    // A negative step counts as 0, so advance(-1) only fires entries that are already due.
    const double end = now_ + std::max(0.0, seconds);
    for (;;) {
        auto next = due_.end();
        for (auto it = due_.begin(); it != due_.end(); ++it) {
            if (it->second.at > end) continue;
            if (next == due_.end() || it->second.at < next->second.at ||
                (it->second.at == next->second.at && it->second.sequence < next->second.sequence))
                next = it;
        }
        if (next == due_.end()) break;
        TimerId id = next->first;
        // The clock moves to the due time before the call, so the call sees the moment it was due;
        // max keeps an overdue entry from moving time backward.
        now_ = std::max(now_, next->second.at);
        // The next due time is set before firing, with a new sequence, so the timer queues behind
        // others due at the same moment, and fire may still invalidate it. A timer due at 1.0 with
        // period 1.0 fires at 1.0 and 2.0 under advance(2.5) and is left due at 3.0.
        if (next->second.interval > 0) {  // a repeating timer comes due again one interval later
            next->second.at += next->second.interval;
            next->second.sequence = sequence_++;
        }
        fire(id);
    }
    // The clock reaches end even when the last entry fired earlier, or when none was due.
    now_ = std::max(now_, end);
}
