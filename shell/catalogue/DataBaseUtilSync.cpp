// DataBaseUtil's server synchronisation: requests to the catalogue server, their reply handlers,
// the image download queue and the refresh stamps.
#include "shell/catalogue/DataBaseUtil.h"

#include "shell/catalogue/BackgroundJobs.h"
#include "shell/catalogue/CatalogueNumbers.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/catalogue/ServerPath.h"
#include "shell/catalogue/ServerReply.h"

#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Parse.h"
#include "platform/Settings.h"
#include "platform/SqliteDatabase.h"

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>

namespace {

constexpr double kRequestTimeOut = 30;
// List replies up to this size are parsed on the main thread (a few milliseconds); larger ones on
// a thread of their own.
constexpr std::size_t kInlineParseBytes = 256u << 10;
// How long one slice of a list merge may hold the main thread before the loop runs again.
constexpr std::chrono::milliseconds kMergeSlice{8};

// The threads parsing large list replies; joined before the process ends.
BackgroundJobs& listParses() {
    static BackgroundJobs parses;
    return parses;
}

// A text field of a reply: strings as sent, numbers as decimal text, flags as "1" or "0";
// anything else (missing, null, arrays, objects) is no text.
std::string textOf(const Value& v) {
    return v.isString() || v.isNumber() ? v.stringValue() : std::string();
}

// True for values that carry a number or text; null, missing and containers do not.
bool isScalar(const Value& v) { return v.isString() || v.isNumber(); }

// A reply's mark: a number or decimal text cut to 32 bits; anything else is 0.
int32_t serverMark(const Value& v) { return isScalar(v) ? lowInt32(v) : 0; }

std::string currentLanguage() { return ClientHelper::getLocalLanguage(); }

std::string serverBase() { return ClientHelper::getServerApiHostName(); }

std::string imageRoot() { return FileManagerUtil::getCachesDocumentsPath(); }

// A path below the image root: relative, with no empty, "." or ".." component.
bool staysUnderRoot(const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return false;
    for (const auto& part : std::filesystem::path(relative)) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return relative.back() != '/';
}

bool isLanguageCode(const std::string& code) {
    return code == "zh-Hans" || code == "zh-Hant" || code == "ja" || code == "en";
}

// A record's id: a whole JSON number, or plain decimal text, within 32 bits. Booleans, reals,
// text with anything besides an optional "-" and digits, and numbers out of range are no id.
std::optional<int32_t> recordId(const Value& v) {
    int64_t id = 0;
    if (v.isInteger()) {
        id = v.longLongValue();
    } else if (v.isString()) {
        const std::string& text = v.asString();
        const size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
        if (digits == 0 || digits > 10 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
            return std::nullopt;
        id = parseLongLong(text);
    } else {
        return std::nullopt;
    }
    if (id < INT32_MIN || id > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(id);
}

// True for what the reply may hold where text or a mark is read: text, a number, a flag, or
// nothing (missing or null). Arrays, objects and the like make the record malformed.
bool isTextOrAbsent(const Value& v) { return v.isNull() || isScalar(v); }

// Optional ids ("app_id", "apps_id"): missing, null or "" stand for none; otherwise a record id.
bool isIdOrAbsent(const Value& v) {
    return v.isNull() || (v.isString() && v.asString().empty()) || recordId(v).has_value();
}

// Why the app object cannot be merged, or "" when it can: its identity ("id", "lang" and the key
// "app_pro_key", a string when present) must be well formed and every other field it reads text,
// a number or absent.
std::string malformedApp(const Value& item) {
    static const char* const kFields[] = {"title", "short_title", "app_price", "app_size", "intro", "store_url",
        "app_version", "cata_id", "app_img", "app_img_dark", "del", "is_new", "is_hot", "lastupdate", "tip",
        "display", "displayvell", "app_parame", "store_id", "img_update", "ad_show", "ad_frame_show", "ad_type",
        "ad_frame_type", "ad_img_lastupdate"};
    if (!item.isDictionary()) return "not an object";
    if (!recordId(item["id"])) return "id";
    if (!item["lang"].isString() || !isLanguageCode(item["lang"].asString())) return "lang";
    if (!item["app_pro_key"].isNull() && !item["app_pro_key"].isString()) return "app_pro_key";
    for (const char* field : kFields)
        if (!isTextOrAbsent(item[field])) return field;
    return {};
}

// True when each of fields is text, a number or absent in the reply object.
bool fieldsAreText(const Value& reply, std::initializer_list<const char*> fields) {
    for (const char* field : fields)
        if (!isTextOrAbsent(reply[field])) return false;
    return true;
}

void logMalformed(const char* what, const std::string& field) {
    vxLog("Skipped a malformed %s from the server: bad \"%s\"", what, field.c_str());
}

void makeFolder(const std::string& relative) {
    std::error_code ignored;
    std::filesystem::create_directories(imageRoot() + "/" + relative, ignored);
}

std::string logoFolder(int32_t appServerID) { return "logo/" + std::to_string(appServerID); }

int32_t userNumber(const HttpRequest& request, const char* key) {
    auto it = request.userInfo().find(key);
    return it == request.userInfo().end() ? 0 : parseInt(it->second);
}

std::string userText(const HttpRequest& request, const char* key) {
    auto it = request.userInfo().find(key);
    return it == request.userInfo().end() ? std::string() : it->second;
}

}  // namespace

// Which keys a list merge reads and how it writes new apps.
struct DataBaseUtil::MergeRules {
    bool vellAndParame;  // "displayvell" and "app_parame"
    bool storeID;        // "store_id"
    bool adColumns;      // "ad_show", "ad_frame_show", "ad_type", "ad_frame_type", "ad_img_lastupdate"
};

namespace {
DataBaseUtil::ReplyLimits& limitsInForce() {
    static DataBaseUtil::ReplyLimits limits;
    return limits;
}
}  // namespace

const DataBaseUtil::ReplyLimits& DataBaseUtil::replyLimits() { return limitsInForce(); }

void DataBaseUtil::setReplyLimits(ReplyLimits limits) { limitsInForce() = limits; }

std::shared_ptr<HttpRequest> DataBaseUtil::requestUrl(const std::string& url, RequestHandler finish,
    RequestHandler fail) {
    auto request = HttpRequest::requestWithURL(url);
    request->setTimeOutSeconds(kRequestTimeOut);
    request->setMaxResponseBytes(replyLimits().jsonBytes);
    request->setDeadlineSeconds(replyLimits().deadlineSeconds);
    request->setDidFinish([this, finish](HttpRequest& r) { (this->*finish)(r); });
    request->setDidFail([this, fail](HttpRequest& r) { (this->*fail)(r); });
    request_ = request;
    return request;
}

std::shared_ptr<HttpRequest> DataBaseUtil::startRequest(const std::string& pathAndQuery, RequestHandler finish,
    RequestHandler fail, HttpRequest::UserInfo userInfo) {
    auto request = requestUrl(serverBase() + pathAndQuery, finish, fail);
    request->setUserInfo(std::move(userInfo));
    request->startAsynchronous();
    return request;
}

HttpDownloadQueue& DataBaseUtil::prepareDownloadQueue() {
    if (!downloadQueue_) downloadQueue_ = std::make_shared<HttpDownloadQueue>();
    downloadQueue_->setDownloadFinished([this](const HttpDownloadQueue::Download& d) { imageDownloadComplete(d); });
    downloadQueue_->setDownloadFailed([this](const HttpDownloadQueue::Download& d) { imageDownloadFailed(d); });
    downloadQueue_->setShouldCancelAllRequestsOnFailure(false);
    downloadQueue_->setMaxResponseBytes(replyLimits().imageBytes);
    downloadQueue_->setDeadlineSeconds(replyLimits().deadlineSeconds);
    return *downloadQueue_;
}

// Queues base + serverPath into the image root + "/" + localPath; false (logged) when a path is refused.
bool DataBaseUtil::queueServerImage(const std::string& serverPath, const std::string& localPath) {
    if (!isServerRelativePath(serverPath) || !staysUnderRoot(localPath)) {
        vxLog("Refused image download: \"%s\" to \"%s\"", serverPath.c_str(), localPath.c_str());
        return false;
    }
    prepareDownloadQueue().addDownload(serverBase() + serverPath,
        imageRoot() + "/" + localPath, kRequestTimeOut);
    return true;
}

void DataBaseUtil::checkBySettingLastUpdate(int32_t boxID) {
    startRequest("/api/lastupdate.php?id=" + std::to_string(boxID), &DataBaseUtil::checkBySettingLastUpdateFinish,
        &DataBaseUtil::checkBySettingLastUpdateFaild, {{"check_setting_box_id", std::to_string(boxID)}});
}

void DataBaseUtil::checkBySettingLastUpdateFinish(HttpRequest& request) {
    const std::optional<Value> reply = ServerReply::json(request);
    if (!reply) return;  // unreadable (logged): nothing to compare
    const int32_t boxID = userNumber(request, "check_setting_box_id");
    const std::string language = currentLanguage();
    const int32_t mark = serverMark((*reply)["lastupdate"]);
    if (getSettingLastupdate(language, boxID) >= mark) return;
    vxLog("全局最后更新时间有变更,需要去服务器更新数据.");
    getDataFromServer(language, boxID, mark);
}

void DataBaseUtil::checkBySettingLastUpdateFaild(HttpRequest& request) {
    vxLog("Check Setting LastUpdate is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::checkRecSettingLastUpdate(int32_t boxID) {
    startRequest("/api/lastupdate.php?id=" + std::to_string(boxID), &DataBaseUtil::checkRecSettingLastUpdateFinish,
        &DataBaseUtil::checkRecSettingLastUpdateFaild, {{"check_rec_setting_box_id", std::to_string(boxID)}});
}

void DataBaseUtil::checkRecSettingLastUpdateFinish(HttpRequest& request) {
    const std::optional<Value> reply = ServerReply::json(request);
    if (!reply) return;  // unreadable (logged): nothing to compare
    const int32_t boxID = userNumber(request, "check_rec_setting_box_id");
    const std::string language = currentLanguage();
    const int32_t mark = serverMark((*reply)["lastupdate"]);
    if (getRecSettingLastupdate(language, boxID) >= mark) return;
    vxLog("推荐数据有更新,需要去服务器更新数据.");
    getRecDataFromServer(language, boxID, mark);
}

void DataBaseUtil::checkRecSettingLastUpdateFaild(HttpRequest& request) {
    vxLog("Check Rec Setting LastUpdate is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getDataFromServer(const std::string& language, int32_t boxID, int32_t serverLastUpdate) {
    startBoxFetch(language, boxID, serverLastUpdate, &DataBaseUtil::getDataFromServerFinish);
}

void DataBaseUtil::getAllDataFromServer(const std::string& language, int32_t boxID, int32_t serverLastUpdate) {
    startBoxFetch(language, boxID, serverLastUpdate, &DataBaseUtil::getAllDataFromServerFinish);
}

void DataBaseUtil::startBoxFetch(const std::string& language, int32_t boxID, int32_t serverLastUpdate,
    RequestHandler finish) {
    startRequest("/api/box.php?isNew=1&id=" + std::to_string(boxID) + "&lang=" + language + "&lastupdate=" +
            std::to_string(getSettingLastupdate(language, boxID)),
        finish, &DataBaseUtil::getDataFromServerFaild,
        {{"request_box_id", std::to_string(boxID)}, {"request_server_last_update", std::to_string(serverLastUpdate)}});
}

void DataBaseUtil::getDataFromServerFinish(HttpRequest& request) {
    finishBoxFetch(request, {true, true, false},
        "v_key_update_app_info_4_" + currentLanguage() + "_" + userText(request, "request_box_id"));
}

void DataBaseUtil::getAllDataFromServerFinish(HttpRequest& request) {
    finishBoxFetch(request, {false, false, true}, {});
}

// Merges a box list; once merged, stores the server mark its check saw, starts the logo downloads
// and stamps stampKey (when given). A reply that cannot be read stores neither.
void DataBaseUtil::finishBoxFetch(HttpRequest& request, const MergeRules& rules, std::string stampKey) {
    const int32_t boxID = userNumber(request, "request_box_id");
    const int32_t mark = userNumber(request, "request_server_last_update");
    mergeApps(request, boxID, rules, [this, boxID, mark, stampKey] {
        updateLocalLastUpdate(mark, boxID);
        vxLog("同步服务器数据结束,开始异步Down所有产品的图标");
        prepareDownloadQueue().go();
        if (!stampKey.empty()) setIsNeedUpdate(stampKey);
    });
}

void DataBaseUtil::getDataFromServerFaild(HttpRequest& request) {
    vxLog("Get Data From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getRecDataFromServer(const std::string& language, int32_t boxID, int32_t serverLastUpdate) {
    startRequest("/api/rec.php?id=" + std::to_string(boxID) + "&cataid=" + (boxID == 1 ? "5" : "11") + "&lang=" +
            language + "&lastupdate=" + std::to_string(getRecSettingLastupdate(language, boxID)),
        &DataBaseUtil::getRecDataFromServerFinish, &DataBaseUtil::getRecDataFromServerFaild,
        {{"rec_request_box_id", std::to_string(boxID)},
            {"rec_request_server_last_update", std::to_string(serverLastUpdate)}});
}

void DataBaseUtil::getRecDataFromServerFinish(HttpRequest& request) {
    const int32_t boxID = userNumber(request, "rec_request_box_id");
    const int32_t mark = userNumber(request, "rec_request_server_last_update");
    mergeApps(request, boxID, {false, true, false}, [this, boxID, mark] {
        updateRecSettingLastUpdate(mark, boxID);
        vxLog("同步服务器数据结束,开始异步Down所有产品的图标");
        prepareDownloadQueue().go();
    });
}

void DataBaseUtil::getRecDataFromServerFaild(HttpRequest& request) {
    vxLog("Get Rec Data From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

// One list reply on its way into the catalogue.
struct DataBaseUtil::ListMerge {
    std::string url;                  // the address the reply answers
    std::string body;                 // the reply's text, until parsed
    Value list;                       // the parsed reply; anything but an array is an empty list
    std::size_t next = 0;             // the next element to merge
    int32_t boxID = 0;                // the box the list belongs to
    MergeRules rules{};               // which keys are read
    std::function<void()> then;       // runs after the last slice, before the commit
    bool started = false;             // parsing or merging has begun
    bool parsedAside = false;         // the reply was parsed on a thread of its own
    bool committing = false;          // every element is merged; the commit waits for the next turn
    bool ownsTransaction = false;     // this merge's BEGIN succeeded

    // Takes the parsed list after logging why the reply was refused, if it was. A reply that could
    // not be read as JSON merges nothing and drops the continuation, so its mark and stamp stay as
    // they were and the next sync fetches the list again.
    void take(std::optional<Value> parsed, const std::string& refused) {
        if (!refused.empty()) ServerReply::logRefused(url, refused);
        body.clear();
        if (!parsed) then = nullptr;
        list = parsed ? std::move(*parsed) : Value();
    }
};

// Queues the reply's list; it is merged, and then runs, after the lists that came before it.
// A reply that is not UTF-8 text is not queued and then does not run.
void DataBaseUtil::mergeApps(HttpRequest& request, int32_t boxID, const MergeRules& rules,
    std::function<void()> then) {
    std::optional<std::string> body = ServerReply::text(request);
    if (!body) return;  // refused (logged): the mark and stamp stay as they were
    prepareDownloadQueue();
    auto merge = std::make_shared<ListMerge>();
    merge->url = request.url();
    merge->body = std::move(*body);
    merge->boxID = boxID;
    merge->rules = rules;
    merge->then = std::move(then);
    merges_.push_back(std::move(merge));
    startNextMerge();
}

// Starts the front merge unless it runs already: a small reply is parsed and merged at once
// (within the slice budget), a larger one is parsed on a thread of its own first.
void DataBaseUtil::startNextMerge() {
    if (merges_.empty() || merges_.front()->started) return;
    std::shared_ptr<ListMerge> merge = merges_.front();
    merge->started = true;
    if (merge->body.size() <= kInlineParseBytes) {
        std::string refused;
        std::optional<Value> list = ServerReply::listOf(merge->body, refused);
        merge->take(std::move(list), refused);
        return mergeSlice(merge);
    }
    merge->parsedAside = true;
    listParses().start([this, merge] {
        std::string refused;
        std::optional<Value> list = ServerReply::listOf(merge->body, refused);
        runOnMainThread([this, merge, list = std::move(list), refused = std::move(refused)]() mutable {
            merge->take(std::move(list), refused);  // logs on the main thread, in order with the merge's lines
            if (isCurrentMerge(merge)) mergeSlice(merge);
        });
    });
}

bool DataBaseUtil::isCurrentMerge(const std::shared_ptr<ListMerge>& merge) const {
    return !merges_.empty() && merges_.front() == merge;
}

// Merges one slice of the list; once every element is in, runs the merge's continuation and
// commits, otherwise lets the loop run and continues.
void DataBaseUtil::mergeSlice(const std::shared_ptr<ListMerge>& merge) {
    SqliteDatabase* db = openDbConnection();
    if (!isCurrentMerge(merge)) return;  // the connection was replaced: the merge went with it
    if (db && !merge->ownsTransaction && merge->next == 0)
        merge->ownsTransaction = db->executeStatements("BEGIN IMMEDIATE");
    if (!mergeElements(*merge)) {
        runOnMainThread([this, merge] {
            if (isCurrentMerge(merge)) mergeSlice(merge);
        });
        return;
    }
    merges_.pop_front();
    if (merge->then) merge->then();  // inside the transaction: the list and its mark commit together
    if (merge->ownsTransaction && db) db->executeStatements("COMMIT");
    // Freeing a large parsed list takes longer than a frame: it goes on the thread that parsed it.
    if (merge->parsedAside) listParses().start([list = std::exchange(merge->list, Value())] {});
    startNextMerge();
}

// Merges elements until the slice's time is up; true when the merge may be committed in this
// turn. The commit and what follows it take a few milliseconds more, so after a long slice they
// wait for the next turn.
bool DataBaseUtil::mergeElements(ListMerge& merge) {
    const Value::Array& items = merge.list.asArray();
    const auto sliceEnd = std::chrono::steady_clock::now() + kMergeSlice;
    while (merge.next < items.size() && std::chrono::steady_clock::now() < sliceEnd) {
        const Value& item = items[merge.next++];
        const std::string malformed = malformedApp(item);
        if (malformed.empty()) mergeApp(item, merge.boxID, merge.rules);
        else logMalformed("app record", malformed);
    }
    if (merge.next < items.size()) return false;
    const bool sliceSpent = std::chrono::steady_clock::now() > sliceEnd - kMergeSlice / 2;
    if (!sliceSpent || merge.committing) return true;
    merge.committing = true;
    return false;
}

// Copies one well-formed app object of a reply into its record and writes it when it is new or newer.
void DataBaseUtil::mergeApp(const Value& item, int32_t boxID, const MergeRules& rules) {
    const int32_t serverID = *recordId(item["id"]);
    const std::string language = item["lang"].asString();
    const bool exists = checkIsDownByAppServerIDAndLanguage(serverID, language);
    Ref<SingleApp> app = exists ? getAppByServerID(serverID, language) : makeRef<SingleApp>();
    app->setAppServerID(serverID);
    app->setAppName(textOf(item["title"]));
    app->setAppShortName(textOf(item["short_title"]));
    app->setAppPrice(textOf(item["app_price"]));
    app->setAppSize(textOf(item["app_size"]));
    app->setAppInfo(textOf(item["intro"]));
    app->setAppUrl(textOf(item["store_url"]));
    app->setAppVersion(textOf(item["app_version"]));
    app->setAppKey(textOf(item["app_pro_key"]));
    app->setAppType(textOf(item["cata_id"]));
    app->setAppLanguage(language);
    app->setAppServerLogoUrl(textOf(item["app_img"]));
    app->setAppServerDarkLogoUrl(textOf(item["app_img_dark"]));
    app->setIsDelete(textOf(item["del"]));
    app->setIsNew(textOf(item["is_new"]));
    app->setIsHot(textOf(item["is_hot"]));
    if (isScalar(item["lastupdate"])) app->setLastUpdate(lowInt32(item["lastupdate"]));
    app->setUpdateTip(textOf(item["tip"]));
    app->setDisplayIndex(serverMark(item["display"]));
    if (rules.vellAndParame) {
        app->setDisplayvell(textOf(item["displayvell"]));
        app->setAppParame(textOf(item["app_parame"]));
    }
    if (rules.storeID) app->setStoreID(textOf(item["store_id"]));
    if (isScalar(item["img_update"])) app->setLogoLastUpdate(lowInt32(item["img_update"]));
    if (rules.adColumns) {
        app->setAdShow(textOf(item["ad_show"]));
        app->setAdFrameShow(textOf(item["ad_frame_show"]));
        app->setAdType(textOf(item["ad_type"]));
        app->setAdFrameType(textOf(item["ad_frame_type"]));
        if (isScalar(item["ad_img_lastupdate"])) app->setAdImgLastupdate(lowInt32(item["ad_img_lastupdate"]));
    }
    app->setBoxID(boxID);

    if (exists && !checkBySingleAppLastUpdate(app->appID(), serverMark(item["lastupdate"]))) return;
    if (checkBySingleAppLogoLastUpdate(app->appKey(), app->appLanguage(), serverMark(item["img_update"])))
        queueLogos(*app, !exists);
    if (exists) {
        vxLog("更新操作.The app name is : %s", app->appName().c_str());
        updateApp(*app);
    } else {
        vxLog("保存操作.The app name is : %s", app->appName().c_str());
        if (rules.adColumns) saveApp_test(*app);
        else saveApp(*app);
    }
}

// Points the app at logo/<server id>/icon.png and iconDark.png and queues both downloads; a new
// app whose file is already there keeps that file.
void DataBaseUtil::queueLogos(SingleApp& app, bool isNew) {
    vxLog("服务器图标有更新.The app name is : %s", app.appName().c_str());
    const std::string folder = logoFolder(app.appServerID());
    makeFolder(folder);
    app.setAppLogo(folder + "/icon.png");
    app.setAppDarkLogo(folder + "/iconDark.png");
    const std::pair<const std::string&, const std::string&> logos[] = {
        {app.appServerLogoUrl(), app.appLogo()}, {app.appServerDarkLogoUrl(), app.appDarkLogo()}};
    for (const auto& [server, local] : logos) {
        if (isNew && FileManagerUtil::isExistFileAtPath(imageRoot() + "/" + local)) continue;
        queueServerImage(server, local);
    }
}

void DataBaseUtil::checkIntroIsUpdateByLanguage(const std::string&) {
    startRequest("/api/about.php?lang=" + currentLanguage(), &DataBaseUtil::checkIntroIsUpdateFinish,
        &DataBaseUtil::checkIntroIsUpdateFaild);
}

// A reply that cannot be read (logged) writes no stamp, so the next trigger asks again; the other
// single-row refreshes below do the same.
void DataBaseUtil::checkIntroIsUpdateFinish(HttpRequest& request) {
    const std::optional<Value> json = ServerReply::json(request);
    if (!json) return;
    const Value& reply = *json;
    const std::string language = currentLanguage();
    const int32_t mark = serverMark(reply["lastupdate"]);
    // A reply without the text keeps the stored one rather than blanking the About screen.
    if (reply["intro"].isString() && isTextOrAbsent(reply["lastupdate"]) &&
        getIntroByLanguage(language)->lastupdate() < mark)
        updateIntroByLanguage(language, reply["intro"].asString(), mark);
    setIsNeedUpdate("v_key_update_nimbolo_about_info_4_" + language);
}

void DataBaseUtil::checkIntroIsUpdateFaild(HttpRequest& request) {
    vxLog("Check Nimbolo Intro LastUpdate is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getAdTypeFromServer(int32_t appServerID, int32_t lastupdate) {
    startRequest("/api/app-lang-ad.php?isNew=1&id=" + std::to_string(appServerID) + "&lang=" + currentLanguage() +
            "&lastupdate=" + std::to_string(lastupdate),
        &DataBaseUtil::getAdTypeFromServerFinish, &DataBaseUtil::getAdTypeFromServerFaild);
}

void DataBaseUtil::getADInfoFromServer(int32_t appServerID, int32_t lastupdate) {
    startRequest("/api/app-lang-ad.php?isNew=1&id=" + std::to_string(appServerID) + "&lang=" + currentLanguage() +
            "&lastupdate=" + std::to_string(lastupdate),
        &DataBaseUtil::getAdInfoFromServerFinish, &DataBaseUtil::getAdInfoFromServerFaild);
}

// The own app's ad settings of a reply; null when the reply is no JSON object.
Ref<SingleApp> DataBaseUtil::adSettingsOf(const Value& reply, bool withShowFlags) {
    if (!reply.isDictionary()) return nullptr;
    if (!recordId(reply["id"]) ||
        !fieldsAreText(reply, {"ad_type", "ad_frame_type", "ad_img_lastupdate", "ad_show", "ad_frame_show"})) {
        logMalformed("ad settings reply", "id or text");
        return nullptr;
    }
    Ref<SingleApp> app = makeRef<SingleApp>();
    app->setAppServerID(*recordId(reply["id"]));
    app->setAdType(textOf(reply["ad_type"]));
    app->setAdFrameType(textOf(reply["ad_frame_type"]));
    app->setAdImgLastupdate(serverMark(reply["ad_img_lastupdate"]));
    app->setAppLanguage(currentLanguage());
    if (withShowFlags) {
        app->setAdShow(textOf(reply["ad_show"]));
        app->setAdFrameShow(textOf(reply["ad_frame_show"]));
    }
    return app;
}

void DataBaseUtil::getAdTypeFromServerFinish(HttpRequest& request) {
    const std::optional<Value> reply = ServerReply::json(request);
    if (!reply) return;
    if (Ref<SingleApp> app = adSettingsOf(*reply, false)) updateAppADType(*app);
    setIsNeedUpdate("v_key_update_ad_show_4_" + currentLanguage());
}

void DataBaseUtil::getAdInfoFromServerFinish(HttpRequest& request) {
    const std::optional<Value> reply = ServerReply::json(request);
    if (!reply) return;
    if (Ref<SingleApp> app = adSettingsOf(*reply, true)) {
        const std::string oldShow = getAppByServerID(app->appServerID(), app->appLanguage())->adShow();
        const bool paid = app->adShow() == "0" && (oldShow == "0" || oldShow == "1");
        Settings::standardSettings().setBool(true, paid ? "paid_download_for_key" : "free_download_for_key");
        updateAppADInfo(*app);
    }
    setIsNeedUpdate("v_key_update_ad_show_4_" + currentLanguage());
}

void DataBaseUtil::getAdTypeFromServerFaild(HttpRequest& request) {
    vxLog("Get AD From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getAdInfoFromServerFaild(HttpRequest& request) { getAdTypeFromServerFaild(request); }

void DataBaseUtil::getNimboloThemeFromServer(const std::string& language) {
    startRequest("/api/theme.php?id=1&lang=" + language, &DataBaseUtil::getNimboloThemeFromServerFinish,
        &DataBaseUtil::getNimboloThemeFromServerFaild);
}

void DataBaseUtil::getNimboloThemeFromServerFinish(HttpRequest& request) {
    const std::optional<Value> reply = ServerReply::json(request);
    if (!reply) return;
    const std::string language = currentLanguage();
    const Value& themeID = (*reply)["theme_id"];
    const std::string key = "nimbolo_theme_key_" + language;
    Settings& settings = Settings::standardSettings();
    if (isScalar(themeID) && textOf(themeID) != settings.stringForKey(key)) settings.setString(textOf(themeID), key);
    setIsNeedUpdate("v_key_update_nimbolo_theme_4_" + language);
}

void DataBaseUtil::getNimboloThemeFromServerFaild(HttpRequest& request) {
    vxLog("Get Theme Data From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getAllAppsUrlfromServer() {
    startRequest("/api/apps_url.php?id=1&lastupdate=" + std::to_string(getAppsUrlLastupdate()),
        &DataBaseUtil::getAllAppsUrlfromServerFinish, &DataBaseUtil::getAllAppsUrlfromServerFaild);
}

void DataBaseUtil::getAllAppsUrlfromServerFinish(HttpRequest& request) {
    const std::optional<Value> json = ServerReply::json(request);
    if (!json) return;
    const Value& reply = *json;
    SqliteDatabase* db = openDbConnection();
    if (db && reply["url"].isString() && !reply["url"].asString().empty() && isTextOrAbsent(reply["lastupdate"])) {
        db->executeUpdate("UPDATE Apps_Url SET url = ?, lastupdate = ? WHERE id = ?",
            {reply["url"].asString(), std::to_string(serverMark(reply["lastupdate"])), "1"});
    }
    setIsNeedUpdate("v_key_4_all_apps_url");
}

void DataBaseUtil::getAllAppsUrlfromServerFaild(HttpRequest& request) {
    vxLog("Get All Apps Url From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getCarGoingAdfromServer(const std::string& language) {
    startRequest("/api/box_ad.php?box_flag=iphone&lang=" + language + "&lastupdate=" +
            std::to_string(getVellAdLastupdateByLang(language)),
        &DataBaseUtil::getCarGoingAdfromServerFinish, &DataBaseUtil::getCarGoingAdfromServerFaild);
}

// Stores the ad of the reply's language and fetches its image; a reply that is no object, or
// whose language is not one of the catalogue's, changes nothing (its language names a folder).
void DataBaseUtil::getCarGoingAdfromServerFinish(HttpRequest& request) {
    const std::optional<Value> json = ServerReply::json(request);
    if (!json) return;
    const Value& reply = *json;
    HttpDownloadQueue& queue = prepareDownloadQueue();
    const std::string language = reply["lang"].isString() ? reply["lang"].asString() : std::string();
    const bool wellFormed =
        isIdOrAbsent(reply["app_id"]) && fieldsAreText(reply, {"ad_img", "ad_url", "ad_name", "lastupdate"});
    if (reply.isDictionary() && isLanguageCode(language) && !wellFormed) logMalformed("car-trip ad", "app_id or text");
    if (reply.isDictionary() && isLanguageCode(language) && wellFormed) {
        Ref<VellAdModel> ad = makeRef<VellAdModel>();
        if (!textOf(reply["app_id"]).empty()) ad->setAppServerID(*recordId(reply["app_id"]));
        ad->setLang(language);
        ad->setAdImg(textOf(reply["ad_img"]));
        ad->setAdUrl(textOf(reply["ad_url"]));
        ad->setAdName(textOf(reply["ad_name"]));
        if (!textOf(reply["lastupdate"]).empty()) ad->setLastupdate(lowInt32(reply["lastupdate"]));
        makeFolder(language);
        ad->setAdPath(language + "/car.going.ad.png");
        updateVellAd(*ad);
        queueServerImage(ad->adImg(), ad->adPath());
        queue.go();
    }
    setIsNeedUpdate("v_key_car_going_ad_4_" + currentLanguage());
}

void DataBaseUtil::getCarGoingAdfromServerFaild(HttpRequest& request) {
    vxLog("Get Car Going AD From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getNotifyDataFromServer(int32_t boxID) {
    startRequest("/api/notify.php?boxid=" + std::to_string(boxID) + "&lang=" + currentLanguage(),
        &DataBaseUtil::getNotifyDataFromServerFinish, &DataBaseUtil::getNotifyDataFromServerFaild,
        {{"notify_box_id", std::to_string(boxID)}});
}

void DataBaseUtil::getNotifyDataFromServerFinish(HttpRequest& request) {
    const std::optional<Value> json = ServerReply::json(request);
    if (!json) return;
    const Value& reply = *json;
    HttpDownloadQueue& queue = prepareDownloadQueue();
    const std::string language = currentLanguage();
    const std::string box = std::to_string(userNumber(request, "notify_box_id"));
    const bool wellFormed = isIdOrAbsent(reply["apps_id"]) && fieldsAreText(reply, {"app_img", "app_url", "is_shield"});
    if (reply.isDictionary() && !wellFormed) logMalformed("notice", "apps_id or text");
    if (reply.isDictionary() && wellFormed) {
        const std::string imgPath = language + "/" + box + "/notify-img.png";
        makeFolder(language + "/" + box);
        queueServerImage(textOf(reply["app_img"]), imgPath);
        queue.go();
        if (SqliteDatabase* db = openDbConnection()) {
            db->executeUpdate(
                "UPDATE Notify_Info SET appServerID = ?, notifyImg = ?, notifyUrl = ?, isShield = ?, imgPath = ? "
                "WHERE lang = ? AND boxID = ?",
                {std::to_string(recordId(reply["apps_id"]).value_or(0)), textOf(reply["app_img"]), textOf(reply["app_url"]),
                    textOf(reply["is_shield"]), imgPath, language, box});
        }
    }
    setIsNeedUpdate("v_key_update_notify_info_4_" + language + "_" + box);
}

void DataBaseUtil::getNotifyDataFromServerFaild(HttpRequest& request) {
    vxLog("Get Notify Data From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::downloadAppServerImage(int32_t appServerID, const std::string& serverLogoUrl,
    const std::string& localLogoPath) {
    makeFolder(logoFolder(appServerID));
    if (queueServerImage(serverLogoUrl, localLogoPath)) downloadQueue_->go();
}

HttpDownloadQueue* DataBaseUtil::downloadDataFromUrl(const std::string& url, const std::string& path) {
    HttpDownloadQueue& queue = prepareDownloadQueue();
    queue.addDownload(url, path, kRequestTimeOut);
    return &queue;
}

void DataBaseUtil::saveCustomAdImg(const std::string& url) {
    HttpDownloadQueue& queue = prepareDownloadQueue();
    queue.addDownload(url, imageRoot() + "/" + currentLanguage() + "/ad-img/ad.png", kRequestTimeOut);
    queue.go();
}

void DataBaseUtil::imageDownloadComplete(const HttpDownloadQueue::Download&) { vxLog("Down Image Success."); }

void DataBaseUtil::imageDownloadFailed(const HttpDownloadQueue::Download& download) {
    vxLog("Down Image From Server is Faild. The error is : %s", download.errorDescription.c_str());
}

void DataBaseUtil::adImgDownloadComplete(const HttpDownloadQueue::Download&) {
    vxLog("Get AD Img From Server is Success");
}

void DataBaseUtil::adImgDownloadFailed(const HttpDownloadQueue::Download& download) {
    vxLog("Get AD Img From Server is Faild. The error is : %s", download.errorDescription.c_str());
}

bool DataBaseUtil::isNeedUpdate(int minutes, const std::string& key) {
    std::optional<Value::Date> stamp = Settings::standardSettings().dateForKey(key);
    if (!stamp) return true;
    const double elapsed = MainLoop::current().currentDate().secondsSince1970 - stamp->secondsSince1970;
    return elapsed > static_cast<double>(minutes) * 60;
}

void DataBaseUtil::setIsNeedUpdate(const std::string& key) {
    Settings::standardSettings().setObject(Value(MainLoop::current().currentDate()), key);
}
