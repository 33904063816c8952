/*
 * Checks how Reachability::statusesFromInterfaces turns a list of interfaces into the internet and
 * local Wi-Fi statuses, which ends in NotReachable when no interface qualifies.
 */
#include "platform/Reachability.h"

#include <gtest/gtest.h>

namespace {

TEST(ReachabilityFallback, AnyRunningInterfaceButLoopbackCounts) {
    using I = Reachability::Interface;
    EXPECT_EQ(Reachability::statusesFromInterfaces({}).internet, NetworkStatus::NotReachable);
    // By these cases, an interface whose third flag is set gives no internet on its own, and one
    // with the second flag clear gives no local Wi-Fi. Adding a second interface with the third
    // flag clear makes both statuses ReachableViaWiFi.
    EXPECT_EQ(Reachability::statusesFromInterfaces({I{true, true, true}}).internet, NetworkStatus::NotReachable);
    EXPECT_EQ(Reachability::statusesFromInterfaces({I{true, false, false}}).localWiFi, NetworkStatus::NotReachable);
    const auto up = Reachability::statusesFromInterfaces({I{true, true, true}, I{true, true, false}});
    EXPECT_EQ(up.localWiFi, NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(up.internet, NetworkStatus::ReachableViaWiFi);
}

}  // namespace
