/*
 * Sets up SDL's dummy audio driver and writes small sine-tone WAV files for the audio tests. The
 * whole file is built in memory as little-endian bytes (RIFF header, format chunk, data chunk) and
 * written at once.
 */
#include "tests/support/AudioFixture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <vector>

namespace {
// Low byte first, as RIFF fields are little-endian.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

// The last argument 0 keeps any value already set in the environment.
void prepareAudioTestEnvironment() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

bool writeToneWav(const std::string& path, int milliseconds, int frequencyHz, int sampleRate) {
    // 22050 Hz for 10000 ms gives 220500 samples. The int64 product avoids overflowing int before
    // the division.
    const uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(sampleRate) * milliseconds / 1000);
    // Two bytes per 16-bit mono sample.
    const uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);                                     // format chunk size
    put16(out, 1);                                      // PCM
    put16(out, 1);                                      // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
    put16(out, 2);                                      // block align
    put16(out, 16);                                     // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (uint32_t i = 0; i < samples; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // An amplitude of 8000 stays well inside the int16 range.
        auto s = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * frequencyHz * t));
        // Casting to uint16 keeps the two's-complement bits of negative samples.
        put16(out, static_cast<uint16_t>(s));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The stream state is false if the file could not be opened or written.
    return static_cast<bool>(file);
}
