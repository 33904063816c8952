#pragma once
// The application's folders on an XDG desktop:
//   Documents   $XDG_DATA_HOME/<app>/Documents
//   Caches      $XDG_CACHE_HOME/<app>
//   shared      $XDG_DATA_HOME/<maker>        (data shared by the maker's applications)
//   config      $XDG_CONFIG_HOME/<app>        (the settings file)
// with the XDG defaults ~/.local/share, ~/.cache and ~/.config. When APPBOX_HOME_ROOT is set,
// the three homes become <root>/data, <root>/cache and <root>/config, so tests never touch a
// real home. Each folder is created when asked for (errors are ignored) and read again at
// every call, so a test may change the environment between calls.
#include <string>

namespace Paths {

/// The Documents folder.
std::string documentsPath();
/// The Caches folder.
std::string cachesPath();
/// The folder the maker's applications share.
std::string sharedDataPath();
/// The application's configuration folder.
std::string configPath();

/// The application's folder name: set by setApplicationName, else the main bundle's
/// CFBundleIdentifier, else "AppBox".
std::string applicationName();
/// The maker's folder name: set by setMakerName, else the CFBundleIdentifier without its last
/// component ("com.maker.app" gives "com.maker"), else "AppBoxMaker".
std::string makerName();
/// Fixes the application's folder name (empty restores the default); a name with "/" or ".." is refused.
void setApplicationName(const std::string& name);
/// Fixes the maker's folder name (empty restores the default); a name with "/" or ".." is refused.
void setMakerName(const std::string& name);

}  // namespace Paths
