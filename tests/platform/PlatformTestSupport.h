#pragma once
// Small fixtures for the platform tests: a scratch folder and what a test reads of files, a log
// capture, an environment variable and a busy main thread.
#include "platform/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

/// A fresh folder under the temporary directory, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "appbox-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    /// Writes bytes to path()/relative (creating folders); answers the full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

private:
    std::string path_;
};

/// The bytes of a file, or "<missing>".
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The names in folder, sorted; none when it is missing.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        setLogSink([](const std::string& line) { lines().push_back(line); });
    }
    ~LogCapture() { setLogSink(nullptr); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    /// The captured lines that hold text.
    static std::vector<std::string> linesWith(const std::string& text) {
        std::vector<std::string> found;
        std::copy_if(lines().begin(), lines().end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
        return found;
    }
    /// The captured lines joined.
    std::string text() const {
        std::string all;
        for (const std::string& l : lines()) all += l;
        return all;
    }
};

/// Sets an environment variable for the life of the object, restoring the old value after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

/// Bytes this process has read from files and sockets so far ("rchar" of /proc/self/io; 0 when
/// that cannot be read).
inline uint64_t bytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

/// Keeps the main thread busy for ms milliseconds, handling no event, as a long job on it does;
/// answers the bytes the process read meanwhile (its network thread taking in replies).
inline uint64_t bytesReadWhileTheMainThreadIsBusy(int ms) {
    const uint64_t before = bytesReadByProcess();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return bytesReadByProcess() - before;
}
