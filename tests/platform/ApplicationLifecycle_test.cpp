/*
 * Drives ApplicationLifecycle through focus and minimise changes from a table of cases. After each
 * change it checks the notification names collected by StateRecorder, and at the end it checks the
 * final state. A second test installs a memory-warning signal handler, raises the signal twice and
 * checks that a single notification is posted, and only once the event loop runs.
 */
#include "platform/ApplicationLifecycle.h"

#include "platform/ApplicationNotifications.h"
#include "platform/MemoryWarningSignal.h"
#include "platform/NotificationCenter.h"
#include "tests/platform/StateRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Names = std::vector<std::string>;

// One event of a case, with the names that this event alone must post; an empty list means it must
// post nothing.
struct Step {
    char event;  // 'F' focus, 'f' focus lost, 'M' minimised, 'm' restored
    Names posted;
};
// A named run of steps from a fresh lifecycle, with the state expected after its last step.
struct LifecycleCase {
    const char* what;
    std::vector<Step> steps;
    ApplicationLifecycle::State end;
};
}  // namespace

TEST(ApplicationLifecycleTest, FocusAndMinimisingPostThePhonesNotificationsInItsOrder) {
    using S = ApplicationLifecycle::State;
    // Every case starts Inactive. A repeated focus event posts nothing, and minimising an active
    // window posts resign before background, while restoring posts foreground before active.
    const LifecycleCase cases[] = {
        {"launch, then focus comes and goes",
         {{'F', {"active"}}, {'F', {}}, {'f', {"resign"}}, {'f', {}}, {'F', {"active"}}},
         S::Active},
        {"minimising an active window resigns first",
         {{'F', {"active"}}, {'M', {"resign", "background"}}, {'m', {"foreground", "active"}}},
         S::Active},
        {"focus lost with the minimising, then restored with focus",
         {{'F', {"active"}}, {'f', {"resign"}}, {'M', {"background"}}, {'F', {}}, {'m', {"foreground", "active"}}},
         S::Active},
        {"restored without focus stays inactive",
         {{'M', {"background"}}, {'m', {"foreground"}}},
         S::Inactive},
        {"focus changes while minimised only count at restoring",
         {{'F', {"active"}}, {'M', {"resign", "background"}}, {'f', {}}, {'F', {}}, {'f', {}}, {'m', {"foreground"}}},
         S::Inactive},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        StateRecorder recorder;
        ApplicationLifecycle lifecycle;
        EXPECT_EQ(lifecycle.state(), S::Inactive);
        for (const Step& step : c.steps) {
            // Cleared before each event so the comparison sees only what that one event posted.
            recorder.posted.clear();
            switch (step.event) {
            case 'F': lifecycle.setFocused(true); break;
            case 'f': lifecycle.setFocused(false); break;
            case 'M': lifecycle.setMinimized(true); break;
            case 'm': lifecycle.setMinimized(false); break;
            }
            EXPECT_EQ(recorder.posted, step.posted) << "after " << step.event;
        }
        EXPECT_EQ(lifecycle.state(), c.end);
    }
}

TEST(MemoryWarningSignalTest, TheSignalPostsOneMemoryWarningOnTheEventLoop) {
    static int argc = 1;
    static char arg0[] = "memory";
    static char* argv[] = {arg0, nullptr};
    // QCoreApplication keeps references to argc and argv, so they are statics that outlive it.
    QCoreApplication app(argc, argv);
    StateRecorder recorder;
    ASSERT_TRUE(installMemoryWarningSignal(SIGUSR1));
    // Installing the same signal again reports success, but once one is installed a different
    // signal is refused.
    EXPECT_TRUE(installMemoryWarningSignal(SIGUSR1));
    EXPECT_FALSE(installMemoryWarningSignal(SIGUSR2));
    raise(SIGUSR1);
    raise(SIGUSR1);
    EXPECT_TRUE(recorder.posted.empty());  // nothing runs inside the handler
    QElapsedTimer guard;
    guard.start();
    while (recorder.posted.empty() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    // One more pass of events, so that a second posting, if any, would be counted before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.posted, Names{"memory"});
}
