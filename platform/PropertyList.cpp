/*
 * Parses XML property lists into a Value by letting expat call back into a Reader. The Reader
 * keeps a stack of open arrays and dictionaries, at most one open leaf element whose text it
 * gathers, and a count of open elements. Each finished leaf or container is delivered into the
 * container below it, or becomes the single top-level result. The first problem is recorded with
 * its line and stops the parser, so finish logs once and answers a null Value. read feeds memory
 * in 1 MiB chunks, readFile streams 64 KiB chunks, and both refuse binary lists by their "bplist"
 * prefix.
 */
#include "platform/PropertyList.h"

#include "platform/Log.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// None means no leaf element is open; containers and <plist> are tracked apart from this.
enum class Leaf { None, Key, String, Integer, Real, Data, Date, True, False };

struct LeafName {
    const char* name;
    Leaf leaf;
};
constexpr LeafName kLeaves[] = {
    {"key", Leaf::Key},       {"string", Leaf::String}, {"integer", Leaf::Integer},
    {"real", Leaf::Real},     {"data", Leaf::Data},     {"date", Leaf::Date},
    {"true", Leaf::True},     {"false", Leaf::False},
};

Leaf leafNamed(const char* name) {
    for (const LeafName& l : kLeaves)
        if (std::strcmp(l.name, name) == 0) return l.leaf;
    return Leaf::None;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strips only the four XML white-space characters from both ends.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts an optional sign, then decimal digits or 0x/0X with hex digits, and the whole trimmed
// text must be used: "-0x10" gives -16, "12a" or "0x" gives nothing.
std::optional<int64_t> readInteger(std::string_view s) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // A second sign, as in "--5" or "0x+5", is refused here.
    if (s.empty() || s[0] == '-' || s[0] == '+') return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // A negative number may reach 2^63, so "-9223372036854775808" reads as INT64_MIN, while the
    // same digits without the sign are refused.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return std::nullopt;
    // Negating 2^63 as int64_t would overflow, hence the separate INT64_MIN case.
    if (negative) return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

std::optional<double> readReal(std::string_view s) {
    s = trimmed(s);
    // from_chars takes no leading '+', so one is dropped here and a second one refused.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (end != s.data() + s.size()) return std::nullopt;
    // On overflow from_chars leaves value untouched, so the result is picked here: a negative
    // exponent gives zero ("1e-400" reads 0), otherwise infinity ("-1e400" reads -infinity).
    if (ec == std::errc::result_out_of_range) {
        size_t e = s.find_first_of("eE");
        bool tiny = e != std::string_view::npos && s.substr(e + 1).starts_with('-');
        double magnitude = tiny ? 0.0 : HUGE_VAL;
        return s[0] == '-' ? -magnitude : magnitude;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

// Builds a Value from expat's events; the first problem stops the parser and is kept in error_.
class Reader {
public:
    // Registers every callback with this Reader as user data; the entity handlers turn any entity
    // declaration or unknown entity reference into a failure.
    explicit Reader(std::string_view source) : source_(source), parser_(XML_ParserCreate(nullptr)) {
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(parser_, &Reader::onText);
        XML_SetEntityDeclHandler(parser_, &Reader::onEntityDecl);
        XML_SetSkippedEntityHandler(parser_, &Reader::onSkippedEntity);
    }
    ~Reader() { XML_ParserFree(parser_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Feeds one chunk; false once the document is known to be bad.
    bool feed(const char* data, size_t size, bool last) {
        // The int cast is why read keeps its chunks at 1 MiB.
        if (XML_Parse(parser_, data, static_cast<int>(size), last) == XML_STATUS_OK) return true;
        // After fail() stops the parser, XML_Parse also returns an error; the check keeps the
        // first, more precise reason.
        if (error_.empty()) fail(XML_ErrorString(XML_GetErrorCode(parser_)));
        return false;
    }

    // The value once the last chunk went through; null with a log line otherwise.
    Value finish() {
        if (error_.empty() && !haveResult_) fail("no value in the document");
        if (!error_.empty()) {
            vxLog("Property list %.*s: line %lu: %s", static_cast<int>(source_.size()), source_.data(), errorLine_,
                  error_.c_str());
            return {};
        }
        return std::move(result_);
    }

    // Only the first reason counts; the line is taken before the parser stops, and later calls
    // change nothing.
    void fail(const std::string& reason) {
        if (!error_.empty()) return;
        error_ = reason;
        errorLine_ = XML_GetCurrentLineNumber(parser_);
        XML_StopParser(parser_, XML_FALSE);
    }

private:
    struct Container {
        Value value;             // the array or dictionary being filled
        std::string key;         // a dictionary's key waiting for its value
        bool hasKey = false;
    };

    static void onStart(void* self, const XML_Char* name, const XML_Char**) { static_cast<Reader*>(self)->start(name); }
    static void onEnd(void* self, const XML_Char* name) { static_cast<Reader*>(self)->end(name); }
    static void onText(void* self, const XML_Char* s, int len) {
        static_cast<Reader*>(self)->text(std::string_view(s, static_cast<size_t>(len)));
    }
    static void onEntityDecl(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                             const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(self)->fail("entity declarations are not allowed");
    }
    static void onSkippedEntity(void* self, const XML_Char* name, int) {
        static_cast<Reader*>(self)->fail(std::string("unknown entity &") + name + ";");
    }

    // open_ is counted before any check so that end() stays balanced; depth is the number of
    // enclosing elements.
    void start(const char* name) {
        if (!error_.empty()) return;
        int depth = open_++;
        if (leaf_ != Leaf::None) return fail(std::string("element <") + name + "> inside a value");
        // <plist> is accepted only as the root and adds no value, so a bare <dict> or <string>
        // root is read as well.
        if (std::strcmp(name, "plist") == 0) {
            if (depth != 0) fail("<plist> below the root");
            return;
        }
        bool container = std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0;
        Leaf leaf = leafNamed(name);
        if (!container && leaf == Leaf::None) {
            return fail(depth == 0 ? std::string("wrong root element <") + name + ">"
                                   : std::string("unknown element <") + name + ">");
        }
        // Runs before the container is pushed or the leaf opened, so a misplaced element is
        // refused before it touches the stack.
        if (!placeValue(leaf == Leaf::Key)) return;
        if (container) return openContainer(std::strcmp(name, "dict") == 0);
        leaf_ = leaf;
        text_.clear();
    }

    // Checks that a value (or a key) may stand here.
    bool placeValue(bool isKey) {
        if (stack_.empty()) {
            if (isKey) fail("<key> outside a dictionary");
            else if (haveResult_) fail("more than one value at the top of the document");
            return error_.empty();
        }
        Container& top = stack_.back();
        if (!top.value.isDictionary()) {
            if (isKey) fail("<key> inside an array");
        } else if (isKey == top.hasKey) {
            fail(isKey ? "two keys in a row" : "a value without a key");
        }
        return error_.empty();
    }

    void openContainer(bool dictionary) {
        // The stack holds at most kMaxDepth containers, so 512 nested levels read and the 513th
        // fails.
        if (stack_.size() >= static_cast<size_t>(PropertyList::kMaxDepth)) {
            return fail("nesting deeper than " + std::to_string(PropertyList::kMaxDepth) + " levels");
        }
        Container c;
        if (dictionary) c.value.mutableDictionary();
        else c.value.mutableArray();
        stack_.push_back(std::move(c));
    }

    // The name is not compared because expat already refuses mismatched end tags.
    void end(const char*) {
        if (!error_.empty()) return;
        --open_;
        if (leaf_ != Leaf::None) return endLeaf();
        if (open_ == 0 && stack_.empty()) return;  // </plist>
        if (stack_.empty()) return;
        Container done = std::move(stack_.back());
        stack_.pop_back();
        // A dictionary closing after a key with no value is refused.
        if (done.hasKey) return fail("key \"" + done.key + "\" has no value");
        deliver(std::move(done.value));
    }

    void endLeaf() {
        // leaf_ is reset before the value is delivered, so the next start() sees no open leaf.
        Leaf leaf = std::exchange(leaf_, Leaf::None);
        if (leaf == Leaf::Key) {
            // stack_ is not empty here because placeValue refuses keys outside a dictionary.
            stack_.back().key = std::move(text_);
            stack_.back().hasKey = true;
            return;
        }
        std::optional<Value> v = leafValue(leaf);
        if (v) deliver(std::move(*v));
    }

    std::optional<Value> leafValue(Leaf leaf) {
        switch (leaf) {
        // String text is kept as written, white space included, while integers, reals and dates
        // are trimmed first.
        case Leaf::String: return Value(std::move(text_));
        case Leaf::True: return Value(true);
        case Leaf::False: return Value(false);
        case Leaf::Integer:
            if (auto i = readInteger(text_)) return Value(*i);
            // Only the first 40 characters go into the message, keeping the log line short.
            fail("<integer> holds \"" + text_.substr(0, 40) + "\"");
            return std::nullopt;
        case Leaf::Real:
            if (auto r = readReal(text_)) return Value(*r);
            fail("<real> holds \"" + text_.substr(0, 40) + "\"");
            return std::nullopt;
        case Leaf::Data: {
            Value::Data bytes;
            if (PropertyList::decodeBase64(text_, bytes)) return Value(std::move(bytes));
            fail("<data> is not base64");
            return std::nullopt;
        }
        case Leaf::Date: {
            Value::Date d;
            if (PropertyList::parseDate(trimmed(text_), d)) return Value(d);
            fail("<date> holds \"" + text_.substr(0, 40) + "\"");
            return std::nullopt;
        }
        default: return std::nullopt;
        }
    }

    // With no open container the value becomes the result; placeValue has already refused a second
    // top-level value.
    void deliver(Value v) {
        if (stack_.empty()) {
            result_ = std::move(v);
            haveResult_ = true;
            return;
        }
        Container& top = stack_.back();
        if (top.value.isArray()) {
            top.value.mutableArray().push_back(std::move(v));
            return;
        }
        // Clearing the key afterwards lets placeValue expect a key again.
        top.value.mutableDictionary().set(std::move(top.key), std::move(v));
        top.key.clear();
        top.hasKey = false;
    }

    void text(std::string_view s) {
        if (!error_.empty()) return;
        // True, false and the space between elements may hold only white space; any other text
        // fails.
        if (leaf_ == Leaf::True || leaf_ == Leaf::False || leaf_ == Leaf::None) {
            if (!trimmed(s).empty()) fail("unexpected text \"" + std::string(trimmed(s).substr(0, 40)) + "\"");
            return;
        }
        // expat may split one text over several calls, so the pieces are appended.
        text_.append(s);
    }

    std::string_view source_;       // names the document in the log line
    XML_Parser parser_;
    std::vector<Container> stack_;  // open arrays and dictionaries, innermost last
    Leaf leaf_ = Leaf::None;        // the open leaf element
    std::string text_;              // the open leaf's text so far
    int open_ = 0;                  // open elements
    Value result_;                  // the top-level value
    bool haveResult_ = false;
    std::string error_;             // the first problem
    unsigned long errorLine_ = 0;   // where it was found
};

bool isBinaryList(std::string_view head) { return head.starts_with("bplist"); }

}  // namespace

namespace PropertyList {

Value read(std::string_view xml, std::string_view source) {
    Reader reader(source);
    if (isBinaryList(xml)) {
        reader.fail("binary property lists are not supported");
        return reader.finish();
    }
    constexpr size_t kChunk = 1 << 20;
    size_t pos = 0;
    // The loop runs once even for empty text, feeding an empty last chunk so expat reports the
    // missing element.
    do {
        size_t n = std::min(kChunk, xml.size() - pos);
        if (!reader.feed(xml.data() + pos, n, pos + n == xml.size())) break;
        pos += n;
    } while (pos < xml.size());
    return reader.finish();
}

Value readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        vxLog("Property list %s: cannot be opened", path.c_str());
        return {};
    }
    Reader reader(path);
    std::vector<char> chunk(64 * 1024);
    bool first = true;
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        size_t n = static_cast<size_t>(in.gcount());
        // Only the first chunk is checked, as the prefix can only be at the start.
        if (first && isBinaryList(std::string_view(chunk.data(), n))) {
            reader.fail("binary property lists are not supported");
            break;
        }
        first = false;
        // A short read marks the end; a file whose size is a multiple of 64 KiB ends with an empty
        // last chunk.
        bool last = n < chunk.size();
        if (!reader.feed(chunk.data(), n, last) || last) break;
    }
    return reader.finish();
}

Value::Dictionary dictionaryWithContentsOfFile(const std::string& path) {
    Value v = readFile(path);
    if (v.isNull()) return {};
    if (!v.isDictionary()) {
        vxLog("Property list %s: the top value is no dictionary", path.c_str());
        return {};
    }
    // Moves the dictionary out of v, which is discarded afterwards.
    return std::move(v.mutableDictionary());
}

}  // namespace PropertyList
