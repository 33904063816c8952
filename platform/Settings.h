#pragma once
// The user defaults: values by key kept in an INI file (QSettings) in the application's config
// folder (Paths::configPath()/settings.ini). Strings are stored as text; every other value as a
// small XML property list, so its type survives the file. The key "AppleLanguages" answers the
// user's preferred languages unless a value is stored under it. Main thread only.
#include "platform/Value.h"

#include <memory>
#include <optional>
#include <string>

class Settings {
public:
    /// The application's settings, opened on first use.
    static Settings& standardSettings();
    /// Writes and forgets the standard settings so the next standardSettings() opens the file again (tests).
    static void resetStandardSettings();

    /// Settings kept in the INI file at path; a lock file beside it that names no live process and is
    /// older than a moment (a killed process left it) is removed, one that cannot be taken is logged.
    explicit Settings(const std::string& path);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The value under key, or a null value.
    Value objectForKey(const std::string& key) const;
    /// Stores value under key; a null value removes the key.
    void setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    /// A string, or a number's text; "" otherwise.
    std::string stringForKey(const std::string& key) const { return objectForKey(key).stringValue(); }
    /// A number, or a string read as an integer; 0 otherwise.
    int64_t integerForKey(const std::string& key) const { return objectForKey(key).longLongValue(); }
    float floatForKey(const std::string& key) const { return objectForKey(key).floatValue(); }
    double doubleForKey(const std::string& key) const { return objectForKey(key).doubleValue(); }
    /// A flag, a non-zero number or a string read as a flag; false otherwise.
    bool boolForKey(const std::string& key) const { return objectForKey(key).boolValue(); }
    /// The stored bytes; empty otherwise.
    Value::Data dataForKey(const std::string& key) const { return objectForKey(key).asData(); }
    /// The stored date, or nothing.
    std::optional<Value::Date> dateForKey(const std::string& key) const;

    void setString(const std::string& value, const std::string& key) { setObject(Value(value), key); }
    void setInteger(int64_t value, const std::string& key) { setObject(Value(value), key); }
    void setFloat(float value, const std::string& key) { setObject(Value(value), key); }
    void setDouble(double value, const std::string& key) { setObject(Value(value), key); }
    void setBool(bool value, const std::string& key) { setObject(Value(value), key); }

    /// Writes pending changes to the file and reads changes made by others; false (logged) when the file cannot be read or written.
    bool synchronize();
    /// The INI file.
    std::string path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // the QSettings behind the store
};
