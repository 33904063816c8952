/*
 * Tests the base64 decoder's two entry points (decoding into a buffer the caller sizes, and
 * decoding into a buffer it allocates) and the helper that computes how large that buffer must be.
 * Each test fixture clears gLines and installs capture as the log sink, so tests can compare the
 * exact error lines the decoder logs. decodeInto places guard bytes after the caller's capacity,
 * so any write past the buffer fails the test as well as producing wrong output.
 */
#include "engine/core/VXBase64.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::vector<std::string> gLines;
// Strips a single trailing newline so expected lines can be written without it; an empty line is
// kept as it is.
void capture(const std::string& line) {
    gLines.push_back(!line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line);
}

// Pairs the error count returned by base64DecodeInto with the bytes it reported writing.
struct Decoded {
    int errors;
    std::string bytes;
};

// Decodes into a buffer of `capacity` bytes followed by guard bytes that must stay untouched.
Decoded decodeInto(const std::string& text, size_t capacity) {
    // Eight 0xAB guard bytes follow the usable capacity; the loop below fails the test if any of
    // them changed.
    std::vector<unsigned char> buffer(capacity + 8, 0xAB);
    // Seeded with a value larger than every capacity used here, so an out-parameter left unset
    // fails the EXPECT_LE check.
    size_t length = 12345;
    int errors = base64DecodeInto(reinterpret_cast<const unsigned char*>(text.data()), text.size(), buffer.data(),
                                  capacity, &length);
    for (size_t i = capacity; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAB) << "written past the buffer at " << i;
    EXPECT_LE(length, capacity);
    // Clamping to capacity keeps the string inside the buffer even when the length check above has
    // already failed.
    return {errors, std::string(buffer.begin(), buffer.begin() + static_cast<long>(std::min(length, capacity)))};
}

class Base64Test : public ::testing::Test {
protected:
    void SetUp() override {
        gLines.clear();
        setLogSink(capture);
    }
    void TearDown() override { setLogSink(nullptr); }
};
}  // namespace

// Each case is decoded both ways, and no case may log anything.
TEST_F(Base64Test, DecodesStandardTextWithAnyPadding) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zm9v\nYmFy\r\n", "foobar"},                  // line breaks are skipped
        {"  Zm 9v\tYm\x80" "Fy  ", "foobar"},             // spaces, tabs and high bytes too
        {"Zm9vYg==Zm9v", "foob"},                      // "=" ends the input
        {"Zm9v=", "foo"},                              // "=" after a whole group adds nothing
        {"AP8A/+/+", std::string("\x00\xff\x00\xff\xef\xfe", 6)},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The capacity comes from base64DecodedCapacity, as a real caller would size it; for
        // "Zm9vYmFy" that is 8 * 3 / 4 + 1 = 7 bytes for 6 decoded.
        Decoded d = decodeInto(text, base64DecodedCapacity(text.size()));
        EXPECT_EQ(d.errors, 0) << text;
        EXPECT_EQ(d.bytes, c.bytes) << text;

        unsigned char* out = nullptr;
        // The result is released with std::free, so the allocation must be malloc-compatible; even
        // the empty input must yield a non-null pointer.
        size_t length = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &out);
        ASSERT_NE(out, nullptr) << text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.bytes) << text;
        std::free(out);
    }
    EXPECT_TRUE(gLines.empty());
}

TEST_F(Base64Test, SingleCharacterBeforePaddingIsAnError) {
    // "Zm9v" gives "foo", and the lone "Y" before the padding carries only 6 of the 8 bits a byte
    // needs, so it counts as one error.
    std::string text = "Zm9vY===";
    Decoded d = decodeInto(text, 16);
    EXPECT_EQ(d.errors, 1);
    EXPECT_EQ(d.bytes, "foo");
    EXPECT_EQ(gLines, std::vector<std::string>{"base64Decode: encoding incomplete: at least 2 bits missing"});

    testing::internal::CaptureStdout();
    // Seeded with a non-null dummy address, so the check below shows the failing call sets out to
    // nullptr itself.
    unsigned char* out = reinterpret_cast<unsigned char*>(&text);
    size_t length = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &out);
    // On failure the allocating variant prints to stdout rather than to the log sink.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Base64Utils: error decoding\n");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(out, nullptr);
}

// The message counts the missing characters at 6 bits each: one leftover character lacks 3 (18
// bits), two lack 12 and three lack 6. A partial group yields no bytes, and the newline in the
// last case is skipped before counting.
TEST_F(Base64Test, GroupCutShortWithoutPaddingIsReportedAsTruncated) {
    const struct {
        const char* text;
        const char* line;
        std::string bytes;
    } cases[] = {
        {"Zm9vY", "base64 encoding incomplete: at least 18 bits truncated", "foo"},
        {"Zm9vYm", "base64 encoding incomplete: at least 12 bits truncated", "foo"},
        {"Zm9vYmE\n", "base64 encoding incomplete: at least 6 bits truncated", "foo"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, because the fixture clears only once per test.
        gLines.clear();
        Decoded d = decodeInto(c.text, 16);
        EXPECT_EQ(d.errors, 1) << c.text;
        EXPECT_EQ(d.bytes, c.bytes) << c.text;
        EXPECT_EQ(gLines, std::vector<std::string>{c.line});
    }
}

TEST_F(Base64Test, NeverWritesPastTheOutputBuffer) {
    // Six decoded bytes into a capacity of 4: the first four are kept, one error is logged, and
    // the guard bytes stay intact.
    Decoded d = decodeInto("Zm9vYmFy", 4);
    EXPECT_EQ(d.errors, 1);
    EXPECT_EQ(d.bytes, "foob");
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], "base64Decode: output buffer too small: 4 bytes");
    gLines.clear();
    // "Zm9vYg==" needs 4 bytes; with 3 the last one is dropped and counted as an error.
    d = decodeInto("Zm9vYg==", 3);
    EXPECT_EQ(d.errors, 1);
    EXPECT_EQ(d.bytes, "foo");
    EXPECT_EQ(decodeInto("Zm9vYg==", 0).errors, 1);
}

// Worked numbers: 67108868 * 3 / 4 = 50331651, plus 1 gives 50331652. SIZE_MAX is 4k + 3, and
// floor of its 3/4 is 3k + 2, which becomes 3k + 3 after the +1. The expression SIZE_MAX / 4 * 3 +
// 3 gives that value without ever forming n * 3.
TEST(Base64Capacity, IsComputedInIntegersAndHoldsAnyInput) {
    // floor(n * 3 / 4) + 1, exact where float arithmetic is not (2^26 + 4 input bytes need 50331651)
    EXPECT_EQ(base64DecodedCapacity(0), 1u);
    EXPECT_EQ(base64DecodedCapacity(3), 3u);
    EXPECT_EQ(base64DecodedCapacity(4), 4u);
    EXPECT_EQ(base64DecodedCapacity(67108868), 50331652u);
    EXPECT_EQ(base64DecodedCapacity(SIZE_MAX), SIZE_MAX / 4 * 3 + 3);
    // the worst case per length: all alphabet characters, the last group padded as far as it can be
    for (size_t n = 0; n < 64; ++n) {
        // The largest output for n characters: 3 bytes per whole group, plus 2 for three leftover
        // characters or 1 for two; for n = 7 that is 5.
        size_t groups = n / 4, rest = n % 4;
        size_t most = groups * 3 + (rest == 3 ? 2 : rest == 2 ? 1 : 0);
        EXPECT_GE(base64DecodedCapacity(n), most) << n;
    }
}
