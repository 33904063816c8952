/*
 * Reads the Info.plist key "store" of a given bundle, or of the main bundle in the overloads
 * without one.
 */
#include "shell/services/AppBuild.h"

#include "platform/Bundle.h"

std::string storeChannel(const Bundle& bundle) {
    const Value& store = bundle.objectForInfoDictionaryKey("store");
    return store.isString() ? store.asString() : std::string();
}

std::string storeChannel() { return storeChannel(Bundle::mainBundle()); }

bool hasStoreChannel(const Bundle& bundle) {
    const Value& store = bundle.objectForInfoDictionaryKey("store");
    // A non-text value such as a number makes this true while storeChannel returns "" for it.
    return !store.isNull() && !(store.isString() && store.asString().empty());
}

bool hasStoreChannel() { return hasStoreChannel(Bundle::mainBundle()); }
