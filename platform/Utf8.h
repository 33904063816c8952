#pragma once
// UTF-8 checks and conversions shared by the text readers and writers.
#include <string>
#include <string_view>

/// True when s is well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool isValidUtf8(std::string_view s);
/// Appends the code point cp as UTF-8; surrogates and values above U+10FFFF are not appended.
void appendUtf8(std::string& out, char32_t cp);
/// The text in lower case by Unicode's case mappings; bytes that are not UTF-8 become U+FFFD.
std::string lowercased(const std::string& text);
/// Converts UTF-16 bytes (without byte-order mark) to UTF-8; false on an odd length or an unpaired surrogate.
bool utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out);
