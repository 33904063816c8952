#pragma once
// A stop's notice image of one language and box (a Notify_Info row).
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <utility>

class NotifyModel : public Object {
public:
    int32_t appServerID() const { return appServerID_; }
    void setAppServerID(int32_t value) { appServerID_ = value; }
    const std::string& notifyImg() const { return notifyImg_; }
    void setNotifyImg(std::string value) { notifyImg_ = std::move(value); }
    const std::string& notifyUrl() const { return notifyUrl_; }
    void setNotifyUrl(std::string value) { notifyUrl_ = std::move(value); }
    const std::string& isShield() const { return isShield_; }
    void setIsShield(std::string value) { isShield_ = std::move(value); }
    const std::string& lang() const { return lang_; }
    void setLang(std::string value) { lang_ = std::move(value); }
    const std::string& imgPath() const { return imgPath_; }
    void setImgPath(std::string value) { imgPath_ = std::move(value); }

private:
    int32_t appServerID_ = 0;               // the app the notice is about
    std::string notifyImg_;                 // server-relative image path
    std::string notifyUrl_;                 // address the notice opens
    std::string isShield_;                  // stored flag
    std::string lang_;                      // language code
    std::string imgPath_;                   // local image path relative to the image root
};
