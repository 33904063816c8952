#include "platform/DisplayLink.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

struct DisplayLink::Impl {
    std::function<void()> tick;
    QTimer timer;
};

DisplayLink::DisplayLink(std::function<void()> tick) : impl_(std::make_unique<Impl>()) {
    impl_->tick = std::move(tick);
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        if (impl->tick) impl->tick();
    });
}

DisplayLink::~DisplayLink() { stop(); }

void DisplayLink::startWithFrameInterval(int frameInterval) {
    startWithInterval(std::max(frameInterval, 1) / 60.0);
}

void DisplayLink::startWithInterval(double seconds) {
    int ms = std::isfinite(seconds) ? static_cast<int>(std::lround(std::clamp(seconds, 0.0, 3600.0) * 1000.0)) : 0;
    impl_->timer.start(ms);
}

void DisplayLink::stop() { impl_->timer.stop(); }

bool DisplayLink::isActive() const { return impl_->timer.isActive(); }

int DisplayLink::periodMilliseconds() const { return impl_->timer.isActive() ? impl_->timer.interval() : 0; }

bool processPendingEvents() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher) return false;
    return dispatcher->processEvents(QEventLoop::AllEvents);
}
