/*
 * Answers both reachability statuses from the first of three sources: a probe set through
 * setProbe, Qt's QNetworkInformation backend when it loads and knows its reachability, or a scan
 * of the system's interfaces through statusesFromInterfaces. The probe slot is guarded by a mutex
 * so setProbe and the queries may run on different threads. Every query asks its source again;
 * nothing is cached.
 */
#include "platform/Reachability.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QNetworkInterface>

#include <mutex>

namespace {

std::mutex probeMutex;
Reachability::Probe& probeSlot() {
    static Reachability::Probe probe;
    return probe;
}

// Qt's backend, loaded once when an application object exists; null without one.
QNetworkInformation* backend() {
    // tried is set only once an application object exists, so calls made before one exists retry
    // the load later.
    static bool tried = false;
    if (!tried && QCoreApplication::instance()) {
        tried = true;
        QNetworkInformation::loadDefaultBackend();
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    // A backend that reports Unknown counts as none, so the interface scan answers instead.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return nullptr;
    return info;
}

Reachability::Statuses fromBackend(const QNetworkInformation& info) {
    using R = QNetworkInformation::Reachability;
    using T = QNetworkInformation::TransportMedium;
    const R reach = info.reachability();
    const T medium = info.supports(QNetworkInformation::Feature::TransportMedium) ? info.transportMedium() : T::Unknown;
    Reachability::Statuses s;
    if (reach == R::Disconnected) return s;
    // An unknown medium counts as local, so a backend without the TransportMedium feature still
    // reports the local network; cellular or other known media do not.
    const bool local = medium == T::WiFi || medium == T::Ethernet || medium == T::Unknown;
    s.localWiFi = local ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
    // Local reachability alone leaves internet NotReachable; Site or Online sets it, as WWAN only
    // over cellular.
    if (reach == R::Site || reach == R::Online)
        s.internet = medium == T::Cellular ? NetworkStatus::ReachableViaWWAN : NetworkStatus::ReachableViaWiFi;
    return s;
}

Reachability::Statuses fromSystemInterfaces() {
    std::vector<Reachability::Interface> list;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        list.push_back({flags.testFlag(QNetworkInterface::IsUp), flags.testFlag(QNetworkInterface::IsRunning),
                        flags.testFlag(QNetworkInterface::IsLoopBack)});
    }
    return Reachability::statusesFromInterfaces(list);
}

Reachability::Statuses current() {
    {
        std::lock_guard lock(probeMutex);
        // The probe runs while the lock is held; the backend and the interface scan run after it
        // is released.
        if (probeSlot()) return probeSlot()();
    }
    if (const QNetworkInformation* info = backend()) return fromBackend(*info);
    return fromSystemInterfaces();
}

}  // namespace

NetworkStatus Reachability::localWiFiStatus() { return current().localWiFi; }

NetworkStatus Reachability::internetStatus() { return current().internet; }

void Reachability::setProbe(Probe probe) {
    std::lock_guard lock(probeMutex);
    probeSlot() = std::move(probe);
}

Reachability::Statuses Reachability::statusesFromInterfaces(const std::vector<Interface>& interfaces) {
    for (const Interface& i : interfaces) {
        if (i.up && i.running && !i.loopback) return {NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi};
    }
    return {};
}
