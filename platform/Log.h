#pragma once
// The console log: fixed texts on standard error, printf-style, no levels.
#include <string>

/// Writes one formatted line to standard error (a newline is added when missing).
void vxLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Formats like printf into a std::string.
std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces the log sink (tests capture log lines); nullptr restores standard error.
using LogSink = void (*)(const std::string& line);
void setLogSink(LogSink sink);
