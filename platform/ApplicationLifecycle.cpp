/*
 * Turns Qt's application focus and the window's minimised flag into one three-way state, and posts
 * the phone-style notifications for each change. A LifecycleWatcher, owned by the window as its
 * QObject child, feeds setFocused and setMinimized; both recompute the state from the two flags,
 * and moveTo posts only when that state differs from the last one.
 */
#include "platform/ApplicationLifecycle.h"

#include "platform/ApplicationNotifications.h"
#include "platform/AutoreleasePool.h"
#include "platform/GLContextGuard.h"
#include "platform/NotificationCenter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <utility>

namespace {
void post(const char* name) {
    GLContextGuard guard;  // observers reach into the engine
    AutoreleasePool pool;
    NotificationCenter::defaultCenter().postNotification(name);
}

// Lives as the window's child: watches its state changes and the application's focus.
class LifecycleWatcher : public QObject {
public:
    explicit LifecycleWatcher(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { lifecycle_.setFocused(s == Qt::ApplicationActive); });
        // Seeds both flags from the current state, so a window that starts minimised or focused
        // posts its notifications at once, leaving the initial Inactive state.
        lifecycle_.setMinimized(window->isMinimized());
        lifecycle_.setFocused(QGuiApplication::applicationState() == Qt::ApplicationActive);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            lifecycle_.setMinimized(static_cast<QWidget*>(watched)->isMinimized());
        }
        // Returning false lets the window handle every event as usual; the filter only observes.
        return false;
    }

private:
    ApplicationLifecycle lifecycle_;
};
}  // namespace

void ApplicationLifecycle::setFocused(bool focused) {
    focused_ = focused;
    // Minimised wins over focus: a minimised window that gains focus stays Background until it is
    // restored, then goes straight to Active.
    moveTo(minimized_ ? State::Background : focused_ ? State::Active : State::Inactive);
}

void ApplicationLifecycle::setMinimized(bool minimized) {
    minimized_ = minimized;
    moveTo(minimized_ ? State::Background : focused_ ? State::Active : State::Inactive);
}

void ApplicationLifecycle::moveTo(State target) {
    if (target == state_) return;
    State from = std::exchange(state_, target);  // observers that ask see the new state
    if (from == State::Active) post(UIApplicationWillResignActiveNotification);
    if (from == State::Background) post(UIApplicationWillEnterForegroundNotification);
    if (target == State::Background) post(UIApplicationDidEnterBackgroundNotification);
    if (target == State::Active) post(UIApplicationDidBecomeActiveNotification);
}

// The watcher is parented to window, so Qt deletes it with the window; nothing else keeps the
// pointer.
void ApplicationLifecycle::watch(QWidget* window) { new LifecycleWatcher(window); }
