#pragma once
// The generated bundle as the bundle tests read it: the manifest, file paths, and the bytes of
// any manifest name, whether it lies in the bundle folder or inside one of its zip archives.

#include "resources/generator/Manifest.h"

#include <QImage>
#include <minizip/unzip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bundletest {

inline const std::vector<bundle::ManifestEntry>& manifest()
{
    static const auto entries = bundle::readManifest(APPBOX_MANIFEST);
    return entries;
}

inline std::string path(const std::string& name)
{
    return std::string(APPBOX_BUNDLE_DIR) + "/" + name;
}

using Members = std::map<std::string, std::string>; // name -> bytes

// Every entry of a zip archive with its bytes; nothing when the archive cannot be read.
inline std::optional<Members> readZip(const std::string& file)
{
    unzFile zip = unzOpen64(file.c_str());
    if (!zip)
        return std::nullopt;
    Members members;
    bool ok = true;
    for (int at = unzGoToFirstFile(zip); ok && at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        char name[512] = {};
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK
            && unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok)
            break;
        std::string bytes(info.uncompressed_size, '\0');
        ok = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == int(bytes.size());
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok; // checks the CRC
        members[name] = std::move(bytes);
    }
    unzClose(zip);
    if (!ok)
        return std::nullopt;
    return members;
}

// The members of one of the bundle's archives, read once.
inline const std::optional<Members>& archive(const std::string& name)
{
    static std::map<std::string, std::optional<Members>> archives;
    auto it = archives.find(name);
    if (it == archives.end())
        it = archives.emplace(name, readZip(path(name))).first;
    return it->second;
}

// The bytes of a manifest name (the entry's own name or its variant's), from the bundle
// folder or from inside the entry's archive.
inline std::optional<std::string> bytesOf(const bundle::ManifestEntry& e, const std::string& name)
{
    if (e.archive.empty()) {
        std::ifstream in(path(name), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto& members = archive(e.archive);
    if (!members || !members->count(name))
        return std::nullopt;
    return members->at(name);
}

// The picture of a manifest name (the entry's own or its variant's) decoded as PNG; a null
// image when it is missing or does not decode.
inline QImage pictureOf(const bundle::ManifestEntry& e, const std::string& name)
{
    const std::optional<std::string> bytes = bytesOf(e, name);
    return bytes ? QImage::fromData(QByteArray::fromStdString(*bytes), "PNG") : QImage();
}

} // namespace bundletest
