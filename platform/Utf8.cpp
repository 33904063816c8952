/*
 * Validates UTF-8 by decoding each sequence from its lead byte and rejecting overlong forms,
 * surrogates and values above U+10FFFF, and encodes code points back with appendUtf8. utf16ToUtf8
 * joins surrogate pairs into code points and hands each one to appendUtf8. Lowercasing is left to
 * QString's case mapping.
 */
#include "platform/Utf8.h"

#include <QString>

#include <cstdint>

namespace {
// The length of the sequence that starts with lead byte c, or 0 when c cannot start one.
size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms; 0xF4 is the
    // highest lead whose sequences can stay within U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}
}  // namespace

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = sequenceLength(c);
        if (n == 0 || i + n > s.size()) return false;
        // Keeps the lead byte's payload bits: for n = 3 the mask is 0x7F >> 3 = 0x0F, so the lead
        // 0xE2 contributes 0x02.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Two-byte overlongs are already excluded by the lead-byte table; here E0 80 80, which
        // decodes to 0, is rejected as an overlong three-byte form.
        bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
    if (bytes.size() % 2 != 0) return false;
    auto unit = [&](size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
    };
    out.clear();
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = unit(i);
        // A low surrogate with no high surrogate before it is unpaired.
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 4 > bytes.size()) return false;
            char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Example: the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, u);
    }
    return true;
}

std::string lowercased(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }
