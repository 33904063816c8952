/*
 * Checks, in a real widget application, that minimising and restoring a window watched by
 * ApplicationLifecycle posts background and then foreground. If the application is active when
 * minimised, the list also gains resign first and active last, so the test holds either way.
 */
#include "platform/ApplicationLifecycle.h"

#include "tests/platform/StateRecorder.h"
#include "tests/support/GLApplication.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

TEST(ApplicationLifecycleWindowTest, MinimisingTheWatchedWindowSendsTheApplicationToTheBackground) {
    ASSERT_TRUE(ensureGLWidgetApplication());
    QWidget window;
    ApplicationLifecycle::watch(&window);
    StateRecorder recorder;
    window.setWindowState(Qt::WindowMinimized);  // the state change is sent at once
    window.setWindowState(Qt::WindowNoState);
    std::vector<std::string> expected = {"background", "foreground"};
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        expected = {"resign", "background", "foreground", "active"};
    }
    EXPECT_EQ(recorder.posted, expected);
}
