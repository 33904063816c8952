#pragma once
// Network reachability, asked synchronously: the local network (Wi-Fi or, on a desktop, a wired
// link) and the internet in general. The answers come from Qt's network information backend
// when one loads; without one, the network is taken as reachable when an interface other than
// loopback is up and running. Tests replace the probe.
#include <functional>
#include <vector>

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

class Reachability {
public:
    Reachability() = delete;

    /// The status of the local network.
    static NetworkStatus localWiFiStatus();
    /// The status of the internet connection (any connection).
    static NetworkStatus internetStatus();

    /// Answers both statuses instead of the system (tests); an empty probe restores the system.
    struct Statuses {
        NetworkStatus localWiFi = NetworkStatus::NotReachable;
        NetworkStatus internet = NetworkStatus::NotReachable;
    };
    using Probe = std::function<Statuses()>;
    static void setProbe(Probe probe);

    /// One network interface as the fallback sees it.
    struct Interface {
        bool up = false;        // administratively up
        bool running = false;   // link running
        bool loopback = false;
    };
    /// The fallback's answer for a list of interfaces: both statuses reachable via Wi-Fi when one
    /// non-loopback interface is up and running, else not reachable.
    static Statuses statusesFromInterfaces(const std::vector<Interface>& interfaces);
};
