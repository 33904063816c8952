#pragma once
// The device's unique identifier: a random UUID made on first use and kept in the user settings
// under "DeviceIdentifier", so it stays the same across runs of the application.
#include <string>

/// The identifier, as 32 lower-case hexadecimal digits.
std::string deviceUniqueIdentifier();
