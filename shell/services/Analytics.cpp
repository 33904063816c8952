/*
 * Appends one JSON object per line to the cached log, built by append from a field list the caller
 * has already escaped, plus a timestamp. Started clients and their keys live only in a
 * process-wide map, which isStarted reads. Only the client name, the channel and the policy reach
 * the log.
 */
#include "shell/services/Analytics.h"

#include "platform/MainLoop.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {
// A function-local static made on first use. Starting the same client again overwrites its key and
// logs a second start line.
std::map<std::string, std::string>& startedClients() {
    static std::map<std::string, std::string> clients;  // client -> key (never written out)
    return clients;
}

/// text as a JSON string literal.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Iterating unsigned char keeps bytes of 0x80 and above positive, so they pass through
    // unescaped.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// fields must already be comma-separated JSON members without braces; append puts them after the
// time member.
void append(const std::string& fields) {
    namespace fs = std::filesystem;
    // Filesystem errors go into ec and are ignored, so a failed directory or size check never
    // throws and the write is still tried.
    std::error_code ec;
    fs::path path = Analytics::logPath();
    fs::create_directories(path.parent_path(), ec);
    // The size is checked before writing, so the line that crosses 1 MiB is still appended. The
    // next call truncates: a 1,048,577-byte log is emptied and then holds only the new line.
    bool tooLarge = fs::exists(path, ec) && fs::file_size(path, ec) > static_cast<uintmax_t>(Analytics::kMaxLogBytes);
    std::ofstream out(path, tooLarge ? std::ios::trunc : std::ios::app);
    char time[32];
    // Seconds since 1970 with three decimals, written as a bare JSON number.
    std::snprintf(time, sizeof time, "%.3f", MainLoop::current().currentDate().secondsSince1970);
    out << "{\"time\":" << time << "," << fields << "}\n";
}
}  // namespace

void Analytics::startWithAppkey(const std::string& client, const std::string& appKey, const std::string& channel,
                                int reportPolicy) {
    startedClients()[client] = appKey;
    append("\"type\":\"start\",\"client\":" + quoted(client) + ",\"channel\":" + quoted(channel) +
           ",\"policy\":" + std::to_string(reportPolicy));
}

void Analytics::event(const std::string& eventId, const std::string& label) {
    append("\"type\":\"event\",\"event\":" + quoted(eventId) + ",\"label\":" + quoted(label));
}

void Analytics::beginPage(const std::string& page) { append("\"type\":\"page_begin\",\"page\":" + quoted(page)); }

void Analytics::endPage(const std::string& page) { append("\"type\":\"page_end\",\"page\":" + quoted(page)); }

bool Analytics::isStarted(const std::string& client) { return startedClients().count(client) != 0; }

std::string Analytics::appKeySetting(const char* key, const char* fallback) {
    std::string value = Settings::standardSettings().stringForKey(key);
    // An empty stored value counts as absent and yields fallback.
    return value.empty() ? fallback : value;
}

std::string Analytics::logPath() { return Paths::cachesPath() + "/analytics.log"; }
