#pragma once
// TGA files made as bytes for the reader and tile-map atlas tests.
#include <cstdint>
#include <vector>

/// An 18-byte header (little-endian sizes), then the image ID, then the payload as given.
inline std::vector<uint8_t> makeTGA(uint8_t type, int w, int h, uint8_t depth, const std::vector<uint8_t>& payload,
                                    bool topDown = false, uint8_t idLength = 0) {
    std::vector<uint8_t> file(18, 0);
    file[0] = idLength;
    file[2] = type;
    file[12] = uint8_t(w), file[13] = uint8_t(w >> 8);
    file[14] = uint8_t(h), file[15] = uint8_t(h >> 8);
    file[16] = depth;
    file[17] = topDown ? 0x20 : 0;
    for (uint8_t i = 0; i < idLength; ++i) file.push_back(uint8_t(0xA0 + i));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

/// Uncompressed 24-bit pixels given as red values per cell, rows bottom-up, stored as the file
/// keeps them (blue, green, red); green and blue are fixed so that the swap shows.
inline std::vector<uint8_t> redCells(const std::vector<uint8_t>& reds) {
    std::vector<uint8_t> bytes;
    for (uint8_t r : reds) bytes.insert(bytes.end(), {uint8_t(0x30), uint8_t(0x20), r});
    return bytes;
}
