/*
 * Answers environment questions from the bundle's Info dictionary, user settings, the file system
 * and reachability. Start-up calls three steps in order: removeStaleTemporaries, then
 * setAsideDamagedDatabase, then copyDefaultResourcesToDocuments. That last step unpacks the seed
 * archives once per bundle version and afterwards only restores a missing database or image root.
 */
#include "shell/catalogue/ClientHelper.h"

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/Reachability.h"
#include "platform/SchemeHandlers.h"
#include "platform/Settings.h"
#include "platform/URLOpener.h"
#include "platform/Utf8.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Matched exactly, so a regional form such as "zh-Hans-CN" falls back to English.
constexpr const char* kLanguages[] = {"zh-Hans", "zh-Hant", "ja"};
constexpr const char* kFallbackLanguage = "en";
// Files SQLite keeps beside a database; left from an older file they would be rolled into the seed.
constexpr const char* kDatabaseCompanions[] = {"-journal", "-wal", "-shm"};

// Only the bundle's schemes are lowercased, so an argument with capitals never matches.
bool isOwnScheme(const std::string& scheme) {
    const Value& types = Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleURLTypes");
    for (size_t t = 0; t < types.count(); ++t) {
        const Value& schemes = types.at(t)["CFBundleURLSchemes"];
        for (size_t s = 0; s < schemes.count(); ++s)
            if (lowercased(schemes.at(s).asString()) == scheme) return true;
    }
    return false;
}

// The image root's path without creating it.
std::string imageRootPath() { return FileManagerUtil::appendPathComponent(FileManagerUtil::getCachesPath(), "Documents"); }

// Unpacks the seed database into Documents; a replaced database loses the journal files of the old one.
void unpackSeedDatabase() {
    std::string archive = FileManagerUtil::getFileAtMainBundlePath(ClientHelper::kSeedDatabaseArchive);
    if (!FileManagerUtil::unZipArchiveFile(archive, FileManagerUtil::getDocumentPath())) return;
    const std::string database = ClientHelper::getLocalDatabasePath();
    // Reached only after a successful unpack; a failed remove is ignored.
    for (const char* suffix : kDatabaseCompanions) {
        std::error_code ignored;
        fs::remove(database + suffix, ignored);
    }
}

void unpackSeedLogos() {
    std::string archive = FileManagerUtil::getFileAtMainBundlePath(ClientHelper::kSeedLogoArchive);
    FileManagerUtil::unZipArchiveFile(archive, FileManagerUtil::getCachesDocumentsPath());
}

}  // namespace

std::string ClientHelper::getLocalDatabasePath() {
    return FileManagerUtil::getFileAtDocumentPath(kDatabaseFileName);
}

std::string ClientHelper::getLocalLanguage() {
    // Only the first preferred language counts.
    const std::string first = Settings::standardSettings().objectForKey("AppleLanguages").at(0).asString();
    for (const char* language : kLanguages)
        if (first == language) return language;
    return kFallbackLanguage;
}

std::string ClientHelper::getServerApiHostName() { return serverApiHostNameForLanguage(getLocalLanguage()); }

std::string ClientHelper::serverApiHostNameForLanguage(const std::string& language) {
    std::string address = Settings::standardSettings().stringForKey(kServerTemplateKey);
    if (address.empty()) address = kDefaultServerTemplate;
    for (size_t at = address.find("%@"); at != std::string::npos; at = address.find("%@", at + language.size()))
        address.replace(at, 2, language);
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string ClientHelper::getFullImagePath(const std::string& relativePath) {
    std::string root = FileManagerUtil::getCachesDocumentsPath();
    // An empty path gives "" rather than the root folder with a trailing slash.
    if (relativePath.empty()) return {};
    return root + "/" + relativePath;
}

void ClientHelper::copyDefaultResourcesToDocuments() {
    Settings& settings = Settings::standardSettings();
    // The flag key carries the bundle version, so each new version unpacks both archives once
    // more.
    const std::string key =
        "v_key" + Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    if (!settings.boolForKey(key)) {
        unpackSeedDatabase();
        unpackSeedLogos();
        // Set even when an unpack failed; later starts rely on the existence checks below.
        settings.setBool(true, key);
        settings.synchronize();
        return;
    }
    if (!FileManagerUtil::isExistFileAtPath(getLocalDatabasePath())) unpackSeedDatabase();
    if (!FileManagerUtil::isExistFileAtPath(imageRootPath())) unpackSeedLogos();
}

void ClientHelper::setAsideDamagedDatabase() {
    const std::string database = getLocalDatabasePath();
    const std::string damage = DataBaseUtil::catalogueDamage(database);
    // An empty description means the catalogue passed the check and stays untouched.
    if (damage.empty()) return;
    const std::string kept = database + kDamagedDatabaseSuffix;
    std::error_code error;
    fs::rename(database, kept, error);
    // On failure the damaged file stays at the database path and is only logged.
    if (error) {
        vxLog("The catalogue %s is damaged (%s) and cannot be moved aside: %s", database.c_str(), damage.c_str(),
              error.message().c_str());
        return;
    }
    vxLog("The catalogue %s is damaged (%s): kept as %s, the seed takes its place", database.c_str(),
          damage.c_str(), kept.c_str());
}

void ClientHelper::removeStaleTemporaries() {
    DataBaseUtil::removeInterruptedThemeInstall();  // first: it puts back a theme folder the sweep would remove
    FileManagerUtil::removeStaleTemporaries(FileManagerUtil::getDocumentPath());
    FileManagerUtil::removeStaleTemporaries(FileManagerUtil::getCachesPath());
}

bool ClientHelper::checkAppIsInstall(const std::string& appKey) {
    if (appKey.empty()) return false;
    const std::string scheme = URLOpener::schemeOfURL(appKey);
    // A key whose scheme cannot be taken out is not installed.
    if (scheme.empty()) return false;
    return isOwnScheme(scheme) || SchemeHandlers::hasHandler(scheme);
}

bool ClientHelper::checkAppIsSelf(const std::string& appKey, const std::string& compareKey) {
    // Exact, case-sensitive comparison.
    return appKey == compareKey;
}

bool ClientHelper::isEnableWIFI() { return Reachability::localWiFiStatus() != NetworkStatus::NotReachable; }

bool ClientHelper::isEnable3G() { return Reachability::internetStatus() != NetworkStatus::NotReachable; }

// Either status being reachable is enough; Wi-Fi is not required.
bool ClientHelper::checkIsWIFIAndReachable() { return isEnableWIFI() || isEnable3G(); }
