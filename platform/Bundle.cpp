/*
 * Finds files and localized strings inside an application bundle folder. The main bundle is
 * created on first use from APPBOX_BUNDLE or a Bundle folder beside the executable; each Bundle
 * caches its Info.plist and every strings table it reads under its own mutex. The language comes
 * from setPreferredLanguages, else APPBOX_LANGUAGES, else the system locale, and the first with a
 * .lproj folder wins; resource and string lookups then fall back to unlocalized files and to
 * English.
 */
#include "platform/Bundle.h"

#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/StringsFile.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultTable = "Localizable";
constexpr const char* kFallbackLanguage = "en";

// Function-local statics are built on first use, so the slot and its lock exist before any caller
// reaches mainBundle.
std::mutex& mainBundleMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<Bundle>& mainBundleSlot() {
    static std::unique_ptr<Bundle> bundle;
    return bundle;
}

std::string defaultBundlePath() {
    // A non-empty APPBOX_BUNDLE overrides the location; an empty one is ignored.
    if (const char* env = std::getenv("APPBOX_BUNDLE"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the executable's link cannot be read, the bundle is looked for as Bundle relative to
    // the working directory.
    if (ec) return "Bundle";
    return (exe.parent_path() / "Bundle").string();
}

}  // namespace

// Splits tag on -, _, . and @ and keeps the lowercased first part as the language; only Chinese is
// split further by script or region. For example "zh_TW.UTF-8" gives parts zh, TW, UTF, 8 and
// answers zh-Hant, "zh-CN" answers zh-Hans, and "de_DE@euro" answers de.
std::string bundleLanguageForLocale(const std::string& tag) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= tag.size(); ++i) {
        if (i == tag.size() || tag[i] == '-' || tag[i] == '_' || tag[i] == '.' || tag[i] == '@') {
            parts.push_back(tag.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string lang = parts.empty() ? std::string() : parts[0];
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    // An empty tag and the C or POSIX locale fall back to English.
    if (lang.empty() || lang == "c" || lang == "posix") return kFallbackLanguage;
    if (lang != "zh") return lang;
    // Only these exact spellings count; any other Chinese tag, bare zh included, answers zh-Hans.
    bool traditional = std::any_of(parts.begin() + 1, parts.end(), [](const std::string& p) {
        return p == "Hant" || p == "TW" || p == "HK" || p == "MO";
    });
    return traditional ? "zh-Hant" : "zh-Hans";
}

namespace {

std::string extensionJoined(const std::string& name, const std::string& type) {
    // A leading dot on type is dropped and an empty type adds no extension: ("icon", ".png") and
    // ("icon", "png") both give icon.png.
    std::string t = type.starts_with('.') ? type.substr(1) : type;
    return t.empty() ? name : name + "." + t;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    // The error_code overload answers false on an unreadable path instead of throwing.
    return fs::exists(p, ec);
}

}  // namespace

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> out;
    // Keeps the first occurrence of each language and drops empty entries, so the order states
    // preference.
    auto add = [&out](const std::string& lang) {
        if (!lang.empty() && std::find(out.begin(), out.end(), lang) == out.end()) out.push_back(lang);
    };
    // A non-empty APPBOX_LANGUAGES replaces the system list and is taken as written, without
    // bundleLanguageForLocale: " fr, en " gives fr then en.
    if (const char* env = std::getenv("APPBOX_LANGUAGES"); env && *env) {
        std::string list = env;
        size_t start = 0;
        for (size_t i = 0; i <= list.size(); ++i) {
            if (i < list.size() && list[i] != ',') continue;
            std::string item = list.substr(start, i - start);
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            add(item);
            start = i + 1;
        }
        return out;
    }
    for (const QString& tag : QLocale::system().uiLanguages()) add(bundleLanguageForLocale(tag.toStdString()));
    // English is the last resort when the system lists no languages.
    if (out.empty()) add(kFallbackLanguage);
    return out;
}

Bundle& Bundle::mainBundle() {
    std::lock_guard lock(mainBundleMutex());
    std::unique_ptr<Bundle>& slot = mainBundleSlot();
    // Created under the lock, so concurrent first calls build only one bundle.
    if (!slot) slot = std::make_unique<Bundle>(defaultBundlePath());
    return *slot;
}

void Bundle::resetMainBundle() {
    std::lock_guard lock(mainBundleMutex());
    // The next mainBundle call builds a fresh bundle from the environment as it is then.
    mainBundleSlot().reset();
}

Bundle::Bundle(std::string path) : path_(std::move(path)) {}

const Value::Dictionary& Bundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    // Loaded once on first use and only set here, so the reference returned stays the same for
    // later calls.
    if (!info_) info_ = PropertyList::dictionaryWithContentsOfFile((fs::path(path_) / "Info.plist").string());
    return *info_;
}

const Value& Bundle::objectForInfoDictionaryKey(const std::string& key) const { return infoDictionary()[key]; }

std::vector<std::string> Bundle::localizations() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(path_, ec)) {
        std::string name = e.path().filename().string();
        // Only folders named <lang>.lproj count; the size check excludes a bare ".lproj", and
        // sorting makes the order independent of the file system.
        if (name.size() > 6 && name.ends_with(".lproj") && e.is_directory(ec)) out.push_back(name.substr(0, name.size() - 6));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Bundle::currentLanguage() const {
    std::vector<std::string> wanted;
    {
        std::lock_guard lock(mutex_);
        // The preferences are copied under the lock and searched outside it, because the fallback
        // below reads the info dictionary, which takes the same mutex.
        wanted = preferred_;
    }
    if (wanted.empty()) wanted = preferredLanguages();
    for (const std::string& lang : wanted)
        if (isSafeRelativePath(lang) && pathExists(fs::path(path_) / (lang + ".lproj"))) return lang;
    std::string region = objectForInfoDictionaryKey("CFBundleDevelopmentRegion").asString();
    // With no matching .lproj folder, the Info.plist development region is used even if its folder
    // is absent, else English.
    return region.empty() ? kFallbackLanguage : region;
}

void Bundle::setPreferredLanguages(std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    preferred_ = std::move(languages);
}

bool Bundle::isSafeRelativePath(const std::string& relativePath) {
    // An embedded NUL would cut the path short at the system call, so such names are refused.
    if (relativePath.find('\0') != std::string::npos) return false;
    fs::path p(relativePath);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Any ".." component is refused, even one that stays inside, such as "a/../b".
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

std::string Bundle::pathForFile(const std::string& relativePath) const {
    if (!isSafeRelativePath(relativePath)) {
        vxLog("Bundle: refused the path \"%s\": it leaves the bundle", relativePath.c_str());
        return {};
    }
    // An empty path names the bundle folder itself.
    return relativePath.empty() ? path_ : (fs::path(path_) / relativePath).string();
}

std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
    return pathForResource(name, type, {});
}

std::string Bundle::pathForResource(const std::string& name, const std::string& type, const std::string& directory) const {
    if (name.empty()) return {};
    std::string file = extensionJoined(name, type);
    // The joined file is checked as well, since name or type may carry separators or "..".
    if (!isSafeRelativePath(file) || !isSafeRelativePath(directory)) {
        vxLog("Bundle: refused the resource \"%s\" in \"%s\": it leaves the bundle", file.c_str(), directory.c_str());
        return {};
    }
    return findFile(directory, file);
}

std::string Bundle::findFile(const std::string& directory, const std::string& file) const {
    fs::path dir = directory.empty() ? fs::path(path_) : fs::path(path_) / directory;
    std::string lang = currentLanguage();
    // Lookup order is the current language's folder, the directory itself, then en.lproj; with
    // lang fr, icon.png is tried as fr.lproj/icon.png, icon.png, en.lproj/icon.png.
    fs::path candidates[] = {dir / (lang + ".lproj") / file, dir / file, dir / (std::string(kFallbackLanguage) + ".lproj") / file};
    for (const fs::path& p : candidates)
        if (pathExists(p)) return p.string();
    return {};
}

std::vector<std::string> Bundle::pathsForResourcesOfType(const std::string& type, const std::string& directory) const {
    std::vector<std::string> out;
    if (!isSafeRelativePath(directory)) {
        vxLog("Bundle: refused the folder \"%s\": it leaves the bundle", directory.c_str());
        return out;
    }
    // An empty type matches every regular file; otherwise the name must be longer than the suffix,
    // so a file named just ".png" is left out.
    std::string suffix = type.empty() ? std::string() : "." + (type.starts_with('.') ? type.substr(1) : type);
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(path_) / directory, ec)) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.size() > suffix.size() && name.ends_with(suffix)) out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

const Value::Dictionary& Bundle::table(const std::string& language, const std::string& name) const {
    // Tables are cached per language and table name, missing ones as empty dictionaries, so a
    // missing file is looked for only once.
    std::string key = language + "/" + name;
    std::lock_guard lock(mutex_);
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second;
    Value::Dictionary strings;
    fs::path file = fs::path(path_) / (language + ".lproj") / (name + ".strings");
    // Language and name are checked because they are joined into a path and may come from the
    // environment or Info.plist.
    if (isSafeRelativePath(language) && isSafeRelativePath(name) && pathExists(file))
        strings = std::move(StringsFile::readFile(file.string()).mutableDictionary());
    return tables_.emplace(key, std::move(strings)).first->second;
}

std::optional<std::string> Bundle::lookupLocalizedString(const std::string& key, const std::string& tableName) const {
    // An empty table name means Localizable.strings.
    std::string name = tableName.empty() ? kDefaultTable : tableName;
    std::string lang = currentLanguage();
    if (const Value* v = table(lang, name).find(key)) return v->asString();
    // English is tried second unless it was already the first attempt; a key missing from both
    // answers nullopt.
    if (lang != kFallbackLanguage)
        if (const Value* v = table(kFallbackLanguage, name).find(key)) return v->asString();
    return std::nullopt;
}

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& tableName) const {
    if (std::optional<std::string> found = lookupLocalizedString(key, tableName)) return *found;
    // A missing string shows value, or the key itself when value is empty.
    return value.empty() ? key : value;
}
