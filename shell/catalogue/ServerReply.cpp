#include "shell/catalogue/ServerReply.h"

#include "platform/Json.h"
#include "platform/Log.h"

namespace ServerReply {

void logRefused(const std::string& reason) { vxLog("Refused a reply from the catalogue server: %s", reason.c_str()); }

std::string text(const HttpRequest& request) {
    std::string text = request.responseString();
    if (text.empty() && !request.responseData().empty()) logRefused("not UTF-8 text");
    return text;
}

std::optional<Value> jsonOf(const std::string& text, std::string& reason) {
    if (text.empty()) return std::nullopt;
    std::optional<Value> json = parseJson(text, &reason);
    if (!json) reason = "not JSON: " + reason;
    return json;
}

Value json(const HttpRequest& request) {
    std::string reason;
    std::optional<Value> json = jsonOf(text(request), reason);
    if (!reason.empty()) logRefused(reason);
    return json ? *json : Value();
}

Value listOf(const std::string& text, std::string& reason) {
    std::optional<Value> json = jsonOf(text, reason);
    if (json && !json->isArray()) reason = "not a list";
    return json && json->isArray() ? *json : Value();
}

Value::Dictionary objectOf(const std::string& text) {
    std::string reason;
    std::optional<Value> json = jsonOf(text, reason);
    if (json && !json->isDictionary()) reason = "not an object";
    if (!reason.empty()) logRefused(reason);
    return json && json->isDictionary() ? json->asDictionary() : Value::Dictionary();
}

}  // namespace ServerReply
