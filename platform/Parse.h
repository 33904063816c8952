#pragma once
// Locale-independent reading of numbers and flags from files and server replies.
// Rules: leading white space is skipped, the longest leading number is read and the
// rest ignored; text with no leading number reads 0 (false).
#include <cstdint>
#include <string_view>

/// Reads a leading decimal integer; values beyond the 32-bit range saturate.
int32_t parseInt(std::string_view s);
/// Reads a leading decimal integer into 64 bits; values beyond the range saturate.
int64_t parseLongLong(std::string_view s);
/// Reads a leading decimal number with optional fraction and exponent ("1.5", "-2e3", ".5").
double parseDouble(std::string_view s);
inline float parseFloat(std::string_view s) { return static_cast<float>(parseDouble(s)); }
/// True when, after white space, an optional sign and leading zeros, the text starts
/// with Y, y, T, t or a digit 1 to 9.
bool parseBool(std::string_view s);
