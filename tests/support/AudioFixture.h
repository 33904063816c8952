#pragma once
// Audio tests: the process set-up for SDL's dummy driver and small generated sound files.
#include <string>

/// Call before the first audio use: SDL's dummy driver, and no D-Bus session autolaunch (with an X
/// display and no session bus, SDL's start-up asks libdbus to launch one, which leaks a buffer).
void prepareAudioTestEnvironment();

/// Writes a 16-bit mono PCM WAV of the given length (milliseconds) to path; false when the file cannot be written.
bool writeToneWav(const std::string& path, int milliseconds, int frequencyHz = 440, int sampleRate = 22050);
