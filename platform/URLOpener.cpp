/*
 * Decides whether a URL may be opened and passes accepted ones to a launcher: the function set by
 * setLauncher, or the desktop services when that slot is empty. Web addresses need an http or
 * https scheme and a host; any other URL needs a scheme that the scheme handler registry accepts
 * and has a handler for, and that is not on a fixed refusal list. The launcher slot can be
 * replaced from any thread, so it is read and written only under a mutex.
 */
#include "platform/URLOpener.h"

#include "platform/Log.h"
#include "platform/SchemeHandlers.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

std::mutex launcherMutex;
URLOpener::Launcher& launcherSlot() {
    static URLOpener::Launcher launcher;
    return launcher;
}

bool launch(const std::string& url) {
    // The launcher is copied under the lock and called outside it, so a launcher may itself call
    // setLauncher without deadlocking, and a replacement made meanwhile does not destroy the
    // function while it runs.
    URLOpener::Launcher launcher;
    {
        std::lock_guard<std::mutex> lock(launcherMutex);
        launcher = launcherSlot();
    }
    if (launcher) return launcher(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// Schemes that open local files, carry their content inline or run code in the handler.
constexpr std::array<const char*, 8> kRefusedSchemes = {"file", "data", "javascript", "vbscript",
                                                        "about", "blob", "filesystem", "view-source"};

bool isRefusedScheme(const std::string& scheme) {
    return std::any_of(kRefusedSchemes.begin(), kRefusedSchemes.end(),
                       [&](const char* refused) { return scheme == refused; });
}

std::string schemeOf(const QUrl& url) { return url.scheme().toLower().toStdString(); }

}  // namespace

namespace URLOpener {

bool isWebURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const std::string scheme = schemeOf(parsed);
    return scheme == "http" || scheme == "https";
}

bool openWebURL(const std::string& url) {
    if (!isWebURL(url)) {
        vxLog("URLOpener: refused to open \"%s\" as a web page", url.c_str());
        return false;
    }
    return launch(url);
}

bool openAppURL(const std::string& url) {
    const std::string scheme = schemeOfURL(url);
    // All three checks must pass: a refused scheme stays refused even when some desktop
    // application has registered a handler for it.
    if (!SchemeHandlers::isValidScheme(scheme) || isRefusedScheme(scheme) || !SchemeHandlers::hasHandler(scheme)) {
        vxLog("URLOpener: refused to open \"%s\": no application handles it", url.c_str());
        return false;
    }
    return launch(url);
}

std::string schemeOfURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() ? schemeOf(parsed) : std::string();
}

// A URL that fails isWebURL, an http address without a host included, goes to openAppURL and is
// judged by its handler checks.
bool openURL(const std::string& url) { return isWebURL(url) ? openWebURL(url) : openAppURL(url); }

void setLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(launcherMutex);
    launcherSlot() = std::move(launcher);
}

}  // namespace URLOpener
