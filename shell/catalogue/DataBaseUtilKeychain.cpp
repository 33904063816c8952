// DataBaseUtil's shared keychain items: the theme archive, the shop link and the own ad.
#include "shell/catalogue/DataBaseUtil.h"

#include "shell/catalogue/BackgroundJobs.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/catalogue/ServerPath.h"
#include "shell/catalogue/ServerReply.h"
#include "shell/catalogue/SharedKeychainItems.h"

#include "platform/AtomicFile.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Settings.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

namespace fs = std::filesystem;

struct DataBaseUtil::KeychainFieldValue {
    Value value;                       // the field's new content
    KeychainItemWrapper::Field field;  // which field of the theme item
};

namespace {

using Field = KeychainItemWrapper::Field;

constexpr double kThemeInterval = 21600;  // seconds between theme checks
constexpr double kShopInterval = 21600;   // seconds between shop-link checks
constexpr double kOwnAdInterval = 3600;   // seconds between own-ad checks after a change
constexpr size_t kMinimumArchiveBytes = 10001;
constexpr size_t kMinimumAdImageBytes = 5001;
constexpr const char* kThemeArchiveName = "nimbolo.zip";
constexpr const char* kArchiveKind = "install";   // the archive file of an install, beside kThemeArchiveName
constexpr const char* kStagingKind = "unzipping"; // the copy of the theme folder an archive is unpacked over
constexpr const char* kAsideKind = "old";         // the theme folder moved aside where no exchange is offered
constexpr const char* kServerWallpaperNameKey = "serverWallpaperName";
constexpr const char* kOwnAdJsonKey = "kNimboloAd_json";

double now() { return MainLoop::current().currentDate().secondsSince1970; }

std::string installedNameKey(const std::string& language) { return "wallpaperName_" + language; }

std::string shown(const std::string& name) { return name.empty() ? "(null)" : name; }

// True when the item's stored time (description) is less than interval seconds from now, either way.
bool checkedRecently(const KeychainItemWrapper& item, double interval)
{
    return std::fabs(now() - item.timeForKey(Field::Description)) < interval;
}

// The server's address of a server-relative path; "" unless the path starts with a single "/" and
// holds no backslash, space or control character, since anything else appended to the base could
// name another host.
std::string serverUrl(const std::string& path)
{
    return isServerRelativePath(path) ? ClientHelper::getServerApiHostName() + path : std::string();
}

// True for an http or https address with a host: the only addresses the shop view may open.
bool isWebAddress(const std::string& url)
{
    for (const std::string scheme : { "http://", "https://" }) {
        if (url.size() <= scheme.size() || url[scheme.size()] == '/')
            continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (!same)
            continue;
        for (unsigned char c : url) {
            if (c <= ' ' || c == 0x7f)
                return false;
        }
        return true;
    }
    return false;
}

std::string lastPathComponent(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Called between the steps of every theme install; empty unless a test set it.
std::function<void()>& betweenThemeInstallSteps()
{
    static std::function<void()> betweenSteps;
    return betweenSteps;
}

void runBetweenThemeInstallSteps()
{
    if (betweenThemeInstallSteps())
        betweenThemeInstallSteps()();
}

// Writes the archive to a new file of this install's own beside Documents/nimbolo.zip, so that
// installs running at once never write over each other's; answers its path, "" when it cannot.
std::string writeArchive(const Value::Data& archive)
{
    // Read once and removed: not worth a sync.
    std::string path;
    const std::string beside = FileManagerUtil::getFileAtDocumentPath(kThemeArchiveName);
    return AtomicFile::writeTemporary(beside, archive, kArchiveKind, path, false) == 0 ? path : std::string();
}

// Moves folder aside under a name of this install's own, renames staging in its place and removes
// the old theme; when staging cannot take its place the old theme goes back, unless another install
// put a theme there meanwhile.
bool swapInThroughAside(const fs::path& staging, const fs::path& folder)
{
    std::string aside;
    if (!AtomicFile::makeTemporaryFolder(folder.string(), kAsideKind, aside))
        return false;
    const bool movedAside = ::rename(folder.c_str(), aside.c_str()) == 0;
    const bool swapped = movedAside && ::rename(staging.c_str(), folder.c_str()) == 0;
    if (movedAside && !swapped)
        ::rename(aside.c_str(), folder.c_str());
    std::error_code error;
    fs::remove_all(aside, error);
    return swapped;
}

// Puts the finished folder staging in place of folder: one atomic exchange where the file system
// offers it (staging then holds the old theme), else through a folder moved aside.
bool swapIn(const fs::path& staging, const fs::path& folder)
{
    std::error_code error;
    if (!fs::exists(folder, error))
        return ::rename(staging.c_str(), folder.c_str()) == 0;
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    return swapInThroughAside(staging, folder);
}

// Unpacks the archive over a copy of the theme folder and swaps the copy in only when every entry
// was unpacked, so a damaged or hostile archive leaves the installed theme as it was. The copy is a
// new folder of this install's own, so installs running at once never unpack into each other's.
bool unpackTheme(const std::string& zipPath, const fs::path& folder)
{
    std::string staging;
    if (!AtomicFile::makeTemporaryFolder(folder.string(), kStagingKind, staging))
        return false;
    std::error_code error;
    std::error_code copyError;
    if (fs::is_directory(folder, error))
        fs::copy(folder, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, copyError);
    runBetweenThemeInstallSteps();
    const bool unpacked = !copyError && FileManagerUtil::unZipArchiveFile(zipPath, staging);
    runBetweenThemeInstallSteps();
    const bool swapped = unpacked && swapIn(staging, folder);
    fs::remove_all(staging, error);  // the old theme once swapped
    return swapped;
}

// Writes the archive beside Documents/nimbolo.zip, unpacks it into the theme folder of language and
// removes the file again; true when the theme folder now holds the archive's contents.
bool installTheme(const Value::Data& archive, const std::string& language)
{
    const std::string zipPath = writeArchive(archive);
    runBetweenThemeInstallSteps();
    if (zipPath.empty())
        return false;
    const bool installed = unpackTheme(zipPath, fs::path(FileManagerUtil::getCachesPath()) / language);
    ::unlink(zipPath.c_str());
    return installed;
}

// The theme folders that installs killed between their two renames left moved aside from folder:
// the earlier builds' "<folder>.old", and "<folder>.old-<pid>-<n>" of processes that are gone.
std::vector<fs::path> movedAsideByKilledInstalls(const fs::path& folder)
{
    std::vector<fs::path> found { folder.string() + ".old" };
    const std::string prefix = folder.filename().string() + "." + kAsideKind + "-";
    std::error_code error;
    for (fs::directory_iterator it(folder.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && AtomicFile::isLeftBehind(name))
            found.push_back(it->path());
    }
    return found;
}

// Puts back a theme folder that a killed install moved aside and did not replace.
void restoreMovedAsideTheme(const fs::path& folder)
{
    std::error_code error;
    if (fs::exists(folder, error))
        return;
    for (const fs::path& aside : movedAsideByKilledInstalls(folder)) {
        if (fs::is_directory(aside, error) && ::rename(aside.c_str(), folder.c_str()) == 0)
            return;
    }
}

// Logs that what was ignored because its bytes are fewer than minimum.
void logTooSmall(const std::string& what, size_t bytes, size_t minimum)
{
    vxLog("Ignored the %s: %zu bytes, where more than %zu are needed", what.c_str(), bytes, minimum - 1);
}

// The short-lived threads that write the theme item; joined before the process ends.
BackgroundJobs& keychainWrites()
{
    static BackgroundJobs writes;
    return writes;
}

} // namespace

void DataBaseUtil::checkWallpaperFromKeychain()
{
    const std::string language = ClientHelper::getLocalLanguage();
    const KeychainItemWrapper item = SharedKeychainItems::themeItem(language);
    Settings& settings = Settings::standardSettings();
    const std::string installedName = settings.stringForKey(installedNameKey(language));
    const std::string storedName = item.stringForKey(Field::Comment);
    const Value::Data archive = item.dataForKey(Field::Label);
    vxLog("currentWallpaperName : %s __ serverWallpaperName : %s", shown(installedName).c_str(),
        shown(storedName).c_str());
    if (archive.empty() || storedName.empty() || storedName == installedName)
        return;  // nothing stored yet, or installed already
    if (archive.size() < kMinimumArchiveBytes) {
        logTooSmall("theme archive \"" + storedName + "\" stored for " + language, archive.size(),
            kMinimumArchiveBytes);
        return;
    }
    if (installTheme(archive, language))
        settings.setString(storedName, installedNameKey(language));
}

void DataBaseUtil::checkWallpaperFromWifi()
{
    if (!ClientHelper::isEnableWIFI())
        return;
    const std::string language = ClientHelper::getLocalLanguage();
    if (checkedRecently(SharedKeychainItems::themeItem(language), kThemeInterval))
        return;
    requestUrl(ClientHelper::getServerApiHostName() + "/api/checkstartanimate.php?type=iphone&ad_lang=" + language,
        &DataBaseUtil::getWallpaperFromServerFinish, &DataBaseUtil::getWallpaperFromServerFaild)
        ->startAsynchronous();
}

void DataBaseUtil::getWallpaperFromServerFinish(HttpRequest& request)
{
    const std::optional<Value::Dictionary> reply = ServerReply::object(request);
    if (!reply)
        return;  // unreadable (logged): the check time stays, so the next launch asks again
    Settings& settings = Settings::standardSettings();
    const std::string installedName = settings.stringForKey(installedNameKey(ClientHelper::getLocalLanguage()));
    if (!request.responseData().empty()) {
        const std::string path = (*reply)["url"].stringValue();
        const std::string serverName = lastPathComponent(path);
        vxLog("current :%s    server:%s", shown(installedName).c_str(), shown(serverName).c_str());
        const std::string url = serverUrl(path);
        if (!url.empty() && serverName != installedName) {
            settings.setString(serverName, kServerWallpaperNameKey);
            getWallpaperImageFromUrl(url);
            return;
        }
    }
    setKeychainItem({ { KeychainItemWrapper::timeText(now()), Field::Description } });
}

void DataBaseUtil::getWallpaperFromServerFaild(HttpRequest& request)
{
    vxLog("Check Start Animate From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getWallpaperImageFromUrl(const std::string& url)
{
    auto request = requestUrl(url, &DataBaseUtil::getWallpaperImageFinish, &DataBaseUtil::getWallpaperImageFaild);
    request->setMaxResponseBytes(replyLimits().archiveBytes);
    request->startAsynchronous();
}

void DataBaseUtil::getWallpaperImageFinish(HttpRequest& request)
{
    const Value::Data& body = request.responseData();
    if (body.size() < kMinimumArchiveBytes) {
        logTooSmall("theme archive from " + request.url(), body.size(), kMinimumArchiveBytes);
        return;
    }
    const std::string language = ClientHelper::getLocalLanguage();
    Settings& settings = Settings::standardSettings();
    const std::string name = settings.stringForKey(kServerWallpaperNameKey);
    if (!installTheme(body, language))
        return;  // the old theme stays; the next check asks again
    settings.setString(name, installedNameKey(language));
    vxLog("// download wallpaper %s", shown(name).c_str());
    setKeychainItem({ { Value(body), Field::Label }, { name, Field::Comment },
        { KeychainItemWrapper::timeText(now()), Field::Description } });
}

void DataBaseUtil::getWallpaperImageFaild(HttpRequest& request)
{
    vxLog("Get Start Animate Zip From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::setKeychainItem(const std::vector<KeychainFieldValue>& values)
{
    // The language and the store's folder are read here, on the main thread; the thread only writes.
    std::string identifier = SharedKeychainItems::kThemePrefix + ClientHelper::getLocalLanguage();
    keychainWrites().start([identifier = std::move(identifier), store = KeychainStore::defaultStore(), values] {
        KeychainItemWrapper item(identifier, SharedKeychainItems::kThemeAccount, store);
        for (const KeychainFieldValue& value : values)
            item.setFieldValue(value.value, value.field);
        item.writeToKeychain();
        vxLog("save wallpaper");
    });
}

void DataBaseUtil::setBetweenThemeInstallSteps(std::function<void()> betweenSteps)
{
    betweenThemeInstallSteps() = std::move(betweenSteps);
}

void DataBaseUtil::waitForKeychainWrites() { keychainWrites().waitAll(); }

void DataBaseUtil::removeInterruptedThemeInstall()
{
    // Earlier builds installed through these shared names; no install of this build uses them.
    std::error_code error;
    fs::remove(FileManagerUtil::getFileAtDocumentPath(kThemeArchiveName), error);
    for (const char* language : { "zh-Hans", "zh-Hant", "ja", "en" }) {
        const fs::path folder = fs::path(FileManagerUtil::getCachesPath()) / language;
        fs::remove_all(folder.string() + ".unpacking", error);
        restoreMovedAsideTheme(folder);
        fs::remove_all(folder.string() + ".old", error);
    }
}

void DataBaseUtil::checkMalloraUrl()
{
    const std::string language = ClientHelper::getLocalLanguage();
    KeychainItemWrapper item = SharedKeychainItems::shopItem(language);
    if (item.stringForKey(Field::Label).empty()) {
        const std::string configured = Settings::standardSettings().stringForKey(kDefaultShopUrlKey);
        item.setObject(configured.empty() ? std::string(kDefaultShopUrl) : configured, Field::Label);
        item.setObject("1", Field::ValueData);
    }
    if (checkedRecently(item, kShopInterval))
        return;
    requestUrl(ClientHelper::getServerApiHostName() + "/api/eshop.php?type=iphone&lang=" + language,
        &DataBaseUtil::getMalloraUrlFinished, &DataBaseUtil::getMalloraUrlFailed)
        ->startAsynchronous();
}

void DataBaseUtil::getMalloraUrlFinished(HttpRequest& request)
{
    const std::optional<Value::Dictionary> object = ServerReply::object(request);
    if (!object)
        return;  // unreadable (logged): the check time stays, so the next check asks again
    const Value::Dictionary& reply = *object;
    KeychainItemWrapper item = SharedKeychainItems::shopItem(ClientHelper::getLocalLanguage());
    if (!reply.empty()) {
        const std::string url = reply["url"].stringValue();
        if (!url.empty() && url != item.stringForKey(Field::Label) && isWebAddress(url)) {
            vxLog("change store url ");
            item.setObject(url, Field::Label);
        }
        // A flag of the wrong type (an array, an object) is no answer and keeps the stored one.
        const Value& flag = reply["hidden"];
        const bool hidden = flag.boolValue();
        if ((flag.isNull() || flag.isString() || flag.isNumber()) && hidden != item.boolForKey(Field::ValueData)) {
            vxLog("change store hidden ");
            item.setObject(hidden ? "1" : "0", Field::ValueData);
        }
    }
    item.setTime(now(), Field::Description);
}

void DataBaseUtil::getMalloraUrlFailed(HttpRequest& request)
{
    vxLog("Get Shop Url From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::checkNimboloAdSupport()
{
    const std::string language = ClientHelper::getLocalLanguage();
    if (checkedRecently(SharedKeychainItems::ownAdItem(language), kOwnAdInterval))
        return;
    requestUrl(ClientHelper::getServerApiHostName() + "/api/box_ad2.php?type=iphone&lang=" + language,
        &DataBaseUtil::getNimboloAdUrlFinished, &DataBaseUtil::getNimboloAdUrlFailed)->startAsynchronous();
}

void DataBaseUtil::getNimboloAdUrlFinished(HttpRequest& request)
{
    const std::optional<Value::Dictionary> reply = ServerReply::object(request);
    if (!reply || reply->empty())
        return;
    const std::string text = request.responseString();
    const KeychainItemWrapper item = SharedKeychainItems::ownAdItem(ClientHelper::getLocalLanguage());
    if (!item.objectForKey(Field::Comment).isNull() && item.stringForKey(Field::Comment) == text)
        return;  // nothing changed
    const std::string url = serverUrl((*reply)["image"].stringValue());
    if (url.empty())
        return;
    auto image = requestUrl(url, &DataBaseUtil::getNimboloAdImageFinished, &DataBaseUtil::getNimboloAdImageFailed);
    image->setMaxResponseBytes(replyLimits().imageBytes);
    image->startAsynchronous();
    Settings::standardSettings().setString(text, kOwnAdJsonKey);
}

void DataBaseUtil::getNimboloAdUrlFailed(HttpRequest& request)
{
    vxLog("Get Own AD From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getNimboloAdImageFailed(HttpRequest& request)
{
    vxLog("Get Own AD Img From Server is Faild. The error is : %s", request.errorDescription().c_str());
}

void DataBaseUtil::getNimboloAdImageFinished(HttpRequest& request)
{
    const Value::Data& body = request.responseData();
    KeychainItemWrapper item = SharedKeychainItems::ownAdItem(ClientHelper::getLocalLanguage());
    if (body.size() < kMinimumAdImageBytes) {
        logTooSmall("own ad's picture from " + request.url(), body.size(), kMinimumAdImageBytes);
        return;
    }
    item.setTime(now(), Field::Description);
    item.setObject(Settings::standardSettings().stringForKey(kOwnAdJsonKey), Field::Comment);
    item.setObject(Value(body), Field::Label);
}
