// The main loop on Qt's event loop: one precise QTimer per pending call or timer.
#include "platform/MainLoop.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Rounds to whole milliseconds (0.0015 s gives 2); NaN and negative delays become 0, huge ones
// INT_MAX.
int milliseconds(double seconds) {
    double ms = std::round(seconds * 1000);
    if (!(ms >= 0)) return 0;
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

class QtMainLoop : public MainLoop {
public:
    QtMainLoop() { clock_.start(); }
    ~QtMainLoop() override {
        // The map owns the timers as raw pointers, so any still armed are deleted here.
        for (auto& [id, timer] : timers_) delete timer;
    }

    // Seconds on a monotonic clock started when the loop was made, unaffected by changes to the
    // wall clock.
    double now() const override { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }
    Value::Date currentDate() const override {
        return {static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0};
    }

protected:
    // Each id gets its own QTimer; a repeating one fires every delay until disarmed, a one-shot
    // fires once.
    void arm(TimerId id, double delay, bool repeating) override {
        auto* timer = new QTimer();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeating);
        timer->setInterval(milliseconds(delay));
        QObject::connect(timer, &QTimer::timeout, [this, id] { fire(id); });
        timers_[id] = timer;
        timer->start();
    }

    void disarm(TimerId id) override {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;
        it->second->stop();
        it->second->deleteLater();  // it may be the timer whose signal is running now
        timers_.erase(it);
    }

private:
    QElapsedTimer clock_;                         // monotonic clock since the loop was made
    std::unordered_map<TimerId, QTimer*> timers_;  // armed ids
};

}  // namespace

std::unique_ptr<MainLoop> makeQtMainLoop() { return std::make_unique<QtMainLoop>(); }

void runOnMainThread(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        vxLog("runOnMainThread: no application object, call dropped");
        return;
    }
    // The queued call runs fn later on the application object's thread, from its event loop.
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}
