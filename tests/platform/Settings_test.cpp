#include "platform/Settings.h"

#include "platform/Paths.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Backdates the file's modification time by a minute, so an empty lock counts as older than a
// moment and the test does not depend on how fast it runs.
void makeOld(const std::string& path) { fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1)); }

TEST(Settings, EveryValueTypeSurvivesTheFile) {
    ScratchDir dir;
    std::string path = dir.path() + "/settings.ini";
    // These keys and values stress the INI encoding: commas, text that looks like "@Variant(...)",
    // empty text, dates, bytes, nested arrays and dictionaries, and a key holding a slash, a
    // backslash and a percent sign.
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
        // This instance is scoped so that it is gone before the second one opens the path, so the
        // reads below come only from the file.
        Settings s(path);
        for (const auto& [key, value] : entries) s.setObject(value, key);
        EXPECT_TRUE(s.synchronize());
    }
    Settings again(path);
    for (const auto& [key, value] : entries) EXPECT_EQ(again.objectForKey(key), value) << key;
    // The slash in "path/like\\key%2F" must not make a group named "path" visible as a key of its
    // own.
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
    // Readers convert between types: the string "12" reads as the integer 12, and the integer 7
    // reads as the string "7".
    EXPECT_EQ(s.integerForKey("text"), 12);
    EXPECT_TRUE(s.boolForKey("flag"));
    EXPECT_EQ(s.stringForKey("n"), "7");
    EXPECT_EQ(s.floatForKey("f"), 1.5f);
    EXPECT_FALSE(s.boolForKey("missing"));
    // An integer is not a date, so dateForKey answers empty rather than converting it.
    EXPECT_FALSE(s.dateForKey("n"));
    s.setObject(Value::Date{5}, "d");
    EXPECT_EQ(s.dateForKey("d")->secondsSince1970, 5);
    s.removeObjectForKey("flag");
    EXPECT_TRUE(s.objectForKey("flag").isNull());
    // Storing a null Value removes the key, just as removeObjectForKey does.
    s.setObject(Value(), "n");
    EXPECT_TRUE(s.objectForKey("n").isNull());
}

TEST(Settings, UnstorableValuesLeaveTheOldOne) {
    ScratchDir dir;
    Settings s(dir.path() + "/s.ini");
    s.setInteger(1, "k");
    LogCapture log;
    // An array holding a null cannot be written to the file. The call logs "cannot be stored" and
    // keeps the integer 1 already under "k".
    s.setObject(Value::Array{Value()}, "k");
    EXPECT_EQ(s.integerForKey("k"), 1);
    EXPECT_NE(log.text().find("cannot be stored"), std::string::npos);
}

TEST(Settings, LanguagesComeFromTheUserUnlessStored) {
    ScratchDir dir;
    // With nothing stored, "AppleLanguages" comes from APPBOX_LANGUAGES split at commas. Once a
    // value is stored, the stored value wins.
    ScopedEnv env("APPBOX_LANGUAGES", "ja,en");
    Settings s(dir.path() + "/s.ini");
    EXPECT_EQ(s.objectForKey("AppleLanguages"), Value(Value::Array{"ja", "en"}));
    s.setObject(Value::Array{"zh-Hant"}, "AppleLanguages");
    EXPECT_EQ(s.objectForKey("AppleLanguages").at(0).asString(), "zh-Hant");
}

TEST(Settings, StandardSettingsLiveInTheConfigFolder) {
    ScratchDir root;
    // APPBOX_HOME_ROOT moves the home root into the scratch folder. The standard file then sits at
    // root/config/<application name>/settings.ini.
    ScopedEnv env("APPBOX_HOME_ROOT", root.path());
    Paths::setApplicationName("com.maker.game");
    // The standard instance is shared. Resetting it makes the next call rebuild it with the new
    // application name.
    Settings::resetStandardSettings();
    Settings::standardSettings().setBool(true, "kBackGroudSoundOff");
    EXPECT_TRUE(Settings::standardSettings().synchronize());
    EXPECT_EQ(Settings::standardSettings().path(), root.path() + "/config/com.maker.game/settings.ini");
    EXPECT_TRUE(std::filesystem::exists(root.path() + "/config/com.maker.game/settings.ini"));
    // After this reset the instance is rebuilt from the file, so the true read below proves it was
    // saved.
    Settings::resetStandardSettings();
    EXPECT_TRUE(Settings::standardSettings().boolForKey("kBackGroudSoundOff"));
    Settings::resetStandardSettings();
    // Both the application name and the shared instance are cleared, so later tests do not see
    // this scratch path.
    Paths::setApplicationName("");
}

TEST(Settings, AnUnwritableFileIsReported) {
    LogCapture log;
    // The folder under /proc cannot be created, so synchronize must fail and log "cannot be
    // written".
    Settings s("/proc/appbox-no-such-dir/s.ini");
    s.setInteger(1, "k");
    EXPECT_FALSE(s.synchronize());
    EXPECT_NE(log.text().find("cannot be written"), std::string::npos);
}

TEST(Settings, AnUnreadableFileIsReportedAsNotRead) {
    // Each case damages the file before Settings opens it: either text that is not valid INI, or a
    // folder where the file should be.
    const std::pair<const char*, std::function<void(const ScratchDir&)>> cases[] = {
        {"malformed", [](const ScratchDir& dir) { dir.write("settings.ini", "[unclosed\nno equals sign\n"); }},
        {"a folder in its place", [](const ScratchDir& dir) { fs::create_directories(dir.path() + "/settings.ini"); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        damage(dir);
        LogCapture log;
        Settings s(dir.path() + "/settings.ini");
        s.setInteger(1, "k");
        EXPECT_FALSE(s.synchronize());
        EXPECT_NE(log.text().find("settings.ini: cannot be read"), std::string::npos) << log.text();
        // Only the read failure is logged. No "cannot be written" line follows, even though
        // synchronize answers false.
        EXPECT_EQ(log.text().find("cannot be written"), std::string::npos) << log.text();
    }
}

// A lock a killed process left beside the file: empty (killed between making and writing it) and
// older than a moment, or naming a process that is gone. The first write goes through at once.
TEST(Settings, ALockAKilledProcessLeftIsRemovedBeforeTheFirstWrite) {
    const struct {
        const char* name;
        std::string lock;
        bool old;
    } cases[] = {
        {"empty", "", true},
        {"naming a gone process", "4194304\ncom.maker.game\n\n", false},  // above the kernel's largest pid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string lock = dir.write("settings.ini.lock", c.lock);
        if (c.old) makeOld(lock);
        LogCapture log;
        Settings s(dir.path() + "/settings.ini");
        // The stale lock is already gone once the constructor returns, before anything is written.
        ASSERT_FALSE(fs::exists(lock)) << "a write would wait for it";
        s.setString("seven", "k");
        EXPECT_TRUE(s.synchronize());
        // The file holds just the one key under the INI "[General]" section.
        EXPECT_EQ(readFile(dir.path() + "/settings.ini"), "[General]\nk=seven\n");
        EXPECT_FALSE(fs::exists(lock));
        // Removing a stale lock logs nothing.
        EXPECT_EQ(log.text(), "");
    }
}

// Another instance writing the same file holds its lock: it keeps it, whatever its age, and the
// lock that could not be taken is logged once.
TEST(Settings, ALockALiveProcessHoldsIsNotTaken) {
    // The pid and the executable's file name let the hand-written lock look as if this running
    // process holds it.
    const std::string self = std::to_string(getpid());
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    for (const bool lockedBySystem : {true, false}) {
        SCOPED_TRACE(lockedBySystem ? "held through a lock file object" : "a file naming this process only");
        ScratchDir dir;
        const std::string lock = dir.path() + "/settings.ini.lock";
        // When lockedBySystem is true, QLockFile holds a real lock for this process. Otherwise
        // only a file with the same contents is written.
        QLockFile holder(QString::fromStdString(lock));
        if (lockedBySystem) ASSERT_TRUE(holder.tryLock());
        else dir.write("settings.ini.lock", self + "\n" + program + "\n\n");
        // The lock is made a minute old to show that age alone does not make a live process's lock
        // stale.
        makeOld(lock);
        const std::string before = readFile(lock);
        LogCapture log;
        { Settings s(dir.path() + "/settings.ini"); }  // nothing to write, so nothing waits for the lock
        // The lock file's bytes must be unchanged, and a held QLockFile must still be locked.
        EXPECT_EQ(readFile(lock), before);
        EXPECT_EQ(holder.isLocked(), lockedBySystem);
        // Exactly one log line: the lock that could not be taken, naming this process's pid.
        ASSERT_EQ(LogCapture::lines().size(), 1u) << log.text();
        EXPECT_NE(log.text().find("settings.ini.lock cannot be taken: process " + self + " holds it"), std::string::npos)
            << log.text();
    }
}

}  // namespace
