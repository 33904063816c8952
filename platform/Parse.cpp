/*
 * Parses numbers and booleans leniently from the start of a string. Leading whitespace and one
 * sign are skipped, and parsing stops at the first character that does not fit. No input is an
 * error. Integers saturate at their limits, and doubles are scanned by hand before from_chars
 * converts the accepted span.
 */
#include "platform/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpace(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}
}  // namespace

int64_t parseLongLong(std::string_view s) {
    size_t i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const int64_t limit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    bool saturated = false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        int d = s[i] - '0';
        // Checks before multiplying; for example, with value 922337203685477580 the digit 7 still
        // fits and gives the maximum, while the digit 8 sets saturated.
        if (value > (limit - d) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 + d;
    }
    if (saturated) return negative ? std::numeric_limits<int64_t>::min() : limit;
    return negative ? -value : value;
}

int32_t parseInt(std::string_view s) {
    int64_t v = parseLongLong(s);
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double parseDouble(std::string_view s) {
    size_t i = skipSpace(s);
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // A sign or point with no digits, such as "-.", yields 0.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        // An exponent mark that no digits follow is left out, so "2e" and "2e+" parse as 2.
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    std::string_view number = s.substr(start, i - start);
    // from_chars does not accept a leading plus sign, so it is dropped here.
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on overflow and underflow.
        bool negative = number[0] == '-';
        size_t e = number.find_first_of("eE");
        // A negative exponent means underflow, answered as zero; otherwise the value overflowed to
        // infinity, and either keeps the sign.
        bool tiny = e != std::string_view::npos && number.substr(e + 1).starts_with('-');
        double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return value;
}

bool parseBool(std::string_view s) {
    size_t i = skipSpace(s);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
