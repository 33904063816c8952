/*
 * Builds test inputs on disk and in memory. TempFolder makes a randomly named directory under the
 * system temp path, writes files and images into it (creating subfolders as needed) and removes
 * everything when destroyed. The free functions put the byte headers that makePVR and makeVXZ
 * produce around given payloads, compress with zlib, and make repeatable filler bytes.
 */
#include "tests/support/TextureFixtures.h"

#include <QColor>
#include <QImage>

#include <zlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

TempFolder::TempFolder() {
    std::random_device device;
    // Two random_device draws name the folder, so separate fixtures are unlikely to share one.
    root_ = std::filesystem::temp_directory_path() / ("vxtex-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::path(const std::string& name) const { return (root_ / name).string(); }

std::string TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::string full = path(name);
    // Names may hold subfolders such as "a/b.png", and missing parents are created first.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return full;
}

std::string TempFolder::writeImage(const std::string& name, const QImage& image) const {
    std::string full = path(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    // With no format given, QImage picks one from the file suffix; quality 100 asks for the least
    // lossy output.
    if (!image.save(QString::fromStdString(full), nullptr, 100)) throw std::runtime_error("cannot save " + full);
    return full;
}

std::string TempFolder::writeSolidPNG(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                      uint8_t a) const {
    QImage image(w, h, a == 255 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    image.fill(QColor(r, g, b, a));
    return writeImage(name, image);
}

namespace {
void putLE(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}
void putBE(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes) {
    // Writes the most significant byte first: x = 0x0102 with 2 bytes gives 01 02.
    for (int i = 0; i < bytes; ++i) v[at + i] = uint8_t(x >> (8 * (bytes - 1 - i)));
}
}  // namespace

std::vector<uint8_t> makePVR(uint32_t w, uint32_t h, uint32_t flags, uint32_t dataLength,
                             const std::vector<uint8_t>& payload, uint32_t alphaMask) {
    // The header is 52 zeroed bytes, and fields not set here stay 0. dataLength is written as
    // given, whatever the payload's size.
    std::vector<uint8_t> file(52, 0);
    putLE(file, 0, 52);
    putLE(file, 4, h);
    putLE(file, 8, w);
    putLE(file, 16, flags);
    putLE(file, 20, dataLength);
    putLE(file, 40, alphaMask);
    putLE(file, 44, 0x21525650);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

std::vector<uint8_t> makePVR(uint32_t w, uint32_t h, uint32_t flags, uint32_t dataLength, uint8_t fill) {
    return makePVR(w, h, flags, dataLength, std::vector<uint8_t>(dataLength, fill));
}

std::vector<uint8_t> makeVXZ(const std::vector<uint8_t>& plain, uint16_t type, uint16_t version, int64_t headerLength) {
    std::vector<uint8_t> file(16, 0);
    file[0] = 'V', file[1] = 'X', file[2] = 'Z', file[3] = '!';
    putBE(file, 4, type, 2);
    putBE(file, 6, version, 2);
    // The length field holds the plain size unless a non-negative headerLength overrides it; bytes
    // 8 to 11 stay zero.
    putBE(file, 12, uint32_t(headerLength < 0 ? int64_t(plain.size()) : headerLength), 4);
    std::vector<uint8_t> packed = deflateBytes(plain, false);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& plain, bool gzip) {
    z_stream s{};
    // Window bits 31 is 15 plus 16, which is zlib's request for a gzip wrapper; 15 alone gives a
    // zlib wrapper.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus some slack leaves room for the whole output, so one Z_FINISH call
    // completes the stream.
    std::vector<uint8_t> out(deflateBound(&s, uLong(plain.size())) + 32);
    s.next_in = const_cast<uint8_t*>(plain.data());
    s.avail_in = unsigned(plain.size());
    s.next_out = out.data();
    s.avail_out = unsigned(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::vector<uint8_t> patternBytes(size_t n) {
    std::vector<uint8_t> v(n);
    // For example, i = 600 gives 4200 ^ 1 = 4201, which keeps its low byte, 105.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 7) ^ (i >> 9));
    return v;
}
