/*
 * Tests MainLoop mostly through ManualMainLoop, whose clock moves only when advance is called. One
 * test uses the loop that MainLoop::current answers inside a QCoreApplication. Deferred calls are
 * tagged with a target pointer for cancellation and run in due order, ties in scheduling order,
 * and they may schedule further calls. Selector requests hold a reference to their target until
 * they run or are cancelled, and repeating timers never fire faster than a floor interval.
 */
#include "platform/MainLoop.h"

#include "platform/AutoreleasePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs its destruction, so a test can see when the last reference to it goes.
struct Target : Object {
    std::vector<std::string>* log = nullptr;
    ~Target() override {
        if (log) log->push_back("dealloc");
    }
    void ping() { log->push_back("ping"); }
    void with(Object* o) { log->push_back(o ? "with object" : "with null"); }
};

class MainLoopTest : public ::testing::Test {
protected:
    // install makes this loop what MainLoop::current answers; TearDown installs null so the
    // fixture's loop is not left current once destroyed.
    void SetUp() override { MainLoop::install(&loop); }
    void TearDown() override { MainLoop::install(nullptr); }

    ManualMainLoop loop;
    std::vector<std::string> log;
    MainLoop::Call note(const std::string& s) {
        return [this, s] { log.push_back(s + "@" + std::to_string(loop.now())); };
    }
};

TEST_F(MainLoopTest, DeferredCallsRunInDueOrderAtTheirTime) {
    EXPECT_EQ(&MainLoop::current(), &loop);
    loop.performAfterDelay(this, 2.0, note("late"));
    loop.performAfterDelay(this, 0.5, note("early"));
    loop.performAfterDelay(this, 0.5, note("early-second"));
    // Delay 0 is due at once but still waits for the loop to run; the two calls due at 0.5 keep
    // their scheduling order.
    loop.performAfterDelay(this, 0, note("now"));
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"now@0.000000", "early@0.500000", "early-second@0.500000"}));
    EXPECT_EQ(loop.now(), 1.0);
    // With the clock at 1.0 and the late call due at 2.0, one second remains.
    EXPECT_EQ(loop.timeToNext(), 1.0);
    loop.advance(5);
    EXPECT_EQ(log.back(), "late@2.000000");
    EXPECT_EQ(loop.pendingCount(), 0u);
    // A negative answer means nothing is pending.
    EXPECT_LT(loop.timeToNext(), 0);
}

TEST_F(MainLoopTest, ATargetCancelsItsOwnRequestsOnly) {
    int other = 0;
    loop.performAfterDelay(this, 1, note("mine"));
    loop.performAfterDelay(&other, 1, note("other"));
    // The timer also carries this as its target, yet cancelPreviousPerformRequests leaves it; only
    // invalidateAll removes it.
    MainLoop::TimerId timer = loop.scheduleTimer(1, true, note("timer"), this);
    loop.cancelPreviousPerformRequests(this);
    loop.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"other@1.000000", "timer@1.000000"}));
    EXPECT_TRUE(loop.isValid(timer));  // cancelling requests leaves timers
    loop.invalidateAll(this);
    EXPECT_FALSE(loop.isValid(timer));
}

TEST_F(MainLoopTest, SelectorRequestsRetainTheirTargetAndCancelBySelector) {
    Ref<Target> t = makeRef<Target>();
    t->log = &log;
    Ref<Target> arg = makeRef<Target>();
    loop.performSelector(t, callfunc_selector(&Target::ping), 1);
    loop.performSelector(t, callfuncO_selector(&Target::with), arg.get(), 2);
    loop.performSelector(t, callfuncO_selector(&Target::with), nullptr, 2);
    // Cancelling by selector with a null argument removes only the request whose argument was
    // null; the one carrying arg still runs.
    loop.cancelPreviousPerformRequests(t.get(), callfuncO_selector(&Target::with), nullptr);
    t = nullptr;  // the pending requests keep it
    arg = nullptr;
    // At t=1 only ping is due; at t=2 the remaining call runs, then the loop drops its last
    // reference to the target, so dealloc follows.
    loop.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ping"}));
    loop.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ping", "with object", "dealloc"}));
}

TEST_F(MainLoopTest, CancellingReleasesTheTarget) {
    Ref<Target> t = makeRef<Target>();
    t->log = &log;
    loop.performSelector(t, callfunc_selector(&Target::ping), 1);
    loop.performSelector(t, callfunc_selector(&Target::ping), 2);
    Target* raw = t.get();
    t = nullptr;
    // The two requests hold the only references, so cancelling them destroys the target at once,
    // before any time passes.
    loop.cancelPreviousPerformRequests(raw, callfunc_selector(&Target::ping));
    EXPECT_EQ(log, (std::vector<std::string>{"dealloc"}));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(MainLoopTest, RepeatingTimersFireEveryIntervalUntilInvalidated) {
    int ticks = 0;
    MainLoop::TimerId id = 0;
    id = loop.scheduleTimer(1.0, true, [&] {
        if (++ticks == 3) loop.invalidate(id);  // a timer may stop itself
    });
    loop.advance(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(loop.isValid(id));
    int once = 0;
    // A one-shot timer fires once even when advance covers many of its intervals.
    loop.scheduleTimer(0.25, false, [&] { ++once; });
    loop.advance(10);
    EXPECT_EQ(once, 1);
}

TEST_F(MainLoopTest, TinyAndInvalidIntervalsDoNotSpin) {
    int ticks = 0;
    loop.scheduleTimer(0, true, [&] { ++ticks; });
    loop.scheduleTimer(std::nan(""), true, [&] { ++ticks; });
    loop.advance(0.00105);  // 0.1 ms minimum: 10 ticks each
    EXPECT_EQ(ticks, 20);
    int ran = 0;
    // Negative and NaN delays count as due now, so one runPending runs both.
    loop.performAfterDelay(this, -5, [&] { ++ran; });
    loop.performAfterDelay(this, std::nan(""), [&] { ++ran; });
    loop.runPending();
    EXPECT_EQ(ran, 2);
}

TEST_F(MainLoopTest, CallsMadeDuringACallRunWhenDue) {
    loop.performAfterDelay(this, 1, [&] {
        log.push_back("outer");
        // Scheduled at t=1 with delay 0, the inner call runs within the same advance at t=1; the
        // one with delay 5 is due at 6, past the advance to 2.
        loop.performAfterDelay(this, 0, note("inner"));
        loop.performAfterDelay(this, 5, note("much later"));
    });
    loop.advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner@1.000000"}));
}

TEST_F(MainLoopTest, TheWrapperRunsAroundEachCallAndThePoolDrainsAfter) {
    std::vector<std::string> order;
    // The wrapper surrounds each call, and the autorelease pool drains only after the wrapper
    // returns, so dealloc comes after leave.
    loop.setCallWrapper([&](const MainLoop::Call& call) {
        order.push_back("enter");
        call();
        order.push_back("leave");
    });
    Ref<Target> t = makeRef<Target>();
    t->log = &order;
    loop.performAfterDelay(this, 0, [&] {
        // autorelease hands one reference to the pool and detach stops t owning its own, so only
        // the pool's drain releases the target.
        t->autorelease();
        t.detach();
        order.push_back("call");
    });
    loop.runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "call", "leave", "dealloc"}));
}

TEST_F(MainLoopTest, ManualClockGivesDates) {
    // The manual clock starts at the given date, so 61 seconds later the date reads 1061.
    ManualMainLoop dated(Value::Date{1000});
    dated.advance(61);
    EXPECT_EQ(dated.currentDate().secondsSince1970, 1061);
}

TEST(QtMainLoop, RunsCallsOnTheQtEventLoop) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    // The Qt loop needs a QCoreApplication; events are pumped until both calls and three ticks
    // have happened or 5 seconds pass.
    QCoreApplication app(argc, argv);
    MainLoop& loop = MainLoop::current();
    std::vector<int> order;
    loop.performAfterDelay(&order, 0.002, [&] { order.push_back(2); });
    loop.performAfterDelay(&order, 0, [&] { order.push_back(1); });
    // performAfterDelay answers a TimerId, so a deferred call can be invalidated before it runs.
    MainLoop::TimerId cancelled = loop.performAfterDelay(&order, 0, [&] { order.push_back(99); });
    loop.invalidate(cancelled);
    int ticks = 0;
    MainLoop::TimerId timer = loop.scheduleTimer(0.001, true, [&] { ++ticks; });
    QElapsedTimer guard;
    guard.start();
    while ((order.size() < 2 || ticks < 3) && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    loop.invalidate(timer);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_GE(ticks, 3);
    EXPECT_GT(loop.now(), 0);
    EXPECT_GT(loop.currentDate().secondsSince1970, 1.7e9);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

}  // namespace
