#include "platform/DisplayLink.h"

#include "platform/FrameStats.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

// A single-shot precise timer re-armed against a running deadline, so that the ticks average the
// exact period (1/60 s is not a whole number of milliseconds) without drifting.
struct DisplayLink::Impl {
    using Clock = std::chrono::steady_clock;

    std::function<void()> tick;
    QTimer timer;
    Clock::duration period{};
    Clock::time_point deadline;
    bool active = false;

    void arm() {
        Clock::time_point now = Clock::now();
        if (deadline + period < now) deadline = now;  // fell behind: carry on from now, no burst
        deadline += period;
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        timer.start(static_cast<int>(std::max<decltype(wait)>(wait, 0)));
    }
};

DisplayLink::DisplayLink(std::function<void()> tick) : impl_(std::make_unique<Impl>()) {
    impl_->tick = std::move(tick);
    impl_->timer.setTimerType(Qt::PreciseTimer);
    impl_->timer.setSingleShot(true);
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        if (!impl->active) return;
        impl->arm();  // before the tick, which may stop or restart the link
        if (!impl->tick) return;
        FrameStats::tickBegan();
        impl->tick();
        FrameStats::tickEnded();
    });
}

DisplayLink::~DisplayLink() { stop(); }

void DisplayLink::startWithFrameInterval(int frameInterval) {
    startWithInterval(std::max(frameInterval, 1) / 60.0);
}

void DisplayLink::startWithInterval(double seconds) {
    double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3600.0) : 0.0;
    impl_->period = std::chrono::duration_cast<Impl::Clock::duration>(std::chrono::duration<double>(clamped));
    impl_->deadline = Impl::Clock::now();
    impl_->active = true;
    impl_->arm();
}

void DisplayLink::stop() {
    impl_->active = false;
    impl_->timer.stop();
}

bool DisplayLink::isActive() const { return impl_->active; }

double DisplayLink::period() const {
    return impl_->active ? std::chrono::duration<double>(impl_->period).count() : 0.0;
}

bool processPendingEvents() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher) return false;
    return dispatcher->processEvents(QEventLoop::AllEvents);
}
