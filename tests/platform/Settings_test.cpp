#include "platform/Settings.h"

#include "platform/Paths.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, EveryValueTypeSurvivesTheFile) {
    ScratchDir dir;
    std::string path = dir.path() + "/settings.ini";
    const std::pair<std::string, Value> entries[] = {
        {"kBackGroudSoundOff", true},
        {"count", 42},
        {"ratio", 0.25},
        {"name", "zh-Hans"},
        {"commas", "a, b,c"},
        {"at", "@Variant(x)"},
        {"empty", ""},
        {"v_key_update_app_info_4_en_3", Value::Date{1700000000}},
        {"bytes", Value::Data{0, 1, 2}},
        {"list", Value::Array{"a", 1}},
        {"dict", Value::Dictionary{{"k", "v"}}},
        {"path/like\\key%2F", "kept"},
    };
    {
        Settings s(path);
        for (const auto& [key, value] : entries) s.setObject(value, key);
        EXPECT_TRUE(s.synchronize());
    }
    Settings again(path);
    for (const auto& [key, value] : entries) EXPECT_EQ(again.objectForKey(key), value) << key;
    EXPECT_TRUE(again.objectForKey("path").isNull());
    EXPECT_TRUE(again.objectForKey("missing").isNull());
}

TEST(Settings, TypedReadersConvertLikeValues) {
    ScratchDir dir;
    Settings s(dir.path() + "/s.ini");
    s.setString("12", "text");
    s.setBool(true, "flag");
    s.setInteger(7, "n");
    s.setFloat(1.5f, "f");
    EXPECT_EQ(s.integerForKey("text"), 12);
    EXPECT_TRUE(s.boolForKey("flag"));
    EXPECT_EQ(s.stringForKey("n"), "7");
    EXPECT_EQ(s.floatForKey("f"), 1.5f);
    EXPECT_FALSE(s.boolForKey("missing"));
    EXPECT_FALSE(s.dateForKey("n"));
    s.setObject(Value::Date{5}, "d");
    EXPECT_EQ(s.dateForKey("d")->secondsSince1970, 5);
    s.removeObjectForKey("flag");
    EXPECT_TRUE(s.objectForKey("flag").isNull());
    s.setObject(Value(), "n");
    EXPECT_TRUE(s.objectForKey("n").isNull());
}

TEST(Settings, UnstorableValuesLeaveTheOldOne) {
    ScratchDir dir;
    Settings s(dir.path() + "/s.ini");
    s.setInteger(1, "k");
    LogCapture log;
    s.setObject(Value::Array{Value()}, "k");
    EXPECT_EQ(s.integerForKey("k"), 1);
    EXPECT_NE(log.text().find("cannot be stored"), std::string::npos);
}

TEST(Settings, LanguagesComeFromTheUserUnlessStored) {
    ScratchDir dir;
    ScopedEnv env("APPBOX_LANGUAGES", "ja,en");
    Settings s(dir.path() + "/s.ini");
    EXPECT_EQ(s.objectForKey("AppleLanguages"), Value(Value::Array{"ja", "en"}));
    s.setObject(Value::Array{"zh-Hant"}, "AppleLanguages");
    EXPECT_EQ(s.objectForKey("AppleLanguages").at(0).asString(), "zh-Hant");
}

TEST(Settings, StandardSettingsLiveInTheConfigFolder) {
    ScratchDir root;
    ScopedEnv env("APPBOX_HOME_ROOT", root.path());
    Paths::setApplicationName("com.maker.game");
    Settings::resetStandardSettings();
    Settings::standardSettings().setBool(true, "kBackGroudSoundOff");
    EXPECT_TRUE(Settings::standardSettings().synchronize());
    EXPECT_EQ(Settings::standardSettings().path(), root.path() + "/config/com.maker.game/settings.ini");
    EXPECT_TRUE(std::filesystem::exists(root.path() + "/config/com.maker.game/settings.ini"));
    Settings::resetStandardSettings();
    EXPECT_TRUE(Settings::standardSettings().boolForKey("kBackGroudSoundOff"));
    Settings::resetStandardSettings();
    Paths::setApplicationName("");
}

TEST(Settings, AnUnwritableFileIsReported) {
    LogCapture log;
    Settings s("/proc/appbox-no-such-dir/s.ini");
    s.setInteger(1, "k");
    EXPECT_FALSE(s.synchronize());
    EXPECT_NE(log.text().find("cannot be written"), std::string::npos);
}

}  // namespace
