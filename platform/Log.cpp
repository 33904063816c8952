/*
 * Formats printf-style text into a std::string and writes each log line to the sink installed with
 * setLogSink, or to standard error when none is set. The sink is held atomically, so it can be
 * swapped while other threads log.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
std::atomic<LogSink> sink{nullptr};

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The length is measured on a copy because vsnprintf consumes the list it reads. The second
    // pass fills a buffer of n + 1 bytes, leaving room for the terminator. A format error or empty
    // output yields an empty string.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

void vxLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    // An empty line still becomes a single newline.
    if (line.empty() || line.back() != '\n') line += '\n';
    if (LogSink s = sink.load()) {
        s(line);
        return;
    }
    std::fputs(line.c_str(), stderr);
}

std::string stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

void setLogSink(LogSink s) { sink.store(s); }
