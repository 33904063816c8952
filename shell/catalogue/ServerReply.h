#pragma once
// Reading the catalogue server's replies. A body that is not UTF-8 text, not JSON, or not of the
// shape its request expects is refused with one log line that names why; an empty body is no
// answer and logs nothing. A refusal changes nothing that a reply with nothing new would not.
#include "platform/HttpClient.h"
#include "platform/Value.h"

#include <optional>
#include <string>

namespace ServerReply {

/// Logs why a reply was refused.
void logRefused(const std::string& reason);
/// The reply's text; "" for an empty body and for one that is not UTF-8 text (logged).
std::string text(const HttpRequest& request);
/// The JSON of a reply's text; nothing for empty text, and for text that is not JSON (reason says why).
std::optional<Value> jsonOf(const std::string& text, std::string& reason);
/// The reply's JSON; a null value when the body is empty, and (logged) when it is not UTF-8 text or not JSON.
Value json(const HttpRequest& request);
/// A list reply's array; anything else is an empty list (reason says why when the text was not empty).
Value listOf(const std::string& text, std::string& reason);
/// The object of a reply's text; an empty dictionary for empty text and (logged) for anything else.
Value::Dictionary objectOf(const std::string& text);

}  // namespace ServerReply
