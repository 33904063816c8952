/*
 * Turns an HttpRequest's reply into text, JSON, a list or an object, and logRefused writes one log
 * line for each refusal. json and object call text first and then jsonOf or objectOf, logging
 * whenever those leave a reason. The text-level readers answer nothing only for text that is not
 * JSON. In every other case they answer a value, where an empty or unexpected shape reads as null
 * or empty while reason records why.
 */
#include "shell/catalogue/ServerReply.h"

#include "platform/Json.h"
#include "platform/Log.h"

namespace ServerReply {

void logRefused(const std::string& url, const std::string& reason) {
    vxLog("Refused a reply from the catalogue server to %s: %s", url.c_str(), reason.c_str());
}

std::optional<std::string> text(const HttpRequest& request) {
    std::string text = request.responseString();
    // An empty string from a non-empty body means the bytes did not decode as text; a truly empty
    // body passes as "".
    if (text.empty() && !request.responseData().empty()) {
        logRefused(request.url(), "not UTF-8 text");
        return std::nullopt;
    }
    return text;
}

namespace {

// True for a bare JSON value ("null", 42, "x"), which the reader refuses at the top but which is
// still JSON, of a shape no request expects.
bool isBareJsonValue(const std::string& text) {
    // Bracketing turns a bare value into a one-element list. "42" parses as "[42]" with count 1,
    // but "1,2" gives two elements and stays not JSON.
    const std::optional<Value> wrapped = parseJson("[" + text + "]");
    return wrapped && wrapped->count() == 1;
}

}  // namespace

std::optional<Value> jsonOf(const std::string& text, std::string& reason) {
    // Empty text leaves reason untouched, so callers log nothing for it.
    if (text.empty()) return Value();
    std::optional<Value> json = parseJson(text, &reason);
    if (json) return json;
    if (isBareJsonValue(text)) {
        reason = "neither an object nor a list";
        return Value();
    }
    // The parser's own message is kept after the prefix.
    reason = "not JSON: " + reason;
    return std::nullopt;
}

std::optional<Value> json(const HttpRequest& request) {
    const std::optional<std::string> body = text(request);
    if (!body) return std::nullopt;
    std::string reason;
    std::optional<Value> json = jsonOf(*body, reason);
    // A reason may come with a value (a bare value), so logging does not depend on the result.
    if (!reason.empty()) logRefused(request.url(), reason);
    return json;
}

std::optional<Value> listOf(const std::string& text, std::string& reason) {
    std::optional<Value> json = jsonOf(text, reason);
    if (!json) return std::nullopt;
    // A null from empty text or a bare value keeps jsonOf's reason; only an object or other
    // non-null shape is marked "not a list".
    if (!json->isNull() && !json->isArray()) reason = "not a list";
    return json->isArray() ? *json : Value();
}

std::optional<Value::Dictionary> objectOf(const std::string& text, std::string& reason) {
    std::optional<Value> json = jsonOf(text, reason);
    if (!json) return std::nullopt;
    if (json->isDictionary()) return json->asDictionary();
    if (!json->isNull()) reason = "not an object";
    // Null JSON and every other shape read as an empty dictionary.
    return Value::Dictionary();
}

std::optional<Value::Dictionary> object(const HttpRequest& request) {
    const std::optional<std::string> body = text(request);
    if (!body) return std::nullopt;
    std::string reason;
    std::optional<Value::Dictionary> object = objectOf(*body, reason);
    // A refused or odd-shaped object is logged here but still returned, empty.
    if (!reason.empty()) logRefused(request.url(), reason);
    return object;
}

}  // namespace ServerReply
