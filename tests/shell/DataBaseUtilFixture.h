#pragma once
// A catalogue database for store tests: the real schema (resources/catalogue/schema.sql) in a
// scratch folder, rows the test inserts, and DataBaseUtil pointed at it with a chosen language and
// a set of installed app keys.
#include "shell/catalogue/DataBaseUtil.h"

#include "platform/Settings.h"
#include "platform/SqliteDatabase.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

/// The catalogue's schema script; empty when the source tree's copy cannot be read.
inline std::string catalogueSchema()
{
    std::ifstream in(std::filesystem::path(kAppBoxSourceDir) / "resources/catalogue/schema.sql");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("APPBOX_HOME_ROOT", dir.path().c_str(), 1);
        Settings::resetStandardSettings();  // read again under the new home
        const std::string schema = catalogueSchema();
        ASSERT_FALSE(schema.empty()) << "resources/catalogue/schema.sql";
        db = std::make_unique<SqliteDatabase>(path);
        ASSERT_TRUE(db->open(SqliteDatabase::OpenMode::ReadWriteCreate));
        ASSERT_TRUE(db->executeStatements(schema));
        DataBaseUtil::setEnvironment({ [this] { return path; }, [this] { return language; },
            [this](const std::string& key) { return installed.count(key) > 0; } });
    }

    void TearDown() override
    {
        DataBaseUtil::setEnvironment({});
        unsetenv("APPBOX_HOME_ROOT");
        Settings::resetStandardSettings();
    }

    /// Inserts an Apps_Info row with the given columns (names joined by ", ") and values.
    void insertApp(const std::string& columns, const std::vector<Value>& values)
    {
        std::string marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks += i ? ", ?" : "?";
        ASSERT_TRUE(db->executeUpdate("INSERT INTO Apps_Info (" + columns + ") VALUES (" + marks + ")", values));
    }

    /// A listed app: server id, language, box, category, display position, deleted flag and key.
    void insertListed(int64_t serverID, const std::string& lang, int box, int type, Value display,
        int isDelete = 0, const std::string& key = "")
    {
        insertApp("appServerID, appLanguage, boxID, appType, displayIndex, isDelete, appKey",
            { serverID, lang, box, std::to_string(type), display, isDelete,
                key.empty() ? "k" + std::to_string(serverID) + ":app" : key });
    }

    ScratchDir dir;
    std::string path = dir.path() + "/apps.sqlite";
    std::unique_ptr<SqliteDatabase> db;  // the test's own connection for fixtures and checks
    std::string language = "en";
    std::set<std::string> installed;
    DataBaseUtil& store = *DataBaseUtil::shareDataBaseUtil();
};
