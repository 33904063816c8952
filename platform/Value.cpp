/*
 * Implements the readers of the variant value and its ordered dictionary. The dictionary keeps its
 * entries in a vector for order and a hash map from key to vector position for lookup; set, remove
 * and clear keep the two in step. Typed readers convert between kinds without throwing. The
 * readers that return references hand back a function-local empty object when the kind differs, so
 * such a reference stays valid for the rest of the program.
 */
#include "platform/Value.h"

#include "platform/Convert.h"
#include "platform/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>

Value::Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.first, e.second);
}

const Value* Value::Dictionary::find(std::string_view key) const {
    auto it = index_.find(key);
    // The index stores positions, not pointers, so the pointer returned here stays valid only
    // until a new key is set or a key is removed, either of which may move entries_.
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value* Value::Dictionary::find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const Value& Value::Dictionary::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

void Value::Dictionary::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // The index takes a copy of key before entries_ receives it by move; in the other order the
    // index would get an emptied string.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

bool Value::Dictionary::remove(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    std::size_t pos = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    // Erasing shifts every later entry down by one, so each of their positions is rewritten.
    // Example: removing b from a, b, c changes c's position from 2 to 1. Removal therefore costs
    // time linear in the entries after pos.
    for (std::size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
}

void Value::Dictionary::clear() {
    entries_.clear();
    index_.clear();
}

std::vector<std::string> Value::Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.first);
    return out;
}

const Value& Value::null() {
    // Built on first use and never destroyed before exit, so the references that failed lookups
    // return through it remain valid.
    static const Value none;
    return none;
}

int64_t Value::longLongValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(v_);
    case Type::Real: return saturatingCast<int64_t>(std::get<double>(v_));
    case Type::String: return parseLongLong(std::get<std::string>(v_));
    default: return 0;
    }
}

int32_t Value::intValue() const {
    // A real is converted by toInt in one step. Every other kind goes through longLongValue and is
    // then clamped to the 32-bit range, so the integer 3000000000 becomes 2147483647.
    if (isReal()) return toInt(std::get<double>(v_));
    int64_t v = longLongValue();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::String: return parseDouble(std::get<std::string>(v_));
    default: return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<int64_t>(v_) != 0;
    case Type::Real: return std::get<double>(v_) != 0;
    case Type::String: return parseBool(std::get<std::string>(v_));
    default: return false;
    }
}

std::string Value::stringValue() const {
    switch (type()) {
    case Type::String: return std::get<std::string>(v_);
    case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
    case Type::Integer: return std::to_string(std::get<int64_t>(v_));
    case Type::Real: {
        double d = std::get<double>(v_);
        if (std::isnan(d)) return "nan";
        if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
        char buf[64];
        // to_chars without a format gives the shortest text that reads back as the same double, so
        // 0.1 becomes "0.1"; the 64-byte buffer holds any such text.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    default: return {};
    }
}

const std::string& Value::asString() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
}

const Value::Data& Value::asData() const {
    static const Data empty;
    const Data* d = std::get_if<Data>(&v_);
    return d ? *d : empty;
}

// Returned by value; a Date built by default holds 0 seconds.
Value::Date Value::asDate() const {
    const Date* d = std::get_if<Date>(&v_);
    return d ? *d : Date{};
}

const Value::Array& Value::asArray() const {
    static const Array empty;
    const Array* a = std::get_if<Array>(&v_);
    return a ? *a : empty;
}

const Value::Dictionary& Value::asDictionary() const {
    static const Dictionary empty;
    const Dictionary* d = std::get_if<Dictionary>(&v_);
    return d ? *d : empty;
}

Value::Array& Value::mutableArray() {
    // A value of any other kind loses its content here: a string, for example, becomes an empty
    // array.
    if (!isArray()) v_ = Array{};
    return std::get<Array>(v_);
}

Value::Dictionary& Value::mutableDictionary() {
    if (!isDictionary()) v_ = Dictionary{};
    return std::get<Dictionary>(v_);
}

const Value& Value::at(std::size_t index) const {
    const Array& a = asArray();
    return index < a.size() ? a[index] : null();
}

std::size_t Value::count() const {
    if (isArray()) return std::get<Array>(v_).size();
    // Counts dictionary entries, not their nested elements.
    if (isDictionary()) return std::get<Dictionary>(v_).size();
    return 0;
}
