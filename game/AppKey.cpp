/*
 * Forms the own key by joining, with a colon, the first URL scheme and the URL name of the first
 * CFBundleURLTypes entry, for a given bundle or for the main bundle.
 */
#include "game/AppKey.h"

#include "platform/Bundle.h"

std::string ownApplicationKey(const Bundle& bundle) {
    const Value& firstType = bundle.objectForInfoDictionaryKey("CFBundleURLTypes").at(0);
    const std::string& scheme = firstType["CFBundleURLSchemes"].at(0).asString();
    const std::string& name = firstType["CFBundleURLName"].asString();
    if (scheme.empty() || name.empty()) return {};
    return scheme + ":" + name;
}

std::string ownApplicationKey() { return ownApplicationKey(Bundle::mainBundle()); }
