#pragma once
// Reading the catalogue server's replies. A body that is not UTF-8 text or not JSON (cut short,
// too deeply nested) cannot be read: it is refused with one log line that names the request's
// address and why, and answers nothing, and its handler stores no mark and no stamp, so the next
// refresh asks again. An empty body is no answer and logs nothing; JSON of a shape its request
// does not expect (a bare value such as null included) is refused with a log line too, but like an
// empty body it counts as a reply with nothing new.
#include "platform/HttpClient.h"
#include "platform/Value.h"

#include <optional>
#include <string>

namespace ServerReply {

/// Logs why the reply to the request for url was refused.
void logRefused(const std::string& url, const std::string& reason);
/// The reply's text ("" for an empty body); nothing (logged) for a body that is not UTF-8 text.
std::optional<std::string> text(const HttpRequest& request);
/// The JSON of a reply's text: a null value for empty text and (reason says why) for a bare value;
/// nothing for text that is not JSON (reason says why).
std::optional<Value> jsonOf(const std::string& text, std::string& reason);
/// The reply's JSON: a null value for an empty body; nothing (logged) when the body is not UTF-8 text or not JSON.
std::optional<Value> json(const HttpRequest& request);
/// A list reply's array: empty for empty text and for JSON of another shape (reason "not a list");
/// nothing for text that is not JSON (reason says why).
std::optional<Value> listOf(const std::string& text, std::string& reason);
/// The object of a reply's text: an empty dictionary for empty text and for JSON of another shape
/// (reason says why); nothing for text that is not JSON (reason says why).
std::optional<Value::Dictionary> objectOf(const std::string& text, std::string& reason);
/// The object of a reply, as objectOf reads its text; nothing (logged) when the body cannot be read.
std::optional<Value::Dictionary> object(const HttpRequest& request);

}  // namespace ServerReply
