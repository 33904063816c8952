/*
 * Holds one KeychainItem in memory and maps each Field to one of its optional byte slots. Readers
 * turn those bytes into a Value, text, data, time or flag. Writers go through setFieldValue and
 * then writeToKeychain, which hands the whole item to the store. The constructor either loads the
 * stored item or starts a new one with empty fields.
 */
#include "shell/catalogue/KeychainItemWrapper.h"

#include "platform/Parse.h"

#include <charconv>
#include <utility>

namespace {

// Data is kept as given and strings as their bytes; any other value is stored as its stringValue
// text.
KeychainItem::Bytes bytesOf(const Value& value)
{
    if (value.isData())
        return value.asData();
    const std::string text = value.isString() ? value.asString() : value.stringValue();
    return KeychainItem::Bytes(text.begin(), text.end());
}

} // namespace

KeychainItemWrapper::KeychainItemWrapper(std::string identifier, std::string account, KeychainStore store)
    : store_(std::move(store))
{
    item_.service = std::move(identifier);
    item_.account = std::move(account);
    if (auto stored = store_.findItem(item_.service, item_.account)) {
        // A found item replaces item_ entirely, including the service and account just set.
        item_ = std::move(*stored);
        return;
    }
    // The comment is left unset, so a new item reads a null comment but empty label, description
    // and data.
    item_.label = KeychainItem::Bytes();
    item_.description = KeychainItem::Bytes();
    item_.data = KeychainItem::Bytes();
}

Value KeychainItemWrapper::objectForKey(Field field) const
{
    const auto& bytes = slot(field);
    // An unset slot gives a null Value, while a set but empty slot gives empty data.
    return bytes ? Value(*bytes) : Value();
}

std::string KeychainItemWrapper::stringForKey(Field field) const
{
    const auto& bytes = slot(field);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

Value::Data KeychainItemWrapper::dataForKey(Field field) const { return slot(field).value_or(Value::Data()); }

double KeychainItemWrapper::timeForKey(Field field) const { return parseDouble(stringForKey(field)); }

bool KeychainItemWrapper::boolForKey(Field field) const { return parseBool(stringForKey(field)); }

bool KeychainItemWrapper::setObject(const Value& value, Field field)
{
    // An unset slot never equals the new bytes, so setting "" on a new item's comment still
    // writes. A null value is never written and never clears a field.
    if (value.isNull() || slot(field) == bytesOf(value))
        return true;
    setFieldValue(value, field);
    return writeToKeychain();
}

bool KeychainItemWrapper::setTime(double seconds, Field field) { return setObject(timeText(seconds), field); }

void KeychainItemWrapper::setFieldValue(const Value& value, Field field)
{
    auto& target = slot(field);
    if (value.isNull())
        target.reset();
    else
        target = bytesOf(value);
}

bool KeychainItemWrapper::writeToKeychain() { return store_.writeItem(item_); }

std::string KeychainItemWrapper::timeText(double seconds)
{
    // The largest double has 309 integer digits; with a sign, point and 6 decimals it fits. For
    // example, 1.5 gives "1.500000".
    char text[400];  // room for any double in fixed notation
    const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

std::optional<KeychainItem::Bytes>& KeychainItemWrapper::slot(Field field)
{
    // Delegates to the const overload so the field switch exists once.
    return const_cast<std::optional<KeychainItem::Bytes>&>(std::as_const(*this).slot(field));
}

const std::optional<KeychainItem::Bytes>& KeychainItemWrapper::slot(Field field) const
{
    switch (field) {
    case Field::Label:
        return item_.label;
    case Field::Comment:
        return item_.comment;
    case Field::Description:
        return item_.description;
    // ValueData, and any value outside the enum, resolve to item_.data.
    case Field::ValueData:
        break;
    }
    return item_.data;
}
