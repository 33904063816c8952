#pragma once
// Reads resources/manifest.txt: the list of every bundle name the application loads.
// Shared by the bundle generator and the bundle tests; standard library only.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bundle {

enum class EntryKind { Image, Sound, File };

// How a picture's double-resolution file is named: "name-hd.png" for engine textures,
// "name@2x.png" for the shell's images.
enum class Variant { Hd, At2x };

struct ManifestEntry {
    EntryKind kind = EntryKind::File;
    std::string name;      // file name inside the bundle, relative to its root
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

// Parses one manifest; throws std::runtime_error naming the line on a malformed entry.
inline std::vector<ManifestEntry> readManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open manifest " + path);
    std::vector<ManifestEntry> entries;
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
        } else {
            ok = false;
        }
        if (!ok)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": malformed entry: " + line);
        entries.push_back(e);
    }
    return entries;
}

} // namespace bundle
