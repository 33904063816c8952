#pragma once
// A small reader of Truevision TGA images: uncompressed true-colour and grey, and run-length
// encoded true-colour. Pixels come out with row 0 the bottom row and, from 24 bits up, in
// red-green-blue order. Files are outside input: the header is checked against the picture limits
// (platform/InputLimits.h) and against the bytes the file holds before anything is allocated, no
// packet writes past the image, and a file whose pixel data is cut short does not load.
#include <cstdint>
#include <cstdio>

/// Load results kept in `sImageTGA::status`.
enum : int32_t {
    TGA_OK = 0,                    // loaded
    TGA_ERROR_FILE_OPEN = 1,       // the file cannot be opened
    TGA_ERROR_READING_FILE = 2,    // read error, or a header or pixel data cut short
    TGA_ERROR_INDEXED_COLOR = 3,   // colour-mapped images are not supported
    TGA_ERROR_MEMORY = 4,          // out of memory, or over the picture size limits
    TGA_ERROR_COMPRESSED_FILE = 5, // any other image type, or sizes and depths that make no image
};

/// A loaded image; owned by whoever loaded it, freed with tgaFreeImage.
struct sImageTGA {
    int32_t status = TGA_OK;        // see the codes above
    uint8_t type = 0;               // 2 true colour, 3 grey, 10 run-length true colour
    uint8_t pixelDepth = 0;         // bits per pixel: 8, 16, 24 or 32
    int16_t width = 0;              // pixels
    int16_t height = 0;             // pixels
    uint8_t* imageData = nullptr;   // width x height x pixelDepth / 8 bytes; owned
    int32_t flipped = 0;            // the rows are still stored top-down
};

/// Loads the file into a new record with its status; null only when the record cannot be allocated.
sImageTGA* tgaLoadFile(const char* path);
/// Reads the 18 header bytes into the record and skips the image ID; false on a read error.
bool tgaReadHeader(std::FILE* file, sImageTGA* info);
/// Reads width x height pixels into the pixel data (swapping blue and red from 24 bits up); false
/// on a read error or when the file ends before the last pixel.
bool tgaReadRawPixels(std::FILE* file, sImageTGA* info);
/// Decodes run-length packets into exactly width x height pixels (swapping blue and red from 24 bits
/// up); false on a read error or when the file ends before the last pixel.
bool tgaReadRlePixels(std::FILE* file, sImageTGA* info);
/// Reverses the row order in place and clears `flipped`; leaves it set when memory runs out.
void tgaFlipRows(sImageTGA* info);
/// Frees the pixel data and the record; null is accepted.
void tgaFreeImage(sImageTGA* info);
