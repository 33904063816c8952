/*
 * Tests Value, a variant that holds null, numbers, booleans, strings, data, arrays and
 * dictionaries. It covers how the typed readers convert between kinds and what wrong-kind
 * accessors return. It also checks how Value::Dictionary orders and indexes its keys, that copies
 * of nested values are independent, and that mutable accessors replace other kinds with empty
 * containers.
 */
#include "platform/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each row is one input: label feeds SCOPED_TRACE, and the other fields are the expected results
// of intValue, doubleValue, boolValue and stringValue.
struct ConversionCase {
    const char* label;
    Value value;
    int32_t i;
    double d;
    bool b;
    std::string s;
};

TEST(Value, TypedReadersFollowTheParseRules) {
    const double inf = std::numeric_limits<double>::infinity();
    // The rows show the rules: reals truncate toward zero and saturate at the int32 range, so -inf
    // gives INT32_MIN; NaN reads as 0 yet counts as true. Strings parse a leading number after
    // spaces and stop at the first other character, so " 12.5xyz" gives 12.5 and "1,5" gives 1.
    // "YES" is true with no number.
    const ConversionCase cases[] = {
        {"null", Value(), 0, 0, false, ""},
        {"int", Value(42), 42, 42, true, "42"},
        {"zero", Value(0), 0, 0, false, "0"},
        {"real", Value(2.75), 2, 2.75, true, "2.75"},
        {"negative real truncates", Value(-2.75), -2, -2.75, true, "-2.75"},
        {"huge real saturates", Value(1e300), INT32_MAX, 1e300, true, "1e+300"},
        {"nan", Value(std::nan("")), 0, std::nan(""), true, "nan"},
        {"infinity", Value(-inf), INT32_MIN, -inf, true, "-inf"},
        {"big int saturates", Value(int64_t{1} << 40), INT32_MAX, 1099511627776.0, true, "1099511627776"},
        {"true", Value(true), 1, 1, true, "1"},
        {"false", Value(false), 0, 0, false, "0"},
        {"numeric string", Value(" 12.5xyz"), 12, 12.5, true, " 12.5xyz"},
        {"comma is no decimal point", Value("1,5"), 1, 1, true, "1,5"},
        {"garbage string", Value("abc"), 0, 0, false, "abc"},
        {"yes string", Value("YES"), 0, 0, true, "YES"},
        {"data", Value(Value::Data{1, 2}), 0, 0, false, ""},
        {"array", Value(Value::Array{1}), 0, 0, false, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.intValue(), c.i);
        // NaN never compares equal to itself, so EXPECT_EQ would fail even when both values are
        // NaN.
        if (std::isnan(c.d)) {
            EXPECT_TRUE(std::isnan(c.value.doubleValue()));
        } else {
            EXPECT_EQ(c.value.doubleValue(), c.d);
        }
        EXPECT_EQ(c.value.boolValue(), c.b);
        EXPECT_EQ(c.value.stringValue(), c.s);
    }
}

TEST(Value, WrongTypeAccessorsAnswerEmptyValues) {
    Value s("text");
    EXPECT_TRUE(s.asArray().empty());
    EXPECT_TRUE(s.asDictionary().empty());
    EXPECT_TRUE(s.asData().empty());
    EXPECT_EQ(s.asDate().secondsSince1970, 0);
    // Subscripting or indexing a non-container answers a null Value instead of failing.
    EXPECT_TRUE(s["key"].isNull());
    EXPECT_TRUE(s.at(0).isNull());
    EXPECT_EQ(Value(5).asString(), "");
    EXPECT_EQ(s.count(), 0u);
}

TEST(Value, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Value::Dictionary d{{"b", 1}, {"a", 2}, {"c", 3}};
    // Setting an existing key replaces its value without moving it: "a" stays second.
    d.set("a", "two");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d["a"].asString(), "two");
    EXPECT_TRUE(d.remove("b"));
    EXPECT_FALSE(d.remove("b"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "c"}));
    // the index is rebuilt after a removal
    EXPECT_EQ(d["c"].intValue(), 3);
    // A key added again after its removal goes to the end, not back to its old place.
    d.set("b", 9);
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_TRUE(d["missing"].isNull());
    EXPECT_EQ(d.find("missing"), nullptr);
}

TEST(Value, NestedValuesCopyDeeplyAndCompare) {
    Value v = Value::Dictionary{{"list", Value::Array{1, "x", Value::Dictionary{{"k", true}}}}};
    Value copy = v;
    EXPECT_EQ(copy, v);
    // Growing the copy's nested array must leave v's array at three elements, so the copy shares
    // no storage with v.
    copy.mutableDictionary().find("list")->mutableArray().push_back(2);
    EXPECT_NE(copy, v);
    EXPECT_EQ(v["list"].count(), 3u);
    EXPECT_TRUE(v["list"].at(2)["k"].boolValue());
}

TEST(Value, MutableAccessorsTurnOtherTypesIntoEmptyContainers) {
    Value v = 5;
    // The mutable dictionary accessor discards the 5 and starts an empty dictionary. Asking for an
    // array then discards that dictionary in turn, so count is 1.
    v.mutableDictionary().set("a", 1);
    EXPECT_TRUE(v.isDictionary());
    EXPECT_EQ(v["a"].intValue(), 1);
    v.mutableArray().push_back("x");
    EXPECT_TRUE(v.isArray());
    EXPECT_EQ(v.count(), 1u);
}

}  // namespace
