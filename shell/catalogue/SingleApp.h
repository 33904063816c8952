#pragma once
// One app of the catalogue: an Apps_Info row of one language, plus whether the app is installed.
// A record made empty has appID 0 and empty texts (a text that is NULL in the database reads as
// empty). Server ids and change marks are 32-bit: larger server values keep their low 32 bits
// (lowInt32 in shell/catalogue/CatalogueNumbers.h).
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <utility>

class SingleApp : public Object {
public:
    int32_t appID() const { return appID_; }
    void setAppID(int32_t value) { appID_ = value; }
    const std::string& appName() const { return appName_; }
    void setAppName(std::string value) { appName_ = std::move(value); }
    const std::string& appShortName() const { return appShortName_; }
    void setAppShortName(std::string value) { appShortName_ = std::move(value); }
    const std::string& appPrice() const { return appPrice_; }
    void setAppPrice(std::string value) { appPrice_ = std::move(value); }
    const std::string& appSize() const { return appSize_; }
    void setAppSize(std::string value) { appSize_ = std::move(value); }
    const std::string& appLogo() const { return appLogo_; }
    void setAppLogo(std::string value) { appLogo_ = std::move(value); }
    const std::string& appDarkLogo() const { return appDarkLogo_; }
    void setAppDarkLogo(std::string value) { appDarkLogo_ = std::move(value); }
    const std::string& appServerLogoUrl() const { return appServerLogoUrl_; }
    void setAppServerLogoUrl(std::string value) { appServerLogoUrl_ = std::move(value); }
    const std::string& appServerDarkLogoUrl() const { return appServerDarkLogoUrl_; }
    void setAppServerDarkLogoUrl(std::string value) { appServerDarkLogoUrl_ = std::move(value); }
    const std::string& appInfo() const { return appInfo_; }
    void setAppInfo(std::string value) { appInfo_ = std::move(value); }
    const std::string& appUrl() const { return appUrl_; }
    void setAppUrl(std::string value) { appUrl_ = std::move(value); }
    const std::string& appVersion() const { return appVersion_; }
    void setAppVersion(std::string value) { appVersion_ = std::move(value); }
    const std::string& appKey() const { return appKey_; }
    void setAppKey(std::string value) { appKey_ = std::move(value); }
    const std::string& appType() const { return appType_; }
    void setAppType(std::string value) { appType_ = std::move(value); }
    const std::string& appLanguage() const { return appLanguage_; }
    void setAppLanguage(std::string value) { appLanguage_ = std::move(value); }
    int32_t lastUpdate() const { return lastUpdate_; }
    void setLastUpdate(int32_t value) { lastUpdate_ = value; }
    bool isInstall() const { return isInstall_; }
    void setIsInstall(bool value) { isInstall_ = value; }
    const std::string& isNew() const { return isNew_; }
    void setIsNew(std::string value) { isNew_ = std::move(value); }
    const std::string& isUpdate() const { return isUpdate_; }
    void setIsUpdate(std::string value) { isUpdate_ = std::move(value); }
    const std::string& updateTip() const { return updateTip_; }
    void setUpdateTip(std::string value) { updateTip_ = std::move(value); }
    int32_t logoLastUpdate() const { return logoLastUpdate_; }
    void setLogoLastUpdate(int32_t value) { logoLastUpdate_ = value; }
    int32_t displayIndex() const { return displayIndex_; }
    void setDisplayIndex(int32_t value) { displayIndex_ = value; }
    const std::string& adShow() const { return adShow_; }
    void setAdShow(std::string value) { adShow_ = std::move(value); }
    const std::string& adFrameShow() const { return adFrameShow_; }
    void setAdFrameShow(std::string value) { adFrameShow_ = std::move(value); }
    int32_t adImgLastupdate() const { return adImgLastupdate_; }
    void setAdImgLastupdate(int32_t value) { adImgLastupdate_ = value; }
    int32_t appServerID() const { return appServerID_; }
    void setAppServerID(int32_t value) { appServerID_ = value; }
    const std::string& isDelete() const { return isDelete_; }
    void setIsDelete(std::string value) { isDelete_ = std::move(value); }
    const std::string& adType() const { return adType_; }
    void setAdType(std::string value) { adType_ = std::move(value); }
    const std::string& adFrameType() const { return adFrameType_; }
    void setAdFrameType(std::string value) { adFrameType_ = std::move(value); }
    int32_t boxID() const { return boxID_; }
    void setBoxID(int32_t value) { boxID_ = value; }
    const std::string& isHot() const { return isHot_; }
    void setIsHot(std::string value) { isHot_ = std::move(value); }
    const std::string& displayvell() const { return displayvell_; }
    void setDisplayvell(std::string value) { displayvell_ = std::move(value); }
    const std::string& appParame() const { return appParame_; }
    void setAppParame(std::string value) { appParame_ = std::move(value); }
    const std::string& storeID() const { return storeID_; }
    void setStoreID(std::string value) { storeID_ = std::move(value); }

private:
    int32_t appID_ = 0;                     // local row id; 0 when no row was found
    std::string appName_;                   // full name
    std::string appShortName_;              // short name
    std::string appPrice_;                  // price as displayed
    std::string appSize_;                   // size as displayed
    std::string appLogo_;                   // logo shown when installed, relative to the image root
    std::string appDarkLogo_;               // logo shown when not installed, relative to the image root
    std::string appServerLogoUrl_;          // server-relative path of the logo
    std::string appServerDarkLogoUrl_;      // server-relative path of the dark logo
    std::string appInfo_;                   // description with HTML entities
    std::string appUrl_;                    // store page URL
    std::string appVersion_;                // newest version
    std::string appKey_;                    // "scheme:name"; also the URL that opens the app
    std::string appType_;                   // category number as text
    std::string appLanguage_;               // language code of the row
    int32_t lastUpdate_ = 0;                // change mark of the row
    bool isInstall_ = false;                // whether the app is installed, computed when the row is read
    std::string isNew_;                     // "1" marks a new app
    std::string isUpdate_;                  // stored flag
    std::string updateTip_;                 // update message with HTML entities
    int32_t logoLastUpdate_ = 0;            // change mark of the logos
    int32_t displayIndex_ = 0;              // sort position within the category
    std::string adShow_;                    // own app: "1" shows banners
    std::string adFrameShow_;               // own app: shows the box page banner
    int32_t adImgLastupdate_ = 0;           // own app: change mark of the ad settings
    int32_t appServerID_ = 0;               // the server's id (low 32 bits)
    std::string isDelete_;                  // "1" hides the row
    std::string adType_;                    // own app: banner kind
    std::string adFrameType_;               // own app: box page banner kind
    int32_t boxID_ = 0;                     // box the row was fetched for
    std::string isHot_;                     // stored, not shown
    std::string displayvell_;               // "1" lets the game open at once at launch
    std::string appParame_;                 // opaque parameter
    std::string storeID_;                   // store item id as text; empty when none
};
