#pragma once
// JSON text read into the project's variant value (QJsonDocument underneath).
#include "platform/Value.h"

#include <optional>
#include <string>
#include <string_view>

/// Reads a JSON object or array: objects become dictionaries (keys in sorted order), arrays
/// arrays, strings strings, whole numbers within 64 bits integers and other numbers reals,
/// true and false booleans, null a null value. Answers nothing for text that is not JSON,
/// including a bare scalar at the top; reason, when given, then receives why (for example
/// "too deeply nested document at byte 1025").
std::optional<Value> parseJson(std::string_view text, std::string* reason = nullptr);
