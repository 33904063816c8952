#pragma once
// The application's own key: "<first URL scheme>:<URL name>" of the first entry of the
// Info.plist array "CFBundleURLTypes". It names this application's row in the catalogue and is
// the URL that opens it.
#include <string>

class Bundle;

/// The own key read from bundle's Info.plist; empty when the first URL type, its first scheme
/// or its URL name is missing or empty (no key can be formed).
std::string ownApplicationKey(const Bundle& bundle);
/// The own key of the main bundle.
std::string ownApplicationKey();
