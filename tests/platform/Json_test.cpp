/*
 * Tests parseJson. Objects and arrays come back as Values that keep their types, nested structure
 * and null members. Any other text yields an empty result, and a reason when a string pointer is
 * passed: scalars at the top level, truncated input, trailing commas, markup and very deep nesting
 * all count as other text.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, ObjectsArraysAndScalarsBecomeValues) {
    auto v = parseJson(R"({"id":4294967297,"lastupdate":"1350000000","ratio":1.5,"del":false,
                           "tip":null,"list":[1,"two",{"k":"v"}],"name":"\u718a\u732b"})");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->isDictionary());
    // 4294967297 is 2^32 + 1, so this checks that integers wider than 32 bits are kept whole as
    // int64_t.
    EXPECT_EQ((*v)["id"], Value(int64_t{4294967297}));
    EXPECT_EQ((*v)["lastupdate"], Value("1350000000"));
    EXPECT_EQ((*v)["ratio"], Value(1.5));
    EXPECT_EQ((*v)["del"], Value(false));
    EXPECT_TRUE((*v)["tip"].isNull());
    EXPECT_TRUE(v->asDictionary().contains("tip"));
    EXPECT_EQ((*v)["list"].count(), 3u);
    EXPECT_EQ((*v)["list"].at(2)["k"], Value("v"));
    EXPECT_EQ((*v)["name"].asString(), "\xE7\x86\x8A\xE7\x8C\xAB");
    auto array = parseJson("[]");
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->isArray());
}

TEST(Json, TextThatIsNotJsonGivesNothingAndWhy) {
    for (const char* text : {"", "garbage", "{\"a\":", "[1,]", "42", "\"text\"", "null", "<html></html>"}) {
        std::string reason;
        EXPECT_FALSE(parseJson(text, &reason)) << text;
        EXPECT_FALSE(reason.empty()) << text;
        EXPECT_FALSE(parseJson(text)) << text;
    }
    std::string reason;
    EXPECT_FALSE(parseJson(std::string(100000, '['), &reason));
    EXPECT_NE(reason.find("deeply nested"), std::string::npos) << reason;
    EXPECT_FALSE(parseJson("[1, x]", &reason));
    EXPECT_NE(reason.find("at byte 4"), std::string::npos) << reason;
}

}  // namespace
