#pragma once
// Reads resources/manifest.txt: the list of every bundle name the application loads.
// Shared by the bundle generator and the bundle tests; standard library only.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bundle {

enum class EntryKind { Image, Sound, File, Archive };

// How a picture's double-resolution file is named: "name-hd.png" for engine textures,
// "name@2x.png" for the shell's images.
enum class Variant { Hd, At2x };

struct ManifestEntry {
    EntryKind kind = EntryKind::File;
    std::string name;      // file name inside the bundle, relative to its root, or inside `archive`
    std::string archive;   // the zip archive of the bundle holding this entry; empty for bundle files
    int width = 0;         // image canvas in points (pixels of the 1x file)
    int height = 0;
    Variant variant = Variant::Hd;
    double minSeconds = 0; // sound duration bounds
    double maxSeconds = 0;
};

// The double-resolution file name of an image entry.
inline std::string variantName(const ManifestEntry& e)
{
    const std::string::size_type dot = e.name.rfind('.');
    const std::string stem = e.name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : e.name.substr(dot);
    return stem + (e.variant == Variant::Hd ? "-hd" : "@2x") + ext;
}

// "archive.zip:member" -> the entry's archive and member name; "name" -> no archive.
inline void splitArchive(ManifestEntry& e)
{
    const std::string::size_type colon = e.name.find(':');
    if (colon == std::string::npos)
        return;
    e.archive = e.name.substr(0, colon);
    e.name = e.name.substr(colon + 1);
}

// The entry as the manifest names it: "member" or "archive.zip:member".
inline std::string qualifiedName(const ManifestEntry& e)
{
    return e.archive.empty() ? e.name : e.archive + ":" + e.name;
}

// Parses one manifest; throws std::runtime_error naming the line on a malformed entry.
// An archive is declared on its own line ("archive nimbolo.zip") before the entries it holds,
// which name it before their member name ("image nimbolo.zip:heart.png 40 36 2x"). Members lie
// at the archive's top level.
inline std::vector<ManifestEntry> readManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open manifest " + path);
    std::vector<ManifestEntry> entries;
    std::vector<std::string> archives;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string kind;
        ManifestEntry e;
        fields >> kind >> e.name;
        bool ok = !e.name.empty();
        if (kind == "image") {
            std::string variant;
            e.kind = EntryKind::Image;
            ok = ok && static_cast<bool>(fields >> e.width >> e.height >> variant) && e.width > 0 && e.height > 0
                && (variant == "hd" || variant == "2x");
            e.variant = variant == "2x" ? Variant::At2x : Variant::Hd;
        } else if (kind == "sound") {
            e.kind = EntryKind::Sound;
            ok = ok && static_cast<bool>(fields >> e.minSeconds >> e.maxSeconds) && e.minSeconds < e.maxSeconds;
        } else if (kind == "file") {
            e.kind = EntryKind::File;
        } else if (kind == "archive") {
            e.kind = EntryKind::Archive;
            ok = ok && e.name.find(':') == std::string::npos;
            archives.push_back(e.name);
        } else {
            ok = false;
        }
        if (ok && e.kind != EntryKind::Archive) {
            splitArchive(e);
            if (!e.archive.empty()) {
                const bool declared = std::find(archives.begin(), archives.end(), e.archive) != archives.end();
                ok = declared && !e.name.empty() && e.name.find('/') == std::string::npos;
            }
        }
        if (!ok)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": malformed entry: " + line);
        entries.push_back(e);
    }
    return entries;
}

} // namespace bundle
