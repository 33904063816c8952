#include "platform/Settings.h"

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

std::unique_ptr<Settings>& standardSlot() {
    static std::unique_ptr<Settings> settings;
    return settings;
}

// QSettings reads "/" and "\" in keys as group separators; escape them (and the escape character)
// so every key is stored as written.
QString storedKey(const std::string& key) {
    QString out;
    for (QChar c : QString::fromStdString(key)) {
        if (c == u'%') out += u"%25";
        else if (c == u'/') out += u"%2F";
        else if (c == u'\\') out += u"%5C";
        else out += c;
    }
    return out;
}

// QSettings writes under "<file>.lock" and takes a lock that names no owner as stale only after
// 30 s. QLockFile writes its owner the moment it makes the file, so one that names none for longer
// than this was left by a killed process.
constexpr std::chrono::milliseconds kOwnerlessLockAge{100};

// The process a lock file names, when it can be read.
std::optional<qint64> ownerOf(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application)) return std::nullopt;
    return pid;
}

std::string lockRefusal(const QLockFile& lock) {
    if (lock.error() != QLockFile::LockFailedError) return "it cannot be replaced";
    const std::optional<qint64> owner = ownerOf(lock);
    if (!owner) return "it names no owner yet";
    return "process " + std::to_string(*owner) + " holds it";
}

// Removes the lock beside the settings file when it names no live process and is older than a
// moment, so the first write does not wait for a lock a killed process left. A lock naming its
// owner is stale only when that process is gone; an ownerless one once it is older than
// kOwnerlessLockAge, and it is given that long to name one. A lock that cannot be taken is logged
// and left.
void removeStaleLock(const QString& settingsPath) {
    const QString lockPath = settingsPath + ".lock";
    if (!QFileInfo::exists(lockPath)) return;
    QLockFile lock(lockPath);
    const bool named = ownerOf(lock).has_value();
    lock.setStaleLockTime(named ? std::chrono::milliseconds::zero() : kOwnerlessLockAge);
    if (lock.tryLock(named ? std::chrono::milliseconds::zero() : 2 * kOwnerlessLockAge)) return;  // removed as `lock` goes
    vxLog("Settings %s: the lock %s cannot be taken: %s", settingsPath.toStdString().c_str(),
          lockPath.toStdString().c_str(), lockRefusal(lock).c_str());
}

// True when the status comes from reading the file: malformed, or there but not readable.
bool isReadFailure(QSettings::Status status, const QString& path) {
    if (status == QSettings::FormatError) return true;
    QFile file(path);
    return status == QSettings::AccessError && file.exists() && !file.open(QIODevice::ReadOnly);
}

Value languagesValue() {
    Value::Array languages;
    for (std::string& lang : preferredLanguages()) languages.emplace_back(std::move(lang));
    return Value(std::move(languages));
}

}  // namespace

struct Settings::Impl {
    explicit Impl(const std::string& path) : store(QString::fromStdString(path), QSettings::IniFormat) {}
    QSettings store;
};

Settings& Settings::standardSettings() {
    std::unique_ptr<Settings>& slot = standardSlot();
    if (!slot) slot = std::make_unique<Settings>((std::filesystem::path(Paths::configPath()) / "settings.ini").string());
    return *slot;
}

void Settings::resetStandardSettings() { standardSlot().reset(); }

Settings::Settings(const std::string& path) : impl_(std::make_unique<Impl>(path)) {
    removeStaleLock(impl_->store.fileName());  // before the first write can wait on it
}

Settings::~Settings() { impl_->store.sync(); }

std::string Settings::path() const { return impl_->store.fileName().toStdString(); }

Value Settings::objectForKey(const std::string& key) const {
    QVariant stored = impl_->store.value(storedKey(key));
    if (!stored.isValid()) return key == "AppleLanguages" ? languagesValue() : Value();
    if (stored.typeId() == QMetaType::QByteArray) {
        QByteArray xml = stored.toByteArray();
        return PropertyList::read(std::string_view(xml.constData(), static_cast<size_t>(xml.size())),
                                  "settings value " + key);
    }
    if (stored.typeId() == QMetaType::QStringList) {  // a hand-edited list "a, b"
        Value::Array items;
        for (const QString& s : stored.toStringList()) items.emplace_back(s.toStdString());
        return Value(std::move(items));
    }
    return Value(stored.toString().toStdString());
}

void Settings::setObject(const Value& value, const std::string& key) {
    if (value.isNull()) return removeObjectForKey(key);
    if (value.isString()) {
        impl_->store.setValue(storedKey(key), QString::fromStdString(value.asString()));
        return;
    }
    std::optional<std::string> xml = PropertyList::write(value, false);
    if (!xml) {
        vxLog("Settings: the value for \"%s\" cannot be stored", key.c_str());
        return;
    }
    impl_->store.setValue(storedKey(key), QByteArray(xml->data(), static_cast<qsizetype>(xml->size())));
}

void Settings::removeObjectForKey(const std::string& key) { impl_->store.remove(storedKey(key)); }

std::optional<Value::Date> Settings::dateForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (!v.isDate()) return std::nullopt;
    return v.asDate();
}

bool Settings::synchronize() {
    impl_->store.sync();
    const QSettings::Status status = impl_->store.status();
    if (status == QSettings::NoError) return true;
    const char* failure = isReadFailure(status, impl_->store.fileName()) ? "read" : "written";
    vxLog("Settings %s: cannot be %s", path().c_str(), failure);
    return false;
}
