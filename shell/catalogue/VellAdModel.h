#pragma once
// The car-trip ad of one language (a Vell_Ad row), with the store address, store id and key
// copied from the advertised app's catalogue row.
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <utility>

class VellAdModel : public Object {
public:
    int32_t adID() const { return adID_; }
    void setAdID(int32_t value) { adID_ = value; }
    int32_t appServerID() const { return appServerID_; }
    void setAppServerID(int32_t value) { appServerID_ = value; }
    const std::string& adImg() const { return adImg_; }
    void setAdImg(std::string value) { adImg_ = std::move(value); }
    const std::string& adUrl() const { return adUrl_; }
    void setAdUrl(std::string value) { adUrl_ = std::move(value); }
    const std::string& adPath() const { return adPath_; }
    void setAdPath(std::string value) { adPath_ = std::move(value); }
    const std::string& adName() const { return adName_; }
    void setAdName(std::string value) { adName_ = std::move(value); }
    const std::string& lang() const { return lang_; }
    void setLang(std::string value) { lang_ = std::move(value); }
    int32_t lastupdate() const { return lastupdate_; }
    void setLastupdate(int32_t value) { lastupdate_ = value; }
    const std::string& appStoreUrl() const { return appStoreUrl_; }
    void setAppStoreUrl(std::string value) { appStoreUrl_ = std::move(value); }
    const std::string& appStoreID() const { return appStoreID_; }
    void setAppStoreID(std::string value) { appStoreID_ = std::move(value); }
    const std::string& appKey() const { return appKey_; }
    void setAppKey(std::string value) { appKey_ = std::move(value); }

private:
    int32_t adID_ = 0;                      // never set
    int32_t appServerID_ = 0;               // the advertised app; 0 when none
    std::string adImg_;                     // server-relative image path
    std::string adUrl_;                     // address the ad opens
    std::string adPath_;                    // local image path relative to the image root
    std::string adName_;                    // name of the ad
    std::string lang_;                      // language code
    int32_t lastupdate_ = 0;                // change mark
    std::string appStoreUrl_;               // the advertised app's appUrl
    std::string appStoreID_;                // the advertised app's storeID
    std::string appKey_;                    // the advertised app's appKey
};
