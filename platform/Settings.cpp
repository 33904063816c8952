#include "platform/Settings.h"

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <filesystem>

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

Settings::Settings(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}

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
    if (impl_->store.status() == QSettings::NoError) return true;
    vxLog("Settings %s: cannot be written", path().c_str());
    return false;
}
