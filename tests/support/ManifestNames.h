#pragma once
// The bundle's manifest (resources/manifest.txt) as the game tests read it: each picture and
// sound with the heading of the manifest section it is listed under.
#include "tests/support/SourceDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct ManifestName {
    std::string kind;     // "image", "sound" or "file"
    std::string name;     // the bundle name
    int width = 0;        // an image's canvas in points
    int height = 0;
    std::string section;  // the heading above it, without "# "
};

/// Every entry of the source tree's manifest, in its order.
inline std::vector<ManifestName> manifestNames() {
    const auto path = std::filesystem::path(kAppBoxSourceDir) / "resources/manifest.txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<ManifestName> names;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) {
            section = line.substr(2);
            continue;
        }
        std::istringstream fields(line);
        ManifestName entry;
        if (!(fields >> entry.kind >> entry.name)) continue;
        if (entry.kind == "image") fields >> entry.width >> entry.height;
        entry.section = section;
        names.push_back(entry);
    }
    return names;
}
