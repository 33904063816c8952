#pragma once
// The shell's localized texts: the strings table "AppsBox" of the bundle.
#include "platform/Bundle.h"

#include <string>

/// The localized text of key in the table "AppsBox"; "" when the table has none.
inline std::string appsBoxString(const std::string& key) {
    return Bundle::mainBundle().localizedString(key, "", "AppsBox");
}
