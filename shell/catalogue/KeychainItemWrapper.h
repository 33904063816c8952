#pragma once
// One item of the maker's shared store (platform/KeychainStore.h), found by its identifier (the
// service) and its group string (the account). Opening reads the item once; an item not stored
// yet reads as empty label, description and value data and no comment, and nothing is written
// until a field is set. Setting a field writes the whole item at once, unless the value is null
// or equal to what the item holds; several fields can be put into the item first and written
// together. Every field is kept as bytes: text as its UTF-8 bytes, times as the "%lf" text of
// seconds since 1970. One wrapper per thread; wrappers of one item on different threads each
// write their whole item, and the later write wins.
#include "platform/KeychainStore.h"
#include "platform/Value.h"

#include <string>

class KeychainItemWrapper {
public:
    enum class Field { Label, Comment, Description, ValueData };

    /// Opens the item of identifier and account in store (the maker's shared store by default).
    KeychainItemWrapper(std::string identifier, std::string account,
        KeychainStore store = KeychainStore::defaultStore());

    /// The field's bytes as data, or null when the item has none (a new item's comment).
    Value objectForKey(Field field) const;
    /// The field's bytes as text; "" when it has none.
    std::string stringForKey(Field field) const;
    /// The field's bytes; empty when it has none.
    Value::Data dataForKey(Field field) const;
    /// The field's text read as seconds since 1970; empty text reads 0.
    double timeForKey(Field field) const;
    /// The field's text read as a flag (parseBool: "1" is true, "0" and empty text are false).
    bool boolForKey(Field field) const;

    /// Sets the field and writes the whole item, unless value is null or equal to the field.
    /// Strings are stored as their UTF-8 bytes, data as given, other values as their text.
    /// False only when a write failed (logged by the store).
    bool setObject(const Value& value, Field field);
    /// Sets the field to the "%lf" text of seconds since 1970, as setObject.
    bool setTime(double seconds, Field field);
    /// Puts value into the field without writing (null clears the field); writeToKeychain writes them all.
    void setFieldValue(const Value& value, Field field);
    /// Writes the whole item once; false when the write failed.
    bool writeToKeychain();

    const std::string& identifier() const { return item_.service; }
    const std::string& account() const { return item_.account; }

    /// The "%lf" text of seconds, independent of the C locale.
    static std::string timeText(double seconds);

private:
    std::optional<KeychainItem::Bytes>& slot(Field field);
    const std::optional<KeychainItem::Bytes>& slot(Field field) const;

    KeychainStore store_;  // where the item lives
    KeychainItem item_;    // the fields as read and set
};
