#pragma once
// The items the maker's apps share (shell/catalogue/KeychainItemWrapper.h): each is named by an identifier
// (a prefix and, for all but the rest-time counter, the language code) and a group string.
//   theme       label: the theme zip archive's bytes, comment: its file name, description: the
//               time of the last server check or download
//   shop link   label: the shop page address, description: the time of the last server check,
//               value data: the hidden flag "1" or "0"
//   own ad      label: the ad image's bytes, comment: the JSON text of the ad reply, description:
//               the time the image was stored
//   rest time   label: the play limit, comment: the last leaving time, description: the rest
//               length, value data: the accumulated play seconds
#include "shell/catalogue/KeychainItemWrapper.h"

#include <string>

namespace SharedKeychainItems {

inline constexpr const char* kThemePrefix = "wallpaper_iphone_";
inline constexpr const char* kThemeAccount = "KQ7T3WZN8H.com.vantro.wallpaper.iphone";
inline constexpr const char* kShopPrefix = "mallora_iphone_";
inline constexpr const char* kOwnAdPrefix = "mallora_ad_iphone_";
inline constexpr const char* kShopAccount = "KQ7T3WZN8H.com.vantro.mallora.iphone";
inline constexpr const char* kRestTimeIdentifier = "timerest";
inline constexpr const char* kRestTimeAccount = "KQ7T3WZN8H.com.vantro.timerest";

/// The theme item of language.
inline KeychainItemWrapper themeItem(const std::string& language)
{
    return KeychainItemWrapper(kThemePrefix + language, kThemeAccount);
}
/// The shop-link item of language.
inline KeychainItemWrapper shopItem(const std::string& language)
{
    return KeychainItemWrapper(kShopPrefix + language, kShopAccount);
}
/// The own-ad item of language.
inline KeychainItemWrapper ownAdItem(const std::string& language)
{
    return KeychainItemWrapper(kOwnAdPrefix + language, kShopAccount);
}
/// The rest-time counter (one for every language).
inline KeychainItemWrapper restTimeItem() { return KeychainItemWrapper(kRestTimeIdentifier, kRestTimeAccount); }

} // namespace SharedKeychainItems
