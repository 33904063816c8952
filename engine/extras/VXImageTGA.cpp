#include "engine/extras/VXImageTGA.h"

#include "platform/InputLimits.h"
#include "platform/Log.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {
constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTopDown = 0x20;

size_t bytesPerPixel(const sImageTGA* info) { return info->pixelDepth / 8; }

// Width x height x bytes per pixel; 0 when the header describes no image.
size_t imageBytes(const sImageTGA* info) {
    if (info->width <= 0 || info->height <= 0) return 0;
    switch (info->pixelDepth) {
        case 8: case 16: case 24: case 32: break;
        default: return 0;
    }
    return size_t(info->width) * size_t(info->height) * bytesPerPixel(info);
}

// Blue-green-red to red-green-blue, from 24 bits per pixel up.
void swapRedBlue(const sImageTGA* info, uint8_t* pixel) {
    if (info->pixelDepth >= 24) std::swap(pixel[0], pixel[2]);
}

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The bytes from the file position to its end; the position is kept.
size_t bytesLeft(std::FILE* file) {
    long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return end > at ? size_t(end - at) : 0;
}

// True when the bytes left can hold the pixels: all of them uncompressed, or at least one
// packet (a header byte and one pixel) per 128 pixels run-length encoded.
bool pixelDataCanBePresent(const sImageTGA* info, size_t size, size_t left) {
    const size_t step = bytesPerPixel(info);
    if (info->type != 10) return left >= size;
    const size_t pixels = size / step, packets = (pixels + 127) / 128;
    return left / (1 + step) >= packets;
}

// Reads the pixel data the header announces; the record's status says how it went. The size is
// checked against the picture limits and against what the file can hold before anything is allocated.
void readPixels(std::FILE* file, sImageTGA* info) {
    size_t size = imageBytes(info);
    if (size == 0) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return;
    }
    if (!InputLimits::pictureSizeAllowed(uint64_t(info->width), uint64_t(info->height))) {
        vxLog("tgaLoadFile: %d x %d pixels is over the limit", info->width, info->height);
        info->status = TGA_ERROR_MEMORY;
        return;
    }
    if (!pixelDataCanBePresent(info, size, bytesLeft(file))) {
        vxLog("tgaLoadFile: the file is too short for %d x %d pixels", info->width, info->height);
        info->status = TGA_ERROR_READING_FILE;
        return;
    }
    info->imageData = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!info->imageData) {
        info->status = TGA_ERROR_MEMORY;
        return;
    }
    bool read = info->type == 10 ? tgaReadRlePixels(file, info) : tgaReadRawPixels(file, info);
    if (!read) {
        vxLog("tgaLoadFile: the pixel data is cut short");
        info->status = TGA_ERROR_READING_FILE;
    }
}
}  // namespace

bool tgaReadHeader(std::FILE* file, sImageTGA* info) {
    uint8_t header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, file) != kHeaderSize) return false;
    info->type = header[2];
    info->width = int16_t(uint16_t(header[12] | header[13] << 8));
    info->height = int16_t(uint16_t(header[14] | header[15] << 8));
    info->pixelDepth = header[16];
    info->flipped = (header[17] & kTopDown) ? 1 : 0;
    // The image ID follows the header; a seek past the end leaves the pixels to read as 0.
    return header[0] == 0 || std::fseek(file, header[0], SEEK_CUR) == 0;
}

bool tgaReadRawPixels(std::FILE* file, sImageTGA* info) {
    size_t size = imageBytes(info), step = bytesPerPixel(info);
    if (!info->imageData || size == 0) return false;
    if (std::fread(info->imageData, 1, size, file) != size) return false;
    for (size_t i = 0; i + step <= size; i += step) swapRedBlue(info, info->imageData + i);
    return true;
}

bool tgaReadRlePixels(std::FILE* file, sImageTGA* info) {
    size_t size = imageBytes(info), step = bytesPerPixel(info);
    if (!info->imageData || size == 0) return false;
    uint8_t pixel[4];
    size_t at = 0;
    while (at < size) {
        int header = std::fgetc(file);
        if (header == EOF) return false;
        bool run = header & 0x80;
        size_t count = size_t(run ? header - 128 : header) + 1;
        for (size_t i = 0; i < count && at < size; ++i) {
            if (i == 0 || !run) {
                if (std::fread(pixel, 1, step, file) != step) return false;
                swapRedBlue(info, pixel);
            }
            std::memcpy(info->imageData + at, pixel, step);
            at += step;
        }
    }
    return !std::ferror(file);
}

void tgaFlipRows(sImageTGA* info) {
    if (!info || !info->imageData) return;
    size_t rowBytes = size_t(info->width) * bytesPerPixel(info);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!row) return;
    for (int top = 0, bottom = info->height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = info->imageData + size_t(top) * rowBytes;
        uint8_t* b = info->imageData + size_t(bottom) * rowBytes;
        std::memcpy(row.get(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.get(), rowBytes);
    }
    info->flipped = 0;
}

sImageTGA* tgaLoadFile(const char* path) {
    auto* info = new (std::nothrow) sImageTGA();
    if (!info) return nullptr;
    std::unique_ptr<std::FILE, FileClose> file(path ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        info->status = TGA_ERROR_FILE_OPEN;
        return info;
    }
    if (!tgaReadHeader(file.get(), info)) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    switch (info->type) {
        case 2: case 3: case 10: readPixels(file.get(), info); break;
        case 1: info->status = TGA_ERROR_INDEXED_COLOR; break;
        default: info->status = TGA_ERROR_COMPRESSED_FILE; break;
    }
    if (info->status != TGA_OK) return info;
    if (info->flipped) {
        tgaFlipRows(info);
        if (info->flipped) info->status = TGA_ERROR_MEMORY;
    }
    return info;
}

void tgaFreeImage(sImageTGA* info) {
    if (!info) return;
    std::free(info->imageData);
    delete info;
}
