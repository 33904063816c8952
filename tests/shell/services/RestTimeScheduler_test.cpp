/*
 * Tests the process-wide rest timer, which counts play seconds into a shared keychain item and,
 * once the stored count reaches its limit, presents the rest view through an injected presenter. A
 * manual main loop supplies the time, so seconds pass only when a case advances it. Notifications
 * on the default center drive activation, leaving, stop/start and restart. Because the scheduler
 * outlives each test, SetUp and TearDown return it to the idle state. storeItem writes the count,
 * limit and rest seconds as strings, plus an optional leaving time, before activation.
 */
#include "shell/services/RestTimeScheduler.h"

#include "shell/catalogue/SharedKeychainItems.h"

#include "platform/ApplicationNotifications.h"
#include "platform/NotificationCenter.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Field = KeychainItemWrapper::Field;

class RestTimeSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainLoop::install(&loop);
        makeIdle();
        // The presenter only counts calls, so shown tells how many times the rest view opened.
        RestTimeScheduler::setRestViewPresenter([this] { ++shown; });
    }
    void TearDown() override
    {
        makeIdle();
        RestTimeScheduler::setRestViewPresenter(nullptr);
        MainLoop::install(nullptr);
    }
    /// The scheduler lives for the process: before and after each test it is put back to the
    /// state of a fresh start (not resting, not counting, waiting for the application's activation).
    static void makeIdle()
    {
        // Restart ends any rest and starts counting; entering the background then stops it, which
        // leaves the scheduler idle.
        NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kRestartNotification);
        NotificationCenter::defaultCenter().postNotification(UIApplicationDidEnterBackgroundNotification);
    }

    /// Stores the counter's fields as another app of the maker would.
    void storeItem(const std::string& count, const std::string& limit, const std::string& rest, double leftAt = 0)
    {
        // Deleting first means fields left out, such as the leaving time, are absent rather than
        // left over from an earlier case.
        KeychainStore::defaultStore().deleteItem(SharedKeychainItems::kRestTimeIdentifier,
            SharedKeychainItems::kRestTimeAccount);
        KeychainItemWrapper item = SharedKeychainItems::restTimeItem();
        item.setFieldValue(count, Field::ValueData);
        item.setFieldValue(limit, Field::Label);
        item.setFieldValue(rest, Field::Description);
        // With leftAt 0 no leaving time is stored, which the break test expects to keep the count.
        if (leftAt > 0)
            item.setFieldValue(KeychainItemWrapper::timeText(leftAt), Field::Comment);
        ASSERT_TRUE(item.writeToKeychain());
    }
    double count() const { return SharedKeychainItems::restTimeItem().timeForKey(Field::ValueData); }
    double clock() const { return loop.currentDate().secondsSince1970; }
    void activate() { NotificationCenter::defaultCenter().postNotification(UIApplicationDidBecomeActiveNotification); }

    ScratchDir dir;
    ScopedEnv root { "APPBOX_HOME_ROOT", dir.path() };
    ManualMainLoop loop;
    int shown = 0;
    // Members initialise in declaration order, so the home root is already set when the scheduler
    // is first obtained.
    RestTimeScheduler& scheduler = *RestTimeScheduler::share();
};

// The shared count is already at the limit, but this play period still gets its full minute.
TEST_F(RestTimeSchedulerTest, LimitReachedEarlyWaitsForTheFirstMinuteOfPlay)
{
    storeItem("899", "900", "1800");
    activate();
    EXPECT_TRUE(scheduler.isCounting());

    // After one second the count reaches the limit of 900 and counting stops, but the view waits
    // for 60 s of this period: 1 + 58.5 = 59.5 shows nothing, 60 shows it.
    loop.advance(1.0);
    EXPECT_EQ(count(), 900);
    EXPECT_FALSE(scheduler.isCounting());
    loop.advance(58.5);
    EXPECT_EQ(shown, 0);
    loop.advance(0.5);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(scheduler.showingRestPage());
    EXPECT_EQ(count(), 0);  // the count restarts at the rest
    // runningTime stays at the 1 s counted before the limit stopped counting.
    EXPECT_EQ(scheduler.runningTime(), 1);
}

TEST_F(RestTimeSchedulerTest, LimitReachedAfterAMinuteShowsAtOnceAndRestartResumes)
{
    storeItem("0", "90", "1800");
    activate();
    // Limit 90: 89 s counts to 89, and the 90th second falls after the first minute, so the view
    // opens at once.
    loop.advance(89.0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(count(), 89);
    loop.advance(1.0);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(scheduler.isCounting());

    scheduler.showRestView();  // a second opening, as from a delayed call
    EXPECT_EQ(shown, 1);
    activate();  // becoming active while resting starts no play period
    EXPECT_FALSE(scheduler.isCounting());

    // Restart closes the rest page and counting resumes from the count of 0 written at the rest.
    NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kRestartNotification);
    EXPECT_FALSE(scheduler.showingRestPage());
    EXPECT_TRUE(scheduler.isCounting());
    loop.advance(2.0);
    EXPECT_EQ(count(), 2);
}

TEST_F(RestTimeSchedulerTest, EmptyItemGetsTheDefaults)
{
    // With no stored fields, the first tick writes the defaults: limit 900, rest 1800, and the
    // count in six-decimal text.
    activate();
    loop.advance(1.0);
    const KeychainItemWrapper item = SharedKeychainItems::restTimeItem();
    EXPECT_EQ(item.stringForKey(Field::Label), "900");
    EXPECT_EQ(item.stringForKey(Field::Description), "1800");
    EXPECT_EQ(item.stringForKey(Field::ValueData), "1.000000");
}

TEST_F(RestTimeSchedulerTest, ALongEnoughBreakRestartsTheCount)
{
    struct Case {
        double breakSeconds;  // since the stored leaving time; 0: none stored
        double countAfter;
    };
    // A break of at least the 1800 s rest time resets a count of 500 to 0; a 1799 s break or no
    // stored leaving time keep 500.
    for (const Case& c : { Case { 1800, 0 }, Case { 1799, 500 }, Case { 0, 500 } }) {
        SCOPED_TRACE(c.breakSeconds);
        storeItem("500", "900", "1800", c.breakSeconds > 0 ? clock() - c.breakSeconds : 0);
        activate();
        EXPECT_EQ(count(), c.countAfter);
        // Leaving between cases stops counting so the next activation starts a new period.
        NotificationCenter::defaultCenter().postNotification(UIApplicationDidEnterBackgroundNotification);
    }
}

TEST_F(RestTimeSchedulerTest, LeavingStoresTheTimeAndStopCountingKeepsThePeriodsSeconds)
{
    storeItem("0", "900", "1800");
    activate();
    loop.advance(3.0);
    // The 10 s while stopped are not counted: 3 before plus 2 after gives 5, both in runningTime
    // and in the shared count.
    NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kTimeStopNotification);
    loop.advance(10.0);
    EXPECT_EQ(count(), 3);
    NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kTimeStartNotification);
    loop.advance(2.0);
    EXPECT_EQ(scheduler.runningTime(), 5);
    EXPECT_EQ(count(), 5);

    NotificationCenter::defaultCenter().postNotification(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(scheduler.isCounting());
    // Leaving stores the current clock as the leaving time, and after that the count no longer
    // advances.
    EXPECT_DOUBLE_EQ(SharedKeychainItems::restTimeItem().timeForKey(Field::Comment), clock());
    loop.advance(5.0);
    EXPECT_EQ(count(), 5);
}

} // namespace
