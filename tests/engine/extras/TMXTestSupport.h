#pragma once
// Builders for the tile-map tests: tile data in every encoding a map file may use, and map files
// written into a temporary folder.
#include "tests/support/TextureFixtures.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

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
