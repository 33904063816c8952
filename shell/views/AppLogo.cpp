#include "shell/views/AppLogo.h"

#include "shell/catalogue/DataBaseUtil.h"

Ref<UIImage> AppLogo::defaultLogo() { return UIImage::imageNamed("defaultlogo57x57"); }

Ref<UIImage> AppLogo::fallback(const std::string& relativePath, const std::string& serverUrl, int32_t appServerID) {
    if (!serverUrl.empty() && !relativePath.empty())
        DataBaseUtil::shareDataBaseUtil()->downloadAppServerImage(appServerID, serverUrl, relativePath);
    return defaultLogo();
}
