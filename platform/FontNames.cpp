/*
 * Maps font names given to the engine to families Qt can draw. A font file is registered with Qt's
 * font database once per path, and its first family is cached under a mutex. A phone system font
 * missing on this desktop is swapped for an installed family from a small table.
 */
#include "platform/FontNames.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <utility>

namespace {
// The phone's system fonts the engine names, each with the installed family drawn in its place.
const std::pair<const char*, const char*> kSystemFontStandIns[] = {
    {"Marker Felt", "DejaVu Sans"},
};

bool endsWithIgnoringCase(const std::string& s, const std::string& suffix) {
    return QString::fromStdString(s).endsWith(QString::fromStdString(suffix), Qt::CaseInsensitive);
}
}  // namespace

bool FontNames::isFontFileName(const std::string& name) {
    return endsWithIgnoringCase(name, ".ttf") || endsWithIgnoringCase(name, ".otf");
}

std::string FontNames::familyOfFontFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::string> families;  // path -> family, for files read once
    std::lock_guard lock(mutex);
    // Only files Qt could add are cached, so a file that fails is tried again on every call, while
    // a loaded file with no family caches the empty answer.
    if (auto found = families.find(path); found != families.end()) return found->second;
    int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (id < 0) return {};
    QStringList names = QFontDatabase::applicationFontFamilies(id);
    std::string family = names.isEmpty() ? std::string() : names.first().toStdString();
    families[path] = family;
    return family;
}

std::string FontNames::systemFontStandIn(const std::string& name) {
    QString family = QString::fromStdString(name);
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return name;
    for (const auto& [system, standIn] : kSystemFontStandIns) {
        if (family.compare(QString::fromLatin1(system), Qt::CaseInsensitive) == 0) return standIn;
    }
    return name;
}
