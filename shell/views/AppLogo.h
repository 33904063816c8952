#pragma once
// What the box's screens show for an app whose logo file cannot be read: the bundle's default
// logo, and, when the catalogue knows where the logo comes from and where it goes, a queued
// download, so the file shows the next time the screen is built or the row is filled.
#include "platform/ui/UIImage.h"

#include <cstdint>
#include <string>

class AppLogo {
public:
    AppLogo() = delete;

    /// The bundle's default logo "defaultlogo57x57", or null when the bundle lacks it.
    static Ref<UIImage> defaultLogo();
    /// The default logo after queueing the download of serverUrl to relativePath (under the image
    /// root) for appServerID; nothing is queued when either is empty.
    static Ref<UIImage> fallback(const std::string& relativePath, const std::string& serverUrl, int32_t appServerID);
};
