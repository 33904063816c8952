/*
 * Tests how DisplayLink ticks on a Qt event loop: stopping from inside a tick, and restarting with
 * a new period from inside a tick. application makes one QCoreApplication for the whole process,
 * and spinUntil processes events until a condition holds or five seconds pass.
 */
#include "platform/DisplayLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    // Made once with new and never deleted, so every test in the process shares it.
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// Handles events until `done` holds; gives up after five seconds (a failing test, never a hang).
bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
}  // namespace

TEST(DisplayLinkTest, TicksUntilStoppedFromItsOwnTick) {
    application();
    int ticks = 0;
    DisplayLink* self = nullptr;
    DisplayLink link([&] {
        if (++ticks == 3) self->stop();
    });
    // The callback needs the link itself, so it reaches it through self, which is set once the
    // link exists.
    self = &link;
    EXPECT_FALSE(link.isActive());
    link.startWithFrameInterval(1);
    EXPECT_NEAR(link.period(), 1.0 / 60, 1e-9);  // held in nanoseconds
    EXPECT_TRUE(spinUntil([&] { return !link.isActive(); }));
    EXPECT_EQ(ticks, 3);
    // A further pass of events shows that no tick was still queued after stop; once stopped,
    // period reads 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(link.period(), 0);
}

TEST(DisplayLinkTest, RestartFromATickTakesTheNewPeriod) {
    application();
    int ticks = 0;
    DisplayLink* self = nullptr;
    DisplayLink link([&] {
        ++ticks;
        if (ticks == 1) self->startWithFrameInterval(0);  // below 1 counts as 1
        if (ticks == 2) self->stop();
    });
    self = &link;
    link.startWithInterval(0.001);
    EXPECT_TRUE(spinUntil([&] { return ticks == 2; }));
    EXPECT_FALSE(link.isActive());
    // A frame interval of 15 at 60 frames per second gives 15/60 = 0.25 s.
    link.startWithFrameInterval(15);
    EXPECT_DOUBLE_EQ(link.period(), 0.25);
}
