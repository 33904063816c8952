#pragma once
// Fixtures for the texture tests, made in code: a temporary folder, PNG and JPEG files,
// PVR version 2 files and VXZ containers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QImage;

/// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    /// The full path of a file name inside the folder.
    std::string path(const std::string& name) const;
    /// Writes bytes to a file in the folder; answers its full path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    /// Saves an image as PNG or JPEG (by the name's suffix); answers its full path.
    std::string writeImage(const std::string& name, const QImage& image) const;
    /// Saves a w x h image of one colour (straight alpha) as PNG; answers its full path.
    std::string writeSolidPNG(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) const;

private:
    std::filesystem::path root_;
};

/// A PVR version 2 file: header with the given size, flags, data length and alpha mask, then payload.
std::vector<uint8_t> makePVR(uint32_t w, uint32_t h, uint32_t flags, uint32_t dataLength,
                             const std::vector<uint8_t>& payload, uint32_t alphaMask = 0);
/// makePVR with the payload sized to the data length and filled with a byte.
std::vector<uint8_t> makePVR(uint32_t w, uint32_t h, uint32_t flags, uint32_t dataLength, uint8_t fill = 0xAB);
/// A VXZ container around zlib-compressed bytes; the header's length may be overridden.
std::vector<uint8_t> makeVXZ(const std::vector<uint8_t>& plain, uint16_t type = 0, uint16_t version = 2,
                             int64_t headerLength = -1);
/// The bytes compressed as a zlib stream (gzip = false) or a gzip stream.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& plain, bool gzip);
/// n bytes of a pattern that compresses but is not constant.
std::vector<uint8_t> patternBytes(size_t n);
