/*
 * Tests how DataBaseUtil keeps the per-language keychain items it shares with other apps: the
 * theme archive, the shop link and the own ad. The fixture installs a manual main loop whose clock
 * the tests advance. It points the catalogue server template at a local HTTP test server and makes
 * reachability follow a wifi flag. Tests either start one of util's checks, which makes real
 * requests to routed paths, or use deliver to hand a canned body straight to one of util's reply
 * handlers. Pending keychain writes are awaited before results are read and again in TearDown.
 */
#include "shell/catalogue/DataBaseUtil.h"

#include "shell/catalogue/FileManagerUtil.h"
#include "shell/catalogue/SharedKeychainItems.h"

#include "platform/MainLoop.h"
#include "platform/Reachability.h"
#include "shell/catalogue/ClientHelper.h"
#include "tests/shell/ClientTestSupport.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Field = KeychainItemWrapper::Field;
using Response = HttpTestServer::Response;

// Copies the characters byte for byte with no terminator, so an empty string gives empty data.
Value::Data bytesOf(const std::string& text) { return Value::Data(text.begin(), text.end()); }

class SharedItemsTest : public ClientTest {
protected:
    // Order matters: the loop is installed before any check runs, so loop.currentDate is the clock
    // that both throttling and nowText read.
    void SetUp() override
    {
        ClientTest::SetUp();
        MainLoop::install(&loop);
        setLanguage("en");
        // Catalogue requests are built from this template, so storing the test server's base URL
        // here sends every check to server.
        Settings::standardSettings().setString(server.baseUrl(), ClientHelper::kServerTemplateKey);
        // The probe reads wifi on each call, so a test can switch to no network mid-test by
        // clearing the flag; both reported statuses are always equal.
        Reachability::setProbe([this] {
            const NetworkStatus status = wifi ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
            return Reachability::Statuses { status, status };
        });
    }
    void TearDown() override
    {
        // Waits for queued keychain writes before the probe and loop are removed, so no write runs
        // against a torn-down fixture.
        DataBaseUtil::waitForKeychainWrites();
        Reachability::setProbe({});
        MainLoop::install(nullptr);
        ClientTest::TearDown();
    }

    static void setLanguage(const std::string& language)
    {
        // The language is stored as the only entry of AppleLanguages; the theme item, the settings
        // keys and the caches folder all follow it.
        Settings::standardSettings().setObject(Value(Value::Array { Value(language) }), "AppleLanguages");
    }
    /// A zip archive of the members, exactly size bytes long (padded with an archive comment).
    Value::Data zipOfSize(const std::vector<ZipMember>& members, size_t size) const
    {
        // Writes the archive to disk and reads it back, because the length is only known after
        // writing.
        const std::string path = root_.path() + "/made.zip";
        EXPECT_TRUE(writeZip(path, members));
        std::string bytes = readFile(path);
        EXPECT_LT(bytes.size(), size);
        // A zip ends with its end record, whose last two bytes are the comment length,
        // little-endian; this assumes the written archive has an empty comment. For size 10001 and
        // a 300-byte archive, pad is 9701 (0x25E5), so the bytes become 0xE5 then 0x25 and 9701
        // spaces follow. pad must fit in 16 bits.
        const size_t pad = size - bytes.size();  // the end record's last field is the comment length
        bytes[bytes.size() - 2] = static_cast<char>(pad & 0xff);
        bytes[bytes.size() - 1] = static_cast<char>(pad >> 8);
        bytes.append(pad, ' ');
        return bytesOf(bytes);
    }
    // Per the tests, a missing file reads as "<missing>".
    std::string themeFile(const std::string& name) const
    {
        return readFile(FileManagerUtil::getCachesPath() + "/en/" + name);
    }
    // The installed theme's archive name for "en" lives in the settings key wallpaperName_en.
    std::string installedName() const { return Settings::standardSettings().stringForKey("wallpaperName_en"); }
    // Formats the loop clock as check-time fields are stored, so equality with a Description field
    // shows the time was renewed at the current loop time.
    std::string nowText() const { return KeychainItemWrapper::timeText(loop.currentDate().secondsSince1970); }
    /// Serves body once and hands the reply to handler, as one of util's requests would.
    void deliver(const Value::Data& body, DataBaseUtil::RequestHandler handler)
    {
        // Each delivery gets a fresh path /canned/N, where N equals served afterwards, so log
        // lines that name the request can be matched to it.
        const std::string path = "/canned/" + std::to_string(++served);
        server.route(path, Response { 200, std::string(body.begin(), body.end()), "application/octet-stream" });
        bool done = false;
        auto request = HttpRequest::requestWithURL(server.baseUrl() + path);
        // Calls the member handler on util with the reply, as util's own request would; done is
        // set only after the handler returns, so the wait below ends after it has run.
        request->setDidFinish([&target = util, handler, &done](HttpRequest& reply) {
            (target.*handler)(reply);
            done = true;
        });
        // A failed request also ends the wait, but the handler is then never called.
        request->setDidFail([&done](HttpRequest&) { done = true; });
        request->startAsynchronous();
        // An ASSERT failure here only leaves this helper; the calling test goes on unless it
        // checks for fatal failures.
        ASSERT_TRUE(spinUntil([&] { return done; }));
    }
    /// Waits for the server to have seen count requests for path, then a little longer for strays.
    size_t settledRequests(const std::string& path, size_t count)
    {
        // The wait's result is ignored: it gives up after its limit, and the extra 50 lets stray
        // requests arrive. The count returned may be below or above count, as tests expecting 0 or
        // 1 rely on.
        spinUntil([&] { return server.requestsFor(path).size() >= count; }, 3000);
        spinFor(50);
        return server.requestsFor(path).size();
    }

    HttpTestServer server;
    ManualMainLoop loop;
    // Read by the reachability probe on every call.
    bool wifi = true;
    // Counts deliver calls and numbers their /canned paths.
    int served = 0;
    // Refers to the instance returned by shareDataBaseUtil; every test works through it.
    DataBaseUtil& util = *DataBaseUtil::shareDataBaseUtil();
};

TEST_F(SharedItemsTest, ThemeCheckIsThrottledBothWaysAroundTheStoredTime)
{
    // A theme check is throttled while the stored time lies less than six hours before or after
    // now. en, one second inside, and zh-Hans, five hours ahead, send nothing. ja, exactly six
    // hours back, and zh-Hant, seven hours ahead, each send one request.
    const double hour = 3600;
    struct Case {
        const char* language;
        double storedOffset;  // stored time minus now
        bool sends;
    };
    const double now = loop.currentDate().secondsSince1970;
    const Case cases[] = {
        { "en", -(6 * hour - 1), false },
        { "ja", -6 * hour, true },
        { "zh-Hans", 5 * hour, false },
        { "zh-Hant", 7 * hour, true },
    };
    // Each language has its own theme item; setLanguage comes before the check so util reads that
    // language's item.
    for (const Case& c : cases) {
        KeychainItemWrapper item = SharedKeychainItems::themeItem(c.language);
        ASSERT_TRUE(item.setTime(now + c.storedOffset, Field::Description));
        setLanguage(c.language);
        util.checkWallpaperFromWifi();
    }
    ASSERT_EQ(settledRequests("/api/checkstartanimate.php", 2), 2u);
    std::vector<std::string> asked;
    for (const auto& request : server.requestsFor("/api/checkstartanimate.php")) {
        EXPECT_EQ(request.queryItems.at("type"), "iphone");
        asked.push_back(request.queryItems.at("ad_lang"));
    }
    // Requests may reach the server in either order, so the languages are sorted before comparing.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string> { "ja", "zh-Hant" }));

    server.clearRequests();
    // Without wifi, no request goes out even though seven hours have passed since ja's check.
    wifi = false;
    setLanguage("ja");
    loop.advance(7 * hour);
    util.checkWallpaperFromWifi();
    EXPECT_EQ(settledRequests("/api/checkstartanimate.php", 1), 0u);
}

TEST_F(SharedItemsTest, NewThemeIsDownloadedInstalledAndShared)
{
    // At 10001 bytes the archive is one byte above the smallest size accepted.
    const Value::Data archive = zipOfSize({ { "points.plist", "<plist/>" }, { "bg.png", "new" } }, 10001);
    server.route("/api/checkstartanimate.php", R"({"url":"/themes/summer.zip"})");
    server.route("/themes/summer.zip", Response { 200, std::string(archive.begin(), archive.end()), "application/zip" });
    fs::create_directories(FileManagerUtil::getCachesPath() + "/en");
    // bg.png is replaced by the archive, while jingle.mp3, which the archive lacks, must survive
    // the install.
    std::ofstream(FileManagerUtil::getCachesPath() + "/en/bg.png") << "old";
    std::ofstream(FileManagerUtil::getCachesPath() + "/en/jingle.mp3") << "kept";

    util.checkWallpaperFromWifi();
    ASSERT_TRUE(spinUntil([&] { return installedName() == "summer.zip"; }));
    // The installed name is set before the keychain write finishes, so the write is awaited
    // separately.
    DataBaseUtil::waitForKeychainWrites();

    EXPECT_EQ(themeFile("bg.png"), "new");
    EXPECT_EQ(themeFile("points.plist"), "<plist/>");
    EXPECT_EQ(themeFile("jingle.mp3"), "kept");  // unpacked over the installed theme
    // The archive is staged as nimbolo.zip in Documents during install and must be gone
    // afterwards.
    EXPECT_FALSE(fs::exists(FileManagerUtil::getFileAtDocumentPath("nimbolo.zip")));
    const KeychainItemWrapper item = SharedKeychainItems::themeItem("en");
    // The keychain item holds the whole archive bytes in Label, its name in Comment and the check
    // time in Description, for other apps to read.
    EXPECT_EQ(item.dataForKey(Field::Label), archive);
    EXPECT_EQ(item.stringForKey(Field::Comment), "summer.zip");
    EXPECT_EQ(item.stringForKey(Field::Description), nowText());
}

TEST_F(SharedItemsTest, ThemeReplyNamingTheInstalledArchiveOnlyRenewsTheTime)
{
    // Marks summer.zip as already installed, so a reply naming it needs no download.
    Settings::standardSettings().setString("summer.zip", "wallpaperName_en");
    for (const char* body : { R"({"url":"/themes/summer.zip"})", "" }) {
        SCOPED_TRACE(body);
        // Moving the clock each pass makes nowText differ, so each pass proves its own renewal.
        loop.advance(10);
        deliver(bytesOf(body), &DataBaseUtil::getWallpaperFromServerFinish);
        DataBaseUtil::waitForKeychainWrites();
        EXPECT_EQ(SharedKeychainItems::themeItem("en").stringForKey(Field::Description), nowText());
        // serverWallpaperName is the name a download would be stored under; staying empty shows
        // none was started.
        EXPECT_EQ(Settings::standardSettings().stringForKey("serverWallpaperName"), "");  // nothing requested
    }
}

// Each ignored archive logs one line naming where it came from and its size; an item with no
// archive yet, or with the installed one, logs none.
TEST_F(SharedItemsTest, ArchivesOfTenThousandBytesOrFewerAreIgnoredWithOneLine)
{
    LogCapture log;
    const std::string ignored = "Ignored the theme archive";
    // The image handler takes the archive name from serverWallpaperName.
    Settings::standardSettings().setString("small.zip", "serverWallpaperName");
    // 10000 bytes is refused: more than 10000 are needed. The empty delivery below is refused too
    // and logs 0 bytes.
    deliver(zipOfSize({ { "bg.png", "small" } }, 10000), &DataBaseUtil::getWallpaperImageFinish);
    deliver({}, &DataBaseUtil::getWallpaperImageFinish);
    DataBaseUtil::waitForKeychainWrites();
    EXPECT_EQ(installedName(), "");
    EXPECT_EQ(themeFile("bg.png"), "<missing>");
    EXPECT_TRUE(SharedKeychainItems::themeItem("en").objectForKey(Field::Comment).isNull());
    EXPECT_EQ(LogCapture::linesWith(ignored), (std::vector<std::string> {
        ignored + " from " + server.baseUrl() + "/canned/1: 10000 bytes, where more than 10000 are needed\n",
        ignored + " from " + server.baseUrl() + "/canned/2: 0 bytes, where more than 10000 are needed\n" }));

    // Clears the captured lines so only the keychain checks below are counted.
    log.lines().clear();
    util.checkWallpaperFromKeychain();  // nothing stored yet
    KeychainItemWrapper stored = SharedKeychainItems::themeItem("en");
    stored.setFieldValue(Value(zipOfSize({ { "bg.png", "kc" } }, 10000)), Field::Label);
    stored.setFieldValue("other.zip", Field::Comment);
    ASSERT_TRUE(stored.writeToKeychain());
    // The stored archive is 10000 bytes and named other.zip, not installed, so this check logs one
    // refusal naming the item's language.
    util.checkWallpaperFromKeychain();
    EXPECT_EQ(installedName(), "");
    EXPECT_EQ(themeFile("bg.png"), "<missing>");
    Settings::standardSettings().setString("other.zip", "wallpaperName_en");
    util.checkWallpaperFromKeychain();  // installed already: nothing to refuse
    EXPECT_EQ(LogCapture::linesWith(ignored), (std::vector<std::string> {
        ignored + " \"other.zip\" stored for en: 10000 bytes, where more than 10000 are needed\n" }));
}

TEST_F(SharedItemsTest, ThemeStoredByAnotherAppIsInstalledOncePerName)
{
    // Writes the item as another app would, then lets util install from it.
    KeychainItemWrapper stored = SharedKeychainItems::themeItem("en");
    stored.setFieldValue(Value(zipOfSize({ { "bg.png", "shared" } }, 10001)), Field::Label);
    stored.setFieldValue("winter.zip", Field::Comment);
    ASSERT_TRUE(stored.writeToKeychain());

    util.checkWallpaperFromKeychain();
    EXPECT_EQ(installedName(), "winter.zip");
    EXPECT_EQ(themeFile("bg.png"), "shared");
    EXPECT_FALSE(fs::exists(FileManagerUtil::getFileAtDocumentPath("nimbolo.zip")));

    // The installed name already equals winter.zip, so the next check skips unpacking and the
    // deleted file stays missing.
    fs::remove(FileManagerUtil::getCachesPath() + "/en/bg.png");
    util.checkWallpaperFromKeychain();
    EXPECT_EQ(themeFile("bg.png"), "<missing>");  // the same name is not unpacked again
}

// A downloaded archive with an entry outside the theme folder installs nothing, records nothing
// and is not handed to the maker's other apps.
TEST_F(SharedItemsTest, HostileThemeArchiveIsRefusedWhole)
{
    fs::create_directories(FileManagerUtil::getCachesPath() + "/en");
    std::ofstream(FileManagerUtil::getCachesPath() + "/en/bg.png") << "old";
    Settings::standardSettings().setString("evil.zip", "serverWallpaperName");

    // At 12000 bytes the archive passes the size floor, so the refusal comes from its entries;
    // ../escaped.txt names a path outside the theme folder.
    deliver(
        zipOfSize({ { "bg.png", "replaced" }, { "../escaped.txt", "evil" }, { "link", "/etc", true } }, 12000), &DataBaseUtil::getWallpaperImageFinish);
    DataBaseUtil::waitForKeychainWrites();

    EXPECT_EQ(themeFile("bg.png"), "old");
    EXPECT_FALSE(fs::exists(FileManagerUtil::getCachesPath() + "/escaped.txt"));
    // No staging copy is left beside the theme.
    EXPECT_EQ(namesIn(FileManagerUtil::getCachesPath()), std::vector<std::string> { "en" });
    EXPECT_EQ(installedName(), "");
    EXPECT_TRUE(SharedKeychainItems::themeItem("en").dataForKey(Field::Label).empty());
}

// Another instance installing the same theme, or starting, at any step of an install: the theme
// ends as one install leaves it (the installed theme overlaid with the whole archive), each install
// unpacks its archive whole, and nothing is left beside the theme or in Documents.
TEST_F(SharedItemsTest, ThemeInstallMeetingAnotherInstallOrAStartEndsWholeAndLeavesNothing)
{
    KeychainItemWrapper stored = SharedKeychainItems::themeItem("en");
    // img/star.png checks that nested folders in the archive are unpacked.
    stored.setFieldValue(Value(zipOfSize({ { "bg.png", "new" }, { "img/star.png", "star" } }, 10001)), Field::Label);
    stored.setFieldValue("summer.zip", Field::Comment);
    ASSERT_TRUE(stored.writeToKeychain());
    const std::string theme = FileManagerUtil::getCachesPath() + "/en";
    struct Other {
        const char* name;
        std::function<void()> run;
        size_t unpacks;  // whole unpacks expected in all
    };
    // Runs either a second keychain install or the start-up cleanup of temporaries. A nested
    // install unpacks once more, two in all; a start adds none.
    const Other others[] = {
        { "another install", [this] { util.checkWallpaperFromKeychain(); }, 2 },
        { "a start", [] { ClientHelper::removeStaleTemporaries(); }, 1 },
    };
    for (const Other& other : others) {
        // The other run is injected after hook call one, two or three of the install.
        for (int step = 1; step <= 3; ++step) {
            SCOPED_TRACE(std::string(other.name) + " at step " + std::to_string(step));
            // Each pass rebuilds the old theme and clears the installed name, so the install
            // always runs and starts from the same files.
            fs::remove_all(FileManagerUtil::getCachesPath());
            fs::create_directories(theme + "/img");
            std::ofstream(theme + "/bg.png") << "old";
            std::ofstream(theme + "/jingle.mp3") << "kept";
            Settings::standardSettings().setString("", "wallpaperName_en");
            // Snapshots Documents and caches so the end state can be compared with no leftovers.
            const std::vector<std::vector<std::string>> before = { namesIn(FileManagerUtil::getDocumentPath()),
                namesIn(FileManagerUtil::getCachesPath()) };
            LogCapture log;
            int steps = 0;
            // The counter lets other.run fire only once, even though a nested install calls the
            // same hook again.
            DataBaseUtil::setBetweenThemeInstallSteps([&] {
                if (++steps == step)
                    other.run();
            });
            util.checkWallpaperFromKeychain();
            // Clears the hook so later installs run without it.
            DataBaseUtil::setBetweenThemeInstallSteps({});

            EXPECT_EQ(installedName(), "summer.zip");
            EXPECT_EQ(themeFile("bg.png"), "new");
            EXPECT_EQ(themeFile("img/star.png"), "star");
            EXPECT_EQ(themeFile("jingle.mp3"), "kept");
            EXPECT_EQ(LogCapture::linesWith("unzip success").size(), other.unpacks);
            EXPECT_EQ((std::vector<std::vector<std::string>> { namesIn(FileManagerUtil::getDocumentPath()),
                          namesIn(FileManagerUtil::getCachesPath()) }),
                before);
        }
    }
}

TEST_F(SharedItemsTest, ShopLinkIsSeededHiddenThenRefreshedFromTheServer)
{
    server.route("/api/eshop.php", R"({"url":"https://shop.example/new","hidden":false})");
    // The first check seeds the default address as hidden ("1") before the reply arrives; the
    // reply then replaces it and renews Description.
    util.checkMalloraUrl();
    {
        const KeychainItemWrapper item = SharedKeychainItems::shopItem("en");
        EXPECT_EQ(item.stringForKey(Field::Label), DataBaseUtil::kDefaultShopUrl);
        EXPECT_EQ(item.stringForKey(Field::ValueData), "1");
    }
    ASSERT_TRUE(spinUntil([] { return !SharedKeychainItems::shopItem("en").stringForKey(Field::Description).empty(); }));
    const KeychainItemWrapper item = SharedKeychainItems::shopItem("en");
    EXPECT_EQ(item.stringForKey(Field::Label), "https://shop.example/new");
    EXPECT_EQ(item.stringForKey(Field::ValueData), "0");
    EXPECT_EQ(item.stringForKey(Field::Description), nowText());
    EXPECT_EQ(server.requestsFor("/api/eshop.php").at(0).queryItems.at("lang"), "en");

    // 21599 seconds is one second short of six hours, so the second check is throttled and the
    // server still has one request.
    loop.advance(21599);
    util.checkMalloraUrl();
    EXPECT_EQ(settledRequests("/api/eshop.php", 2), 1u);
}

TEST_F(SharedItemsTest, ShopReplyKeepsTheAddressUnlessItIsAWebAddress)
{
    struct Case {
        const char* body;
        const char* label;
        const char* hidden;
    };
    // file: and javascript: addresses keep the stored one. An upper-case HTTPS address is taken. A
    // missing url keeps the address. hidden true, "0" and 1 are read as flags; [0] and an empty
    // body leave the stored flag.
    const Case cases[] = {
        { R"({"url":"file:///etc/passwd","hidden":true})", "https://shop.example/a", "1" },
        { R"j({"url":"javascript:alert(1)","hidden":"0"})j", "https://shop.example/a", "0" },
        { R"({"url":"HTTPS://shop.example/b","hidden":1})", "HTTPS://shop.example/b", "1" },
        { R"({"hidden":1})", "HTTPS://shop.example/b", "1" },
        { R"({"hidden":[0]})", "HTTPS://shop.example/b", "1" },
        { "", "HTTPS://shop.example/b", "1" },
    };
    // Seeds a stored link so rejected addresses visibly fall back to it.
    KeychainItemWrapper seeded = SharedKeychainItems::shopItem("en");
    seeded.setFieldValue("https://shop.example/a", Field::Label);
    seeded.setFieldValue("1", Field::ValueData);
    ASSERT_TRUE(seeded.writeToKeychain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Each reply still renews the check time, which this advance makes distinct.
        loop.advance(1);
        deliver(bytesOf(c.body), &DataBaseUtil::getMalloraUrlFinished);
        const KeychainItemWrapper item = SharedKeychainItems::shopItem("en");
        EXPECT_EQ(item.stringForKey(Field::Label), c.label);
        EXPECT_EQ(item.stringForKey(Field::ValueData), c.hidden);
        EXPECT_EQ(item.stringForKey(Field::Description), nowText());
    }
}

TEST_F(SharedItemsTest, ChangedOwnAdIsStoredWithItsImage)
{
    const std::string reply = R"({"hidden":false,"image":"/ads/a.png","openInApp":true,"url":"https://x.example/"})";
    // 5001 bytes is one above the smallest image accepted.
    const std::string image(5001, 'i');
    server.route("/api/box_ad2.php", reply);
    server.route("/ads/a.png", Response { 200, image, "image/png" });

    util.checkNimboloAdSupport();
    ASSERT_TRUE(spinUntil([] { return !SharedKeychainItems::ownAdItem("en").dataForKey(Field::Label).empty(); }));
    const KeychainItemWrapper item = SharedKeychainItems::ownAdItem("en");
    EXPECT_EQ(item.dataForKey(Field::Label), bytesOf(image));
    // The ad item keeps the whole reply text in Comment and the image bytes in Label.
    EXPECT_EQ(item.stringForKey(Field::Comment), reply);
    EXPECT_EQ(item.stringForKey(Field::Description), nowText());
    EXPECT_EQ(server.requestsFor("/api/box_ad2.php").at(0).queryItems.at("lang"), "en");

    // The same reply again starts no image request.
    loop.advance(3600);
    util.checkNimboloAdSupport();
    EXPECT_EQ(settledRequests("/api/box_ad2.php", 2), 2u);
    EXPECT_EQ(settledRequests("/ads/a.png", 2), 1u);
}

TEST_F(SharedItemsTest, OwnAdImageOfFiveThousandBytesOrFewerIsIgnoredWithOneLine)
{
    LogCapture log;
    // The image handler takes the image path from the reply stored under kNimboloAd_json.
    Settings::standardSettings().setString(R"({"image":"/ads/b.png"})", "kNimboloAd_json");
    // 5000 bytes is refused: more than 5000 are needed. Nothing is written to the ad item.
    deliver(Value::Data(5000, 'i'), &DataBaseUtil::getNimboloAdImageFinished);
    const KeychainItemWrapper item = SharedKeychainItems::ownAdItem("en");
    EXPECT_TRUE(item.objectForKey(Field::Comment).isNull());
    EXPECT_EQ(item.stringForKey(Field::Description), "");
    EXPECT_EQ(LogCapture::linesWith("Ignored"), (std::vector<std::string> { "Ignored the own ad's picture from " + server.baseUrl() +
        "/canned/1: 5000 bytes, where more than 5000 are needed\n" }));

    // An ad reply whose image is not a path on the catalogue server fetches nothing.
    deliver(bytesOf(R"({"image":"@evil.example/x.png"})"), &DataBaseUtil::getNimboloAdUrlFinished);
    // The unchanged setting shows that the reply with an image not starting with "/" was not
    // taken.
    EXPECT_EQ(Settings::standardSettings().stringForKey("kNimboloAd_json"), R"({"image":"/ads/b.png"})");
}

TEST_F(SharedItemsTest, ThemeArchiveAndOwnAdImageOverTheirLimitsAreNotStored)
{
    const DataBaseUtil::ReplyLimits standard = DataBaseUtil::replyLimits();
    // Keeps the JSON and deadline limits and sets the other two to 6000 and 12000, one byte under
    // the ad image and archive served below.
    DataBaseUtil::setReplyLimits({ standard.jsonBytes, 6000, 12000, standard.deadlineSeconds });
    const Value::Data archive = zipOfSize({ { "bg.png", "too big" } }, 12001);
    server.route("/api/checkstartanimate.php", R"({"url":"/themes/big.zip"})");
    server.route("/themes/big.zip", Response { 200, std::string(archive.begin(), archive.end()), "application/zip" });
    server.route("/api/box_ad2.php", R"({"image":"/ads/big.png"})");
    server.route("/ads/big.png", Response { 200, std::string(6001, 'i'), "image/png" });
    LogCapture log;

    util.checkWallpaperFromWifi();
    util.checkNimboloAdSupport();
    // Both downloads are refused by the HTTP layer, each logging one line; the test waits for two.
    ASSERT_TRUE(spinUntil([&] { return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("HTTP request refused") != std::string::npos;
    }) == 2; }));
    DataBaseUtil::waitForKeychainWrites();
    EXPECT_EQ(installedName(), "");
    EXPECT_TRUE(SharedKeychainItems::themeItem("en").dataForKey(Field::Label).empty());
    EXPECT_TRUE(SharedKeychainItems::ownAdItem("en").dataForKey(Field::Label).empty());
    // Restores the standard limits so later tests see them.
    DataBaseUtil::setReplyLimits(standard);
}

} // namespace

// A reply that cannot be read at all renews no check time, so the next check asks again; an empty
// body or JSON of another shape renews it as before.
TEST_F(SharedItemsTest, ThemeShopAndOwnAdRepliesThatAreNoObjectAreRefusedWithTheirReason)
{
    struct Case {
        const char* body;
        const char* reason;  // null: no refusal logged
        bool renews;         // the check time is renewed
    };
    // Bodies that cannot be parsed (HTML, cut-off JSON, bytes that are not UTF-8) renew nothing. A
    // JSON array is refused as not an object but still renews, and an empty body renews silently.
    const Case cases[] = {
        { "<html>", "not JSON", false },
        { R"({"url":"/themes/cu)", "not JSON", false },
        { "[1,2]", "not an object", true },
        { "\xff\xfe{}", "not UTF-8 text", false },
        { "", nullptr, true },
    };
    struct Handler {
        DataBaseUtil::RequestHandler handler;
        KeychainItemWrapper (*item)(const std::string&);  // whose check time the reply renews; null: none
    };
    // The own ad handler has no item entry, so only its log lines are checked.
    const Handler handlers[] = { { &DataBaseUtil::getWallpaperFromServerFinish, &SharedKeychainItems::themeItem },
        { &DataBaseUtil::getMalloraUrlFinished, &SharedKeychainItems::shopItem },
        { &DataBaseUtil::getNimboloAdUrlFinished, nullptr } };
    LogCapture log;
    for (const Handler& h : handlers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.body);
            log.lines().clear();
            // Advancing one second per case makes nowText differ each time, so a stale Description
            // cannot match by chance.
            loop.advance(1);
            deliver(bytesOf(c.body), h.handler);
            DataBaseUtil::waitForKeychainWrites();
            if (h.item) {
                // Compares renewal as a bool so both a renewal and its absence are checked.
                EXPECT_EQ(h.item("en").stringForKey(Field::Description) == nowText(), c.renews);
            }
            const std::vector<std::string> refusals = LogCapture::linesWith("Refused a reply from the catalogue server");
            if (!c.reason) {
                EXPECT_TRUE(refusals.empty());
                continue;
            }
            ASSERT_EQ(refusals.size(), 1u);
            // served numbers the latest delivery, so the refusal must name the request just made.
            const std::string request = server.baseUrl() + "/canned/" + std::to_string(served);
            EXPECT_TRUE(refusals[0].starts_with("Refused a reply from the catalogue server to " + request + ": " + c.reason))
                << refusals[0];
        }
    }
}
