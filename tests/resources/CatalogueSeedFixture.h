#pragma once
// The seed catalogue inside "DefaultResources_db.zip", unpacked into a scratch folder and opened by
// the catalogue store for the language of the test's choosing ("en" until told).

#include "tests/resources/BundleFiles.h"

#include "shell/catalogue/DataBaseUtil.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

class CatalogueSeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& members = bundletest::readZip(bundletest::path("DefaultResources_db.zip"));
        ASSERT_TRUE(members) << "cannot read DefaultResources_db.zip";
        ASSERT_EQ(members->size(), 1u);
        ASSERT_TRUE(members->count("apps.sqlite"));
        dir.write("apps.sqlite", members->at("apps.sqlite"));
        DataBaseUtil::setEnvironment({ [this] { return dir.path() + "/apps.sqlite"; }, [this] { return language; },
            [](const std::string&) { return false; } });
    }
    void TearDown() override { DataBaseUtil::setEnvironment({}); }

    ScratchDir dir;
    ScopedEnv home { "APPBOX_HOME_ROOT", dir.path() };  // settings stay in the scratch folder
    std::string language = "en";
    DataBaseUtil& store = *DataBaseUtil::shareDataBaseUtil();
};
