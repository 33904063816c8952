#pragma once
// The shell's catalogue service: one shared object that owns the connection to the catalogue
// database (ClientHelper::getLocalDatabasePath) and every query and statement on its tables.
// Every value from outside (languages, keys, ids, server text) is bound as a "?" parameter and
// numbers are written as decimal text. Readers never fail: a missing row gives an empty record,
// a mark of 1 or the built-in all-apps address; a failed statement answers false. Main thread only.
#include "shell/NimboloIntro.h"
#include "shell/NotifyModel.h"
#include "shell/SingleApp.h"
#include "shell/VellAdModel.h"

#include "platform/Object.h"
#include "platform/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SqliteDatabase;
class SqliteResultSet;

class DataBaseUtil : public Object {
public:
    /// The shared instance, made on first call.
    static DataBaseUtil* shareDataBaseUtil();

    /// The open connection, opened when there is none or the file was replaced since (an existing
    /// file only, never created); null when it cannot be opened.
    SqliteDatabase* openDbConnection();
    /// Closes and forgets the connection.
    void closeDbConnection();

    /// Apps of language, box and category that are not deleted, by displayIndex, then server id descending.
    std::vector<Ref<SingleApp>> getDataFromLocal(const std::string& language, int32_t boxID, int32_t appType);
    /// The app row with that row id; an empty record (appID 0) when there is none.
    Ref<SingleApp> getDataFromLocalByID(int32_t appID);
    /// The app row of that key and language (the last when several match); empty when none.
    Ref<SingleApp> getDataFromLocalByKeyAndLanguage(const std::string& appKey, const std::string& language);
    /// The app row of that server id and language (the last when several match); empty when none.
    Ref<SingleApp> getAppByServerID(int32_t appServerID, const std::string& language);

    /// Not-deleted apps of language and category (any box) that are not installed.
    int getNewAppNum(const std::string& language, int32_t appType);
    /// True when a row of that server id and language exists.
    bool checkIsDownByAppServerIDAndLanguage(int32_t appServerID, const std::string& language);
    /// True when the server's change mark is newer than the row's (a mark of 0 is never newer).
    bool checkBySingleAppLastUpdate(int32_t appID, int32_t serverLastUpdate);
    /// True when the server's logo mark is newer than that of the rows of key and language.
    bool checkBySingleAppLogoLastUpdate(const std::string& appKey, const std::string& language,
        int32_t serverLastUpdate);
    /// True when a row of that key and language has adShow "1".
    bool checkAppADIsShow(const std::string& appKey, const std::string& language);

    /// Updates the row with the record's appID (27 columns, appName to storeID).
    bool updateApp(const SingleApp& app);
    /// Inserts the record as a new row; the database assigns appID.
    bool saveApp(const SingleApp& app);
    /// Inserts the record with its ad columns instead of displayvell, appParame and storeID.
    bool saveApp_test(const SingleApp& app);
    /// Sets adType, adFrameType and adImgLastupdate on the rows of the record's server id and language.
    bool updateAppADType(const SingleApp& app);
    /// Sets adShow, adFrameShow, adType, adFrameType and adImgLastupdate on those rows.
    bool updateAppADInfo(const SingleApp& app);

    /// The box list's change mark of language and box; 1 when there is none.
    int32_t getSettingLastupdate(const std::string& language, int32_t boxID);
    /// Stores the box list's change mark of the current language and box (no row is inserted).
    bool updateLocalLastUpdate(int32_t lastUpdate, int32_t boxID);
    /// The recommended list's change mark of language and box; 1 when there is none.
    int32_t getRecSettingLastupdate(const std::string& language, int32_t boxID);
    /// Stores the recommended list's change mark of the current language and box (no row is inserted).
    bool updateRecSettingLastUpdate(int32_t lastUpdate, int32_t boxID);

    /// The About introduction of language; an empty record (lastupdate 0) when there is none.
    Ref<NimboloIntro> getIntroByLanguage(const std::string& language);
    /// Sets the introduction text and mark of language (no row is inserted).
    bool updateIntroByLanguage(const std::string& language, const std::string& intro, int32_t lastupdate);
    /// The address of the store page listing the maker's apps; the built-in default when there is none.
    std::string getAllAppsUrl();
    /// The change mark of the all-apps address; 1 when there is none.
    int32_t getAppsUrlLastupdate();
    /// The car-trip ad's change mark of language; 1 when there is none.
    int32_t getVellAdLastupdateByLang(const std::string& language);
    /// Writes the ad's image, path, address, mark, name and app into the row of its language.
    bool updateVellAd(const VellAdModel& ad);
    /// The car-trip ad of language with its app's store address, store id and key; empty when none.
    Ref<VellAdModel> getVellAdModelByLang(const std::string& language);
    /// The notice image of box and language; empty when none.
    Ref<NotifyModel> getNotifyData(int32_t boxID, const std::string& language);

    /// The settings key of the built-in all-apps address, and its value when the setting is absent.
    static constexpr const char* kAllAppsUrlKey = "CatalogueAllAppsUrl";
    static constexpr const char* kDefaultAllAppsUrl = "https://store.example.com/search?term=nimbolo&entity=software";

    /// Where the store finds its file, the current language and whether an app is installed;
    /// ClientHelper by default. Tests replace them; a member left empty keeps its default.
    struct Environment {
        std::function<std::string()> databasePath;
        std::function<std::string()> language;
        std::function<bool(const std::string&)> isInstalled;
    };
    /// Replaces the environment (and closes the connection, so the next operation opens the new path).
    static void setEnvironment(Environment environment);

private:
    DataBaseUtil();
    ~DataBaseUtil() override;

    Ref<SingleApp> readApp(const std::string& where, const std::vector<Value>& args);
    void mapApp(const SqliteResultSet& row, SingleApp& app) const;
    bool newerThanStored(const std::string& sql, const std::vector<Value>& args, const std::string& column,
        int32_t serverMark);
    int32_t markOf(const std::string& sql, const std::vector<Value>& args, const std::string& column);

    std::pair<uint64_t, uint64_t> dbFile_;  // device and inode of the file db_ opened
    std::unique_ptr<SqliteDatabase> db_;    // the process-wide connection, opened on first use

public:
    // Server synchronisation
};
