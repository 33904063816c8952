#pragma once
// The About screen's introduction of one language (a nimbolo_intro row).
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <utility>

class NimboloIntro : public Object {
public:
    int32_t introID() const { return introID_; }
    void setIntroID(int32_t value) { introID_ = value; }
    const std::string& lang() const { return lang_; }
    void setLang(std::string value) { lang_ = std::move(value); }
    const std::string& intro() const { return intro_; }
    void setIntro(std::string value) { intro_ = std::move(value); }
    int32_t lastupdate() const { return lastupdate_; }
    void setLastupdate(int32_t value) { lastupdate_ = value; }

private:
    int32_t introID_ = 0;                   // row id
    std::string lang_;                      // language code
    std::string intro_;                     // the introduction, with HTML entities
    int32_t lastupdate_ = 0;                // change mark
};
