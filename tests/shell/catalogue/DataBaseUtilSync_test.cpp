/*
 * Drives the catalogue store against a local HTTP test server and checks what each sync leaves
 * behind in the database, the settings stamps, the files under the caches path and the captured
 * log. The fixture installs a manual main loop as the clock and points the server address template
 * at the test server. It also seeds marks of 100 for boxes 1 and 13, plus old rows for the
 * all-apps address, the car ad and the intro. Each test routes replies, starts a store call, then
 * spins the loop until a stamp, a file or a log line shows the asynchronous work has ended, and
 * only then asserts. Stamp keys and the refusal prefix are the signals most tests wait on, so each
 * case clears them first.
 */
#include "tests/shell/DataBaseUtilFixture.h"

#include "platform/MainLoop.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/Settings.h"
#include "shell/catalogue/ServerPath.h"
#include "tests/support/HttpTestServer.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>

namespace {

using Response = HttpTestServer::Response;

// A catalogue with list marks of 100, a server on 127.0.0.1 serving the "en" base address and a
// clock the test moves.
class SyncTest : public CatalogueTest {
protected:
    // The base setup must run first, since it provides the store and db that the inserts below
    // use.
    void SetUp() override {
        CatalogueTest::SetUp();
        MainLoop::install(&clock);
        // Every route in these tests lives under /en/, the language set here.
        Settings::standardSettings().setObject(Value::Array{"en"}, "AppleLanguages");
        // The template keeps the "%@" placeholder after the base; the routes show it filled with
        // the language, as in base + "/en/api/box.php".
        pointAt(server.baseUrl() + "/%@");
        // Seeds a mark of 100 for "en" in both the box and the recommended tables, for boxes 1 and
        // 13; every asserted query ending in lastupdate=100 comes from these rows.
        for (const char* table : {"Setting_Info", "Rec_Setting_Info"}) {
            for (int box : {1, 13})
                ASSERT_TRUE(db->executeUpdate(std::string("INSERT INTO ") + table + " VALUES (100, 'en', ?)", {box}));
        }
        // Old all-apps address with mark 5; the apps_url query's lastupdate=5 and every check that
        // the old address survives a failure depend on this row.
        ASSERT_TRUE(db->executeUpdate("INSERT INTO Apps_Url VALUES (1, 'http://old.example/all', 5)"));
        // Old car ad with mark 5 and appServerID 0, which malformed and hostile replies must leave
        // untouched.
        ASSERT_TRUE(db->executeUpdate(
            "INSERT INTO Vell_Ad (lang, adImg, adPath, adUrl, lastupdate, adName, appServerID) "
            "VALUES ('en', '/old.png', 'en/car.going.ad.png', 'http://old.example', 5, 'Old', 0)"));
        // Old intro with mark 5, which failed or malformed refreshes must keep.
        ASSERT_TRUE(db->executeUpdate("INSERT INTO nimbolo_intro VALUES (1, 'en', 'Old text', 5)"));
    }

    // The installed loop points at the member clock, which dies with the fixture, so the pointer
    // is cleared before anything else is torn down.
    void TearDown() override {
        MainLoop::install(nullptr);
        CatalogueTest::TearDown();
    }

    // Replaces the server address template; the failure test uses it to switch between a closed
    // port and the test server.
    void pointAt(const std::string& base) { Settings::standardSettings().setString(base, "CatalogueServerTemplate"); }

    // Directory that logos and ad images are written to; logo paths stored in rows, such as
    // logo/501/icon.png, are relative to it.
    static std::string root() { return Paths::cachesPath() + "/Documents"; }

    // The tests treat a date under the key as proof that a reply was accepted and its sync
    // finished.
    bool stamped(const std::string& key) const { return Settings::standardSettings().dateForKey(key).has_value(); }

    // Substring search over all captured text, so a prefix such as the refusal line matches any
    // full line that starts with it.
    bool logged(const std::string& text) const { return log.text().find(text) != std::string::npos; }

    /// The start of the line that refuses a reply.
    inline static const std::string refusal = "Refused a reply from the catalogue server to ";

    // Counts whole lines, which is how tests check that a failure is logged exactly once.
    int linesWith(const std::string& text) const { return int(LogCapture::linesWith(text).size()); }

    // Runs the queued asynchronous work only when spun, and supplies the date that stamps record
    // and that the throttle compares against.
    ManualMainLoop clock;
    // Records each request's path and query, so tests can check what was asked and that some
    // routes were never asked.
    HttpTestServer server;
    LogCapture log;
};

// Box 1 merge: 501 is new, 502 is newer (20 > 10) and so updated, 503 is older (40 < 50) and so
// kept, 504 arrives deleted, and the last three entries are malformed and skipped.
TEST_F(SyncTest, ChangedBoxListIsMergedAndItsLogosDownloaded) {
    // 502's stored logo mark of 50 equals the reply's img_update of 50, so its logo is neither
    // replaced nor fetched.
    insertApp("appServerID, appLanguage, appName, appKey, appType, boxID, isDelete, lastUpdate, appLogo, "
              "logoLastUpdate",
        {502, "en", "Old B", "b:app", "2", 1, 0, 10, "logo/502/icon.png", 50});
    insertApp("appServerID, appLanguage, appName, appKey, appType, boxID, isDelete, lastUpdate",
        {503, "en", "Old C", "c:app", "2", 1, 0, 50});
    insertApp("appServerID, appLanguage, appName, appKey, appType, boxID, isDelete, lastUpdate",
        {504, "en", "D", "d:app", "2", 1, 0, 10});
    // The global mark of 200 is above the stored 100, so the check goes on to fetch the list.
    server.route("/en/api/lastupdate.php", R"({"lastupdate":200})");
    // The entries mix string and numeric ids, a null lastupdate and numbers given as text, so the
    // merge has to accept either form.
    server.route("/en/api/box.php", R"([
        {"id":"501","title":"New A","lang":"en","cata_id":"2","del":"0","lastupdate":null,"img_update":"300",
         "app_img":"/img/501.png","app_img_dark":"/img/501d.png","app_pro_key":"a:app","display":"3",
         "displayvell":1,"store_id":"77"},
        {"id":502,"title":"New B","lang":"en","cata_id":"2","del":"0","lastupdate":"20","img_update":"50",
         "app_pro_key":"b:app","app_img":"/img/502.png"},
        {"id":503,"title":"Older C","lang":"en","cata_id":"2","del":"0","lastupdate":"40","app_pro_key":"c:app"},
        {"id":504,"title":"D","lang":"en","cata_id":"2","del":"1","lastupdate":"20","app_pro_key":"d:app"},
        {"title":"no id","lang":"en"}, "not an object", {"id":{},"title":"bad id","lang":"en"}])");
    server.route("/en/img/501.png", Response{200, "PNG-A", "image/png"});
    server.route("/en/img/501d.png", Response{200, "PNG-AD", "image/png"});

    // Waits on both the stamp and the dark logo, because logos are fetched only after the merge
    // ends.
    store.checkBySettingLastUpdate(1);
    ASSERT_TRUE(spinUntil([&] {
        return stamped("v_key_update_app_info_4_en_1") && readFile(root() + "/logo/501/iconDark.png") == "PNG-AD";
    }));

    const auto fetch = server.requestsFor("/en/api/box.php");
    ASSERT_EQ(fetch.size(), 1u);
    // The list request carries the stored mark of 100, not the server's 200.
    EXPECT_EQ(fetch[0].query, "isNew=1&id=1&lang=en&lastupdate=100");
    EXPECT_EQ(server.requestsFor("/en/api/lastupdate.php").at(0).query, "id=1");
    Ref<SingleApp> a = store.getAppByServerID(501, "en");
    EXPECT_EQ(a->appName(), "New A");
    EXPECT_EQ(a->appLogo(), "logo/501/icon.png");
    EXPECT_EQ(a->appDarkLogo(), "logo/501/iconDark.png");
    EXPECT_EQ(a->boxID(), 1);
    // display "3", given as text, is stored as the number 3, and store_id "77" is stored as is.
    EXPECT_EQ(a->displayIndex(), 3);
    EXPECT_EQ(a->displayvell(), "1");
    EXPECT_EQ(a->storeID(), "77");
    EXPECT_EQ(readFile(root() + "/logo/501/icon.png"), "PNG-A");
    Ref<SingleApp> b = store.getAppByServerID(502, "en");
    EXPECT_EQ(b->appName(), "New B");
    EXPECT_EQ(b->appLogo(), "logo/502/icon.png");  // logo mark not newer: path kept, nothing fetched
    EXPECT_TRUE(server.requestsFor("/en/img/502.png").empty());
    EXPECT_EQ(store.getAppByServerID(503, "en")->appName(), "Old C");
    std::vector<int32_t> listed;
    for (const auto& app : store.getDataFromLocal("en", 1, 2)) listed.push_back(app->appServerID());
    EXPECT_EQ(listed, (std::vector<int32_t>{503, 502, 501}));  // 504 deleted
    auto count = db->executeQuery("SELECT COUNT(*) AS n FROM Apps_Info");
    ASSERT_TRUE(count.next());
    // Four rows: the three seeded apps plus the new 501; 504 stays in the table though it no
    // longer lists, and the malformed entries add nothing.
    EXPECT_EQ(count.intForColumn("n"), 4);
    // After the merge the stored mark becomes the server's 200.
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 200);
    EXPECT_EQ(Settings::standardSettings().dateForKey("v_key_update_app_info_4_en_1")->secondsSince1970,
        clock.currentDate().secondsSince1970);
    // Each line must appear somewhere in the captured log; logged matches substrings, so their
    // order is not checked.
    for (const char* line : {"全局最后更新时间有变更,需要去服务器更新数据.", "服务器图标有更新.The app name is : New A",
             "保存操作.The app name is : New A", "更新操作.The app name is : New B",
             "更新操作.The app name is : D", "同步服务器数据结束,开始异步Down所有产品的图标", "Down Image Success."})
        EXPECT_TRUE(logged(line)) << line;
}

// Equal marks (100 and 100) must end the sync after the mark check: no list request and no stamp.
TEST_F(SyncTest, EqualMarksMakeNoFetchAndNoStamp) {
    server.route("/en/api/lastupdate.php", R"({"lastupdate":100})");
    server.route("/en/api/box.php", "[]");
    store.checkBySettingLastUpdate(13);
    // Waits for the mark request, then spins further so that a list request, if one followed,
    // would have time to show up.
    ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    spinFor(200);
    EXPECT_TRUE(server.requestsFor("/en/api/box.php").empty());
    EXPECT_FALSE(stamped("v_key_update_app_info_4_en_13"));
}

// Each case resets the mark and stamp, fetches box 13 with a new mark of 300, and checks whether
// the mark advanced and which refusal was logged.
TEST_F(SyncTest, FetchRepliesOfAnotherShapeAdvanceTheMarkButUnreadableOnesAndErrorsDoNot) {
    struct Case {
        Response reply;
        bool advances;
        const char* refused;  // the reason logged for a reply that is refused, or nothing
    };
    // Empty bodies and JSON objects count as nothing new and advance the mark; the object is still
    // logged as refused. HTTP errors and garbled transport advance nothing and log no refusal.
    const Case cases[] = {
        {Response{200, ""}, true, nullptr},
        {Response{200, "garbage"}, false, "not JSON: illegal value"},
        {Response{200, std::string(1000000, '[')}, false, "not JSON: too deeply nested document"},  // parsed aside
        {Response{200, "[\"caf\xE9\"]"}, false, "not UTF-8 text"},
        {Response{200, R"([{"id":1,"lang":"en","title":"cut)"}, false, "not JSON: "},
        {Response{200, R"({"id":1,"title":"object, not a list"})"}, true, "not a list"},
        {Response{500, "<html>down for maintenance</html>", "text/html"}, false, nullptr},
        {Response{200, "", "", 0, Response::Mode::Garbage}, false, nullptr},
    };
    for (const Case& c : cases) {
        // Only the first 40 characters go into failure messages, so the million-bracket body
        // cannot flood the output.
        const std::string body = c.reply.body.substr(0, 40);
        // Advancing cases change both the mark and the stamp, so both are reset before every case.
        ASSERT_TRUE(db->executeUpdate("UPDATE Setting_Info SET lastUpdate = 100"));
        Settings::standardSettings().removeObjectForKey("v_key_update_app_info_4_en_13");
        LogCapture::lines().clear();
        server.route("/en/api/box.php", c.reply);
        store.getDataFromServer("en", 13, 300);
        // Advancing cases wait for the stamp, the others for a refusal or the request failure
        // line; the wait is longer so the deeply nested body has time to be parsed.
        ASSERT_TRUE(spinUntil([&] {
            if (c.advances) return stamped("v_key_update_app_info_4_en_13");
            return logged(refusal) || logged("Get Data From Server is Faild. The error is : ");
        }, 20000)) << body;
        // Worked: an advancing case stores the call's 300, any other case keeps the seeded 100.
        EXPECT_EQ(store.getSettingLastupdate("en", 13), c.advances ? 300 : 100) << body;
        EXPECT_EQ(stamped("v_key_update_app_info_4_en_13"), c.advances) << body;
        // A refused reply logs exactly one refusal line; a transport or HTTP failure logs none.
        EXPECT_EQ(linesWith(refusal), c.refused ? 1 : 0) << body << "\n" << log.text();
        if (c.refused) {
            // The refusal names the full request, query included, e.g.
            // isNew=1&id=13&lang=en&lastupdate=100, followed by the reason.
            const std::string request = server.baseUrl() + "/en/api/box.php?isNew=1&id=13&lang=en&lastupdate=100";
            EXPECT_TRUE(logged(refusal + request + ": " + c.refused)) << body << "\n" << log.text();
        }
    }
    // No case inserts an app: the only reply holding an app is an object, not a list.
    auto count = db->executeQuery("SELECT COUNT(*) AS n FROM Apps_Info");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.intForColumn("n"), 0);
}

// A list that cannot be read keeps its mark (and stamp), so the next sync asks for it again.
TEST_F(SyncTest, UnreadableListIsFetchedAgainAtTheNextSync) {
    // The sync and mark callables let the same loop drive the box path and the recommended path.
    struct Case {
        const char* path;
        std::function<void()> sync;
        std::function<int32_t()> mark;
        const char* stamp;  // null: the list has no stamp
    };
    // The box list has a stamp to check; the recommended list has none.
    const Case cases[] = {
        {"/en/api/box.php", [&] { store.checkBySettingLastUpdate(1); },
            [&] { return store.getSettingLastupdate("en", 1); }, "v_key_update_app_info_4_en_1"},
        {"/en/api/rec.php", [&] { store.checkRecSettingLastUpdate(1); },
            [&] { return store.getRecSettingLastupdate("en", 1); }, nullptr},
    };
    // A global mark of 200 makes each check fetch its list.
    server.route("/en/api/lastupdate.php", R"({"lastupdate":200})");
    for (const Case& c : cases) {
        // HTML, cut JSON and a byte that is not UTF-8 must each be refused and keep the mark at
        // 100, so the next sync asks again.
        for (const char* unreadable : {"<html>busy</html>", R"([{"id":31,"lang":"en","tit)", "[\"\xFF\"]"}) {
            LogCapture::lines().clear();
            server.route(c.path, unreadable);
            c.sync();
            ASSERT_TRUE(spinUntil([&] { return logged(refusal); })) << c.path << " " << unreadable;
            EXPECT_EQ(c.mark(), 100) << c.path << " " << unreadable;
            if (c.stamp) {
                EXPECT_FALSE(stamped(c.stamp)) << unreadable;
            }
        }
        // Clears app 31 left by the previous path, so the lookup below shows this path's own
        // merge.
        ASSERT_TRUE(db->executeUpdate("DELETE FROM Apps_Info"));
        server.route(c.path, R"([{"id":31,"lang":"en","title":"Late","app_pro_key":"late:app"}])");
        c.sync();
        // A readable list finally moves the mark to the global 200.
        ASSERT_TRUE(spinUntil([&] { return c.mark() == 200; })) << c.path;
        EXPECT_EQ(store.getAppByServerID(31, "en")->appName(), "Late") << c.path;
        if (c.stamp) {
            EXPECT_TRUE(stamped(c.stamp));
        }
    }
}

// A single-row reply that cannot be read writes no stamp, so the refresh runs again at its next
// trigger; an empty body or JSON of another shape counts as nothing new and is stamped.
TEST_F(SyncTest, UnreadableRepliesWriteNoStampButEmptyOrOtherShapesDo) {
    struct Refresh {
        const char* path;
        std::function<void()> call;
        const char* stamp;
    };
    // Seven single-row refreshes; the two app-lang-ad calls share one stamp key.
    const Refresh refreshes[] = {
        {"/en/api/about.php", [&] { store.checkIntroIsUpdateByLanguage("en"); },
            "v_key_update_nimbolo_about_info_4_en"},
        {"/en/api/app-lang-ad.php", [&] { store.getAdTypeFromServer(900, 1); }, "v_key_update_ad_show_4_en"},
        {"/en/api/app-lang-ad.php", [&] { store.getADInfoFromServer(900, 1); }, "v_key_update_ad_show_4_en"},
        {"/en/api/theme.php", [&] { store.getNimboloThemeFromServer("en"); }, "v_key_update_nimbolo_theme_4_en"},
        {"/en/api/apps_url.php", [&] { store.getAllAppsUrlfromServer(); }, "v_key_4_all_apps_url"},
        {"/en/api/box_ad.php", [&] { store.getCarGoingAdfromServer("en"); }, "v_key_car_going_ad_4_en"},
        {"/en/api/notify.php", [&] { store.getNotifyDataFromServer(1); }, "v_key_update_notify_info_4_en_1"},
    };
    struct Reply {
        const char* body;
        bool stamps;
        bool refused;  // one line names the request and why
    };
    // HTML, cut JSON and a byte that is not UTF-8 are refused and unstamped; an empty body and a
    // list are stamped silently; null and 42 are stamped but still logged as refused.
    const Reply replies[] = {
        {"<html>busy</html>", false, true}, {R"({"url":"http://cut)", false, true},
        {"{\"lastupdate\":\"\xFF\"}", false, true}, {"", true, false}, {"[1,2]", true, false},
        {"null", true, true}, {"42", true, true},
    };
    for (const Refresh& r : refreshes) {
        for (const Reply& reply : replies) {
            LogCapture::lines().clear();
            // Clearing the stamp first makes the check below reflect only this call.
            Settings::standardSettings().removeObjectForKey(r.stamp);
            server.route(r.path, reply.body);
            r.call();
            ASSERT_TRUE(spinUntil([&] { return stamped(r.stamp) || logged(refusal); })) << r.path << " " << reply.body;
            EXPECT_EQ(stamped(r.stamp), reply.stamps) << r.path << " " << reply.body;
            EXPECT_EQ(linesWith(refusal), reply.refused ? 1 : 0) << r.path << " " << reply.body;
            // The refusal line must name this refresh's own request: the server base, the path,
            // then its query.
            EXPECT_EQ(linesWith(refusal + server.baseUrl() + r.path + "?"), reply.refused ? 1 : 0)
                << r.path << " " << reply.body << "\n" << log.text();
        }
    }
}

// Box 13's recommended list is asked with cataid=11 and writes only the recommended mark.
TEST_F(SyncTest, RecommendedListOfBox13AsksCategory11AndKeepsItsOwnMark) {
    // The mark arrives as the text "250" and is still read as a number.
    server.route("/en/api/lastupdate.php", R"({"lastupdate":"250"})");
    server.route("/en/api/rec.php",
        R"([{"id":77,"title":"Rec","lang":"en","cata_id":"11","del":"0","displayvell":"1","app_parame":"p"}])");
    store.checkRecSettingLastUpdate(13);
    ASSERT_TRUE(spinUntil([&] { return store.getRecSettingLastupdate("en", 13) == 250; }));
    // The recommended request carries the seeded recommended mark of 100.
    EXPECT_EQ(server.requestsFor("/en/api/rec.php").at(0).query, "id=13&cataid=11&lang=en&lastupdate=100");
    Ref<SingleApp> rec = store.getAppByServerID(77, "en");
    // The app's type comes from the record's cata_id, "11".
    EXPECT_EQ(rec->appType(), "11");
    EXPECT_EQ(rec->displayvell(), "");  // not read from a recommended list
    EXPECT_EQ(rec->appParame(), "");
    // The box mark stays at 100 and no box stamp is written; the recommended sync keeps its own
    // mark.
    EXPECT_EQ(store.getSettingLastupdate("en", 13), 100);
    EXPECT_FALSE(stamped("v_key_update_app_info_4_en_13"));
    EXPECT_TRUE(logged("推荐数据有更新,需要去服务器更新数据."));
}

// 601 is new but already has both logos on disk; 602's logo mark rises from 5 to 9, so both its
// logos are fetched again.
TEST_F(SyncTest, LogosOnDiskServeNewAppsAndNewerMarksFetchBothAgain) {
    const std::string kept = root() + "/logo/601/icon.png";
    std::filesystem::create_directories(root() + "/logo/601");
    std::ofstream(kept) << "OLD";
    std::ofstream(root() + "/logo/601/iconDark.png") << "OLD-DARK";
    // 602 is stored with a logo mark of 5, below the reply's img_update of 9.
    insertApp("appServerID, appLanguage, appName, appKey, lastUpdate, logoLastUpdate, appLogo",
        {602, "en", "Two", "two:app", 3, 5, "logo/602/icon.png"});
    server.route("/en/api/box.php", R"([
        {"id":601,"title":"One","lang":"en","app_pro_key":"one:app","img_update":5,
         "app_img":"/img/601.png","app_img_dark":"/img/601d.png"},
        {"id":602,"title":"Two","lang":"en","app_pro_key":"two:app","lastupdate":4,"img_update":9,
         "app_img":"/img/602.png","app_img_dark":"/img/602d.png"}])");
    server.route("/en/img/602.png", Response{200, "NEW", "image/png"});
    server.route("/en/img/602d.png", Response{200, "NEW-DARK", "image/png"});
    std::filesystem::create_directories(root() + "/logo/602");
    // A stale 602 logo on disk must be overwritten, not kept as 601's files are.
    std::ofstream(root() + "/logo/602/icon.png") << "STALE";

    // Fetching the list directly with mark 200 skips the global mark check.
    store.getDataFromServer("en", 1, 200);
    ASSERT_TRUE(spinUntil([&] {
        return readFile(root() + "/logo/602/icon.png") == "NEW" && readFile(root() + "/logo/602/iconDark.png") == "NEW-DARK";
    }));
    EXPECT_EQ(store.getAppByServerID(601, "en")->appLogo(), "logo/601/icon.png");
    EXPECT_TRUE(server.requestsFor("/en/img/601.png").empty());
    EXPECT_TRUE(server.requestsFor("/en/img/601d.png").empty());
    // 601's file is byte-for-byte as written before the sync.
    EXPECT_EQ(readFile(kept), "OLD");
}

TEST_F(SyncTest, ServerDownOrGarbageLeavesTheCatalogueAndLogsEachFailureOnce) {
    Reachability::setProbe([] {  // the theme check asks only on the local network
        return Reachability::Statuses{NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi};
    });
    std::string host;  // where the calls that take a whole address send it
    // Each store call is paired with the failure line it must log; the lines carry the error text
    // after their prefix.
    const std::pair<std::function<void()>, const char*> calls[] = {
        {[&] { store.checkBySettingLastUpdate(1); }, "Check Setting LastUpdate is Faild. The error is : "},
        {[&] { store.getDataFromServer("en", 1, 300); }, "Get Data From Server is Faild. The error is : "},
        {[&] { store.checkRecSettingLastUpdate(1); }, "Check Rec Setting LastUpdate is Faild. The error is : "},
        {[&] { store.getRecDataFromServer("en", 1, 300); }, "Get Rec Data From Server is Faild. The error is : "},
        {[&] { store.checkIntroIsUpdateByLanguage("en"); }, "Check Nimbolo Intro LastUpdate is Faild. The error is : "},
        {[&] { store.getADInfoFromServer(900, 1); }, "Get AD From Server is Faild. The error is : "},
        {[&] { store.getNimboloThemeFromServer("en"); }, "Get Theme Data From Server is Faild. The error is : "},
        {[&] { store.getAllAppsUrlfromServer(); }, "Get All Apps Url From Server is Faild. The error is : "},
        {[&] { store.getCarGoingAdfromServer("en"); }, "Get Car Going AD From Server is Faild. The error is : "},
        {[&] { store.checkMalloraUrl(); }, "Get Shop Url From Server is Faild. The error is : "},
        {[&] { store.checkWallpaperFromWifi(); }, "Check Start Animate From Server is Faild. The error is : "},
        {[&] { store.getWallpaperImageFromUrl(host + "/theme.zip"); },
            "Get Start Animate Zip From Server is Faild. The error is : "},
        {[&] { store.checkNimboloAdSupport(); }, "Get Own AD From Server is Faild. The error is : "},
        {[&] { store.getNotifyDataFromServer(1); }, "Get Notify Data From Server is Faild. The error is : "},
    };
    // Every path answers in Garbage mode, so in the second pass each call reaches the server and
    // still fails.
    for (const char* path : {"/en/api/lastupdate.php", "/en/api/box.php", "/en/api/rec.php", "/en/api/about.php",
             "/en/api/app-lang-ad.php", "/en/api/theme.php", "/en/api/apps_url.php", "/en/api/box_ad.php",
             "/en/api/eshop.php", "/en/api/checkstartanimate.php", "/theme.zip", "/en/api/box_ad2.php",
             "/en/api/notify.php"})
        server.route(path, Response{200, "", "", 0, Response::Mode::Garbage});
    // Two passes: a closed port makes each request fail to connect, then the test server's garbled
    // replies make each one fail after connecting.
    for (const std::string& base : {std::string("http://127.0.0.1:1/%@"), server.baseUrl() + "/%@"}) {
        pointAt(base);
        // Strips the trailing "/%@", three characters: the base with port 1 becomes just the
        // scheme, host and port.
        host = base.substr(0, base.size() - 3);
        LogCapture::lines().clear();
        for (const auto& [call, line] : calls) {
            call();
            EXPECT_TRUE(spinUntil([&] { return logged(line); })) << base << " " << line;
        }
        // Spins further so that any second failure line would have time to appear before the
        // counts.
        spinFor(100);
        for (const auto& [call, line] : calls) {
            // Each pass clears the log first, so exactly one line per call is expected in each
            // pass.
            EXPECT_EQ(linesWith(line), 1) << base << " " << line;
            EXPECT_FALSE(logged(std::string(line) + "\n")) << base << " " << line;  // the error's description follows
        }
    }
    // Clears the probe so later tests see the default reachability.
    Reachability::setProbe({});
    // Nothing stored changed: both marks stay at 100, the intro, address and ad keep their old
    // values, and no stamp or purchase marker key was written.
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 100);
    EXPECT_EQ(store.getRecSettingLastupdate("en", 1), 100);
    EXPECT_EQ(store.getIntroByLanguage("en")->intro(), "Old text");
    EXPECT_EQ(store.getAllAppsUrl(), "http://old.example/all");
    EXPECT_EQ(store.getVellAdLastupdateByLang("en"), 5);
    for (const char* key : {"v_key_update_app_info_4_en_1", "v_key_update_nimbolo_about_info_4_en",
             "v_key_update_ad_show_4_en", "v_key_update_nimbolo_theme_4_en", "v_key_4_all_apps_url",
             "v_key_car_going_ad_4_en", "paid_download_for_key", "free_download_for_key"})
        EXPECT_TRUE(Settings::standardSettings().objectForKey(key).isNull()) << key;
}

// With a 360-minute limit the key becomes due only after more than 360 minutes.
TEST_F(SyncTest, ThrottleIsDueOnlyWhenStrictlyMoreMinutesHavePassed) {
    // A key that has never been stamped is due at once.
    EXPECT_TRUE(store.isNeedUpdate(360, "v_key_update_app_info_4_en_1"));
    store.setIsNeedUpdate("v_key_update_app_info_4_en_1");
    // Worked: 359 minutes is not due, 360 minutes exactly is not due, 361 minutes is due.
    const std::pair<double, bool> steps[] = {{359 * 60, false}, {60, false}, {60, true}};
    for (const auto& [seconds, due] : steps) {
        clock.advance(seconds);
        EXPECT_EQ(store.isNeedUpdate(360, "v_key_update_app_info_4_en_1"), due) << clock.now();
    }
}

TEST_F(SyncTest, AboutTextAllAppsAddressCarAdAndThemeAreRefreshed) {
    // The escaped entities must be stored as received, as the check below shows.
    server.route("/en/api/about.php", R"({"lastupdate":"9","intro":"New &lt;br /&gt; text"})");
    server.route("/en/api/apps_url.php", R"({"url":"http://store.example/all","lastupdate":12})");
    // An empty app_id is stored as appServerID 0, and the image is saved to en/car.going.ad.png
    // under the root.
    server.route("/en/api/box_ad.php", R"({"app_id":"","lang":"en","ad_img":"/ad/car.png","ad_url":"http://ad.example",
        "ad_name":"Car","lastupdate":"7"})");
    server.route("/en/ad/car.png", Response{200, "CARPNG", "image/png"});
    server.route("/en/api/theme.php", R"({"theme_id":7})");
    // Asked for "ja", yet the request below carries lang=en and the en intro and stamp change.
    store.checkIntroIsUpdateByLanguage("ja");
    store.getAllAppsUrlfromServer();
    store.getCarGoingAdfromServer("en");
    store.getNimboloThemeFromServer("en");
    ASSERT_TRUE(spinUntil([&] {
        return stamped("v_key_update_nimbolo_about_info_4_en") && stamped("v_key_4_all_apps_url") &&
            stamped("v_key_update_nimbolo_theme_4_en") && readFile(root() + "/en/car.going.ad.png") == "CARPNG";
    }));
    EXPECT_EQ(server.requestsFor("/en/api/about.php").at(0).query, "lang=en");
    // The all-apps request carries id=1 and the seeded mark of 5.
    EXPECT_EQ(server.requestsFor("/en/api/apps_url.php").at(0).query, "id=1&lastupdate=5");
    // The car ad request carries the Vell_Ad mark of 5.
    EXPECT_EQ(server.requestsFor("/en/api/box_ad.php").at(0).query, "box_flag=iphone&lang=en&lastupdate=5");
    EXPECT_EQ(server.requestsFor("/en/api/theme.php").at(0).query, "id=1&lang=en");
    EXPECT_EQ(store.getIntroByLanguage("en")->intro(), "New &lt;br /&gt; text");
    EXPECT_EQ(store.getIntroByLanguage("en")->lastupdate(), 9);
    EXPECT_EQ(store.getAllAppsUrl(), "http://store.example/all");
    EXPECT_EQ(store.getAppsUrlLastupdate(), 12);
    Ref<VellAdModel> ad = store.getVellAdModelByLang("en");
    EXPECT_EQ(ad->adPath(), "en/car.going.ad.png");
    EXPECT_EQ(ad->adUrl(), "http://ad.example");
    EXPECT_EQ(ad->appServerID(), 0);
    EXPECT_EQ(store.getVellAdLastupdateByLang("en"), 7);
    // The numeric theme_id 7 is stored as the text "7" under a per-language key.
    EXPECT_EQ(Settings::standardSettings().stringForKey("nimbolo_theme_key_en"), "7");
    // The car ad stamp may land after its image file, so it gets its own wait.
    EXPECT_TRUE(spinUntil([&] { return stamped("v_key_car_going_ad_4_en"); }));
}

// Each case sets the stored ad_show, refreshes app 900, and checks which purchase marker is set.
TEST_F(SyncTest, AdInfoReplyChoosesThePurchaseMarker) {
    struct Case {
        Value oldShow;
        const char* newShow;
        const char* marker;
    };
    // Expected: stored "1" or "0" with new "0" sets the paid marker; nothing stored, or a new "1",
    // sets the free one.
    const Case cases[] = {{"1", "0", "paid_download_for_key"}, {"0", "0", "paid_download_for_key"},
        {Value(), "0", "free_download_for_key"}, {"0", "1", "free_download_for_key"}};
    for (const Case& c : cases) {
        // Rebuilds app 900 so every case starts from its own stored ad_show.
        ASSERT_TRUE(db->executeUpdate("DELETE FROM Apps_Info"));
        insertApp("appServerID, appLanguage, appKey, adShow", {900, "en", "own:app", c.oldShow});
        // Both markers and the stamp are cleared, so boolForKey reflects this case alone.
        for (const char* key : {"paid_download_for_key", "free_download_for_key", "v_key_update_ad_show_4_en"})
            Settings::standardSettings().removeObjectForKey(key);
        server.route("/en/api/app-lang-ad.php", std::string(R"({"id":900,"ad_show":")") + c.newShow +
                R"(","ad_frame_show":"1","ad_type":"2","ad_frame_type":"3","ad_img_lastupdate":44})");
        store.getADInfoFromServer(900, 3);
        ASSERT_TRUE(spinUntil([&] { return stamped("v_key_update_ad_show_4_en"); }));
        EXPECT_TRUE(Settings::standardSettings().boolForKey(c.marker)) << c.oldShow.stringValue() << c.newShow;
        Ref<SingleApp> own = store.getAppByServerID(900, "en");
        EXPECT_EQ(own->adShow(), c.newShow);
        EXPECT_EQ(own->adType(), "2");
        EXPECT_EQ(own->adImgLastupdate(), 44);
    }
    // The first request carries lastupdate=3, the call's second argument.
    EXPECT_EQ(server.requestsFor("/en/api/app-lang-ad.php").at(0).query, "isNew=1&id=900&lang=en&lastupdate=3");
}

// Image addresses that name another host, a save path that climbs out of the root, an empty save
// path and an absolute address must all be refused without a request.
TEST_F(SyncTest, HostileImagePathsAreRefused) {
    // A path starting with "//" names another host, and so does the "@" form of the dark logo.
    server.route("/en/api/box.php", R"([{"id":5,"title":"Evil","lang":"en","app_pro_key":"e:app","img_update":9,
        "app_img":"//evil.example/x.png","app_img_dark":"@evil.example/y.png"}])");
    // The language is used in the ad's save path, so this one would climb out of the root.
    server.route("/en/api/box_ad.php", R"({"lang":"../../escape","ad_img":"/ad/car.png","lastupdate":"9"})");
    server.route("/en/img/ok.png", Response{200, "OK", "image/png"});
    store.getDataFromServer("en", 1, 200);
    store.getCarGoingAdfromServer("en");
    // Only the save path is hostile here; the source path is plain.
    store.downloadAppServerImage(5, "/img/ok.png", "../../outside.png");
    store.downloadAppServerImage(5, "/img/ok.png", "");
    store.downloadAppServerImage(5, "http://evil.example/ok.png", "logo/5/icon.png");
    ASSERT_TRUE(spinUntil([&] { return stamped("v_key_update_app_info_4_en_1") && stamped("v_key_car_going_ad_4_en"); }));
    spinFor(100);
    EXPECT_EQ(store.getAppByServerID(5, "en")->appName(), "Evil");  // the app itself is kept
    // Only API requests reached the server: no image was asked, not even the plain one.
    for (const auto& request : server.requests())
        EXPECT_TRUE(request.path.rfind("/en/api/", 0) == 0) << request.path;
    EXPECT_FALSE(std::filesystem::exists(Paths::cachesPath() + "/outside.png"));
    EXPECT_FALSE(std::filesystem::exists(root() + "/../../escape"));
    // The ad with the climbing language is not stored, so its mark stays at the seeded 5.
    EXPECT_EQ(store.getVellAdLastupdateByLang("en"), 5);
    EXPECT_TRUE(logged("Refused image download"));
}

// Each malformed member must skip the whole record, leaving app 700 as stored and logging the
// member's name.
TEST_F(SyncTest, AppRecordsWithAMalformedIdentityOrFieldAreSkippedAndChangeNoRow) {
    insertApp("appServerID, appLanguage, appName, appKey, boxID, isDelete, lastUpdate", {700, "en", "Stored", "s:app", 1, 0, 10});
    // Each case replaces one member of a record that would otherwise update app 700.
    const std::pair<const char*, const char*> cases[] = {
        {"id", "true"}, {"id", "1e30"}, {"id", "-2147483649"}, {"id", "2147483648"}, {"id", "\"12abc\""},
        {"id", "7.5"}, {"id", "null"}, {"id", "\"\""}, {"lang", "[\"en\"]"}, {"lang", "\"fr\""}, {"lang", "5"},
        {"app_pro_key", "12"}, {"app_pro_key", "[\"s:app\"]"}, {"title", "{\"x\":1}"}, {"intro", "[1,2]"},
        {"lastupdate", "[30]"},
    };
    // Each case swaps one member of a record that would otherwise rename app 700.
    for (const auto& [member, value] : cases) {
        std::map<std::string, std::string> record = {{"id", "700"}, {"lang", "\"en\""}, {"title", "\"Changed\""},
            {"app_pro_key", "\"s:app\""}, {"lastupdate", "20"}};
        record[member] = value;
        std::string json = "[{";
        // The comma is added only after "[{" (two characters); std::map orders the keys by name,
        // which does not matter to JSON.
        for (const auto& [key, text] : record) json += (json.size() > 2 ? "," : "") + ("\"" + key + "\":" + text);
        server.route("/en/api/box.php", json + "}]");
        Settings::standardSettings().removeObjectForKey("v_key_update_app_info_4_en_1");
        LogCapture::lines().clear();
        store.getDataFromServer("en", 1, 200);
        ASSERT_TRUE(spinUntil([&] { return stamped("v_key_update_app_info_4_en_1"); })) << json;
        auto rows = db->executeQuery("SELECT COUNT(*) AS n FROM Apps_Info");
        ASSERT_TRUE(rows.next());
        // Still one row: a skipped record inserts nothing either.
        EXPECT_EQ(rows.intForColumn("n"), 1) << json;
        Ref<SingleApp> stored = store.getAppByServerID(700, "en");
        EXPECT_EQ(stored->appName(), "Stored") << json;
        EXPECT_EQ(stored->appKey(), "s:app") << json;
        EXPECT_TRUE(logged("Skipped a malformed app record from the server: bad \"" + std::string(member) + "\"")) << json;
    }
    // Decimal text is an id too, and the extremes of 32 bits are ids.
    server.route("/en/api/box.php", R"([{"id":"700","lang":"en","title":"Changed","app_pro_key":"s:app","lastupdate":20},
        {"id":-2147483648,"lang":"ja","title":"Low"},{"id":"2147483647","lang":"zh-Hant","title":"High"}])");
    Settings::standardSettings().removeObjectForKey("v_key_update_app_info_4_en_1");
    store.getDataFromServer("en", 1, 200);
    ASSERT_TRUE(spinUntil([&] { return stamped("v_key_update_app_info_4_en_1"); }));
    EXPECT_EQ(store.getAppByServerID(700, "en")->appName(), "Changed");
    EXPECT_EQ(store.getAppByServerID(INT32_MIN, "ja")->appName(), "Low");
    EXPECT_EQ(store.getAppByServerID(INT32_MAX, "zh-Hant")->appName(), "High");
}

// Single-row replies whose members have the wrong type or value, or that cannot be read, must
// leave every stored value as seeded.
TEST_F(SyncTest, MalformedSingleRowRepliesKeepWhatIsStored) {
    insertApp("appServerID, appLanguage, appKey, adShow, adType", {900, "en", "own:app", "1", "4"});
    ASSERT_TRUE(db->executeUpdate("DELETE FROM Notify_Info"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO Notify_Info (lang, boxID, appServerID, notifyImg, imgPath) "
                                  "VALUES ('en', 1, 3, '/n.png', 'en/1/notify-img.png')"));
    struct Case {
        const char* path;
        const char* body;
        std::function<void()> call;
        const char* stamp;
        const char* refused = nullptr;  // the reason logged for a reply that is refused
    };
    // Image fields given as lists or objects, app ids that are not whole numbers, and marks given
    // as lists or objects are malformed; the last two cases cannot be read at all.
    const Case cases[] = {
        {"/en/api/box_ad.php", R"({"lang":"en","ad_img":["/ad/new.png"],"lastupdate":"9"})",
            [&] { store.getCarGoingAdfromServer("en"); }, "v_key_car_going_ad_4_en"},
        {"/en/api/box_ad.php", R"({"lang":"en","ad_img":{"src":"/ad/new.png"},"lastupdate":"9"})",
            [&] { store.getCarGoingAdfromServer("en"); }, "v_key_car_going_ad_4_en"},
        {"/en/api/box_ad.php", R"({"lang":"en","app_id":"x1","ad_img":"/ad/new.png","lastupdate":"9"})",
            [&] { store.getCarGoingAdfromServer("en"); }, "v_key_car_going_ad_4_en"},
        {"/en/api/box_ad.php", R"({"lang":"en","app_id":true,"ad_img":"/ad/new.png","lastupdate":"9"})",
            [&] { store.getCarGoingAdfromServer("en"); }, "v_key_car_going_ad_4_en"},
        {"/en/api/app-lang-ad.php", R"({"id":"900x","ad_show":"0","ad_type":"2"})",
            [&] { store.getADInfoFromServer(900, 1); }, "v_key_update_ad_show_4_en"},
        {"/en/api/app-lang-ad.php", R"({"id":900,"ad_show":["0"],"ad_type":"2"})",
            [&] { store.getADInfoFromServer(900, 1); }, "v_key_update_ad_show_4_en"},
        {"/en/api/notify.php", R"({"apps_id":4,"app_img":["/evil.png"]})", [&] { store.getNotifyDataFromServer(1); },
            "v_key_update_notify_info_4_en_1"},
        {"/en/api/apps_url.php", R"({"url":"http://store.example/all","lastupdate":[12]})",
            [&] { store.getAllAppsUrlfromServer(); }, "v_key_4_all_apps_url"},
        {"/en/api/about.php", R"({"lastupdate":{"a":9},"intro":"New"})",
            [&] { store.checkIntroIsUpdateByLanguage("en"); }, "v_key_update_nimbolo_about_info_4_en"},
        {"/en/api/about.php", "<html>New</html>", [&] { store.checkIntroIsUpdateByLanguage("en"); },
            "v_key_update_nimbolo_about_info_4_en", "?lang=en: not JSON: illegal value at byte"},
        {"/en/api/apps_url.php", "{\"url\":\"http://store.example/\xFF\",\"lastupdate\":12}",
            [&] { store.getAllAppsUrlfromServer(); }, "v_key_4_all_apps_url", "?id=1&lastupdate=5: not UTF-8 text"},
    };
    for (const Case& c : cases) {
        LogCapture::lines().clear();
        server.route(c.path, c.body);
        Settings::standardSettings().removeObjectForKey(c.stamp);
        c.call();
        // Refused cases wait for the refusal line, the others for their stamp.
        ASSERT_TRUE(spinUntil([&] { return c.refused ? logged(refusal) : stamped(c.stamp); })) << c.body;
        EXPECT_EQ(stamped(c.stamp), !c.refused) << c.body;  // a reply that cannot be read is not stamped
        auto ad = db->executeQuery("SELECT adImg, appServerID FROM Vell_Ad WHERE lang = 'en'");
        ASSERT_TRUE(ad.next());
        // Ad image, app id and mark are checked after every case, since any refresh could touch
        // them.
        EXPECT_EQ(ad.stringForColumn("adImg"), "/old.png") << c.body;
        EXPECT_EQ(ad.intForColumn("appServerID"), 0) << c.body;
        EXPECT_EQ(store.getVellAdLastupdateByLang("en"), 5) << c.body;
        EXPECT_EQ(store.getAppByServerID(900, "en")->adShow(), "1") << c.body;
        EXPECT_EQ(store.getAppByServerID(900, "en")->adType(), "4") << c.body;
        EXPECT_EQ(store.getNotifyData(1, "en")->notifyImg(), "/n.png") << c.body;
        EXPECT_EQ(store.getAllAppsUrl(), "http://old.example/all") << c.body;
        EXPECT_EQ(store.getIntroByLanguage("en")->intro(), "Old text") << c.body;
        // Only the two unreadable replies log a refusal, naming the path, query and reason.
        EXPECT_EQ(linesWith(refusal), c.refused ? 1 : 0) << c.body << "\n" << log.text();
        if (c.refused) {
            EXPECT_TRUE(logged(refusal + server.baseUrl() + c.path + c.refused)) << c.body << "\n" << log.text();
        }
    }
    // No malformed image field led to a request.
    EXPECT_TRUE(server.requestsFor("/en/ad/new.png").empty());
    EXPECT_TRUE(server.requestsFor("/en/evil.png").empty());
}

// Paths are accepted only when none of their segments is "." or "..", whether plain or
// percent-encoded, and when they name no other host.
TEST(ServerPath, DotSegmentsPlainOrEscapedCannotLeaveTheBasePath) {
    // Accepted: ".." inside a name, an encoded space, and ".." after "?". Refused: encoded
    // slashes, backslashes or NUL, a raw space, a leading "//", and no leading slash.
    const std::pair<const char*, bool> cases[] = {
        {"/img/1.png", true}, {"/img/a..b/x.png", true}, {"/img/my%20logo.png", true}, {"/api/x.php?p=../y", true},
        {"/../../x", false}, {"/img/../x", false}, {"/img/./x", false}, {"/img/..", false}, {"/%2e%2e/x", false},
        {"/%2E%2e/x", false}, {"/img/%2e/x", false}, {"/img%2f..%2fx", false}, {"/img/%5c..", false},
        {"/img/%00x", false}, {"//evil.example/x", false}, {"/a\\b", false}, {"/a b", false}, {"x.png", false},
    };
    for (const auto& [path, accepted] : cases) EXPECT_EQ(isServerRelativePath(path), accepted) << path;
}

TEST_F(SyncTest, RepliesOverALimitOrRedirectedToAnotherHostChangeNothing) {
    // Saves the limits so that the end of the test can restore them.
    const DataBaseUtil::ReplyLimits standard = DataBaseUtil::replyLimits();
    // Tight limits: the padded list and the 1025-byte logo each exceed 1024 bytes.
    DataBaseUtil::setReplyLimits({1024, 1024, 1024, 0.3});
    HttpTestServer other;
    const std::string list = R"([{"id":801,"lang":"en","title":"Foreign","app_pro_key":"f:app","img_update":9,
        "app_img":"/img/801.png"}])";
    other.route("/en/api/box.php", list);
    other.route("/en/img/801.png", Response{200, "FOREIGN", "image/png"});
    // Sends the same list slowly, one piece every 20 units, so it is refused by time, not by size.
    Response dripping{200, list, "application/json"};
    dripping.mode = Response::Mode::Drip;
    dripping.dripIntervalMs = 20;
    // 1024 spaces go before the closing bracket, so the body stays valid JSON and only its size
    // refuses it.
    const std::string padded = list.substr(0, list.size() - 1) + std::string(1024, ' ') + "]";
    const std::pair<const char*, Response> cases[] = {
        {"dripping", dripping},
        {"too large", Response{200, padded, "application/json"}},
        {"redirected", HttpTestServer::redirectTo(other.baseUrl() + "/en/api/box.php")},
    };
    // Each reply must fail the request, log the refusal, and keep the mark at 100 with no stamp.
    for (const auto& [name, reply] : cases) {
        LogCapture::lines().clear();
        server.route("/en/api/box.php", reply);
        store.getDataFromServer("en", 1, 300);
        ASSERT_TRUE(spinUntil([&] { return logged("Get Data From Server is Faild. The error is : "); })) << name;
        EXPECT_TRUE(logged("HTTP request refused")) << name;
        EXPECT_EQ(store.getSettingLastupdate("en", 1), 100) << name;
        EXPECT_FALSE(stamped("v_key_update_app_info_4_en_1")) << name;
    }
    // A logo redirected to another host, or larger than the image limit, leaves the stored logo as it was.
    std::filesystem::create_directories(root() + "/logo/802");
    // The existing logo must survive both refused downloads.
    std::ofstream(root() + "/logo/802/icon.png") << "OWN";
    server.route("/en/img/802.png", HttpTestServer::redirectTo(other.baseUrl() + "/en/img/801.png"));
    server.route("/en/img/802big.png", Response{200, std::string(1025, 'L'), "image/png"});
    for (const char* path : {"/img/802.png", "/img/802big.png"}) {
        LogCapture::lines().clear();
        store.downloadAppServerImage(802, path, "logo/802/icon.png");
        ASSERT_TRUE(spinUntil([&] { return logged("Down Image From Server is Faild."); })) << path;
        EXPECT_EQ(readFile(root() + "/logo/802/icon.png"), "OWN") << path;
    }
    // The other server was never asked, so neither redirect was followed.
    EXPECT_TRUE(other.requests().empty());
    auto rows = db->executeQuery("SELECT COUNT(*) AS n FROM Apps_Info");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.intForColumn("n"), 0);
    // Restores the limits so later tests see the standard ones.
    DataBaseUtil::setReplyLimits(standard);
}

// The whole list is merged in slices inside one transaction: the store's own connection sees part
// of it while the test's connection sees nothing until the commit.
TEST_F(SyncTest, LargeListIsMergedInSlicesAsOneTransaction) {
    constexpr int kApps = 2500;  // about 300 KB: parsed on a thread of its own
    std::string list = "[";
    for (int id = 1; id <= kApps; ++id)
        list += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
            R"(,"lang":"en","title":"App with a name long enough to count","app_pro_key":"k)" + std::to_string(id) +
            R"(:app","cata_id":"2","del":"0","intro":"An introduction of some length for each app."})";
    server.route("/en/api/box.php", list + "]");
    // Both connections are polled with this helper; it returns -1 when the read fails while the
    // merge commits.
    const auto count = [](SqliteDatabase& connection) {
        auto rows = connection.executeQuery("SELECT COUNT(*) AS n FROM Apps_Info");
        return rows.next() ? rows.intForColumn("n") : -1;  // -1: busy while the merge commits
    };
    bool slicedAndUnseen = false;  // the store had merged part of the list while no other reader saw any
    bool partialSeen = false;      // another reader saw part of the list
    store.getDataFromServer("en", 1, 300);
    // Each spin reads both connections, catching the store mid-merge while the test's connection
    // still reads zero.
    ASSERT_TRUE(spinUntil([&] {
        const int merged = count(*store.openDbConnection());
        const int seen = count(*db);
        slicedAndUnseen = slicedAndUnseen || (merged > 0 && merged < kApps && seen == 0);
        partialSeen = partialSeen || (seen > 0 && seen < kApps);
        return stamped("v_key_update_app_info_4_en_1");
    }, 60000));
    EXPECT_TRUE(slicedAndUnseen);
    // The test's connection never saw a partial count, only zero and then all 2500.
    EXPECT_FALSE(partialSeen);
    EXPECT_EQ(count(*db), kApps);
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 300);
    // The last app, id 2500, carries key "k2500:app", so the list was merged to its end.
    EXPECT_EQ(store.getAppByServerID(kApps, "en")->appKey(), "k2500:app");
}

}  // namespace
