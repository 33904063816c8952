#pragma once
// XML property lists (dict, array, key, string, integer, real, true, false, data, date) read
// with expat into a Value, and written back. A list that cannot be read answers a null Value
// and logs one line naming the source, the line and the reason.
#include "platform/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace PropertyList {

/// The deepest nesting of arrays and dictionaries a reader accepts.
inline constexpr int kMaxDepth = 512;

/// Reads the property list in the file at path (streamed); null on failure.
Value readFile(const std::string& path);
/// Reads a property list held in memory; source names it in the log line.
Value read(std::string_view xml, std::string_view source = "property list");
/// Reads a dictionary from the file at path; an empty dictionary when it cannot be read or is no dictionary.
Value::Dictionary dictionaryWithContentsOfFile(const std::string& path);

/// The value as an XML property list document (UTF-8); nothing (with a log line) when the value is
/// null or holds text XML cannot carry (invalid UTF-8, control characters other than tab, LF and CR).
/// Dates keep whole seconds. Without document, only the value's element is written (read() accepts it).
std::optional<std::string> write(const Value& value, bool document = true);
/// Writes the value to path atomically (a temporary file renamed over it); false with a log line on failure.
bool writeFile(const Value& value, const std::string& path);

/// Decodes base64 text (white space ignored, "=" padding optional); false on any other character.
bool decodeBase64(std::string_view text, Value::Data& out);
/// Encodes bytes as base64 with padding and no line breaks.
std::string encodeBase64(const Value::Data& bytes);

/// Reads an ISO 8601 UTC date "YYYY-MM-DDTHH:MM:SSZ"; false when the text is not one.
bool parseDate(std::string_view text, Value::Date& out);
/// The date as "YYYY-MM-DDTHH:MM:SSZ" (whole seconds, UTC).
std::string formatDate(Value::Date date);

}  // namespace PropertyList
