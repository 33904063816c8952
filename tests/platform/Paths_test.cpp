/*
 * Tests Paths, which builds per-application and per-maker folders from two names set process-wide;
 * the fixture sets both before each test and clears them after. APPBOX_HOME_ROOT places every
 * folder under one root, and the folders are created. Without that root the XDG variables apply,
 * and a relative one falls back to HOME. Names with slashes or climbing parts are refused and
 * logged, and empty names fall back to the bundle identifier.
 */
#include "platform/Paths.h"

#include "platform/Bundle.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::setApplicationName("com.maker.game");
        Paths::setMakerName("com.maker");
    }
    void TearDown() override {
        Paths::setApplicationName("");
        Paths::setMakerName("");
    }
};

TEST_F(PathsTest, OneRootMovesEveryFolder) {
    ScratchDir root;
    ScopedEnv env("APPBOX_HOME_ROOT", root.path());
    EXPECT_EQ(Paths::documentsPath(), root.path() + "/data/com.maker.game/Documents");
    EXPECT_EQ(Paths::cachesPath(), root.path() + "/cache/com.maker.game");
    // Shared data sits under the maker name, not the application name.
    EXPECT_EQ(Paths::sharedDataPath(), root.path() + "/data/com.maker");
    EXPECT_EQ(Paths::configPath(), root.path() + "/config/com.maker.game");
    for (const std::string& p : {Paths::documentsPath(), Paths::cachesPath(), Paths::sharedDataPath(), Paths::configPath()})
        EXPECT_TRUE(std::filesystem::is_directory(p)) << p;
}

TEST_F(PathsTest, FollowsTheXdgVariables) {
    ScratchDir root;
    ScopedEnv noRoot("APPBOX_HOME_ROOT", "");
    ScopedEnv data("XDG_DATA_HOME", root.path() + "/d");
    ScopedEnv cache("XDG_CACHE_HOME", root.path() + "/c");
    // A relative XDG_CONFIG_HOME is ignored, so configuration falls back to HOME/.config.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnv home("HOME", root.path() + "/home");
    EXPECT_EQ(Paths::documentsPath(), root.path() + "/d/com.maker.game/Documents");
    EXPECT_EQ(Paths::cachesPath(), root.path() + "/c/com.maker.game");
    EXPECT_EQ(Paths::configPath(), root.path() + "/home/.config/com.maker.game");
}

TEST_F(PathsTest, RefusesFolderNamesThatClimb) {
    LogCapture log;
    Paths::setApplicationName("../evil");
    Paths::setMakerName("a/b");
    EXPECT_EQ(Paths::applicationName(), "com.maker.game");
    EXPECT_EQ(Paths::makerName(), "com.maker");
    EXPECT_NE(log.text().find("refused"), std::string::npos);
}

TEST_F(PathsTest, NamesDefaultToTheBundleIdentifier) {
    ScratchDir bundle;
    bundle.write("Info.plist", "<plist><dict><key>CFBundleIdentifier</key><string>org.example.kids</string></dict></plist>");
    ScopedEnv env("APPBOX_BUNDLE", bundle.path());
    // resetMainBundle makes the bundle be read again from APPBOX_BUNDLE; it is repeated at the end
    // so later tests do not see this bundle.
    Bundle::resetMainBundle();
    Paths::setApplicationName("");
    Paths::setMakerName("");
    EXPECT_EQ(Paths::applicationName(), "org.example.kids");
    // The maker name is the identifier without its last dot-separated part: "org.example.kids"
    // gives "org.example".
    EXPECT_EQ(Paths::makerName(), "org.example");
    Bundle::resetMainBundle();
}

}  // namespace
