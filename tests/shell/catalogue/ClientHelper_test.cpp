/*
 * Tests how ClientHelper picks the language and server address, where it places the catalogue and
 * its pictures, how it decides an application is installed from URL scheme handlers, and how it
 * reads network reachability. The seeding tests unpack the bundle's two archives into a scratch
 * home and check the version mark in settings. They also cover which leftovers the start sweep
 * removes or moves back, and when a damaged catalogue is set aside. DamagedCatalogueTest's start()
 * calls setAsideDamagedDatabase before copyDefaultResourcesToDocuments, so a catalogue set aside
 * is missing and the seed refills it.
 */
#include "shell/catalogue/ClientHelper.h"

#include "platform/Reachability.h"
#include "platform/SqliteDatabase.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "tests/shell/ClientTestSupport.h"
#include "tests/shell/DataBaseUtilFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ClientHelperTest = ClientTest;

// Only the first preferred language counts, and only on an exact, case-sensitive match: {"fr",
// "ja"} gives "en" although "ja" is second, and "zh-Hans-CN" or "ZH-HANS" do not fall back to
// "zh-Hans". An empty list or an empty string also gives "en".
TEST_F(ClientHelperTest, LanguageIsAnExactMatchOfTheFirstPreferredLanguage) {
    const std::pair<Value::Array, const char*> cases[] = {
        {{"zh-Hans"}, "zh-Hans"}, {{"zh-Hant", "ja"}, "zh-Hant"}, {{"ja"}, "ja"},     {{"en"}, "en"},
        {{"fr", "ja"}, "en"},     {{"zh-Hans-CN"}, "en"},         {{"en-GB"}, "en"}, {{"ZH-HANS"}, "en"},
        {{""}, "en"},             {{}, "en"},
    };
    for (const auto& [languages, expected] : cases) {
        Settings::standardSettings().setObject(Value(languages), "AppleLanguages");
        // The failure message names the first language, and "(none)" for the empty list, where
        // languages[0] would be out of range.
        EXPECT_EQ(ClientHelper::getLocalLanguage(), expected) << (languages.empty() ? "(none)" : languages[0].asString());
    }
}

TEST_F(ClientHelperTest, LanguageFollowsTheDesktopWhenNothingIsStored) {
    // The variable is a comma-separated list, and its first entry is taken as the preferred
    // language.
    ScopedEnv languages("APPBOX_LANGUAGES", "zh-Hant,en");
    EXPECT_EQ(ClientHelper::getLocalLanguage(), "zh-Hant");
}

TEST_F(ClientHelperTest, ServerAddressPutsTheLanguageIntoTheTemplate) {
    Settings::standardSettings().setObject(Value::Array{"ja"}, "AppleLanguages");
    // The default template puts the language where the host's first label goes.
    EXPECT_EQ(ClientHelper::getServerApiHostName(), "http://ja.appbox.example");
    EXPECT_EQ(ClientHelper::serverApiHostNameForLanguage("zh-Hans"), "http://zh-Hans.appbox.example");

    Settings::standardSettings().setString("http://127.0.0.1:8080/%@/", ClientHelper::kServerTemplateKey);
    EXPECT_EQ(ClientHelper::getServerApiHostName(), "http://127.0.0.1:8080/ja");
    // A template without a placeholder comes back unchanged for every language; the fixtures use
    // this to point the catalogue at a closed port.
    Settings::standardSettings().setString("http://127.0.0.1:9", ClientHelper::kServerTemplateKey);
    EXPECT_EQ(ClientHelper::serverApiHostNameForLanguage("en"), "http://127.0.0.1:9");
}

TEST_F(ClientHelperTest, PathsLieInDocumentsAndTheImageRoot) {
    const std::string documents = root_.path() + "/data/com.maker.box/Documents";
    const std::string imageRoot = root_.path() + "/cache/com.maker.box/Documents";
    EXPECT_EQ(ClientHelper::getLocalDatabasePath(), documents + "/apps.sqlite");
    // The image root does not exist until the first getFullImagePath call creates it.
    EXPECT_FALSE(fs::exists(imageRoot));
    EXPECT_EQ(ClientHelper::getFullImagePath("logo/7/icon.png"), imageRoot + "/logo/7/icon.png");
    EXPECT_TRUE(fs::is_directory(imageRoot));
    // An empty relative path answers "" and is not joined onto the root.
    EXPECT_EQ(ClientHelper::getFullImagePath(""), "");
}

TEST_F(ClientHelperTest, InstalledMeansOwnSchemeOrARegisteredDesktopHandler) {
    ScratchDir system;
    // Scratch system folders take the place of the machine's own, so only the handlers written
    // below count; root_ supplies the user's config folder.
    ScopedEnv dataDirs("XDG_DATA_DIRS", system.path() + "/share");
    ScopedEnv configDirs("XDG_CONFIG_DIRS", system.path() + "/xdg");
    system.write("share/applications/zoo.desktop",
                 "[Desktop Entry]\nName=Zoo\nMimeType=text/plain;x-scheme-handler/zooapp;\n");
    system.write("share/applications/kits/hidden.desktop",
                 "[Desktop Entry]\nHidden=true\nMimeType=x-scheme-handler/hiddenapp;\n");
    system.write("xdg/mimeapps.list", "[Removed Associations]\nx-scheme-handler/goneapp=gone.desktop;\n");
    root_.write("config/mimeapps.list",
                "[Default Applications]\nx-scheme-handler/FarmApp=farm.desktop\n"
                "[Added Associations]\nx-scheme-handler/emptyapp=;\n");

    // Scheme matching ignores case ("MakerBox", "FarmApp"). A hidden desktop entry, a removed
    // association and an association naming no application do not count. Keys with no scheme, an
    // empty scheme, a scheme starting with a digit, or a space are rejected before any lookup.
    const std::pair<const char*, bool> cases[] = {
        {"makerbox:com.maker.box", true},  // this bundle's own scheme
        {"MakerBox:x", true},
        {"zooapp:com.maker.zoo", true},    // a desktop file
        {"farmapp:com.maker.farm", true},  // the user's mimeapps.list, any case
        {"hiddenapp:x", false},            // hidden desktop entry
        {"goneapp:x", false},
        {"emptyapp:x", false},             // an association without an application
        {"otherapp:x", false},
        {"", false},
        {"no-scheme", false},
        {":name", false},
        {"1abc:name", false},
        {"zooapp:two words", false},       // not a URL
    };
    for (const auto& [key, installed] : cases) EXPECT_EQ(ClientHelper::checkAppIsInstall(key), installed) << key;

    // a handler installed later counts at the next check
    system.write("share/applications/late.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/otherapp\n");
    // The desktop files are read again at every check, so a handler added after an earlier
    // negative answer is found.
    EXPECT_TRUE(ClientHelper::checkAppIsInstall("otherapp:x"));
}

TEST_F(ClientHelperTest, NetworkChecksReadTheReachabilityStatuses) {
    using S = NetworkStatus;
    // The probe answers two statuses. isEnableWIFI needs the first to be ReachableViaWiFi,
    // isEnable3G is true whenever the second is reachable by any means, and
    // checkIsWIFIAndReachable is true when either is.
    const struct {
        S wifi, internet;
        bool wifiOn, internetOn, either;
    } cases[] = {
        {S::NotReachable, S::NotReachable, false, false, false},
        {S::ReachableViaWiFi, S::NotReachable, true, false, true},
        {S::NotReachable, S::ReachableViaWWAN, false, true, true},
        {S::ReachableViaWiFi, S::ReachableViaWiFi, true, true, true},
    };
    for (const auto& c : cases) {
        // The lambda captures the row by reference; that is sound only because each check runs
        // inside the same iteration.
        Reachability::setProbe([&] { return Reachability::Statuses{c.wifi, c.internet}; });
        EXPECT_EQ(ClientHelper::isEnableWIFI(), c.wifiOn);
        EXPECT_EQ(ClientHelper::isEnable3G(), c.internetOn);
        EXPECT_EQ(ClientHelper::checkIsWIFIAndReachable(), c.either);
    }
    // Clearing the probe keeps this table's last row from leaking into later tests.
    Reachability::setProbe({});
}

// A bundle holding the two seed archives, with the seed database's bytes given.
class SeedingTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        writeSeeds("seed v1");
    }
    // The database archive holds the given bytes; the logo archive always holds two files under
    // logo/101.
    void writeSeeds(const std::string& database) {
        ASSERT_TRUE(writeZip(bundle_.path() + "/DefaultResources_db.zip", {{"apps.sqlite", database}}));
        ASSERT_TRUE(writeZip(bundle_.path() + "/DefaultResources_logo.zip",
                             {{"logo/101/icon.png", "icon"}, {"logo/101/iconDark.png", "dark"}}));
    }
    // readFile answers "<missing>" for an absent file, which the tests compare against.
    std::string database() const { return readFile(ClientHelper::getLocalDatabasePath()); }
    std::string imageRoot() const { return root_.path() + "/cache/com.maker.box/Documents"; }
    std::string logo() const { return readFile(imageRoot() + "/logo/101/icon.png"); }
};

TEST_F(SeedingTest, FirstStartUnpacksBothArchivesAndMarksTheVersion) {
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_EQ(database(), "seed v1");
    EXPECT_EQ(logo(), "icon");
    EXPECT_EQ(readFile(imageRoot() + "/logo/101/iconDark.png"), "dark");
    // Reloading settings from disk shows that the mark "v_key" plus the bundle version was saved,
    // not only held in memory.
    Settings::resetStandardSettings();  // the mark is on disk
    EXPECT_TRUE(Settings::standardSettings().boolForKey("v_key1.0"));
}

TEST_F(SeedingTest, ANewBundleVersionReplacesTheSynchronisedDatabase) {
    ClientHelper::copyDefaultResourcesToDocuments();
    root_.write("data/com.maker.box/Documents/apps.sqlite", "synchronised");
    // A stale journal beside the catalogue must go together with the old file, or SQLite could
    // apply it to the new seed.
    root_.write("data/com.maker.box/Documents/apps.sqlite-journal", "stale journal");
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_EQ(database(), "synchronised");  // same version: kept

    // Only a changed bundle version replaces a catalogue that is present; it also writes a new
    // mark, "v_key1.1".
    setBundleVersion("1.1");
    writeSeeds("seed v2");
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_EQ(database(), "seed v2");
    EXPECT_FALSE(fs::exists(ClientHelper::getLocalDatabasePath() + "-journal"));
    EXPECT_TRUE(Settings::standardSettings().boolForKey("v_key1.1"));
}

// Once the version is marked, each piece is restored only when missing. A deleted database comes
// back from the seed while the downloaded logo stays, and a deleted image root comes back from the
// logo archive while the synchronised database stays.
TEST_F(SeedingTest, LaterStartsRestoreOnlyWhatIsMissing) {
    ClientHelper::copyDefaultResourcesToDocuments();
    root_.write("cache/com.maker.box/Documents/logo/101/icon.png", "downloaded");
    root_.write("data/com.maker.box/Documents/apps.sqlite", "synchronised");

    fs::remove(ClientHelper::getLocalDatabasePath());
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_EQ(database(), "seed v1");
    EXPECT_EQ(logo(), "downloaded");

    root_.write("data/com.maker.box/Documents/apps.sqlite", "synchronised");
    fs::remove_all(imageRoot());
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_EQ(logo(), "icon");
    EXPECT_EQ(database(), "synchronised");
}

TEST_F(SeedingTest, TheVersionIsMarkedEvenWhenTheArchivesCannotBeRead) {
    fs::remove(bundle_.path() + "/DefaultResources_db.zip");
    bundle_.write("DefaultResources_logo.zip", "broken");
    // One archive is absent and the other is not a zip; seeding still marks the version, so a
    // failed unpack is not repeated on every start.
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_TRUE(Settings::standardSettings().boolForKey("v_key1.0"));
    EXPECT_EQ(database(), "<missing>");

    // The database is checked for presence at each start, so it is unpacked now; the logos are not
    // unpacked again.
    writeSeeds("seed v1");  // the database is retried because it is missing; the logos are not
    ClientHelper::copyDefaultResourcesToDocuments();
    EXPECT_EQ(database(), "seed v1");
    EXPECT_EQ(logo(), "<missing>");
}

TEST_F(SeedingTest, TemporariesOfAnInterruptedUnpackDownloadOrThemeInstallAreRemovedByTheStartSweep) {
    ClientHelper::copyDefaultResourcesToDocuments();
    const std::string dead = "4194304";  // above the kernel's largest process id: never running
    const std::string alive = std::to_string(getpid());
    // Each temporary carries its owner's process id and a counter. Those whose process is gone are
    // removed, including a dead unpack folder with its nested file.
    const std::string stale[] = {"data/com.maker.box/Documents/apps.sqlite.unzip-" + dead + "-0",
        "cache/com.maker.box/Documents/logo/101/icon.png.unzip-" + dead + "-3",
        "cache/com.maker.box/Documents/logo/101/icon.png.download-" + dead + "-12",
        "cache/com.maker.box/en.unzipping-" + dead + "-1/img/bg.png.unzip-" + dead + "-2",
        "data/com.maker.box/Documents/nimbolo.zip.install-" + dead + "-6"};
    // Kept: temporaries of this running process, an owner that is not a number ("x"), a name
    // without the counter, and plain files.
    const std::string kept[] = {"data/com.maker.box/Documents/apps.sqlite.unzip-" + alive + "-0",
        "cache/com.maker.box/Documents/logo/101/icon.png.download-x-1",
        "cache/com.maker.box/Documents/notes.unzip-" + dead, "cache/com.maker.box/Documents/logo/101/icon.png",
        "cache/com.maker.box/ja.unzipping-" + alive + "-0/img/bg.png.unzip-" + alive + "-1",  // a running unpack
        "data/com.maker.box/Documents/nimbolo.zip.install-" + alive + "-7",  // a running theme install
        "cache/com.maker.box/en.old-" + alive + "-5/bg.png"};
    for (const std::string& name : stale) root_.write(name, "");
    for (const std::string& name : kept) root_.write(name, "");
    // Theme installs cut short: an earlier build's shared archive, staging copy and theme folder
    // moved aside, and a theme folder moved aside by an install whose process is gone.
    root_.write("data/com.maker.box/Documents/nimbolo.zip", "partial");
    root_.write("cache/com.maker.box/en.unpacking/bg.png", "half");
    root_.write("cache/com.maker.box/ja.old/bg.png", "installed");
    // A theme folder moved aside by a dead process goes back to its place ("zh-Hans"), while one
    // of this running process stays aside and "en" is not created.
    root_.write("cache/com.maker.box/zh-Hans.old-" + dead + "-4/bg.png", "installed");
    ClientHelper::removeStaleTemporaries();
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(root_.path() + "/" + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(root_.path() + "/" + name)) << name;
    // The sweep leaves the seeded catalogue itself untouched.
    EXPECT_EQ(database(), "seed v1");
    EXPECT_FALSE(fs::exists(root_.path() + "/data/com.maker.box/Documents/nimbolo.zip"));
    EXPECT_FALSE(fs::exists(root_.path() + "/cache/com.maker.box/en.unpacking"));
    EXPECT_FALSE(fs::exists(root_.path() + "/cache/com.maker.box/en.unzipping-" + dead + "-1"));
    EXPECT_FALSE(fs::exists(root_.path() + "/cache/com.maker.box/ja.old"));
    EXPECT_EQ(readFile(root_.path() + "/cache/com.maker.box/ja/bg.png"), "installed");
    EXPECT_FALSE(fs::exists(root_.path() + "/cache/com.maker.box/zh-Hans.old-" + dead + "-4"));
    EXPECT_EQ(readFile(root_.path() + "/cache/com.maker.box/zh-Hans/bg.png"), "installed");
    EXPECT_FALSE(fs::exists(root_.path() + "/cache/com.maker.box/en"));  // a running install's stays aside
}

// Seeding runs at launch and again when the box home's view loads; only the start sweeps, so a
// theme install or unpack under way by then is left alone.
TEST_F(SeedingTest, SeedingAgainSweepsNothing) {
    ClientHelper::copyDefaultResourcesToDocuments();
    const std::string left[] = {"data/com.maker.box/Documents/apps.sqlite.unzip-4194304-0",
        "data/com.maker.box/Documents/nimbolo.zip", "cache/com.maker.box/en.unpacking/bg.png"};
    for (const std::string& name : left) root_.write(name, "");
    // A second seeding leaves a dead unpack temporary, the shared archive and a staging folder in
    // place: only removeStaleTemporaries sweeps.
    ClientHelper::copyDefaultResourcesToDocuments();
    for (const std::string& name : left) EXPECT_TRUE(fs::exists(root_.path() + "/" + name)) << name;
}

// A home seeded before (this version marked) from a seed catalogue of two apps on the real schema;
// start() does what the application does at start.
class DamagedCatalogueTest : public SeedingTest {
protected:
    void SetUp() override {
        SeedingTest::SetUp();
        // The seed is built from the catalogue's real schema, so the damage checks run against
        // real tables.
        const std::string schema = catalogueSchema();
        ASSERT_FALSE(schema.empty());
        const std::string made = work_.path() + "/apps.sqlite";
        {
            SqliteDatabase seed(made);
            ASSERT_TRUE(seed.open(SqliteDatabase::OpenMode::ReadWriteCreate));
            ASSERT_TRUE(seed.executeStatements(
                schema + "INSERT INTO Apps_Info (appName, appLanguage) VALUES ('Zoo', 'en'), ('Farm', 'en');"));
        }
        seed_ = readFile(made);
        writeSeeds(seed_);
        // This first seeding marks the version, so later starts restore the catalogue only because
        // it was set aside.
        ClientHelper::copyDefaultResourcesToDocuments();
        ASSERT_EQ(database(), seed_);
    }
    static void start() {
        ClientHelper::setAsideDamagedDatabase();
        ClientHelper::copyDefaultResourcesToDocuments();
    }
    static std::vector<std::string> appNames() {
        SqliteDatabase db(ClientHelper::getLocalDatabasePath());
        std::vector<std::string> names;
        // A catalogue that cannot be opened yields an empty list, not a failure.
        if (!db.open()) return names;
        for (SqliteResultSet rows = db.executeQuery("SELECT appName FROM Apps_Info ORDER BY appID"); rows.next();)
            names.push_back(rows.stringForColumn("appName"));
        return names;
    }
    static size_t linesWith(const std::string& text) { return LogCapture::linesWith(text).size(); }
    std::string damagedCopy() const { return readFile(ClientHelper::getLocalDatabasePath() + ".damaged"); }

    ScratchDir work_;
    std::string seed_;  // the seed catalogue's bytes
    const std::vector<std::string> seedApps_{"Zoo", "Farm"};
};

TEST_F(DamagedCatalogueTest, ADamagedCatalogueIsKeptAsideAndTheSeedTakesItsPlace) {
    const size_t page = 4096;  // SQLite's default page size: the first page holds the header and the schema
    std::string pages = seed_.substr(0, page);
    // Every byte after the first page becomes (at * 37 + 11) truncated to a char, so the header
    // and schema still read while later pages are garbage; only a page check finds that damage.
    for (size_t at = page; at < seed_.size(); ++at) pages += static_cast<char>(at * 37 + 11);
    const struct {
        const char* name;
        std::string bytes;
        const char* finding;
    } cases[] = {
        {"empty", "", "no table Apps_Info"},
        {"cut in half", seed_.substr(0, seed_.size() / 2), "malformed"},
        {"garbage", std::string(seed_.size(), 'x'), "not a database"},
        {"a whole header over damaged pages", pages, "Page "},
    };
    // The seed must reach past two pages, or the last case would keep the whole file intact.
    ASSERT_GT(seed_.size(), 2 * page);
    // An older copy already set aside must be replaced by the newest damaged bytes.
    root_.write("data/com.maker.box/Documents/apps.sqlite.damaged", "an older copy");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root_.write("data/com.maker.box/Documents/apps.sqlite", c.bytes);
        LogCapture log;
        start();
        EXPECT_EQ(appNames(), seedApps_);
        EXPECT_EQ(damagedCopy(), c.bytes) << "kept for a look, in place of the older copy";
        // Each start logs the damage exactly once, naming what the check found.
        EXPECT_EQ(linesWith("apps.sqlite is damaged ("), 1u) << log.text();
        EXPECT_EQ(linesWith(c.finding), 1u) << log.text();
    }
}

// The user's own catalogue, changed since the seed, is never rewritten; nor is one another
// instance holds locked in the middle of a write.
TEST_F(DamagedCatalogueTest, ASoundCatalogueIsNotTouched) {
    const std::string path = ClientHelper::getLocalDatabasePath();
    SqliteDatabase user(path);
    ASSERT_TRUE(user.open());
    ASSERT_TRUE(user.executeUpdate("UPDATE Apps_Info SET appName = ? WHERE appName = ?", {"My zoo", "Zoo"}));
    const std::string before = database();
    const fs::file_time_type written = fs::last_write_time(path);
    // A catalogue another connection holds under an exclusive lock must not be mistaken for a
    // damaged one.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked by another connection" : "free");
        if (locked) {
            ASSERT_TRUE(user.executeStatements("BEGIN EXCLUSIVE"));
        }
        LogCapture log;
        start();
        if (locked) {
            // The lock is released only after start() returns, so start() ran against the locked
            // file.
            ASSERT_TRUE(user.executeStatements("COMMIT"));
        }
        EXPECT_EQ(database(), before);
        // The unchanged write time shows the file was not rewritten, not even with the same bytes.
        EXPECT_EQ(fs::last_write_time(path), written);
        EXPECT_FALSE(fs::exists(path + ".damaged"));
        // A sound catalogue, free or locked, leaves nothing at all in the log.
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(appNames(), (std::vector<std::string>{"My zoo", "Farm"}));
    }
}

}  // namespace
