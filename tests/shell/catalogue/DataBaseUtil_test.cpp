/*
 * Exercises the catalogue store against a database file from the fixture, seeding rows with
 * insertListed and insertApp and reading them back through the store's queries. The tests cover
 * listing order and filters, the new-app count, the "server mark is newer than the stored one"
 * checks, keeping only the low 32 bits of wide integers, defaults for missing rows and files, and
 * binding language and key strings as data. Several tests change fixture state, the installed keys
 * or the current language, between calls, so a query's answer depends on that state when it runs.
 * The last two tests replace or delete the file under the store and check what later reads and
 * writes see.
 */
#include "tests/shell/DataBaseUtilFixture.h"

#include "shell/catalogue/CatalogueNumbers.h"

#include "platform/Settings.h"

namespace {

// Reduces a result list to its server IDs in result order, so an expectation can check ordering
// against one vector literal.
std::vector<int32_t> serverIDs(const std::vector<Ref<SingleApp>>& apps)
{
    std::vector<int32_t> ids;
    for (const auto& app : apps)
        ids.push_back(app->appServerID());
    return ids;
}

TEST_F(CatalogueTest, ListingOrdersByDisplayIndexThenServerIDDescendingAndFilters)
{
    // Arguments are server ID, language, box, type and display index, then optional isDelete and
    // key. Rows 10 to 13 differ only in display index and server ID, so their order shows both
    // sort keys.
    insertListed(10, "en", 1, 2, 2);
    insertListed(11, "en", 1, 2, 1);
    insertListed(12, "en", 1, 2, 2);
    insertListed(13, "en", 1, 2, 10);       // 10 sorts after 2 as a number
    insertListed(14, "en", 1, 2, 1, 1);     // deleted
    insertListed(15, "ja", 1, 2, 1);        // other language
    insertListed(16, "en", 13, 2, 1);       // other box
    insertListed(17, "en", 1, 3, 1);        // other category
    // Every value here is text, so this row checks that text columns still match the numeric
    // filters and sort by their numbers.
    insertApp("appServerID, appLanguage, boxID, appType, displayIndex, isDelete",
        { "18", "en", "1", "2", "3", "0" });  // everything as decimal text
    insertApp("appServerID, appLanguage, boxID, appType, displayIndex", { 19, "en", 1, "2", 1 });  // isDelete NULL

    // Index 1 holds only 11. Index 2 holds 12 and 10, higher server ID first. Index 3 is the text
    // row 18, and index 10 (row 13) comes last. Row 14 is deleted and rows 15 to 17 fall outside
    // the filter. Row 19 has display index 1 but is missing because its isDelete is NULL rather
    // than 0.
    EXPECT_EQ(serverIDs(store.getDataFromLocal("en", 1, 2)), (std::vector<int32_t> { 11, 12, 10, 18, 13 }));
    EXPECT_EQ(serverIDs(store.getDataFromLocal("ja", 1, 2)), (std::vector<int32_t> { 15 }));
    // A language with no rows gives an empty list rather than an error.
    EXPECT_TRUE(store.getDataFromLocal("zh-Hans", 1, 2).empty());
}

TEST_F(CatalogueTest, NewAppCountSpansBoxesAndSkipsInstalledAndDeletedApps)
{
    insertListed(1, "en", 1, 2, 1, 0, "a:one");
    insertListed(2, "en", 13, 2, 1, 0, "a:two");
    insertListed(3, "en", 1, 2, 1, 0, "a:three");
    insertListed(4, "en", 1, 2, 1, 1, "a:four");  // deleted
    insertListed(5, "ja", 1, 2, 1, 0, "a:five");
    insertListed(6, "en", 1, 4, 1, 0, "a:six");
    // Keys in installed are treated as already on the device, so they drop out of the count.
    installed = { "a:three" };

    // For en and type 2, rows 1 and 2 count whatever their box. Row 3 is installed, 4 is deleted,
    // 5 is another language and 6 another type, which gives 2.
    EXPECT_EQ(store.getNewAppNum("en", 2), 2);
    EXPECT_EQ(store.getNewAppNum("en", 4), 1);
    EXPECT_EQ(store.getNewAppNum("en", 9), 0);
    installed.clear();
    // With nothing installed, row 3 counts again, which gives 3.
    EXPECT_EQ(store.getNewAppNum("en", 2), 3);
}

TEST_F(CatalogueTest, NewerThanRule)
{
    struct Case {
        Value stored;
        int32_t server;
        bool newer;
    };
    // Each case writes the same mark to lastUpdate and logoLastUpdate, so both checks must agree.
    // The server mark is newer only when it is strictly greater than the stored one, compared as
    // signed numbers, with NULL read as 0 and text read as its number. For example, stored -3
    // against 7 is newer, but stored 7 against -3 is not.
    const Case cases[] = {
        { Value(), 0, false },   // no server mark: nothing is newer, even with nothing stored
        { 5, 0, false },
        { Value(), 7, true },    // fresh row
        { 0, 7, true },
        { 5, 7, true },
        { 7, 7, false },
        { 9, 7, false },
        { -3, 7, true },         // signed comparison
        { 7, -3, false },
        { "6", 7, true },        // stored as text
    };
    for (const Case& c : cases) {
        // Clearing the table means each case's lookup by key and language finds only the row
        // inserted next.
        ASSERT_TRUE(db->executeUpdate("DELETE FROM Apps_Info"));
        insertApp("appKey, appLanguage, lastUpdate, logoLastUpdate", { "k:a", "en", c.stored, c.stored });
        // checkBySingleAppLastUpdate looks rows up by appID, which is the new row's rowid.
        const int32_t appID = static_cast<int32_t>(db->lastInsertRowId());
        EXPECT_EQ(store.checkBySingleAppLastUpdate(appID, c.server), c.newer)
            << c.stored.stringValue() << " vs " << c.server;
        EXPECT_EQ(store.checkBySingleAppLogoLastUpdate("k:a", "en", c.server), c.newer)
            << c.stored.stringValue() << " vs " << c.server;
    }
    // An appID with no row behaves as stored 0, so the server mark 1 counts as newer.
    EXPECT_TRUE(store.checkBySingleAppLastUpdate(999, 1));  // no row: stored 0
}

TEST_F(CatalogueTest, LogoRuleTakesTheLastRowWithAMark)
{
    insertApp("appKey, appLanguage, logoLastUpdate", { "k:a", "en", 9 });
    insertApp("appKey, appLanguage, logoLastUpdate", { "k:a", "en", 4 });
    insertApp("appKey, appLanguage, logoLastUpdate", { "k:a", "en", Value() });
    insertApp("appKey, appLanguage, logoLastUpdate", { "k:a", "ja", 1 });
    // The third en row has NULL and the ja row is another language, so the mark compared is 4 from
    // the second row: 5 is newer and 4 is not. The first row's 9 would have made both checks
    // false.
    EXPECT_TRUE(store.checkBySingleAppLogoLastUpdate("k:a", "en", 5));
    EXPECT_FALSE(store.checkBySingleAppLogoLastUpdate("k:a", "en", 4));
}

TEST_F(CatalogueTest, ServerIDsKeepTheirLow32Bits)
{
    // 4294967297 is 2^32 + 1 and 4294967298 is 2^32 + 2, so keeping the low 32 bits leaves 1 and
    // 2.
    insertApp("appServerID, appLanguage, appKey, logoLastUpdate", { int64_t(4294967297), "en", "k:big", 4294967298 });
    // 2147483648 is 2^31. Stored as text it still converts, and its low 32 bits read as a signed
    // int32 give INT32_MIN.
    insertApp("appServerID, appLanguage, appKey", { "2147483648", "en", "k:text" });
    Ref<SingleApp> big = store.getDataFromLocalByKeyAndLanguage("k:big", "en");
    EXPECT_EQ(big->appServerID(), 1);
    EXPECT_EQ(big->logoLastUpdate(), 2);
    EXPECT_EQ(store.getDataFromLocalByKeyAndLanguage("k:text", "en")->appServerID(), INT32_MIN);

    // lowInt32 applies the same rule to a bare Value, whether integer or text, and gives 0 for
    // NULL.
    EXPECT_EQ(lowInt32(Value(int64_t(4294967297))), 1);
    EXPECT_EQ(lowInt32(Value("4294967297")), 1);
    EXPECT_EQ(lowInt32(Value("2147483648")), INT32_MIN);
    EXPECT_EQ(lowInt32(Value()), 0);
}

TEST_F(CatalogueTest, RowMappingGivesZeroForNullNumbersAndRecomputesInstalled)
{
    // Types are mixed on purpose. appType "9" and storeID "600" are text, displayvell gets the
    // integer 1, three mark columns and displayIndex get NULL, and lastUpdate gets 99.
    insertApp("appName, appKey, appLanguage, appServerID, boxID, appType, displayvell, isNew, storeID, adShow, "
              "logoLastUpdate, displayIndex, adImgLastupdate, lastUpdate",
        { "Zoo", "zoo:app", "en", 7, 13, "9", 1, "1", "600", "1", Value(), Value(), Value(), 99 });
    Ref<SingleApp> app = store.getAppByServerID(7, "en");
    EXPECT_GE(app->appID(), 1);
    EXPECT_EQ(app->appName(), "Zoo");
    EXPECT_EQ(app->boxID(), 13);
    EXPECT_EQ(app->appType(), "9");
    EXPECT_EQ(app->displayvell(), "1");  // a number stored in a text field reads as its text
    EXPECT_EQ(app->storeID(), "600");
    // NULL numeric columns map to 0 rather than failing the row.
    EXPECT_EQ(app->logoLastUpdate(), 0);
    EXPECT_EQ(app->displayIndex(), 0);
    EXPECT_EQ(app->adImgLastupdate(), 0);
    EXPECT_EQ(app->lastUpdate(), 0);  // the readers leave the row's mark out
    // checkAppADIsShow matches on both key and language, so the ja lookup finds no row and reports
    // false.
    EXPECT_TRUE(store.checkAppADIsShow("zoo:app", "en"));
    EXPECT_FALSE(store.checkAppADIsShow("zoo:app", "ja"));

    // isInstall is computed from the installed set when the row is read, so this earlier read
    // stays false.
    EXPECT_FALSE(app->isInstall());
    installed = { "zoo:app" };
    // A fresh read after installed changes sees the key as installed.
    EXPECT_TRUE(store.getDataFromLocalByID(app->appID())->isInstall());
    EXPECT_TRUE(store.getDataFromLocal("en", 13, 9).empty());  // isDelete NULL hides the row
}

TEST_F(CatalogueTest, MissingRowsGiveDefaults)
{
    // Lookups with no matching row return a default-filled object rather than null, so callers can
    // read fields without a check.
    Ref<SingleApp> app = store.getDataFromLocalByKeyAndLanguage("no:such", "en");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->appID(), 0);
    EXPECT_EQ(app->appName(), "");
    EXPECT_EQ(app->displayvell(), "");
    EXPECT_EQ(store.getDataFromLocalByID(1)->appID(), 0);
    EXPECT_EQ(store.getAppByServerID(1, "en")->appID(), 0);
    EXPECT_FALSE(store.checkIsDownByAppServerIDAndLanguage(1, "en"));
    // The update-mark getters return 1, not 0, when no row exists.
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 1);
    EXPECT_EQ(store.getRecSettingLastupdate("en", 13), 1);
    EXPECT_EQ(store.getAppsUrlLastupdate(), 1);
    EXPECT_EQ(store.getVellAdLastupdateByLang("en"), 1);
    // With Apps_Url empty, the URL comes from the settings key once it is set, and from
    // kDefaultAllAppsUrl before that.
    EXPECT_EQ(store.getAllAppsUrl(), DataBaseUtil::kDefaultAllAppsUrl);
    Settings::standardSettings().setString("https://example.org/all", DataBaseUtil::kAllAppsUrlKey);
    EXPECT_EQ(store.getAllAppsUrl(), "https://example.org/all");
    Ref<NimboloIntro> intro = store.getIntroByLanguage("en");
    EXPECT_EQ(intro->introID(), 0);
    EXPECT_EQ(intro->lastupdate(), 0);
    EXPECT_EQ(intro->intro(), "");
    Ref<VellAdModel> ad = store.getVellAdModelByLang("en");
    EXPECT_EQ(ad->appServerID(), 0);
    EXPECT_EQ(ad->adPath(), "");
    EXPECT_EQ(store.getNotifyData(1, "en")->notifyImg(), "");
    ASSERT_TRUE(db->executeUpdate("INSERT INTO Setting_Info (lastUpdate, lang, boxID) VALUES (NULL, 'en', 1)"));
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 1);  // a NULL mark counts as none
}

TEST_F(CatalogueTest, HostileLanguageAndKeyStringsStayData)
{
    const std::string hostile = "en' OR '1'='1'; DROP TABLE Apps_Info; --";
    insertListed(1, "en", 1, 2, 1, 0, "a:one");
    // Language and key are bound as parameters, so the quotes and SQL in hostile match no row and
    // run no statement.
    EXPECT_EQ(store.getDataFromLocalByKeyAndLanguage(hostile, hostile)->appID(), 0);
    EXPECT_TRUE(store.getDataFromLocal(hostile, 1, 2).empty());
    EXPECT_EQ(store.getNewAppNum(hostile, 2), 0);
    ASSERT_TRUE(db->executeStatements("INSERT INTO nimbolo_intro (lang, intro, lastupdate) VALUES ('en', 'Hi', 1);"));
    // Updating the intro of a language with no row still returns true but changes nothing: the en
    // row keeps "Hi".
    EXPECT_TRUE(store.updateIntroByLanguage(hostile, hostile, 3));
    EXPECT_EQ(store.getIntroByLanguage("en")->intro(), "Hi");

    SingleApp app;
    app.setAppKey(hostile);
    app.setAppLanguage(hostile);
    // Single and double quotes in the name must come back unchanged from saveApp.
    app.setAppName("Tom's \"App\"");
    ASSERT_TRUE(store.saveApp(app));
    EXPECT_EQ(store.getDataFromLocalByKeyAndLanguage(hostile, hostile)->appName(), "Tom's \"App\"");
    EXPECT_EQ(store.getDataFromLocal("en", 1, 2).size(), 1u);  // the table is still there
}

TEST_F(CatalogueTest, SavedAppCountsAsNewerUntilUpdated)
{
    SingleApp app;
    app.setAppName("Story Forest");
    app.setAppKey("story:forest");
    app.setAppLanguage("ja");
    app.setAppType("10");
    app.setAppServerID(112);
    app.setBoxID(13);
    app.setDisplayIndex(3);
    app.setLogoLastUpdate(5);
    app.setIsDelete("0");
    app.setDisplayvell("0");
    app.setStoreID("600000112");
    app.setAdShow("1");  // not written by saveApp
    ASSERT_TRUE(store.saveApp(app));
    // Once a row exists for server ID 112 in ja, checkIsDownByAppServerIDAndLanguage reports true.
    EXPECT_TRUE(store.checkIsDownByAppServerIDAndLanguage(112, "ja"));

    Ref<SingleApp> saved = store.getAppByServerID(112, "ja");
    ASSERT_GE(saved->appID(), 1);
    EXPECT_EQ(saved->adShow(), "");
    // displayIndex is written by saveApp and reads back as 3.
    EXPECT_EQ(saved->displayIndex(), 3);
    EXPECT_EQ(serverIDs(store.getDataFromLocal("ja", 13, 10)), (std::vector<int32_t> { 112 }));
    EXPECT_TRUE(store.checkBySingleAppLastUpdate(saved->appID(), 20));  // no lastUpdate yet

    saved->setLastUpdate(20);
    saved->setAppName("Story Forest 2");
    saved->setIsDelete("1");
    // After updateApp, 20 is no longer newer than the stored mark, the new name reads back, and
    // isDelete "1" removes the row from the listing.
    ASSERT_TRUE(store.updateApp(*saved));
    EXPECT_FALSE(store.checkBySingleAppLastUpdate(saved->appID(), 20));
    EXPECT_EQ(store.getDataFromLocalByID(saved->appID())->appName(), "Story Forest 2");
    EXPECT_TRUE(store.getDataFromLocal("ja", 13, 10).empty());

    saved->setAdShow("1");
    saved->setAdFrameShow("1");
    saved->setAdType("2");
    saved->setAdFrameType("3");
    saved->setAdImgLastupdate(8);
    ASSERT_TRUE(store.updateAppADInfo(*saved));
    saved->setAdType("4");
    saved->setAdImgLastupdate(9);
    // The second write's adType 4 and image mark 9 replace the first write's values. Fields
    // carried unchanged keep what updateAppADInfo stored.
    ASSERT_TRUE(store.updateAppADType(*saved));
    Ref<SingleApp> ads = store.getDataFromLocalByID(saved->appID());
    EXPECT_EQ(ads->adShow(), "1");
    EXPECT_EQ(ads->adFrameShow(), "1");
    EXPECT_EQ(ads->adType(), "4");
    EXPECT_EQ(ads->adFrameType(), "3");
    EXPECT_EQ(ads->adImgLastupdate(), 9);
}

TEST_F(CatalogueTest, ListMarksIntroAndCarAdRoundTrip)
{
    // The Setting_Info rows are for en and ja in box 1 and en in box 13, so an update keyed on
    // language and box has rows to leave alone.
    ASSERT_TRUE(db->executeStatements(
        "INSERT INTO Setting_Info VALUES (1, 'en', 1), (1, 'ja', 1), (1, 'en', 13);"
        "INSERT INTO Rec_Setting_Info VALUES (1, 'en', 1), (1, 'ja', 1);"
        "INSERT INTO nimbolo_intro (lang, intro, lastupdate) VALUES ('en', 'Hello', 1);"
        "INSERT INTO Vell_Ad (lang, adPath, adUrl, lastupdate, appServerID) VALUES ('en', '', 'http://a', 1, 0);"
        "INSERT INTO Apps_Url VALUES (1, 'https://store.example.com/maker', 4);"));
    insertApp("appServerID, appLanguage, appKey, appUrl, storeID", { 109, "en", "chef:app", "https://s/109", "600" });
    // With the fixture language set to ja, the next two updates touch only the ja rows.
    language = "ja";

    ASSERT_TRUE(store.updateLocalLastUpdate(77, 1));  // the current language only
    EXPECT_EQ(store.getSettingLastupdate("ja", 1), 77);
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 1);
    ASSERT_TRUE(store.updateRecSettingLastUpdate(78, 1));
    EXPECT_EQ(store.getRecSettingLastupdate("ja", 1), 78);
    EXPECT_EQ(store.getRecSettingLastupdate("en", 1), 1);

    // The intro is stored exactly as given, so encoded entities stay encoded in the table.
    ASSERT_TRUE(store.updateIntroByLanguage("en", "Hi &amp; bye", 5));
    EXPECT_EQ(store.getIntroByLanguage("en")->intro(), "Hi &amp; bye");
    EXPECT_EQ(store.getIntroByLanguage("en")->lastupdate(), 5);

    EXPECT_EQ(store.getAllAppsUrl(), "https://store.example.com/maker");
    EXPECT_EQ(store.getAppsUrlLastupdate(), 4);

    VellAdModel ad;
    ad.setLang("en");
    ad.setAdImg("/img/ad.png");
    ad.setAdPath("en/car.going.ad.png");
    ad.setAdUrl("http://b");
    ad.setLastupdate(12);
    ad.setAdName("Chef");
    ad.setAppServerID(109);
    // updateVellAd writes the path, URL, mark and server ID. The reader takes the store URL, store
    // ID and key from the Apps_Info row with server ID 109.
    ASSERT_TRUE(store.updateVellAd(ad));
    EXPECT_EQ(store.getVellAdLastupdateByLang("en"), 12);
    Ref<VellAdModel> read = store.getVellAdModelByLang("en");
    EXPECT_EQ(read->adPath(), "en/car.going.ad.png");
    EXPECT_EQ(read->adUrl(), "http://b");
    EXPECT_EQ(read->appServerID(), 109);
    EXPECT_EQ(read->appStoreUrl(), "https://s/109");
    EXPECT_EQ(read->appStoreID(), "600");
    EXPECT_EQ(read->appKey(), "chef:app");
    EXPECT_EQ(read->adName(), "");  // not read
}

TEST_F(CatalogueTest, AReplacedDatabaseFileIsOpenedAgain)
{
    insertListed(1, "en", 1, 2, 1, 0, "a:old");
    EXPECT_EQ(store.getAppByServerID(1, "en")->appKey(), "a:old");

    // A new seed is written beside the file and renamed over it, as first-start seeding does.
    const std::string fresh = path + ".new";
    // The seed starts as a copy of the current file, so it has the same schema and rows.
    std::filesystem::copy_file(path, fresh);
    {
        // Closing the scope closes the seed's connection before the rename.
        SqliteDatabase seed(fresh);
        ASSERT_TRUE(seed.open());
        ASSERT_TRUE(seed.executeUpdate("UPDATE Apps_Info SET appKey = ?", { "a:new" }));
    }
    // Renaming over the path swaps the file under the store. Reading a:new afterwards shows the
    // store reads the new file rather than the replaced one.
    std::filesystem::rename(fresh, path);
    EXPECT_EQ(store.getAppByServerID(1, "en")->appKey(), "a:new");
}

TEST_F(CatalogueTest, AMissingDatabaseFileGivesDefaultsAndIsNotCreated)
{
    // Dropping the fixture's own connection leaves nothing holding the file.
    db.reset();
    std::filesystem::remove(path);
    LogCapture log;
    // With its connection closed, the store has to open the path again on the next query and finds
    // no file.
    store.closeDbConnection();
    EXPECT_EQ(store.getDataFromLocalByKeyAndLanguage("k:a", "en")->appID(), 0);
    EXPECT_EQ(store.getSettingLastupdate("en", 1), 1);
    // A write fails on a missing file instead of creating an empty database, and the check below
    // confirms no file appears.
    EXPECT_FALSE(store.saveApp(SingleApp()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
