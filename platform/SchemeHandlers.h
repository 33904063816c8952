#pragma once
// The desktop's URL scheme handlers: which schemes some installed application opens, read from
// the XDG MIME application files. A scheme has a handler when a mimeapps.list (in the config and
// data folders) names an application for "x-scheme-handler/<scheme>" under [Default Applications]
// or [Added Associations], or when a desktop file under an "applications" data folder lists that
// type in MimeType (Hidden entries do not count). The user's folders follow Paths (APPBOX_HOME_ROOT
// moves them); the system folders come from XDG_DATA_DIRS and XDG_CONFIG_DIRS. The answers are
// cached until one of the files or folders read changes. Thread-safe.
#include <string>

namespace SchemeHandlers {

/// True when a handler is registered for the scheme (compared without regard to case).
bool hasHandler(const std::string& scheme);

/// True when text is a URL scheme: a letter, then letters, digits, "+", "-" or ".".
bool isValidScheme(const std::string& text);

}  // namespace SchemeHandlers
