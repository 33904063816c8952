/*
 * Turns text parsed by QJsonDocument into the project's Value, recursing through fromJson, which
 * hands each element to fromNumber, fromArray or fromObject by its type. parseJson accepts only an
 * array or an object at the top, and reports every other outcome as nothing, with the reason given
 * through refused.
 */
#include "platform/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

Value fromJson(const QJsonValue& v);

// Qt keeps every JSON number as a double, so the value becomes an integer only when its integer
// reading equals that double: 3.0 comes back as the integer 3, while 2.5 stays a real because the
// integer read differs from it.
Value fromNumber(const QJsonValue& v) {
    double d = v.toDouble();
    qint64 i = v.toInteger();
    if (static_cast<double>(i) == d) return Value(static_cast<int64_t>(i));
    return Value(d);
}

Value fromArray(const QJsonArray& a) {
    Value::Array out;
    out.reserve(static_cast<std::size_t>(a.size()));
    for (const QJsonValue& e : a) out.push_back(fromJson(e));
    return Value(std::move(out));
}

Value fromObject(const QJsonObject& o) {
    Value::Dictionary out;
    for (auto it = o.begin(); it != o.end(); ++it) out.set(it.key().toStdString(), fromJson(it.value()));
    return Value(std::move(out));
}

// Qt's parser bounds the nesting depth, so this recursion is bounded too.
Value fromJson(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Bool: return Value(v.toBool());
        case QJsonValue::Double: return fromNumber(v);
        case QJsonValue::String: return Value(v.toString().toStdString());
        case QJsonValue::Array: return fromArray(v.toArray());
        case QJsonValue::Object: return fromObject(v.toObject());
        // JSON null, and Qt's undefined value, become a null Value.
        default: return Value();
    }
}

// Nothing, with why in reason when the caller asked for it.
std::nullopt_t refused(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<Value> parseJson(std::string_view text, std::string* reason) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    // The reason joins Qt's message with the offset in the input where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        return refused(reason, error.errorString().toStdString() + " at byte " + std::to_string(error.offset));
    if (doc.isArray()) return fromArray(doc.array());
    if (doc.isObject()) return fromObject(doc.object());
    // Reached when parsing reported no error yet the document holds neither kind of top-level
    // value.
    return refused(reason, "neither an object nor an array");
}
