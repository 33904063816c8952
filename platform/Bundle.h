#pragma once
// The application bundle: a folder beside the executable named "Bundle" (APPBOX_BUNDLE names
// another one) holding Info.plist, one <lang>.lproj folder per language with .strings tables,
// and the resources. Resource names come from data files and servers, so every lookup refuses
// names that are absolute or climb out of the folder with "..".
#include "platform/Value.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Bundle {
public:
    /// The application's bundle, made on first use from APPBOX_BUNDLE or <executable dir>/Bundle.
    static Bundle& mainBundle();
    /// Forgets the main bundle so the next mainBundle() reads the environment again (tests).
    static void resetMainBundle();

    /// A bundle rooted at the folder path; nothing is read until asked for.
    explicit Bundle(std::string path);

    /// The bundle folder.
    const std::string& bundlePath() const { return path_; }
    /// The same folder: resources lie at the top of the bundle.
    const std::string& resourcePath() const { return path_; }

    /// The Info.plist dictionary; empty (after one log line) when it is missing or malformed.
    const Value::Dictionary& infoDictionary() const;
    /// One value of the Info.plist, or a null value.
    const Value& objectForInfoDictionaryKey(const std::string& key) const;

    /// The languages of the bundle's .lproj folders, sorted.
    std::vector<std::string> localizations() const;
    /// The language used for lookups: the first preferred language the bundle has, else the development
    /// region (Info.plist "CFBundleDevelopmentRegion"), else "en".
    std::string currentLanguage() const;
    /// Replaces the preferred languages (most wanted first); empty restores the user's languages.
    void setPreferredLanguages(std::vector<std::string> languages);

    /// Full path of the resource "name.type" (type may be empty when name holds the extension), looked
    /// up in the current language's .lproj first and then at the top; "" when absent or refused.
    std::string pathForResource(const std::string& name, const std::string& type) const;
    /// As above inside the bundle subfolder directory.
    std::string pathForResource(const std::string& name, const std::string& type, const std::string& directory) const;
    /// Every "*.type" file in the subfolder directory ("" for the top), sorted; none when refused.
    std::vector<std::string> pathsForResourcesOfType(const std::string& type, const std::string& directory) const;
    /// Full path of relativePath inside the bundle, whether or not it exists; "" when it would leave the bundle.
    std::string pathForFile(const std::string& relativePath) const;

    /// The string for key in table ("Localizable" when empty) of the current language, then of "en";
    /// otherwise value when it is not empty, else the key.
    std::string localizedString(const std::string& key, const std::string& value = {}, const std::string& table = {}) const;
    /// The string for key in table of the current language, then of "en", or nothing.
    std::optional<std::string> lookupLocalizedString(const std::string& key, const std::string& table = {}) const;

    /// True when a relative resource path stays inside the bundle (no absolute path, no "..", no NUL).
    static bool isSafeRelativePath(const std::string& relativePath);

private:
    const Value::Dictionary& table(const std::string& language, const std::string& table) const;
    std::string findFile(const std::string& directory, const std::string& file) const;

    mutable std::mutex mutex_;                         // guards the lazily read parts (loader threads look up too)
    std::string path_;                                 // the bundle folder
    std::vector<std::string> preferred_;               // preferred languages set by tests; empty: the user's
    mutable std::optional<Value::Dictionary> info_;    // Info.plist, read on first use
    mutable std::map<std::string, Value::Dictionary> tables_;  // "<lang>/<table>" -> strings, read on first use
};

/// The user's preferred languages, most wanted first, in the bundle's naming ("zh-Hans", "zh-Hant",
/// "ja", "en", ...): APPBOX_LANGUAGES (comma separated) when set, else the system's UI languages.
std::vector<std::string> preferredLanguages();
/// A locale tag in the bundle's language naming: "ja-JP" gives "ja", "zh-CN" and "zh-Hans-CN" give
/// "zh-Hans", "zh-TW", "zh-HK" and "zh-Hant" give "zh-Hant", "C" and "" give "en".
std::string bundleLanguageForLocale(const std::string& tag);
