#pragma once
// Builders for the tile-map tests: tile data in every encoding a map file may use, and map files
// written into a temporary folder.
#include "tests/support/TextureFixtures.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

/// An opaque colour of a test tile.
struct RGBAColour {
    uint8_t r = 0, g = 0, b = 0;
};

enum class TileEncoding { Plain, Gzip, Zlib };

/// The GIDs as little-endian bytes.
inline std::vector<uint8_t> gidBytes(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t g : gids)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(g >> (8 * i)));
    return bytes;
}

/// Base64 of the bytes.
inline std::string base64(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toBase64().toStdString();
}

/// A data element holding the GIDs in the encoding.
inline std::string dataElement(const std::vector<uint32_t>& gids, TileEncoding encoding = TileEncoding::Plain) {
    std::vector<uint8_t> bytes = gidBytes(gids);
    switch (encoding) {
        case TileEncoding::Plain: return "<data encoding=\"base64\">\n   " + base64(bytes) + "\n  </data>";
        case TileEncoding::Gzip:
            return "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflateBytes(bytes, true)) + "</data>";
        case TileEncoding::Zlib:
            return "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflateBytes(bytes, false)) + "</data>";
    }
    return {};
}

/// A layer element of w x h tiles with the GIDs; `extra` goes into the opening tag.
inline std::string layerElement(const std::string& name, int w, int h, const std::vector<uint32_t>& gids,
                                const std::string& extra = "", TileEncoding encoding = TileEncoding::Plain) {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" " +
           extra + ">" + dataElement(gids, encoding) + "</layer>\n";
}

/// A whole map file: the map element with its attributes around the body.
inline std::string mapDocument(const std::string& orientation, int w, int h, int tw, int th, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
           std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) + "\">\n" + body + "</map>\n";
}

/// Writes text into a file of the folder; answers its path.
inline std::string writeText(const TempFolder& folder, const std::string& name, const std::string& text) {
    return folder.write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

/// The flat colour of tile i (numbered row by row from the top-left) in writeTileImage's images.
inline RGBAColour tileColour(int i) {
    return {uint8_t(20 + 29 * i), uint8_t(230 - 23 * i), uint8_t((60 + 97 * i) % 256)};
}

/// Saves a PNG of cols x rows tiles of size x size pixels, each tile one opaque colour.
inline std::string writeTileImage(const TempFolder& folder, const std::string& name, int cols, int rows, int size) {
    QImage image(cols * size, rows * size, QImage::Format_RGB888);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            RGBAColour c = tileColour(row * cols + col);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) image.setPixel(col * size + x, row * size + y, qRgb(c.r, c.g, c.b));
        }
    }
    return folder.writeImage(name, image);
}
