#pragma once
// The small variant value a property list, a strings table or a settings entry becomes:
// null, bool, integer, real, string, data bytes, date, array, or dictionary (string keys,
// kept in insertion order). Values copy deeply; typed readers never throw.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    using Data = std::vector<uint8_t>;
    using Array = std::vector<Value>;

    /// A point in time: seconds since 1970-01-01 00:00:00 UTC.
    struct Date {
        double secondsSince1970 = 0;
        bool operator==(const Date&) const = default;
    };

    /// String keys to values in insertion order; setting an existing key replaces its value in place.
    class Dictionary {
    public:
        using Entry = std::pair<std::string, Value>;

        Dictionary() = default;
        Dictionary(std::initializer_list<Entry> entries);

        std::size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        bool contains(std::string_view key) const { return find(key) != nullptr; }
        /// The value under key, or nullptr.
        const Value* find(std::string_view key) const;
        Value* find(std::string_view key);
        /// The value under key, or a null value.
        const Value& operator[](std::string_view key) const;
        /// Stores value under key (replacing, keeping the key's position).
        void set(std::string key, Value value);
        /// Removes key; answers whether it was there.
        bool remove(std::string_view key);
        void clear();
        /// The keys in order.
        std::vector<std::string> keys() const;

        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }
        bool operator==(const Dictionary& o) const { return entries_ == o.entries_; }

    private:
        struct KeyHash {
            using is_transparent = void;
            std::size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
        };
        std::vector<Entry> entries_;                                                  // in insertion order
        std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;  // key -> position in entries_
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <class Int, class = std::enable_if_t<std::is_integral_v<Int> && !std::is_same_v<Int, bool>>>
    Value(Int i) : v_(static_cast<int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Data d) : v_(std::move(d)) {}
    Value(Date d) : v_(d) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dictionary d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    /// True for integers, reals and booleans.
    bool isNumber() const { return isInteger() || isReal() || isBool(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    /// The value as a 32-bit integer: numbers truncate and saturate, strings read as platform/Parse.h
    /// reads them, anything else is 0.
    int32_t intValue() const;
    /// As intValue, into 64 bits.
    int64_t longLongValue() const;
    /// The value as a float: numbers convert, strings read with parseDouble, anything else is 0.
    float floatValue() const { return static_cast<float>(doubleValue()); }
    double doubleValue() const;
    /// The value as a flag: non-zero numbers are true, strings read with parseBool, anything else false.
    bool boolValue() const;
    /// The text of a string; integers and reals as decimal text, booleans as "1" or "0"; otherwise "".
    std::string stringValue() const;

    /// The stored string, or an empty one when this is no string.
    const std::string& asString() const;
    /// The stored bytes, or an empty buffer when this is no data.
    const Data& asData() const;
    /// The stored date, or 1970-01-01 when this is no date.
    Date asDate() const;
    /// The stored array, or an empty one when this is no array.
    const Array& asArray() const;
    /// The stored dictionary, or an empty one when this is no dictionary.
    const Dictionary& asDictionary() const;
    /// The stored array to change; a value of another type becomes an empty array first.
    Array& mutableArray();
    /// The stored dictionary to change; a value of another type becomes an empty dictionary first.
    Dictionary& mutableDictionary();

    /// The dictionary entry under key, or a null value (also when this is no dictionary).
    const Value& operator[](std::string_view key) const { return asDictionary()[key]; }
    /// The array element at index, or a null value when out of range or no array.
    const Value& at(std::size_t index) const;
    /// Elements of an array, entries of a dictionary, 0 otherwise.
    std::size_t count() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

    /// A shared null value, answered where a lookup finds nothing.
    static const Value& null();

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Data, Date, Array, Dictionary> v_;
};
