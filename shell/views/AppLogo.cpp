/*
 * Reads logo files under the image root, lets one screen build reuse an earlier read, and falls
 * back to the bundle's default logo while queueing a download.
 */
#include "shell/views/AppLogo.h"

#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"

AppLogo::Read AppLogo::read(const std::string& relativePath) {
    return {relativePath, UIImage::imageWithContentsOfFile(ClientHelper::getFullImagePath(relativePath))};
}

Ref<UIImage> AppLogo::imageAt(const std::string& relativePath, const Read* earlier) {
    // An empty path never matches, so it is read afresh each time; a matching earlier read whose
    // image is null is answered as null without a second read.
    if (earlier && !relativePath.empty() && earlier->relativePath == relativePath) return earlier->image;
    return read(relativePath).image;
}

Ref<UIImage> AppLogo::defaultLogo() { return UIImage::imageNamed("defaultlogo57x57"); }

Ref<UIImage> AppLogo::fallback(const std::string& relativePath, const std::string& serverUrl, int32_t appServerID) {
    if (!serverUrl.empty() && !relativePath.empty())
        DataBaseUtil::shareDataBaseUtil()->downloadAppServerImage(appServerID, serverUrl, relativePath);
    return defaultLogo();
}
