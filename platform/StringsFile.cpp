/*
 * Reads a strings table in two stages: decodeText turns the raw bytes into UTF-8 text, then Parser
 * walks that text once with a single position and a line counter, adding each entry to a
 * dictionary. The parser keeps only the first failure it meets and stops there. read then logs the
 * source, the line reached and that reason, and answers a null value. readFile only loads a file's
 * bytes and passes them to read, so both paths share one decoding and one parser.
 */
#include "platform/StringsFile.h"

#include "platform/Log.h"
#include "platform/Utf8.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Only valid after isHex; letters are lowered with 0x20, so 'B' (0x42) becomes 'b' and reads 11.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
// Bytes of 0x80 and above pass, so an unquoted token can hold multi-byte UTF-8 characters whole.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '.' || c == ':' || c == '/' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

// Reads "key" = "value"; entries from UTF-8 text; the first problem ends the reading.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<Value::Dictionary> parse() {
        Value::Dictionary table;
        // skipBlank answers true only with pos_ inside the text, which makes the s_[pos_] reads
        // below safe to index. It answers false both at the end and on an unclosed comment, and
        // the check on error_ after the loop tells the two apart.
        while (skipBlank()) {
            std::optional<std::string> key = token("a key");
            if (!key) return std::nullopt;
            if (!skipBlank()) return fail("the entry for \"" + *key + "\" is cut off");
            if (s_[pos_] == ';') {
                ++pos_;
                table.set(*key, Value(*key));
                continue;
            }
            if (s_[pos_] != '=') return fail("expected \"=\" after \"" + *key + "\"");
            ++pos_;
            if (!skipBlank()) return fail("the entry for \"" + *key + "\" has no value");
            std::optional<std::string> value = token("a value");
            if (!value) return std::nullopt;
            if (!skipBlank() || s_[pos_] != ';') return fail("expected \";\" after the value of \"" + *key + "\"");
            ++pos_;
            table.set(std::move(*key), Value(std::move(*value)));
        }
        if (!error_.empty()) return std::nullopt;
        return table;
    }

    const std::string& error() const { return error_; }
    int line() const { return line_; }

private:
    // Skips white space and comments; false at the end of the text (or on an unclosed comment).
    bool skipBlank() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            // A newline is counted here whichever branch then consumes it; the // branch stops on
            // the newline so that it comes back here and is counted.
            if (c == '\n') ++line_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (s_.substr(pos_).starts_with("//")) {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (s_.substr(pos_).starts_with("/*")) {
                size_t end = s_.find("*/", pos_ + 2);
                // fail records the reason, and the comma expression then answers false.
                if (end == std::string_view::npos) return fail("a comment is not closed"), false;
                for (size_t i = pos_; i < end; ++i) line_ += s_[i] == '\n';
                pos_ = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    std::optional<std::string> token(const char* what) {
        // Callers have already checked that pos_ is inside the text; a quoted token may hold any
        // characters and escapes, an unquoted one only word characters.
        if (s_[pos_] == '"') return quoted();
        size_t start = pos_;
        while (pos_ < s_.size() && isWordChar(s_[pos_])) ++pos_;
        if (pos_ == start) return fail(std::string("expected ") + what + ", found '" + s_[pos_] + "'");
        return std::string(s_.substr(start, pos_ - start));
    }

    std::optional<std::string> quoted() {
        // Saved so that an unclosed string reports the line where it opened, not the last line of
        // the file.
        int startLine = line_;
        std::string out;
        // Starts past the opening quote; each escape leaves pos_ on its last character, so the
        // loop's increment steps past it.
        for (++pos_; pos_ < s_.size(); ++pos_) {
            char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c == '\n') ++line_;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte falls through to the unclosed-string failure.
            if (++pos_ >= s_.size()) break;
            if (!escape(out)) return std::nullopt;
        }
        line_ = startLine;
        return fail("a quoted string is not closed");
    }

    // Decodes the escape whose letter is at pos_, leaving pos_ on its last character.
    bool escape(std::string& out) {
        char c = s_[pos_];
        switch (c) {
        case 'n': out += '\n'; return true;
        case 't': out += '\t'; return true;
        case 'r': out += '\r'; return true;
        case 'a': out += '\a'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'v': out += '\v'; return true;
        case 'u':
        case 'U': return unicodeEscape(out);
        default: break;
        }
        // Up to three octal digits, starting with the one already under pos_: "\101" reads 1*64 +
        // 0*8 + 1 = 65 and appends one byte, and "\0" appends a zero byte.
        if (c >= '0' && c <= '7') {
            char32_t v = 0;
            for (int n = 0; n < 3 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++n, ++pos_)
                v = v * 8 + static_cast<char32_t>(s_[pos_] - '0');
            // Steps back onto the last digit read, as the escape contract requires.
            --pos_;
            appendUtf8(out, v);
            return true;
        }
        // A backslash before a newline keeps the newline and still counts the line.
        if (c == '\n') ++line_;
        out += c;  // \" \\ \' and any other character stand for themselves
        return true;
    }

    // \uXXXX (one to four hex digits); a high surrogate must be followed by \uXXXX with the low one.
    bool unicodeEscape(std::string& out) {
        char32_t u = hexDigits();
        // A low surrogate is only accepted right after a high one.
        if (u >= 0xDC00 && u <= 0xDFFF) return fail("an unpaired surrogate in a \\u escape"), false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            // pos_ is on the last hex digit, so the next two characters must be a backslash and a
            // u or U (0x20 lowers U).
            if (pos_ + 2 >= s_.size() || s_[pos_ + 1] != '\\' || (s_[pos_ + 2] | 0x20) != 'u')
                return fail("an unpaired surrogate in a \\u escape"), false;
            pos_ += 2;
            char32_t low = hexDigits();
            if (low < 0xDC00 || low > 0xDFFF) return fail("an unpaired surrogate in a \\u escape"), false;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, u);
        return true;
    }

    // Reads up to four hex digits after pos_, leaving pos_ on the last one.
    char32_t hexDigits() {
        char32_t v = 0;
        // Looks one character ahead so that pos_ stays on the last digit taken; with no hex digit
        // it answers 0 and leaves pos_ on the u.
        for (int n = 0; n < 4 && pos_ + 1 < s_.size() && isHex(s_[pos_ + 1]); ++n) v = v * 16 + hexValue(s_[++pos_]);
        return v;
    }

    std::nullopt_t fail(const std::string& reason) {
        // Only the first reason is kept, so a caller that fails after an inner failure does not
        // replace the more precise message.
        if (error_.empty()) error_ = reason;
        return std::nullopt;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

// The file's text as UTF-8, from UTF-8 (optional byte-order mark) or UTF-16 with a byte-order mark.
std::optional<std::string> decodeText(std::string_view bytes, std::string& error) {
    std::string text;
    // FF FE marks little-endian and FE FF big-endian UTF-16; the flag passed is true for FE FF,
    // and the mark itself is dropped before decoding.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        if (utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE', text)) return text;
        error = "malformed UTF-16";
        return std::nullopt;
    }
    // A UTF-8 byte-order mark is removed so it does not become part of the first key.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (isValidUtf8(bytes)) return std::string(bytes);
    error = "not UTF-8 and no UTF-16 byte-order mark";
    return std::nullopt;
}

}  // namespace

namespace StringsFile {

Value read(std::string_view bytes, std::string_view source) {
    std::string error;
    std::optional<std::string> text = decodeText(bytes, error);
    if (!text) {
        // %.*s takes the length, since a string_view need not end in a zero byte.
        vxLog("Strings table %.*s: %s", static_cast<int>(source.size()), source.data(), error.c_str());
        return {};
    }
    Parser parser(*text);
    std::optional<Value::Dictionary> table = parser.parse();
    if (!table) {
        vxLog("Strings table %.*s: line %d: %s", static_cast<int>(source.size()), source.data(), parser.line(),
              parser.error().c_str());
        return {};
    }
    return Value(std::move(*table));
}

Value readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, which the UTF-16 decoding and the byte-order checks
    // need.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        vxLog("Strings table %s: cannot be opened", path.c_str());
        return {};
    }
    std::ostringstream bytes;
    // Copies the whole file into memory in one read.
    bytes << in.rdbuf();
    return read(bytes.str(), path);
}

}  // namespace StringsFile
