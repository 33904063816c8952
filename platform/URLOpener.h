#pragma once
// Opening URLs through the desktop, as the phone's application object does: web pages in the
// desktop browser and other applications by the URL schemes they registered. Only web pages and
// schemes that some installed application handles are opened; local files, inline data and
// scripts never are. Tests replace the launcher and record what would have been opened.
#include <functional>
#include <string>

namespace URLOpener {

/// Opens an http or https address that has a host in the desktop browser; false (logged) otherwise.
bool openWebURL(const std::string& url);

/// Opens an installed application by its URL: the scheme must have a desktop handler and must not
/// be one that reaches local files or runs code (file, data, javascript, ...); false (logged) otherwise.
bool openAppURL(const std::string& url);

/// Opens a web address as openWebURL does, any other URL as openAppURL does.
bool openURL(const std::string& url);

/// True when url is an http or https address with a host.
bool isWebURL(const std::string& url);

/// The scheme of url in lower case; "" when url is not a valid URL.
std::string schemeOfURL(const std::string& url);

/// Replaces the desktop launcher (tests); an empty launcher restores the desktop's.
using Launcher = std::function<bool(const std::string& url)>;
void setLauncher(Launcher launcher);

}  // namespace URLOpener
