#pragma once
// The shell's catalogue service: one shared object that owns the connection to the catalogue
// database (ClientHelper::getLocalDatabasePath) and every query and statement on its tables.
// Every value from outside (languages, keys, ids, server text) is bound as a "?" parameter and
// numbers are written as decimal text. Readers never fail: a missing row gives an empty record,
// a mark of 1 or the built-in all-apps address; a failed statement answers false. Main thread only.
#include "shell/catalogue/NimboloIntro.h"
#include "shell/catalogue/NotifyModel.h"
#include "shell/catalogue/SingleApp.h"
#include "shell/catalogue/VellAdModel.h"

#include "platform/HttpClient.h"
#include "platform/Object.h"
#include "platform/Value.h"

#include <cstdint>
#include <deque>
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
    /// Why the catalogue file at path cannot serve: it is not a database, SQLite's quick check finds
    /// a fault in it, or one of the catalogue's tables is missing; empty when it is sound, missing,
    /// or cannot be read just now (another connection's lock). Uses a connection of its own.
    static std::string catalogueDamage(const std::string& path);

    /// Apps of language, box and category that are not deleted, by displayIndex, then server id descending.
    std::vector<Ref<SingleApp>> getDataFromLocal(const std::string& language, int32_t boxID, int32_t appType);
    /// The app row with that row id; an empty record (appID 0) when there is none.
    Ref<SingleApp> getDataFromLocalByID(int32_t appID);
    /// The app row of that key and language (the last when several match); empty when none.
    Ref<SingleApp> getDataFromLocalByKeyAndLanguage(const std::string& appKey, const std::string& language);
    /// The app row of that server id and language (the last when several match); empty when none.
    Ref<SingleApp> getAppByServerID(int32_t appServerID, const std::string& language);
    /// The app row of that store id (decimal text) and language (the last when several match); empty when none.
    Ref<SingleApp> getAppByStoreID(const std::string& storeID, const std::string& language);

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

    void forgetConnection();

    std::pair<uint64_t, uint64_t> dbFile_;  // device and inode of the file db_ opened
    std::unique_ptr<SqliteDatabase> db_;    // the process-wide connection, opened on first use

public:
    // Server synchronisation
    // Keeps the catalogue in step with the catalogue server (ClientHelper::getServerApiHostName):
    // each request is a GET with a 30-second time-out whose handler runs on the main thread; nothing
    // waits for a reply. Everything a reply holds is untrusted: values are bound, image paths are
    // checked before they reach the file system, a record or single-row reply whose identity or
    // fields are malformed is skipped with a log line, and an empty reply or one of the wrong shape
    // counts as nothing new; a reply that cannot be read as JSON at all stores no mark and no stamp,
    // so the next refresh asks again. An app list is merged in one transaction, in slices of a few
    // milliseconds on the main thread (a large reply is parsed on a thread of its own first); its
    // mark (in the same transaction), stamp and logo downloads follow the last slice. Lists are
    // merged one at a time, in order of arrival; closing or replacing the connection abandons the
    // merges in progress (rolled back).

    /// A handler of a request's reply, chosen per request.
    using RequestHandler = void (DataBaseUtil::*)(HttpRequest& request);

    /// What the catalogue server may send, per kind of reply. A reply over its limit, or still
    /// arriving at the deadline, fails like an unreachable server: logged, nothing stored.
    struct ReplyLimits {
        /// JSON replies (the app lists and every single-row reply). A real list of a few hundred
        /// apps with their introductions is well under 1 MiB; 4 MiB leaves room without letting a
        /// broken server fill the database.
        std::size_t jsonBytes = 4u << 20;
        /// Logos, the car-trip ad, notice and own-ad images: a full-screen PNG at double scale
        /// stays under 4 MiB; pictures are decoded with their own limits afterwards.
        std::size_t imageBytes = 4u << 20;
        /// The theme archive: a few dozen full-screen frames.
        std::size_t archiveBytes = 32u << 20;
        /// From start to the last byte of any request, beside the 30-second inactivity time-out:
        /// cuts off a server that keeps the request open by sending a byte now and then.
        double deadlineSeconds = 120;
    };
    /// The limits in force.
    static const ReplyLimits& replyLimits();
    /// Replaces the limits for requests started from now on (tests lower them).
    static void setReplyLimits(ReplyLimits limits);

    /// Asks "/api/lastupdate.php" whether the list of box changed; a newer mark starts getDataFromServer.
    void checkBySettingLastUpdate(int32_t boxID);
    /// Fetches the list of language and box changed since the local mark and merges it into Apps_Info.
    void getDataFromServer(const std::string& language, int32_t boxID, int32_t serverLastUpdate);
    /// Asks whether the recommended list of box changed; a newer mark starts getRecDataFromServer.
    void checkRecSettingLastUpdate(int32_t boxID);
    /// Fetches the recommended list of box (category 5 for box 1, else 11) and merges it.
    void getRecDataFromServer(const std::string& language, int32_t boxID, int32_t serverLastUpdate);
    /// Fetches the About text of the current language (the argument is not used).
    void checkIntroIsUpdateByLanguage(const std::string& language);
    /// Fetches the own app's ad type settings.
    void getAdTypeFromServer(int32_t appServerID, int32_t lastupdate);
    /// Fetches the own app's ad settings with its show flags.
    void getADInfoFromServer(int32_t appServerID, int32_t lastupdate);
    /// Fetches the theme id of language.
    void getNimboloThemeFromServer(const std::string& language);
    /// Fetches the all-apps address.
    void getAllAppsUrlfromServer();
    /// Fetches the car-trip ad of language and its image.
    void getCarGoingAdfromServer(const std::string& language);
    /// Fetches the notice image of box in the current language.
    void getNotifyDataFromServer(int32_t boxID);
    /// As getDataFromServer, merged with the ad columns (saveApp_test) and without a stamp.
    void getAllDataFromServer(const std::string& language, int32_t boxID, int32_t serverLastUpdate);

    void checkBySettingLastUpdateFinish(HttpRequest& request);
    void checkBySettingLastUpdateFaild(HttpRequest& request);
    void getDataFromServerFinish(HttpRequest& request);
    void getDataFromServerFaild(HttpRequest& request);
    void checkRecSettingLastUpdateFinish(HttpRequest& request);
    void checkRecSettingLastUpdateFaild(HttpRequest& request);
    void getRecDataFromServerFinish(HttpRequest& request);
    void getRecDataFromServerFaild(HttpRequest& request);
    void checkIntroIsUpdateFinish(HttpRequest& request);
    void checkIntroIsUpdateFaild(HttpRequest& request);
    void getAdTypeFromServerFinish(HttpRequest& request);
    void getAdTypeFromServerFaild(HttpRequest& request);
    void getAdInfoFromServerFinish(HttpRequest& request);
    void getAdInfoFromServerFaild(HttpRequest& request);
    void getNimboloThemeFromServerFinish(HttpRequest& request);
    void getNimboloThemeFromServerFaild(HttpRequest& request);
    void getAllAppsUrlfromServerFinish(HttpRequest& request);
    void getAllAppsUrlfromServerFaild(HttpRequest& request);
    void getCarGoingAdfromServerFinish(HttpRequest& request);
    void getCarGoingAdfromServerFaild(HttpRequest& request);
    void getNotifyDataFromServerFinish(HttpRequest& request);
    void getNotifyDataFromServerFaild(HttpRequest& request);
    void getAllDataFromServerFinish(HttpRequest& request);

    /// Downloads base + serverLogoUrl to the image root + "/" + localLogoPath and starts the queue;
    /// refused (logged) when either path is empty or could leave the server or the image root.
    void downloadAppServerImage(int32_t appServerID, const std::string& serverLogoUrl,
        const std::string& localLogoPath);
    /// Queues a download of url to path without starting the queue; answers the queue.
    HttpDownloadQueue* downloadDataFromUrl(const std::string& url, const std::string& path);
    /// Downloads url to the image root + "/<language>/ad-img/ad.png" and starts the queue.
    void saveCustomAdImg(const std::string& url);
    /// A GET of url (30-second inactivity time-out, the JSON size limit and the deadline of
    /// replyLimits) reporting to finish or fail, remembered as the most recent request; not started.
    std::shared_ptr<HttpRequest> requestUrl(const std::string& url, RequestHandler finish, RequestHandler fail);
    void imageDownloadComplete(const HttpDownloadQueue::Download& download);
    void imageDownloadFailed(const HttpDownloadQueue::Download& download);
    void adImgDownloadComplete(const HttpDownloadQueue::Download& download);
    void adImgDownloadFailed(const HttpDownloadQueue::Download& download);

    /// True when no date is stored under key or more than minutes have passed since it.
    bool isNeedUpdate(int minutes, const std::string& key);
    /// Stores the current date under key.
    void setIsNeedUpdate(const std::string& key);

private:
    struct MergeRules;
    std::shared_ptr<HttpRequest> startRequest(const std::string& pathAndQuery, RequestHandler finish,
        RequestHandler fail, HttpRequest::UserInfo userInfo = {});
    HttpDownloadQueue& prepareDownloadQueue();
    void startBoxFetch(const std::string& language, int32_t boxID, int32_t serverLastUpdate, RequestHandler finish);
    void finishBoxFetch(HttpRequest& request, const MergeRules& rules, std::string stampKey);
    struct ListMerge;
    void mergeApps(HttpRequest& request, int32_t boxID, const MergeRules& rules, std::function<void()> then);
    void startNextMerge();
    void mergeSlice(const std::shared_ptr<ListMerge>& merge);
    bool mergeElements(ListMerge& merge);
    bool isCurrentMerge(const std::shared_ptr<ListMerge>& merge) const;
    void mergeApp(const Value& item, int32_t boxID, const MergeRules& rules);
    void queueLogos(SingleApp& app, bool isNew);
    bool queueServerImage(const std::string& serverPath, const std::string& localPath);
    Ref<SingleApp> adSettingsOf(const Value& reply, bool withShowFlags);

    std::shared_ptr<HttpDownloadQueue> downloadQueue_;  // image downloads, made on first use
    std::shared_ptr<HttpRequest> request_;             // the most recent request
    std::deque<std::shared_ptr<ListMerge>> merges_;     // list replies to merge in order; the front one runs

public:
    // Shared keychain items: the theme archive, the shop link and the own ad that the maker's apps
    // share (shell/catalogue/KeychainItemWrapper.h), refreshed from the catalogue server with throttles kept
    // in the items. Handlers run on the main thread; only the theme item's writes run on background
    // threads. A failed request, or a reply that cannot be read as JSON, renews no check time.

    /// One value for setKeychainItem and the theme item's field it goes to (defined with the operations).
    struct KeychainFieldValue;

    /// Installs the theme archive another app stored in the theme item, once per archive name.
    void checkWallpaperFromKeychain();
    /// On the local network and at most every 6 hours, asks the server for the current theme.
    void checkWallpaperFromWifi();
    /// The theme reply: downloads a theme whose name differs from the installed one, else renews
    /// the check time (not for a reply that cannot be read).
    void getWallpaperFromServerFinish(HttpRequest& request);
    /// Logs why the theme check failed.
    void getWallpaperFromServerFaild(HttpRequest& request);
    /// Downloads the theme archive at the absolute url (30-second time-out).
    void getWallpaperImageFromUrl(const std::string& url);
    /// The theme archive: installed when larger than 10000 bytes and unpacked whole, then shared
    /// through the theme item; otherwise nothing is recorded.
    void getWallpaperImageFinish(HttpRequest& request);
    /// Logs why the theme archive download failed.
    void getWallpaperImageFaild(HttpRequest& request);
    /// Puts each value into its field of the theme item of the current language and writes the
    /// item once, on a background thread.
    void setKeychainItem(const std::vector<KeychainFieldValue>& values);
    /// Seeds the shop link (default address, hidden) and at most every 6 hours asks the server for it.
    void checkMalloraUrl();
    /// The shop reply: a new http(s) address and a changed hidden flag are stored; the check time
    /// whenever the reply could be read.
    void getMalloraUrlFinished(HttpRequest& request);
    /// Logs why the shop request failed.
    void getMalloraUrlFailed(HttpRequest& request);
    /// At most every hour (after a change), asks the server for the own ad.
    void checkNimboloAdSupport();
    /// The own-ad reply: a reply that differs from the stored one has its image fetched.
    void getNimboloAdUrlFinished(HttpRequest& request);
    /// Logs why the own-ad request failed.
    void getNimboloAdUrlFailed(HttpRequest& request);
    /// The own-ad image: stored with its reply when larger than 5000 bytes.
    void getNimboloAdImageFinished(HttpRequest& request);
    /// Logs why the own-ad image download failed.
    void getNimboloAdImageFailed(HttpRequest& request);
    /// Waits until the theme item writes started on background threads have ended.
    static void waitForKeychainWrites();
    /// Puts back a theme folder that an install killed between its two renames moved aside and did
    /// not replace ("<folder>.old-<pid>-<n>" of a process that is gone), and clears the shared
    /// archive and staging names of earlier builds (Documents/nimbolo.zip, "<folder>.unpacking",
    /// "<folder>.old"); what a running install uses is left alone. Called at start, before the
    /// sweep of stale temporaries removes the rest of what killed installs left.
    static void removeInterruptedThemeInstall();
    /// Calls betweenSteps between the steps of every theme install (after the archive is written,
    /// the installed theme copied and the archive unpacked); tests run another install or a start
    /// there. None by default.
    static void setBetweenThemeInstallSteps(std::function<void()> betweenSteps);

    /// The settings key of the built-in shop page address, and its value when the setting is absent.
    static constexpr const char* kDefaultShopUrlKey = "ShopDefaultUrl";
    static constexpr const char* kDefaultShopUrl = "https://shop.appbox.example/";
};
