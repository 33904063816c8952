#pragma once
// The usage-analytics stand-in: sessions and events are appended as JSON lines to a local log
// (Caches/analytics.log); nothing leaves the machine. Each client is started with its
// application key, which is a setting and is never written to the log or shown. The log is
// started afresh when it has grown past kMaxLogBytes. Main thread only.
#include <cstdint>
#include <string>

class Analytics {
public:
    Analytics() = delete;

    /// Starts client with appKey (kept in memory only) and channel ("" for none); logs a "start" line.
    static void startWithAppkey(const std::string& client, const std::string& appKey, const std::string& channel,
                                int reportPolicy = 0);
    /// Logs an event with its label.
    static void event(const std::string& eventId, const std::string& label);
    /// Logs the start or the end of the time spent on page.
    static void beginPage(const std::string& page);
    static void endPage(const std::string& page);
    /// True once client was started in this process.
    static bool isStarted(const std::string& client);

    /// The application key of setting key, or fallback when the setting is absent or empty.
    static std::string appKeySetting(const char* key, const char* fallback);
    /// The log file's path.
    static std::string logPath();

    /// The clients and their key settings (with the values they take when absent).
    static constexpr const char* kUsageClient = "usage";
    static constexpr const char* kSecondClient = "second";
    static constexpr const char* kTabletKeySetting = "AnalyticsTabletKey";
    static constexpr const char* kTabletKeyDefault = "5f0c3a9e7d2b41c68e9a0b1d2c3e4f50";
    static constexpr const char* kPhoneKeySetting = "AnalyticsPhoneKey";
    static constexpr const char* kPhoneKeyDefault = "8b1e4d7a2c9f03b65a7e1d2c4b6f8a90";
    static constexpr const char* kSecondKeySetting = "AnalyticsSecondKey";
    static constexpr const char* kSecondKeyDefault = "4c2a7e9b1d3f5a6c8e0b2d4f";
    /// The size past which the log starts afresh.
    static constexpr int64_t kMaxLogBytes = 1 << 20;
};
