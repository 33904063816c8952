/*
 * Decides whether a URL scheme has a registered handler. currentSources works out which
 * mimeapps.list files and applications folders to read from Paths and the XDG variables.
 * readRegistry reads them into one set of lower-case scheme names and records a modification stamp
 * for every file and folder it touches. hasHandler keeps the last Registry in a static and reads
 * again only when the source list changed or a stamp differs, all under one mutex.
 */
#include "platform/SchemeHandlers.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchemePrefix = "x-scheme-handler/";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trimmed(const std::string& s) {
    // A line of only blanks gives ""; otherwise spaces, tabs and carriage returns are cut from
    // both ends, so "  a=b\r" gives "a=b".
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A colon-separated list of absolute folders from the environment, or the fallback.
std::vector<fs::path> folderList(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // An unset or empty variable takes the fallback. The loop runs to i == size so the last item
    // needs no trailing colon; empty and relative items are dropped, so "/a::rel:/b" gives /a and
    // /b.
    std::string list = value && *value ? value : fallback;
    std::vector<fs::path> out;
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ':') continue;
        std::string item = list.substr(start, i - start);
        if (!item.empty() && item.front() == '/') out.emplace_back(item);
        start = i + 1;
    }
    return out;
}

// The files and folders the registry is read from.
struct Sources {
    std::vector<fs::path> mimeLists;        // mimeapps.list files, most important first
    std::vector<fs::path> applicationDirs;  // folders of desktop files

    // Compared in isCurrent, so a changed environment or home folder forces a new read even when
    // no file changed.
    bool operator==(const Sources&) const = default;
};

Sources currentSources() {
    // Paths gives <data home>/<app>/Documents and <config home>/<app>.
    fs::path dataHome = fs::path(Paths::documentsPath()).parent_path().parent_path();
    fs::path configHome = fs::path(Paths::configPath()).parent_path();
    Sources s;
    // The user's config list comes first, then XDG_CONFIG_DIRS in order, then each data folder's
    // applications/mimeapps.list, user data folder first.
    s.mimeLists.push_back(configHome / "mimeapps.list");
    for (const fs::path& dir : folderList("XDG_CONFIG_DIRS", "/etc/xdg")) s.mimeLists.push_back(dir / "mimeapps.list");
    std::vector<fs::path> dataDirs{dataHome};
    for (const fs::path& dir : folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) dataDirs.push_back(dir);
    for (const fs::path& dir : dataDirs) {
        s.mimeLists.push_back(dir / "applications" / "mimeapps.list");
        s.applicationDirs.push_back(dir / "applications");
    }
    return s;
}

// Every "[group]" line of an INI-style file with its "key=value" lines.
template <typename Fn>
void readIni(const fs::path& file, Fn&& onEntry) {
    std::ifstream in(file);
    std::string line, group;
    while (std::getline(in, line)) {
        line = trimmed(line);
        // Comments are recognised after trimming; a key=value line before any group line is
        // reported with an empty group.
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        if (eq != std::string::npos) onEntry(group, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
    }
}

// The scheme of "x-scheme-handler/<scheme>", lower case, or "".
std::string schemeOfType(const std::string& type) {
    std::string t = lower(type);
    // rfind at position 0 is a prefix test on the lowered text, so "X-Scheme-Handler/HTTP" gives
    // "http".
    return t.rfind(kSchemePrefix, 0) == 0 ? t.substr(std::char_traits<char>::length(kSchemePrefix)) : std::string();
}

void readMimeList(const fs::path& file, std::set<std::string>& schemes) {
    readIni(file, [&](const std::string& group, const std::string& key, const std::string& value) {
        if (group != "Default Applications" && group != "Added Associations") return;
        std::string scheme = schemeOfType(key);
        // An empty value, or one of only semicolons, names no application and does not count.
        if (!scheme.empty() && value.find_first_not_of(";") != std::string::npos) schemes.insert(scheme);
    });
}

void readDesktopFile(const fs::path& file, std::set<std::string>& schemes) {
    std::vector<std::string> found;
    bool hidden = false;
    readIni(file, [&](const std::string& group, const std::string& key, const std::string& value) {
        if (group != "Desktop Entry") return;
        // Hidden may come after MimeType, so schemes wait in found and are added only once the
        // whole file has been read.
        if (key == "Hidden") hidden = lower(value) == "true";
        if (key != "MimeType") return;
        size_t start = 0;
        for (size_t i = 0; i <= value.size(); ++i) {
            if (i < value.size() && value[i] != ';') continue;
            std::string scheme = schemeOfType(trimmed(value.substr(start, i - start)));
            if (!scheme.empty()) found.push_back(scheme);
            start = i + 1;
        }
    });
    if (!hidden) schemes.insert(found.begin(), found.end());
}

using Stamp = std::pair<fs::path, fs::file_time_type>;

fs::file_time_type modified(const fs::path& p) {
    std::error_code error;
    fs::file_time_type t = fs::last_write_time(p, error);
    // A missing or unreadable path stamps as min(), so a file that appears later changes its stamp
    // and forces a new read.
    return error ? fs::file_time_type::min() : t;
}

// What one read of the registry found, with the stamps of everything it read.
struct Registry {
    Sources sources;
    std::vector<Stamp> stamps;
    std::set<std::string> schemes;

    bool isCurrent(const Sources& now) const {
        return now == sources && std::all_of(stamps.begin(), stamps.end(), [](const Stamp& s) {
                   return modified(s.first) == s.second;
               });
    }
};

Registry readRegistry(const Sources& sources) {
    Registry r{sources, {}, {}};
    for (const fs::path& list : sources.mimeLists) {
        // Lists are stamped even when missing, so creating one later is noticed.
        r.stamps.emplace_back(list, modified(list));
        readMimeList(list, r.schemes);
    }
    for (const fs::path& dir : sources.applicationDirs) {
        r.stamps.emplace_back(dir, modified(dir));
        std::error_code error;
        // An error ends the walk of that folder without a message. Folders are stamped as well,
        // since adding or removing a desktop file changes its folder's time rather than any
        // stamped file's.
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            if (it->is_directory(error)) r.stamps.emplace_back(it->path(), modified(it->path()));
            else if (it->path().extension() == ".desktop") {
                r.stamps.emplace_back(it->path(), modified(it->path()));
                readDesktopFile(it->path(), r.schemes);
            }
        }
    }
    return r;
}

}  // namespace

namespace SchemeHandlers {

bool hasHandler(const std::string& scheme) {
    if (!isValidScheme(scheme)) return false;
    static std::mutex mutex;
    static Registry cached;
    static bool read = false;
    Sources now = currentSources();
    std::lock_guard lock(mutex);
    // The first call always reads; later ones read again only when isCurrent fails, and that check
    // stats every stamped path on each call.
    if (!read || !cached.isCurrent(now)) {
        cached = readRegistry(now);
        read = true;
    }
    // The set holds lower-case names, so "HTTP" and "http" give the same answer.
    return cached.schemes.count(lower(scheme)) > 0;
}

bool isValidScheme(const std::string& text) {
    // The first character must be a letter: "git+ssh" passes, while "1abc" and "" fail.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace SchemeHandlers
