/*
 * Tests PropertyList's XML reader and writer. Every element type reads into a Value with
 * dictionary keys in document order, and a bare root element or UTF-16 with a byte-order mark is
 * accepted. Each malformed document answers a null Value and logs exactly one line naming the
 * source and the reason. Also covered: the kMaxDepth nesting limit on both sides, a large garbage
 * file, missing files and non-dictionary roots, round trips through write and writeFile, strict
 * base64 and ISO 8601 UTC dates.
 */
#include "platform/PropertyList.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Wraps body in the XML header and a plist root element, as a file on disk holds it.
std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>"; }

TEST(PropertyList, ReadsEveryElementType) {
    Value v = PropertyList::read(plist(R"(
<dict>
  <key>name</key><string>A &amp; B &lt;c&gt; 象</string>
  <key>cdata</key><string><![CDATA[<raw>]]></string>
  <key>count</key><integer>-42</integer>
  <key>hex</key><integer>0x1F</integer>
  <key>scale</key><real>2.5e1</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>bytes</key><data>
    AAEC
    /w==
  </data>
  <key>when</key><date>2024-02-29T12:34:56Z</date>
  <key>list</key><array><integer>1</integer><array/><dict/></array>
  <key>empty</key><string/>
</dict>)"));
    ASSERT_TRUE(v.isDictionary());
    EXPECT_EQ(v.asDictionary().keys(),
              (std::vector<std::string>{"name", "cdata", "count", "hex", "scale", "yes", "no", "bytes", "when", "list", "empty"}));
    EXPECT_EQ(v["name"].asString(), "A & B <c> 象");
    EXPECT_EQ(v["cdata"].asString(), "<raw>");
    EXPECT_EQ(v["count"], Value(-42));
    // A 0x prefix is read as hexadecimal: 0x1F is 31.
    EXPECT_EQ(v["hex"], Value(31));
    EXPECT_EQ(v["scale"], Value(25.0));
    EXPECT_EQ(v["yes"], Value(true));
    EXPECT_EQ(v["no"], Value(false));
    // Whitespace inside <data> is skipped: "AAEC/w==" decodes to 0, 1, 2, 255.
    EXPECT_EQ(v["bytes"].asData(), (Value::Data{0, 1, 2, 255}));
    EXPECT_EQ(v["when"].asDate().secondsSince1970, 1709210096.0);
    EXPECT_EQ(v["list"].count(), 3u);
    EXPECT_TRUE(v["list"].at(1).isArray());
    EXPECT_TRUE(v["list"].at(2).isDictionary());
    EXPECT_TRUE(v["empty"].isString());
}

TEST(PropertyList, AcceptsABareRootValueAndUtf16) {
    EXPECT_EQ(PropertyList::read("<array><string>x</string></array>"), Value(Value::Array{"x"}));
    std::string utf16 = "\xFF\xFE";  // little-endian UTF-16 with a byte-order mark
    // Each ASCII byte followed by a zero byte is its little-endian UTF-16 form.
    for (char c : std::string("<plist><integer>7</integer></plist>")) utf16 += c, utf16 += '\0';
    EXPECT_EQ(PropertyList::read(utf16), Value(7));
}

struct BadCase {
    const char* label;
    std::string text;
    const char* reason;  // part of the logged line
};

TEST(PropertyList, MalformedDocumentsAnswerNullWithALoggedReason) {
    // Cases whose reason is just "line" check only that a position is reported, not a specific
    // message.
    const BadCase cases[] = {
        {"truncated", plist("<dict><key>a</key><string>b</string>").substr(0, 150), "line"},
        {"cut inside a dict", "<plist><dict><key>a</key><integer>1</integer>", "line"},
        {"wrong root", "<html><body/></html>", "wrong root element <html>"},
        {"data not base64", plist("<data>!!!not base64***</data>"), "<data> is not base64"},
        {"data with bad padding", plist("<data>QQ===</data>"), "<data> is not base64"},
        {"integer text", plist("<integer>12abc</integer>"), "<integer> holds \"12abc\""},
        {"integer out of range", plist("<integer>99999999999999999999</integer>"), "<integer>"},
        {"empty integer", plist("<integer/>"), "<integer>"},
        {"real text", plist("<real>1,5</real>"), "<real> holds \"1,5\""},
        {"bad date", plist("<date>2024-02-30T00:00:00Z</date>"), "<date>"},
        {"key without value", plist("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {"value without key", plist("<dict><string>a</string></dict>"), "a value without a key"},
        {"two keys", plist("<dict><key>a</key><key>b</key><true/></dict>"), "two keys in a row"},
        {"key in array", plist("<array><key>a</key></array>"), "<key> inside an array"},
        {"key at top", plist("<key>a</key>"), "<key> outside a dictionary"},
        {"two top values", plist("<true/><false/>"), "more than one value"},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>"), "unknown element <float>"},
        {"element in a string", plist("<string>a<b/></string>"), "element <b> inside a value"},
        {"text in a dict", plist("<dict>stray</dict>"), "unexpected text \"stray\""},
        {"nested plist", plist("<array><plist/></array>"), "<plist> below the root"},
        {"empty plist", plist(""), "no value in the document"},
        {"empty input", "", "line"},
        {"entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<plist><string>&b;</string></plist>",
         "entity declarations are not allowed"},
        {"unknown entity", plist("<string>&nope;</string>"), "entity"},
        {"binary list", std::string("bplist00\x01\x02", 10), "binary property lists are not supported"},
        {"not xml", "{ \"json\": true }", "line"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh LogCapture clears the captured lines, so each case must log exactly one line of
        // its own.
        LogCapture log;
        // The second argument names the source, which appears in the logged line.
        EXPECT_TRUE(PropertyList::read(c.text, "test.plist").isNull());
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        EXPECT_NE(log.text().find("Property list test.plist: "), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.reason), std::string::npos) << log.text();
    }
}

// Wraps a single <true/> in levels nested arrays inside the plist root.
std::string nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "<array>";
    s += "<true/>";
    for (int i = 0; i < levels; ++i) s += "</array>";
    return plist(s);
}

TEST(PropertyList, NestingIsBounded) {
    // kMaxDepth levels read; one more fails, and so do 20000, with the logged reason naming the
    // 512-level limit.
    Value deepest = PropertyList::read(nested(PropertyList::kMaxDepth));
    ASSERT_TRUE(deepest.isArray());
    LogCapture log;
    EXPECT_TRUE(PropertyList::read(nested(PropertyList::kMaxDepth + 1)).isNull());
    EXPECT_TRUE(PropertyList::read(nested(20000)).isNull());
    EXPECT_NE(log.text().find("nesting deeper than 512 levels"), std::string::npos);
}

TEST(PropertyList, HundredMegabytesOfGarbageFailAtOnce) {
    ScratchDir dir;
    std::string path = dir.path() + "/garbage.plist";
    {
        std::ofstream out(path, std::ios::binary);
        std::string block(1 << 20, '\0');
        uint32_t x = 12345;
        // The uint32_t state wraps modulo 2^32, and each byte is taken from bits 16 and up; the 1
        // MiB block is written 100 times.
        for (char& c : block) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
        for (int i = 0; i < 100; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    LogCapture log;
    EXPECT_TRUE(PropertyList::readFile(path).isNull());
    EXPECT_NE(log.text().find("line 1"), std::string::npos) << log.text();
}

TEST(PropertyList, MissingFileIsLogged) {
    LogCapture log;
    EXPECT_TRUE(PropertyList::readFile("/nonexistent/x.plist").isNull());
    EXPECT_NE(log.text().find("Property list /nonexistent/x.plist: cannot be opened"), std::string::npos);
    // On failure dictionaryWithContentsOfFile answers an empty dictionary, not null.
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfFile("/nonexistent/x.plist").empty());
}

TEST(PropertyList, DictionaryWithContentsOfFileRefusesOtherRoots) {
    ScratchDir dir;
    LogCapture log;
    // An array root is logged as "no dictionary" and answers an empty dictionary.
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfFile(dir.write("a.plist", plist("<array/>"))).empty());
    EXPECT_NE(log.text().find("no dictionary"), std::string::npos);
    auto d = PropertyList::dictionaryWithContentsOfFile(dir.write("d.plist", plist("<dict><key>k</key><true/></dict>")));
    EXPECT_TRUE(d["k"].boolValue());
}

TEST(PropertyList, WrittenListsReadBackEqual) {
    // -9007199254740993 is -(2^53 + 1), which no double holds exactly, so the round trip checks
    // that integers stay integers; infinity, empty containers and mixed text are included too.
    Value v = Value::Dictionary{
        {"text", "a & b < c > d\r\n\t\"quoted\" 中文 🐘"},
        {"int", int64_t{-9007199254740993}},
        {"real", 0.1},
        {"inf", std::numeric_limits<double>::infinity()},
        {"flags", Value::Array{true, false}},
        {"bytes", Value::Data{0, 0xff, 0x10, 0x20, 0x30}},
        {"when", Value::Date{1700000000}},
        {"nested", Value::Dictionary{{"empty list", Value::Array{}}, {"empty dict", Value::Dictionary{}}}},
    };
    std::optional<std::string> xml = PropertyList::write(v);
    ASSERT_TRUE(xml);
    EXPECT_EQ(PropertyList::read(*xml), v);

    // Passing false leaves out the header and plist wrapper, giving the bare element, which read
    // also accepts.
    std::optional<std::string> element = PropertyList::write(v, false);
    ASSERT_TRUE(element);
    EXPECT_TRUE(element->starts_with("<dict>"));
    EXPECT_EQ(PropertyList::read(*element), v);
    EXPECT_EQ(PropertyList::write(Value(true), false), "<true/>");

    ScratchDir dir;
    std::string path = dir.path() + "/out.plist";
    ASSERT_TRUE(PropertyList::writeFile(v, path));
    EXPECT_EQ(PropertyList::readFile(path), v);
    // No path + ".tmp" file is left beside the written file.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(PropertyList, WritingRefusesWhatCannotBeReadBack) {
    LogCapture log;
    // A null Value, even inside an array, is refused, as are control characters such as BEL and
    // invalid UTF-8 in strings.
    EXPECT_FALSE(PropertyList::write(Value()));
    EXPECT_FALSE(PropertyList::write(Value::Array{1, Value()}));
    EXPECT_FALSE(PropertyList::write(Value("bell\x07")));
    EXPECT_FALSE(PropertyList::write(Value("bad \xC3\x28 utf8")));
    Value deep = true;
    // deep wraps true in kMaxDepth arrays and still writes; one more level is refused, matching
    // the reading limit.
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) deep = Value::Array{deep};
    EXPECT_TRUE(PropertyList::write(deep));
    EXPECT_FALSE(PropertyList::write(Value::Array{deep}));
    // A missing folder makes writeFile fail and log "cannot be written".
    EXPECT_FALSE(PropertyList::writeFile(Value(1), "/nonexistent/dir/out.plist"));
    EXPECT_NE(log.text().find("cannot be written"), std::string::npos);
}

struct Base64Case {
    const char* text;
    bool ok;
    Value::Data bytes;
};

TEST(PropertyList, Base64DecodingIsStrict) {
    // Padding is optional and whitespace anywhere is skipped. A single leftover character, text
    // after padding, extra '=', characters outside the alphabet and bytes above 0x7F are refused.
    const Base64Case cases[] = {
        {"", true, {}},
        {"QQ==", true, {'A'}},
        {"QUI=", true, {'A', 'B'}},
        {"QUJD", true, {'A', 'B', 'C'}},
        {"QQ", true, {'A'}},
        {" Q U\nJ D\t", true, {'A', 'B', 'C'}},
        {"Q", false, {}},
        {"QQ=A", false, {}},
        {"QQ===", false, {}},
        {"Q===", false, {}},
        {"QU-D", false, {}},
        {"QUJD\x80", false, {}},
    };
    for (const Base64Case& c : cases) {
        SCOPED_TRACE(c.text);
        Value::Data out;
        EXPECT_EQ(PropertyList::decodeBase64(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.bytes);
        }
    }
    // Lengths 0 to 6 cover every remainder modulo 3, with and without a full three-byte group
    // before it.
    for (size_t n = 0; n < 7; ++n) {
        Value::Data bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(250 + i);
        Value::Data back;
        ASSERT_TRUE(PropertyList::decodeBase64(PropertyList::encodeBase64(bytes), back));
        EXPECT_EQ(back, bytes);
    }
}

TEST(PropertyList, DatesAreIsoUtc) {
    Value::Date d;
    ASSERT_TRUE(PropertyList::parseDate("1970-01-01T00:00:00Z", d));
    EXPECT_EQ(d.secondsSince1970, 0);
    // Dates before 1970 give negative seconds and format back to the same text.
    ASSERT_TRUE(PropertyList::parseDate("1969-12-31T23:59:59Z", d));
    EXPECT_EQ(d.secondsSince1970, -1);
    EXPECT_EQ(PropertyList::formatDate(d), "1969-12-31T23:59:59Z");
    EXPECT_EQ(PropertyList::formatDate({1709210096}), "2024-02-29T12:34:56Z");
    // Refused in turn: 29 February in a non-leap year, month 13, hour 24, a space instead of T, no
    // Z, a two-digit year and a one-digit month.
    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01T24:00:00Z",
                            "2024-01-01 00:00:00Z", "2024-01-01T00:00:00", "24-01-01T00:00:00Z", "2024-1-01T00:00:00Z"}) {
        EXPECT_FALSE(PropertyList::parseDate(bad, d)) << bad;
    }
}

}  // namespace
