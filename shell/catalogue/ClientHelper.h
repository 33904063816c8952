#pragma once
// The shell's environment: the language, the catalogue server's base address, the catalogue
// database and image paths, first-start seeding from the bundle's archives, and the installed-app
// and network checks. Every operation is a class operation that keeps no state: paths are derived
// again at each call.
#include <string>

class ClientHelper {
public:
    ClientHelper() = delete;

    /// Documents folder + "/apps.sqlite".
    static std::string getLocalDatabasePath();
    /// The language code: the first preferred language ("AppleLanguages") when it is exactly
    /// "zh-Hans", "zh-Hant" or "ja", else "en".
    static std::string getLocalLanguage();
    /// The catalogue server base address of the current language (no trailing slash).
    static std::string getServerApiHostName();
    /// The base address of language: the template setting (kServerTemplateKey, default
    /// kDefaultServerTemplate) with every "%@" replaced by the language code.
    static std::string serverApiHostNameForLanguage(const std::string& language);
    /// Image root + "/" + relativePath, creating the image root when missing; "" for an empty path
    /// (no file).
    static std::string getFullImagePath(const std::string& relativePath);
    /// Unpacks the seed archives when this bundle version has not done so yet, and restores a
    /// missing database or image root from them afterwards.
    static void copyDefaultResourcesToDocuments();
    /// Moves a catalogue that is not a database, fails SQLite's quick check or lacks a table of the
    /// catalogue to the database path + kDamagedDatabaseSuffix (replacing an older copy), with one
    /// log line, so that seeding unpacks the seed in its place; a sound catalogue is not touched. The
    /// application calls it once at start, before seeding.
    static void setAsideDamagedDatabase();
    /// Removes the temporaries an interrupted unpack, download or theme install left in the
    /// Documents and Caches folders; the application calls it once at start, before seeding.
    static void removeStaleTemporaries();
    /// True when the application key ("scheme:name") can be opened: its scheme is one of this
    /// bundle's own URL schemes or a desktop handler is registered for it. An empty or malformed
    /// key gives false.
    static bool checkAppIsInstall(const std::string& appKey);
    /// True when the two keys are equal.
    static bool checkAppIsSelf(const std::string& appKey, const std::string& compareKey);
    /// True when the local Wi-Fi status is anything but not reachable.
    static bool isEnableWIFI();
    /// True when the general internet status is anything but not reachable.
    static bool isEnable3G();
    /// isEnableWIFI() or isEnable3G().
    static bool checkIsWIFIAndReachable();

    /// The settings key holding the base-address template.
    static constexpr const char* kServerTemplateKey = "CatalogueServerTemplate";
    /// The template used when the setting is absent: one host per language.
    static constexpr const char* kDefaultServerTemplate = "http://%@.appbox.example";
    /// The catalogue database's file name in the Documents folder.
    static constexpr const char* kDatabaseFileName = "apps.sqlite";
    /// Added to the database path for the copy of a damaged catalogue.
    static constexpr const char* kDamagedDatabaseSuffix = ".damaged";
    /// The seed archives of the bundle.
    static constexpr const char* kSeedDatabaseArchive = "DefaultResources_db.zip";
    static constexpr const char* kSeedLogoArchive = "DefaultResources_logo.zip";
};
