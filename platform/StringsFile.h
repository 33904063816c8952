#pragma once
// Localized strings tables: lines of "key" = "value"; with /* */ and // comments, backslash
// escapes (\n \t \r \" \\ \' \0 \uXXXX \UXXXX) and unquoted keys or values of letters,
// digits and _ $ . : / -. A "key"; entry maps the key to itself. The file is UTF-8 (with or
// without a byte-order mark) or UTF-16 with a byte-order mark.
#include "platform/Value.h"

#include <string>
#include <string_view>

namespace StringsFile {

/// Reads the table in the file at path into a dictionary of strings; null (with a log line) on failure.
Value readFile(const std::string& path);
/// Reads a table held in memory (raw file bytes); source names it in the log line.
Value read(std::string_view bytes, std::string_view source = "strings table");

}  // namespace StringsFile
