/*
 * Serves the catalogue SQLite database through one process-wide object that holds a single
 * connection. openDbConnection opens that connection lazily and reopens it when the file at its
 * path gets a different device and inode. Every query and statement goes through the connection,
 * and each falls back to an empty record, 0, 1 or false when it cannot open. The path, the current
 * language and the install check come from replaceable Environment hooks; setEnvironment swaps
 * them and drops the connection. Row readers share mapApp, and change-mark readers share markOf
 * and newerThanStored. catalogueDamage inspects a file on a connection of its own.
 */
#include "shell/catalogue/DataBaseUtil.h"

#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/FileManagerUtil.h"

#include "platform/Settings.h"
#include "platform/SqliteDatabase.h"

#include <mutex>

#include <sys/stat.h>

namespace {

// The tables every catalogue holds (resources/catalogue/schema.sql).
const char* const kCatalogueTables[] = { "Apps_Info", "Setting_Info", "Rec_Setting_Info", "Apps_Url", "Vell_Ad",
    "nimbolo_intro", "Notify_Info" };

// Numbers are written and compared as their decimal text.
Value number(int64_t v) { return Value(std::to_string(v)); }

// Every column of Apps_Info in the order saveApp_test writes them; saveApp and updateApp use
// their own orders below.
const char* const kSaveColumns = "appName, appShortName, appPrice, appSize, appLogo, appDarkLogo, "
                                 "appServerLogoUrl, appServerDarkLogoUrl, appInfo, appUrl, appVersion, appKey, "
                                 "appType, appLanguage, isNew, updateTip, logoLastUpdate, displayIndex, "
                                 "appServerID, isDelete, boxID, isHot";

// The first 22 values of an insert (appName to isHot), shared by saveApp and saveApp_test.
std::vector<Value> insertValues(const SingleApp& a)
{
    // Inserts bind by position, so this order must match kSaveColumns entry by entry. The four
    // integer fields go through number, so logoLastUpdate 7 is bound as "7".
    return { a.appName(), a.appShortName(), a.appPrice(), a.appSize(), a.appLogo(), a.appDarkLogo(),
        a.appServerLogoUrl(), a.appServerDarkLogoUrl(), a.appInfo(), a.appUrl(), a.appVersion(), a.appKey(),
        a.appType(), a.appLanguage(), a.isNew(), a.updateTip(), number(a.logoLastUpdate()),
        number(a.displayIndex()), number(a.appServerID()), a.isDelete(), number(a.boxID()), a.isHot() };
}

// The device and inode of the file at path; zeros when there is none.
std::pair<uint64_t, uint64_t> fileIdentity(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so the identity is that of the file finally reached. Any
    // failure, such as a missing file, yields {0, 0}.
    if (::stat(path.c_str(), &info) != 0)
        return { 0, 0 };
    return { info.st_dev, info.st_ino };
}

// Builds the marker list of an insert: 3 gives "?, ?, ?" and 0 gives an empty string.
std::string placeholders(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += i ? ", ?" : "?";
    return text;
}

// The ClientHelper functions that setEnvironment falls back to for each member left empty.
DataBaseUtil::Environment standardEnvironment()
{
    return { ClientHelper::getLocalDatabasePath, ClientHelper::getLocalLanguage, ClientHelper::checkAppIsInstall };
}

DataBaseUtil::Environment& environment()
{
    // Built once, on first use. setEnvironment later overwrites its members in place, so every
    // caller of environment() sees the replacement.
    static DataBaseUtil::Environment env = standardEnvironment();
    return env;
}

} // namespace

DataBaseUtil* DataBaseUtil::shareDataBaseUtil()
{
    static std::mutex lock;
    static DataBaseUtil* shared = nullptr;
    // Creation happens under the mutex, so two first callers cannot both make an instance. The
    // instance is never deleted, so its destructor does not run.
    std::lock_guard<std::mutex> guard(lock);
    if (!shared)
        shared = new DataBaseUtil();  // lives for the process
    return shared;
}

void DataBaseUtil::setEnvironment(Environment replacement)
{
    Environment& env = environment();
    const Environment standard = standardEnvironment();
    // An empty std::function means "keep the default". A test can therefore replace only
    // isInstalled and still get the standard path and language.
    env.databasePath = replacement.databasePath ? replacement.databasePath : standard.databasePath;
    env.language = replacement.language ? replacement.language : standard.language;
    env.isInstalled = replacement.isInstalled ? replacement.isInstalled : standard.isInstalled;
    // This creates the shared instance if there is none yet. Closing the connection makes the next
    // operation open the file named by the new databasePath instead of reusing the old one.
    shareDataBaseUtil()->closeDbConnection();
}

DataBaseUtil::DataBaseUtil() = default;

DataBaseUtil::~DataBaseUtil() = default;

SqliteDatabase* DataBaseUtil::openDbConnection()
{
    // The connection is reused only while the opened path still has the device and inode recorded
    // at open. A file copied over it gets a new inode, and a removed file gives {0, 0], so either
    // case reopens. If stat already failed at open time, dbFile_ is {0, 0} and a still-missing
    // file keeps matching.
    if (db_ && fileIdentity(db_->path()) == dbFile_)
        return db_.get();
    // Dropping the old connection also clears the queued list merges (see forgetConnection).
    forgetConnection();  // none yet, or the file was replaced (a new seed) since it was opened
    const std::string path = environment().databasePath();
    auto db = std::make_unique<SqliteDatabase>(path);
    // db_ stays empty here, so every caller sees null and returns its empty default.
    if (!db->open(SqliteDatabase::OpenMode::ReadWrite))
        return nullptr;  // tried again by the next operation
    db_ = std::move(db);
    // Recorded only after a successful open, so the identity describes the file the connection
    // actually uses.
    dbFile_ = fileIdentity(path);
    return db_.get();
}

void DataBaseUtil::closeDbConnection() { forgetConnection(); }

std::string DataBaseUtil::catalogueDamage(const std::string& path)
{
    if (!FileManagerUtil::isExistFileAtPath(path))
        return {};  // missing: seeding restores it
    SqliteDatabase db(path);
    if (!db.open(SqliteDatabase::OpenMode::ReadWrite))
        return {};  // logged; the queries will try again
    std::string fault;
    const SqliteDatabase::Soundness soundness = db.quickCheck(fault);
    // Only Damaged yields text. Sound goes on to the table check, and any other answer is treated
    // as "not readable now" and returns empty.
    if (soundness != SqliteDatabase::Soundness::Sound)
        return soundness == SqliteDatabase::Soundness::Damaged ? fault : std::string();
    // Tables are checked in array order and only the first missing one is reported, e.g. "no table
    // Vell_Ad". Names match regardless of case.
    for (const char* table : kCatalogueTables) {
        SqliteResultSet rows = db.executeQuery(
            "SELECT COUNT(*) AS found FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", { table });
        if (!rows.next())
            return {};  // not readable just now (logged)
        if (rows.longLongIntForColumn("found") == 0)
            return std::string("no table ") + table;
    }
    return {};
}

void DataBaseUtil::forgetConnection()
{
    if (!db_)
        return;
    db_.reset();
    // Runs only when a connection existed, so closing twice leaves merges_ alone the second time.
    merges_.clear();  // their transaction went with the connection, and they are no longer current
}

// Copies one Apps_Info row into app by column name. The three nullable integer columns are set
// only when not NULL; otherwise app keeps what it held, which is its default for a fresh record or
// the previous row's value when readApp maps several rows.
void DataBaseUtil::mapApp(const SqliteResultSet& row, SingleApp& app) const
{
    app.setAppID(row.intForColumn("appID"));
    app.setBoxID(row.intForColumn("boxID"));
    // Read as a 64-bit value and narrowed to int32_t.
    app.setAppServerID(static_cast<int32_t>(row.longLongIntForColumn("appServerID")));
    app.setAppName(row.stringForColumn("appName"));
    app.setAppShortName(row.stringForColumn("appShortName"));
    app.setAppKey(row.stringForColumn("appKey"));
    app.setAppPrice(row.stringForColumn("appPrice"));
    app.setAppSize(row.stringForColumn("appSize"));
    app.setAppLogo(row.stringForColumn("appLogo"));
    app.setAppDarkLogo(row.stringForColumn("appDarkLogo"));
    app.setAppServerLogoUrl(row.stringForColumn("appServerLogoUrl"));
    app.setAppServerDarkLogoUrl(row.stringForColumn("appServerDarkLogoUrl"));
    app.setAppInfo(row.stringForColumn("appInfo"));
    app.setAppUrl(row.stringForColumn("appUrl"));
    app.setAppVersion(row.stringForColumn("appVersion"));
    app.setAppType(row.stringForColumn("appType"));
    app.setAppLanguage(row.stringForColumn("appLanguage"));
    app.setUpdateTip(row.stringForColumn("updateTip"));
    app.setIsNew(row.stringForColumn("isNew"));
    app.setIsUpdate(row.stringForColumn("isUpdate"));
    app.setAdShow(row.stringForColumn("adShow"));
    app.setAdFrameShow(row.stringForColumn("adFrameShow"));
    app.setAdType(row.stringForColumn("adType"));
    app.setAdFrameType(row.stringForColumn("adFrameType"));
    app.setIsHot(row.stringForColumn("isHot"));
    app.setDisplayvell(row.stringForColumn("displayvell"));
    app.setAppParame(row.stringForColumn("appParame"));
    app.setStoreID(row.stringForColumn("storeID"));
    app.setIsDelete(row.stringForColumn("isDelete"));
    if (!row.columnIsNull("logoLastUpdate"))
        app.setLogoLastUpdate(row.intForColumn("logoLastUpdate"));
    if (!row.columnIsNull("displayIndex"))
        app.setDisplayIndex(row.intForColumn("displayIndex"));
    if (!row.columnIsNull("adImgLastupdate"))
        app.setAdImgLastupdate(row.intForColumn("adImgLastupdate"));
    // Not a column: the environment hook is asked once per mapped row.
    app.setIsInstall(environment().isInstalled(app.appKey()));
}

Ref<SingleApp> DataBaseUtil::readApp(const std::string& where, const std::vector<Value>& args)
{
    // Made before the connection is tried, so callers always get a record, never null. When
    // nothing matches, it is left as created.
    Ref<SingleApp> app = makeRef<SingleApp>();
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return app;
    // where is spliced in as SQL text, so callers pass only fixed conditions and put every outside
    // value in args.
    SqliteResultSet rows = db->executeQuery("SELECT * FROM Apps_Info WHERE " + where, args);
    while (rows.next())
        mapApp(rows, *app);  // the last matching row wins
    return app;
}

std::vector<Ref<SingleApp>> DataBaseUtil::getDataFromLocal(const std::string& language, int32_t boxID,
    int32_t appType)
{
    std::vector<Ref<SingleApp>> apps;
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return apps;
    // Ordering is by displayIndex ascending, with ties going to the higher appServerID first. For
    // example, (index 1, server 9) precedes (index 1, server 4), and both precede index 2.
    SqliteResultSet rows = db->executeQuery(
        "SELECT * FROM Apps_Info WHERE isDelete = 0 AND appLanguage = ? AND appType = ? AND boxID = ? "
        "ORDER BY displayIndex ASC, appServerID DESC",
        { language, number(appType), number(boxID) });
    while (rows.next()) {
        Ref<SingleApp> app = makeRef<SingleApp>();
        mapApp(rows, *app);
        apps.push_back(app);
    }
    return apps;
}

Ref<SingleApp> DataBaseUtil::getDataFromLocalByID(int32_t appID)
{
    return readApp("appID = ?", { number(appID) });
}

Ref<SingleApp> DataBaseUtil::getDataFromLocalByKeyAndLanguage(const std::string& appKey,
    const std::string& language)
{
    return readApp("appKey = ? AND appLanguage = ?", { appKey, language });
}

Ref<SingleApp> DataBaseUtil::getAppByServerID(int32_t appServerID, const std::string& language)
{
    return readApp("appServerID = ? AND appLanguage = ?", { number(appServerID), language });
}

Ref<SingleApp> DataBaseUtil::getAppByStoreID(const std::string& storeID, const std::string& language)
{
    return readApp("storeID = ? AND appLanguage = ?", { storeID, language });
}

int DataBaseUtil::getNewAppNum(const std::string& language, int32_t appType)
{
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return 0;
    SqliteResultSet rows = db->executeQuery(
        "SELECT appKey FROM Apps_Info WHERE isDelete = 0 AND appLanguage = ? AND appType = ?",
        { language, number(appType) });
    int count = 0;
    while (rows.next())
        count += environment().isInstalled(rows.stringForColumn("appKey")) ? 0 : 1;
    return count;
}

bool DataBaseUtil::checkIsDownByAppServerIDAndLanguage(int32_t appServerID, const std::string& language)
{
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return false;
    SqliteResultSet rows = db->executeQuery(
        "SELECT COUNT(*) AS total FROM Apps_Info WHERE appServerID = ? AND appLanguage = ?",
        { number(appServerID), language });
    // No result row and no connection both answer false.
    return rows.next() && rows.longLongIntForColumn("total") > 0;
}

bool DataBaseUtil::newerThanStored(const std::string& sql, const std::vector<Value>& args,
    const std::string& column, int32_t serverMark)
{
    if (serverMark == 0)
        return false;  // the server sent no mark: nothing is newer
    int32_t stored = 0;
    // Without a connection stored stays 0, which makes the answer true.
    if (SqliteDatabase* db = openDbConnection()) {
        SqliteResultSet rows = db->executeQuery(sql, args);
        while (rows.next()) {
            // The last non-NULL value among the matching rows decides.
            if (!rows.columnIsNull(column))
                stored = rows.intForColumn(column);
        }
    }
    // A missing row or a NULL mark leaves stored at 0 and answers true. For example, stored 100
    // against server 150 gives true, 150 against 150 gives false, and 200 against 150 gives false.
    return stored == 0 || stored < serverMark;
}

bool DataBaseUtil::checkBySingleAppLastUpdate(int32_t appID, int32_t serverLastUpdate)
{
    return newerThanStored("SELECT lastUpdate FROM Apps_Info WHERE appID = ?", { number(appID) }, "lastUpdate",
        serverLastUpdate);
}

bool DataBaseUtil::checkBySingleAppLogoLastUpdate(const std::string& appKey, const std::string& language,
    int32_t serverLastUpdate)
{
    return newerThanStored("SELECT logoLastUpdate FROM Apps_Info WHERE appKey = ? AND appLanguage = ?",
        { appKey, language }, "logoLastUpdate", serverLastUpdate);
}

bool DataBaseUtil::checkAppADIsShow(const std::string& appKey, const std::string& language)
{
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return false;
    SqliteResultSet rows = db->executeQuery("SELECT adShow FROM Apps_Info WHERE appLanguage = ? AND appKey = ?",
        { language, appKey });
    while (rows.next()) {
        // An exact text comparison with "1"; the method returns at the first matching row.
        if (rows.stringForColumn("adShow") == "1")
            return true;
    }
    return false;
}

bool DataBaseUtil::updateApp(const SingleApp& a)
{
    SqliteDatabase* db = openDbConnection();
    // Binds 28 values: the 27 SET columns in the statement's order, then appID for WHERE. A new
    // column needs its value inserted at the same position in both lists.
    return db
        && db->executeUpdate(
            "UPDATE Apps_Info SET appName = ?, appShortName = ?, appPrice = ?, appSize = ?, appLogo = ?, "
            "appDarkLogo = ?, appServerLogoUrl = ?, appServerDarkLogoUrl = ?, appInfo = ?, appUrl = ?, "
            "appVersion = ?, appType = ?, lastUpdate = ?, isUpdate = ?, isNew = ?, updateTip = ?, "
            "logoLastUpdate = ?, displayIndex = ?, appKey = ?, isDelete = ?, appServerID = ?, appLanguage = ?, "
            "boxID = ?, isHot = ?, displayvell = ?, appParame = ?, storeID = ? WHERE appID = ?",
            { a.appName(), a.appShortName(), a.appPrice(), a.appSize(), a.appLogo(), a.appDarkLogo(),
                a.appServerLogoUrl(), a.appServerDarkLogoUrl(), a.appInfo(), a.appUrl(), a.appVersion(),
                a.appType(), number(a.lastUpdate()), a.isUpdate(), a.isNew(), a.updateTip(),
                number(a.logoLastUpdate()), number(a.displayIndex()), a.appKey(), a.isDelete(),
                number(a.appServerID()), a.appLanguage(), number(a.boxID()), a.isHot(), a.displayvell(),
                a.appParame(), a.storeID(), number(a.appID()) });
}

bool DataBaseUtil::saveApp(const SingleApp& a)
{
    std::vector<Value> values = insertValues(a);
    // These three values follow the 22 from insertValues, matching the column names appended
    // below. placeholders takes its count (25) from the vector, so the markers always equal the
    // values.
    values.insert(values.end(), { a.displayvell(), a.appParame(), a.storeID() });
    SqliteDatabase* db = openDbConnection();
    return db
        && db->executeUpdate(std::string("INSERT INTO Apps_Info (") + kSaveColumns
                + ", displayvell, appParame, storeID) VALUES (" + placeholders(values.size()) + ")",
            values);
}

bool DataBaseUtil::saveApp_test(const SingleApp& a)
{
    std::vector<Value> values = insertValues(a);
    // Five ad values instead of the three above, giving 27 markers.
    values.insert(values.end(),
        { a.adShow(), a.adFrameShow(), a.adType(), a.adFrameType(), number(a.adImgLastupdate()) });
    SqliteDatabase* db = openDbConnection();
    return db
        && db->executeUpdate(std::string("INSERT INTO Apps_Info (") + kSaveColumns
                + ", adShow, adFrameShow, adType, adFrameType, adImgLastupdate) VALUES ("
                + placeholders(values.size()) + ")",
            values);
}

bool DataBaseUtil::updateAppADType(const SingleApp& a)
{
    SqliteDatabase* db = openDbConnection();
    // Changes every row of that server id and language, not one appID.
    return db
        && db->executeUpdate("UPDATE Apps_Info SET adType = ?, adFrameType = ?, adImgLastupdate = ? "
                             "WHERE appServerID = ? AND appLanguage = ?",
            { a.adType(), a.adFrameType(), number(a.adImgLastupdate()), number(a.appServerID()),
                a.appLanguage() });
}

bool DataBaseUtil::updateAppADInfo(const SingleApp& a)
{
    SqliteDatabase* db = openDbConnection();
    return db
        && db->executeUpdate("UPDATE Apps_Info SET adShow = ?, adFrameShow = ?, adType = ?, adFrameType = ?, "
                             "adImgLastupdate = ? WHERE appServerID = ? AND appLanguage = ?",
            { a.adShow(), a.adFrameShow(), a.adType(), a.adFrameType(), number(a.adImgLastupdate()),
                number(a.appServerID()), a.appLanguage() });
}

int32_t DataBaseUtil::markOf(const std::string& sql, const std::vector<Value>& args, const std::string& column)
{
    int32_t mark = 1;  // no row, or a NULL mark
    if (SqliteDatabase* db = openDbConnection()) {
        SqliteResultSet rows = db->executeQuery(sql, args);
        // Each row overwrites mark, so the last row decides, and a NULL there gives 1 even after a
        // non-NULL row. For example, rows 40 then NULL answer 1, and rows NULL then 40 answer 40.
        while (rows.next())
            mark = rows.columnIsNull(column) ? 1 : rows.intForColumn(column);
    }
    return mark;
}

int32_t DataBaseUtil::getSettingLastupdate(const std::string& language, int32_t boxID)
{
    return markOf("SELECT lastUpdate FROM Setting_Info WHERE boxID = ? AND lang = ?", { number(boxID), language },
        "lastUpdate");
}

bool DataBaseUtil::updateLocalLastUpdate(int32_t lastUpdate, int32_t boxID)
{
    SqliteDatabase* db = openDbConnection();
    // The language comes from the environment hook, not a parameter, so this writes the current
    // language's row even if the read used another language. An absent row is not inserted.
    return db
        && db->executeUpdate("UPDATE Setting_Info SET lastUpdate = ? WHERE lang = ? AND boxID = ?",
            { number(lastUpdate), environment().language(), number(boxID) });
}

int32_t DataBaseUtil::getRecSettingLastupdate(const std::string& language, int32_t boxID)
{
    return markOf("SELECT lastUpdate FROM Rec_Setting_Info WHERE boxID = ? AND lang = ?",
        { number(boxID), language }, "lastUpdate");
}

bool DataBaseUtil::updateRecSettingLastUpdate(int32_t lastUpdate, int32_t boxID)
{
    SqliteDatabase* db = openDbConnection();
    // As updateLocalLastUpdate, on Rec_Setting_Info: the current language from the hook, and no
    // insert.
    return db
        && db->executeUpdate("UPDATE Rec_Setting_Info SET lastUpdate = ? WHERE lang = ? AND boxID = ?",
            { number(lastUpdate), environment().language(), number(boxID) });
}

Ref<NimboloIntro> DataBaseUtil::getIntroByLanguage(const std::string& language)
{
    Ref<NimboloIntro> intro = makeRef<NimboloIntro>();
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return intro;
    SqliteResultSet rows = db->executeQuery("SELECT introID, lang, intro, lastupdate FROM nimbolo_intro WHERE lang = ?",
        { language });
    // The last matching row wins; with none, the record keeps its defaults.
    while (rows.next()) {
        intro->setIntroID(rows.intForColumn("introID"));
        intro->setLang(rows.stringForColumn("lang"));
        intro->setIntro(rows.stringForColumn("intro"));
        intro->setLastupdate(rows.intForColumn("lastupdate"));
    }
    return intro;
}

bool DataBaseUtil::updateIntroByLanguage(const std::string& language, const std::string& intro, int32_t lastupdate)
{
    SqliteDatabase* db = openDbConnection();
    return db
        && db->executeUpdate("UPDATE nimbolo_intro SET intro = ?, lastupdate = ? WHERE lang = ?",
            { intro, number(lastupdate), language });
}

std::string DataBaseUtil::getAllAppsUrl()
{
    std::string url;
    if (SqliteDatabase* db = openDbConnection()) {
        // Only the row with id 1 holds the address.
        SqliteResultSet rows = db->executeQuery("SELECT url FROM Apps_Url WHERE id = ?", { number(1) });
        if (rows.next())
            url = rows.stringForColumn("url");
    }
    // An empty stored address counts as absent. It falls back to the setting under kAllAppsUrlKey,
    // then to kDefaultAllAppsUrl when the setting is empty too.
    if (!url.empty())
        return url;
    const std::string setting = Settings::standardSettings().stringForKey(kAllAppsUrlKey);
    return setting.empty() ? kDefaultAllAppsUrl : setting;
}

int32_t DataBaseUtil::getAppsUrlLastupdate()
{
    // Same row as getAllAppsUrl; 1 when it is missing or its mark is NULL.
    return markOf("SELECT lastupdate FROM Apps_Url WHERE id = ?", { number(1) }, "lastupdate");
}

int32_t DataBaseUtil::getVellAdLastupdateByLang(const std::string& language)
{
    return markOf("SELECT lastupdate FROM Vell_Ad WHERE lang = ?", { language }, "lastupdate");
}

bool DataBaseUtil::updateVellAd(const VellAdModel& ad)
{
    SqliteDatabase* db = openDbConnection();
    // Matched by ad.lang(), so every row of that language is overwritten, and none is inserted.
    return db
        && db->executeUpdate("UPDATE Vell_Ad SET adImg = ?, adPath = ?, adUrl = ?, lastupdate = ?, adName = ?, "
                             "appServerID = ? WHERE lang = ?",
            { ad.adImg(), ad.adPath(), ad.adUrl(), number(ad.lastupdate()), ad.adName(), number(ad.appServerID()),
                ad.lang() });
}

Ref<VellAdModel> DataBaseUtil::getVellAdModelByLang(const std::string& language)
{
    Ref<VellAdModel> ad = makeRef<VellAdModel>();
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return ad;
    SqliteResultSet rows = db->executeQuery("SELECT adPath, appServerID, adUrl FROM Vell_Ad WHERE lang = ?",
        { language });
    while (rows.next()) {
        ad->setAdPath(rows.stringForColumn("adPath"));
        ad->setAppServerID(rows.intForColumn("appServerID"));
        ad->setAdUrl(rows.stringForColumn("adUrl"));
    }
    // Ends this result set before getAppByServerID runs another query on the same connection.
    rows.close();
    // A server id of 0 or below skips the lookup and leaves the store fields unset. A lookup that
    // matches nothing returns an empty record, whose values are copied as they are.
    if (ad->appServerID() > 0) {
        Ref<SingleApp> app = getAppByServerID(ad->appServerID(), language);
        ad->setAppStoreUrl(app->appUrl());
        ad->setAppStoreID(app->storeID());
        ad->setAppKey(app->appKey());
    }
    return ad;
}

Ref<NotifyModel> DataBaseUtil::getNotifyData(int32_t boxID, const std::string& language)
{
    Ref<NotifyModel> notice = makeRef<NotifyModel>();
    SqliteDatabase* db = openDbConnection();
    if (!db)
        return notice;
    SqliteResultSet rows = db->executeQuery("SELECT * FROM Notify_Info WHERE lang = ? AND boxID = ?",
        { language, number(boxID) });
    // The last row of that box and language wins; with none, the record stays as created.
    while (rows.next()) {
        notice->setAppServerID(rows.intForColumn("appServerID"));
        notice->setNotifyImg(rows.stringForColumn("notifyImg"));
        notice->setNotifyUrl(rows.stringForColumn("notifyUrl"));
        notice->setIsShield(rows.stringForColumn("isShield"));
        notice->setImgPath(rows.stringForColumn("imgPath"));
    }
    return notice;
}
