#pragma once
// Fixtures for the client helper tests: a temporary home root (Documents, Caches, settings) and a
// temporary bundle, both made fresh for each test.
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

/// A fresh home root and bundle (Info.plist with CFBundleVersion and one URL scheme) per test.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        bundle_.write("Info.plist", infoPlist("1.0"));
        Paths::setApplicationName("com.maker.box");
        Paths::setMakerName("com.maker");
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();
    }
    void TearDown() override {
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        Paths::setApplicationName("");
        Paths::setMakerName("");
    }

    static std::string infoPlist(const std::string& version) {
        return "<plist><dict><key>CFBundleVersion</key><string>" + version +
               "</string><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLName</key>"
               "<string>com.maker.box</string><key>CFBundleURLSchemes</key><array><string>makerbox</string>"
               "</array></dict></array></dict></plist>";
    }
    /// Replaces the bundle's version and forgets the cached Info.plist.
    void setBundleVersion(const std::string& version) {
        bundle_.write("Info.plist", infoPlist(version));
        Bundle::resetMainBundle();
    }

    ScratchDir root_;
    ScratchDir bundle_;
    ScopedEnv home_{"APPBOX_HOME_ROOT", root_.path()};
    ScopedEnv bundleEnv_{"APPBOX_BUNDLE", bundle_.path()};
};
