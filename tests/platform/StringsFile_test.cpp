/*
 * Tests StringsFile::read, which parses key = value strings tables into a dictionary Value. The
 * input may be UTF-8 with or without a byte-order mark, or UTF-16 marked by its byte-order mark.
 * Malformed input gives a null Value and a log line "Strings table <name>: <reason>".
 * StringsFile::readFile reads a file from disk the same way.
 */
#include "platform/StringsFile.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds UTF-16 bytes from ASCII text: a byte-order mark, then each character next to a zero byte.
// For example, "k" little-endian becomes FF FE 6B 00. Characters outside ASCII would not be
// encoded correctly.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) out += '\0', out += c;
        else out += c, out += '\0';
    }
    return out;
}

TEST(StringsFile, ReadsEntriesCommentsAndEscapes) {
    // The table mixes block and line comments, escapes, \U escapes, an unquoted key and value, an
    // empty value, a key with no value, raw UTF-8 and a repeated key.
    Value t = StringsFile::read(R"(/* A block
   comment over lines */
"appPrice" = "Price";   // a line comment
"quote" = "say \"hi\"\\n";
"lines" = "one\ntwo\ttab";
"unicode" = "\U8C61 \u00e9";
"emoji" = "\UD83D\UDC18";
unquoted_key = plain.value;
"suffix" = "";
"same";
"utf8" = "中文";
"appPrice" = "Preis";
)");
    ASSERT_TRUE(t.isDictionary());
    EXPECT_EQ(t["appPrice"].asString(), "Preis");  // a repeated key keeps the last value
    EXPECT_EQ(t["quote"].asString(), "say \"hi\"\\n");
    EXPECT_EQ(t["lines"].asString(), "one\ntwo\ttab");
    EXPECT_EQ(t["unicode"].asString(), "象 é");
    // The two escapes are a surrogate pair: (0xD83D − 0xD800) × 0x400 + (0xDC18 − 0xDC00) +
    // 0x10000 = 0x1F418, one character.
    EXPECT_EQ(t["emoji"].asString(), "🐘");
    EXPECT_EQ(t["unquoted_key"].asString(), "plain.value");
    EXPECT_TRUE(t["suffix"].isString());
    EXPECT_EQ(t["suffix"].asString(), "");
    // A key with no "=" maps to itself.
    EXPECT_EQ(t["same"].asString(), "same");
    EXPECT_EQ(t["utf8"].asString(), "中文");
    // There are ten entries but nine distinct keys, because the repeated "appPrice" counts once.
    EXPECT_EQ(t.count(), 9u);
}

TEST(StringsFile, ReadsEveryEncodingWithItsMark) {
    const std::string body = "\"k\" = \"v\";";
    // The same entry is read four ways: plain UTF-8, UTF-8 with its EF BB BF mark, UTF-16
    // little-endian and UTF-16 big-endian.
    for (const std::string& bytes : {body, "\xEF\xBB\xBF" + body, utf16(body, false), utf16(body, true)}) {
        Value t = StringsFile::read(bytes);
        ASSERT_TRUE(t.isDictionary());
        EXPECT_EQ(t["k"].asString(), "v");
    }
    // Empty input is an empty table, not a failure.
    EXPECT_TRUE(StringsFile::read("").isDictionary());
}

struct BadCase {
    const char* label;
    std::string bytes;
    const char* reason;
};

TEST(StringsFile, MalformedTablesAnswerNullWithALoggedReason) {
    // The UTF-16 cases are a mark followed by a single odd byte, and a mark followed by 00 DC,
    // which is the unit DC00: a low surrogate with no high one before it.
    const BadCase cases[] = {
        {"no semicolon", "\"a\" = \"b\"\n\"c\" = \"d\";", "line 2: expected \";\" after the value of \"a\""},
        {"no equals", "\"a\" \"b\";", "expected \"=\""},
        {"open string", "\"a\" = \"b;\n\n", "line 1: a quoted string is not closed"},
        {"open comment", "\"a\" = \"b\"; /* never closed", "a comment is not closed"},
        {"cut after key", "\"a\"", "cut off"},
        {"cut after equals", "\"a\" = ", "has no value"},
        {"stray character", "\"a\" = \"b\"; = ", "expected a key"},
        {"lone surrogate", "\"a\" = \"\\UD83D x\";", "unpaired surrogate"},
        {"invalid utf-8", "\"a\" = \"\xC3\x28\";", "not UTF-8"},
        {"odd utf-16", std::string("\xFF\xFE\x22", 3), "malformed UTF-16"},
        {"utf-16 lone surrogate", std::string("\xFF\xFE\x00\xDC", 4), "malformed UTF-16"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // The second argument is the name used in the logged prefix.
        EXPECT_TRUE(StringsFile::read(c.bytes, "t.strings").isNull());
        EXPECT_NE(log.text().find("Strings table t.strings: "), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.reason), std::string::npos) << log.text();
    }
}

TEST(StringsFile, ReadsFilesAndLogsMissingOnes) {
    ScratchDir dir;
    // readFile decodes a UTF-16 file just as read decodes bytes.
    EXPECT_EQ(StringsFile::readFile(dir.write("a.strings", utf16("\"x\" = \"y\";", false)))["x"].asString(), "y");
    LogCapture log;
    EXPECT_TRUE(StringsFile::readFile(dir.path() + "/none.strings").isNull());
    EXPECT_NE(log.text().find("cannot be opened"), std::string::npos);
}

}  // namespace
