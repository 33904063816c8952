/*
 * Checks that URLOpener opens only web addresses that have a host and schemes that a desktop entry
 * registers. Each accepted URL goes to a launcher the fixture replaces, so nothing really starts.
 * SetUp writes a desktop file into a scratch system data folder, and the ScopedEnv members point
 * the data and config search paths at it for the test's lifetime. TearDown clears the launcher
 * again.
 */
#include "platform/URLOpener.h"

#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class URLOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        system_.write("share/applications/zoo.desktop",
                      "[Desktop Entry]\nName=Zoo\nMimeType=x-scheme-handler/zooapp;x-scheme-handler/file;\n");
        // The launcher records each URL and reports success, so opened_ counts exactly the
        // launches that openURL attempted.
        URLOpener::setLauncher([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override { URLOpener::setLauncher(nullptr); }

    ScratchDir root_;
    ScratchDir system_;
    ScopedEnv home_{"APPBOX_HOME_ROOT", root_.path()};
    // Members are built in declaration order, so system_ exists before its path feeds these
    // variables.
    ScopedEnv dataDirs_{"XDG_DATA_DIRS", system_.path() + "/share"};
    ScopedEnv configDirs_{"XDG_CONFIG_DIRS", system_.path() + "/xdg"};
    std::vector<std::string> opened_;
};

TEST_F(URLOpenerTest, OpensWebPagesAndRegisteredApplicationsOnly) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://shop.example/a?b=1", true},
        {"HTTPS://shop.example", true},
        {"http://", false},                       // no host
        {"zooapp:com.maker.zoo", true},           // a desktop handler is registered
        {"ZooApp://open", true},
        {"farmapp:com.maker.farm", false},        // nothing handles it
        {"file:///etc/passwd", false},            // local files never, even with a handler
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"", false},
        {"no scheme at all", false},
    };
    for (const auto& c : cases) {
        opened_.clear();
        EXPECT_EQ(URLOpener::openURL(c.url), c.opened) << c.url;
        // A refused URL must not reach the launcher at all, not merely return false.
        EXPECT_EQ(opened_.size(), c.opened ? 1u : 0u) << c.url;
    }
}

TEST_F(URLOpenerTest, WebOpenerRefusesApplicationSchemes) {
    EXPECT_FALSE(URLOpener::openWebURL("zooapp:com.maker.zoo"));
    // Each opener refuses the other's schemes rather than passing them on.
    EXPECT_FALSE(URLOpener::openAppURL("ftp://files.example/x"));
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
