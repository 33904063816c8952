/*
 * Returns the stored identifier when it is exactly 32 lower-case hex digits; otherwise, including
 * when none is stored, saves and returns a new random UUID.
 */
#include "platform/DeviceIdentifier.h"

#include "platform/Settings.h"

#include <QUuid>

std::string deviceUniqueIdentifier() {
    static const char* kKey = "DeviceIdentifier";
    Settings& settings = Settings::standardSettings();
    std::string id = settings.stringForKey(kKey);
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    id = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    settings.setString(id, kKey);
    settings.synchronize();
    return id;
}
