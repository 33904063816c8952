#pragma once
// What the application's Info.plist says about this build: the store channel it was made for.
#include <string>

class Bundle;

/// The Info.plist value "store" as text: "" when it is missing or an empty text.
std::string storeChannel(const Bundle& bundle);
std::string storeChannel();
/// True when "store" is present and not an empty text (a value that is not text counts as set).
bool hasStoreChannel(const Bundle& bundle);
bool hasStoreChannel();
