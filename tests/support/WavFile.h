#pragma once
// Writes small sound files for audio tests: 16-bit mono PCM WAV holding a sine tone.
#include <string>

/// Writes a WAV of the given length (milliseconds) to path; false when the file cannot be written.
bool writeToneWav(const std::string& path, int milliseconds, int frequencyHz = 440, int sampleRate = 22050);
