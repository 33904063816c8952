/*
 * Counts play seconds on the main loop and keeps the count in the shared keychain item. Its data
 * field holds the accumulated seconds, label the play limit, description the rest length and
 * comment the last leaving time. Notifications drive the flow: becoming active starts a period and
 * posts the start notification, whose handler starts the one-second tick; entering background
 * stores the leaving time and stops the tick; the restart notification clears the rest-screen mark
 * and counts again. Each tick adds one second and, once the limit is reached, opens the rest
 * screen, delayed if needed until the period has lasted kMinimumPlayPeriod seconds.
 */
#include "shell/services/RestTimeScheduler.h"

#include "shell/catalogue/SharedKeychainItems.h"

#include "platform/ApplicationNotifications.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Parse.h"

namespace {

// Kept outside the instance so that the static setRestViewPresenter can install it even before
// share() has made the counter.
RestTimeScheduler::RestViewPresenter& presenter()
{
    static RestTimeScheduler::RestViewPresenter shown;
    return shown;
}

double now() { return MainLoop::current().currentDate().secondsSince1970; }

double numberOf(const std::optional<KeychainItem::Bytes>& field)
{
    // A missing field reads as 0, which the callers treat as unset.
    return field ? parseDouble(std::string(field->begin(), field->end())) : 0;
}

KeychainItem::Bytes textBytes(const std::string& text) { return KeychainItem::Bytes(text.begin(), text.end()); }

// Changes the rest-time item in one read-modify-write of the shared store; false when the store failed.
bool updateRestItem(const std::function<void(KeychainItem&)>& change)
{
    return KeychainStore::defaultStore().updateItem(SharedKeychainItems::kRestTimeIdentifier,
        SharedKeychainItems::kRestTimeAccount, change);
}

// The field's number; when it is 0, the default is written into the item and answered.
double numberOrDefault(std::optional<KeychainItem::Bytes>& field, int fallback)
{
    const double stored = numberOf(field);
    if (stored != 0)
        return stored;
    // The default is written back, so the item holds the limit from then on. Example: an empty
    // label answers 900 and stores "900" when the update commits.
    field = textBytes(std::to_string(fallback));
    return fallback;
}

} // namespace

RestTimeScheduler* RestTimeScheduler::share()
{
    // Never deleted, so the observers registered in the constructor, which capture this, stay
    // valid.
    static RestTimeScheduler* shared = new RestTimeScheduler();  // lives for the process
    return shared;
}

RestTimeScheduler::RestTimeScheduler()
{
    observe(UIApplicationWillResignActiveNotification, &RestTimeScheduler::applicationWillResignActive);
    observe(UIApplicationDidBecomeActiveNotification, &RestTimeScheduler::applicationDidBecomeActive);
    observe(UIApplicationDidEnterBackgroundNotification, &RestTimeScheduler::applicationDidEnterBackground);
    observe(UIApplicationWillEnterForegroundNotification, &RestTimeScheduler::applicationWillEnterForeground);
    observe(kTimeStartNotification, &RestTimeScheduler::startRestTimer);
    observe(kTimeStopNotification, &RestTimeScheduler::stopRestTimer);
    observe(kRestartNotification, &RestTimeScheduler::resetRestTimer);
}

RestTimeScheduler::~RestTimeScheduler()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    MainLoop::current().invalidateAll(this);
}

void RestTimeScheduler::setRestViewPresenter(RestViewPresenter shown) { presenter() = std::move(shown); }

void RestTimeScheduler::observe(const char* name, void (RestTimeScheduler::*handler)())
{
    NotificationCenter::defaultCenter().addObserver(this, name, [this, handler](const Notification&) {
        (this->*handler)();
    });
}

void RestTimeScheduler::applicationDidBecomeActive()
{
    // A repeated activation must not restart the running period, and while the rest screen is up,
    // counting waits for the restart notification.
    if (firtStart_ || showingRestPage_)
        return;
    firtStart_ = true;
    runningTime_ = 0;
    const double activated = now();
    // Example: with a leaving time of 1000, activation at 2900 and a rest length of 1800, the
    // break is 1900 ≥ 1800, so the count resets. Activation at 2700 keeps the count. A leaving
    // time of 0 (none stored) never resets it.
    updateRestItem([activated](KeychainItem& item) {
        const double lastLeaving = numberOf(item.comment);
        const double restLength = numberOrDefault(item.description, kDefaultRestLength);
        if (lastLeaving > 0 && activated - lastLeaving >= restLength)
            item.data = textBytes("0");  // the break was long enough
    });
    // The observer registered in the constructor turns this post into a startRestTimer call.
    NotificationCenter::defaultCenter().postNotification(kTimeStartNotification);
}

void RestTimeScheduler::applicationDidEnterBackground()
{
    const double left = now();
    updateRestItem([left](KeychainItem& item) { item.comment = textBytes(KeychainItemWrapper::timeText(left)); });
    // Clearing the mark lets the next activation begin a new period with runningTime_ at 0.
    firtStart_ = false;
    stopRestTimer();
}

void RestTimeScheduler::startRestTimer()
{
    // A nonzero id means the tick is already running, so repeated start notifications never add a
    // second timer.
    if (restTimer_ != 0)
        return;
    MainLoop& loop = MainLoop::current();
    // Cancels a delayed showRestView that is still pending from checkTimeForRest.
    loop.cancelPreviousPerformRequests(this);
    restTimer_ = loop.scheduleTimer(1.0, true, [this] { checkTimeForRest(); }, this);
    vxLog("----------------------------startcheck");
}

void RestTimeScheduler::stopRestTimer()
{
    MainLoop& loop = MainLoop::current();
    loop.cancelPreviousPerformRequests(this);
    loop.invalidate(restTimer_);
    restTimer_ = 0;
    vxLog("----------------------------stopcheck");
}

void RestTimeScheduler::resetRestTimer()
{
    // Cancelling first keeps an old delayed opening from firing after the rest is over.
    MainLoop::current().cancelPreviousPerformRequests(this);
    showingRestPage_ = false;
    startRestTimer();
    vxLog("----------------------------re___startcheck");
}

void RestTimeScheduler::checkTimeForRest()
{
    // runningTime_ counts only this period's ticks, while the stored count sums seconds across
    // periods and across the sharing apps.
    ++runningTime_;
    double accumulated = 0;
    double limit = 0;
    // The count is read and raised inside one update, so seconds another app writes between the
    // read and the write are not lost.
    const bool counted = updateRestItem([&](KeychainItem& item) {
        accumulated = numberOf(item.data) + 1;
        item.data = textBytes(KeychainItemWrapper::timeText(accumulated));
        limit = numberOrDefault(item.label, kDefaultPlayLimit);
    });
    // A failed store update skips the check for this tick.
    if (!counted || accumulated < limit)
        return;
    if (runningTime_ >= kMinimumPlayPeriod) {
        showRestView();
        return;
    }
    vxLog("runningTime : %d", runningTime_);
    stopRestTimer();
    // Example: the limit is reached with runningTime_ at 45, so the tick stops and the rest screen
    // opens 15 seconds later. A stop or reset within those seconds cancels it.
    MainLoop::current().performAfterDelay(this, kMinimumPlayPeriod - runningTime_, [this] { showRestView(); });
}

void RestTimeScheduler::showRestView()
{
    // Both the delayed call and a tick can reach this method, and the screen opens only once.
    if (showingRestPage_)
        return;
    showingRestPage_ = true;
    stopRestTimer();
    // Zeroing the shared count gives every sharing app a fresh play budget after the rest.
    updateRestItem([](KeychainItem& item) { item.data = textBytes("0"); });
    if (presenter())
        presenter()();
    else
        vxLog("RestTimeScheduler: no rest screen to show");
}
