// Writing XML property lists.
#include "platform/PropertyList.h"

#include "platform/Log.h"
#include "platform/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// True when s is valid UTF-8 without the characters XML 1.0 cannot hold.
bool isWritableText(std::string_view s) {
    // C0 control characters other than tab, LF and CR are refused.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    if (s.find("\xEF\xBF\xBE") != std::string_view::npos || s.find("\xEF\xBF\xBF") != std::string_view::npos) return false;
    return isValidUtf8(s);
}

// Quotes stay unescaped since the text never lands in an attribute; escaping '>' also keeps "]]>"
// out.
void appendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;  // a bare CR would read back as LF
        default: out += c;
        }
    }
}

// to_chars gives the shortest text that reads back to the same double; readReal strips the '+', so
// "+infinity" and "nan" read back too.
std::string realText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-infinity" : "+infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

class Writer {
public:
    // indent equals the nesting depth; the tabs go before each element, so callers leave the line
    // start to value.
    bool value(const Value& v, int indent) {
        out_.append(static_cast<size_t>(indent), '\t');
        switch (v.type()) {
        case Value::Type::Null: return fail("a null value has no property-list form");
        case Value::Type::Bool: out_ += v.boolValue() ? "<true/>\n" : "<false/>\n"; return true;
        case Value::Type::Integer: out_ += "<integer>" + std::to_string(v.longLongValue()) + "</integer>\n"; return true;
        case Value::Type::Real: out_ += "<real>" + realText(v.doubleValue()) + "</real>\n"; return true;
        case Value::Type::String: return text("string", v.asString());
        case Value::Type::Data: out_ += "<data>" + PropertyList::encodeBase64(v.asData()) + "</data>\n"; return true;
        case Value::Type::Date: out_ += "<date>" + PropertyList::formatDate(v.asDate()) + "</date>\n"; return true;
        case Value::Type::Array:
            // Arrays and dictionaries may open only below indent 512, matching the reader's
            // kMaxDepth.
            return indent < PropertyList::kMaxDepth ? array(v.asArray(), indent) : fail("nesting too deep to read back");
        case Value::Type::Dictionary:
            return indent < PropertyList::kMaxDepth ? dictionary(v.asDictionary(), indent)
                                                    : fail("nesting too deep to read back");
        }
        return false;
    }

    std::string& result() { return out_; }

private:
    bool text(const char* tag, std::string_view s) {
        if (!isWritableText(s)) return fail("a text holds characters XML cannot carry");
        out_ += std::string("<") + tag + ">";
        appendEscaped(out_, s);
        out_ += std::string("</") + tag + ">\n";
        return true;
    }

    bool array(const Value::Array& a, int indent) {
        // The comma expression appends the empty form and returns true.
        if (a.empty()) return out_ += "<array/>\n", true;
        out_ += "<array>\n";
        for (const Value& e : a)
            if (!value(e, indent + 1)) return false;
        out_.append(static_cast<size_t>(indent), '\t');
        out_ += "</array>\n";
        return true;
    }

    bool dictionary(const Value::Dictionary& d, int indent) {
        if (d.empty()) return out_ += "<dict/>\n", true;
        out_ += "<dict>\n";
        for (const auto& [key, v] : d) {
            out_.append(static_cast<size_t>(indent + 1), '\t');
            // Keys pass through text, so they get the same character check and escaping as
            // strings.
            if (!text("key", key) || !value(v, indent + 1)) return false;
        }
        out_.append(static_cast<size_t>(indent), '\t');
        out_ += "</dict>\n";
        return true;
    }

    bool fail(const char* reason) {
        vxLog("Property list: cannot write: %s", reason);
        return false;
    }

    std::string out_;
};

}  // namespace

namespace PropertyList {

std::optional<std::string> write(const Value& value, bool document) {
    Writer w;
    if (document) {
        w.result() =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
    }
    // On failure the partly written text is dropped with the Writer.
    if (!w.value(value, 0)) return std::nullopt;
    if (document) w.result() += "</plist>\n";
    else w.result().pop_back();  // the element's line break
    return std::move(w.result());
}

bool writeFile(const Value& value, const std::string& path) {
    std::optional<std::string> xml = write(value);
    if (!xml) return false;
    // The temporary file sits beside the target, so the rename stays on one file system and swaps
    // the file in one step.
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(xml->data(), static_cast<std::streamsize>(xml->size()));
        // Closing before the check makes a failed flush count as a failed write.
        out.close();
        if (!out) {
            vxLog("Property list %s: cannot be written", path.c_str());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        vxLog("Property list %s: cannot be written: %s", path.c_str(), ec.message().c_str());
        // ec is reused for the cleanup, whose own failure goes unreported.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace PropertyList
