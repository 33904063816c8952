// Linked into every test program: the network manager is released when the tests end, before the
// process exits with its never-destroyed application object and a request possibly in flight.
#include "platform/NetworkManager.h"

#include <gtest/gtest.h>

namespace {
class NetworkShutdown : public ::testing::Environment {
public:
    void TearDown() override { releaseSharedNetworkAccessManager(); }
};
[[maybe_unused]] ::testing::Environment* const networkShutdown =
    ::testing::AddGlobalTestEnvironment(new NetworkShutdown);
}  // namespace
