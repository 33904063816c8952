/*
 * Works out the per-user folders from the XDG base variables, or from APPBOX_HOME_ROOT when it is
 * set. The folder names come from an override, else the main bundle's identifier, else fixed
 * defaults. Each public path call reads the environment again, appends the name and creates the
 * folder. The two overrides are the only shared state and are guarded by namesMutex; fixName keeps
 * out names that could leave the base folder.
 */
#include "platform/Paths.h"

#include "platform/Bundle.h"
#include "platform/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

std::mutex namesMutex;
std::string fixedApplicationName;
std::string fixedMakerName;

// An unset variable and an empty one both come back as the empty string, so callers treat them
// alike.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeFolder() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    // Consulted only when HOME is unset or empty; /tmp is used when the password database has no
    // home either.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// One XDG base folder: <root>/<rootSub> under APPBOX_HOME_ROOT, else $variable when it is an
// absolute path, else ~/<fallback>.
std::string baseFolder(const char* variable, const char* rootSub, const char* fallback) {
    std::string root = env("APPBOX_HOME_ROOT");
    if (!root.empty()) return (fs::path(root) / rootSub).string();
    std::string value = env(variable);
    // A relative value is ignored, so XDG_DATA_HOME=data falls back to ~/.local/share.
    if (!value.empty() && value.front() == '/') return value;
    return (fs::path(homeFolder()) / fallback).string();
}

std::string made(const fs::path& p) {
    std::error_code ignored;
    // A failure is swallowed; the path is returned whether or not the folder could be made.
    fs::create_directories(p, ignored);
    return p.string();
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string bundleIdentifier() {
    std::string id = Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleIdentifier").asString();
    // An identifier that is not a plain name counts as absent, so callers fall back to their
    // defaults.
    return isPlainName(id) ? id : std::string();
}

void fixName(std::string& slot, const std::string& name, const char* what) {
    if (!name.empty() && !isPlainName(name)) {
        vxLog("Paths: refused the %s name \"%s\"", what, name.c_str());
        return;
    }
    std::lock_guard lock(namesMutex);
    slot = name;
}

}  // namespace

namespace Paths {

std::string applicationName() {
    {
        std::lock_guard lock(namesMutex);
        if (!fixedApplicationName.empty()) return fixedApplicationName;
    }
    std::string id = bundleIdentifier();
    return id.empty() ? "AppBox" : id;
}

std::string makerName() {
    {
        std::lock_guard lock(namesMutex);
        if (!fixedMakerName.empty()) return fixedMakerName;
    }
    std::string id = bundleIdentifier();
    size_t dot = id.rfind('.');
    // "a.b" gives "a"; an identifier with no dot, or whose only dot is first as in ".app", gives
    // the default.
    return dot == std::string::npos || dot == 0 ? "AppBoxMaker" : id.substr(0, dot);
}

void setApplicationName(const std::string& name) { fixName(fixedApplicationName, name, "application"); }
void setMakerName(const std::string& name) { fixName(fixedMakerName, name, "maker"); }

std::string documentsPath() {
    return made(fs::path(baseFolder("XDG_DATA_HOME", "data", ".local/share")) / applicationName() / "Documents");
}

std::string cachesPath() { return made(fs::path(baseFolder("XDG_CACHE_HOME", "cache", ".cache")) / applicationName()); }

std::string sharedDataPath() {
    return made(fs::path(baseFolder("XDG_DATA_HOME", "data", ".local/share")) / makerName());
}

std::string configPath() {
    return made(fs::path(baseFolder("XDG_CONFIG_HOME", "config", ".config")) / applicationName());
}

}  // namespace Paths
