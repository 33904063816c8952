#pragma once
// The app logos of the box's screens: a logo file read once for the views of one build that show
// it, and what shows for an app whose logo file cannot be read: the bundle's default logo, and,
// when the catalogue knows where the logo comes from and where it goes, a queued download, so the
// file shows the next time the screen is built or the row is filled.
#include "platform/ui/UIImage.h"

#include <cstdint>
#include <string>

class AppLogo {
public:
    /// A logo file as read once, so that the views of one screen build that show it share the read.
    struct Read {
        std::string relativePath;  // under the image root
        Ref<UIImage> image;        // null when the file cannot be read
    };

    AppLogo() = delete;

    /// Reads the logo file at relativePath under the image root; a file that is there but does
    /// not decode logs one line.
    static Read read(const std::string& relativePath);
    /// The logo file at relativePath: earlier's image when earlier read that file, else read now.
    static Ref<UIImage> imageAt(const std::string& relativePath, const Read* earlier);

    /// The bundle's default logo "defaultlogo57x57", or null when the bundle lacks it.
    static Ref<UIImage> defaultLogo();
    /// The default logo after queueing the download of serverUrl to relativePath (under the image
    /// root) for appServerID; nothing is queued when either is empty.
    static Ref<UIImage> fallback(const std::string& relativePath, const std::string& serverUrl, int32_t appServerID);
};
