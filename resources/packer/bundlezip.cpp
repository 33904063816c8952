// Packs the bundle's zip archives from the manifest: every entry that names an archive
// ("image nimbolo.zip:heart.png ...") goes into that archive at its top level, pictures with
// their double-size variant.
//   bundlezip <manifest> <bundle folder> <source folder>...
//   bundlezip --folder <archive.zip> <folder>
// Each member is taken from the first source folder that holds <folder>/<archive>/<member>
// or <folder>/<member>. Archives are written with fixed dates, so the same members give the
// same bytes, and a file whose bytes would not change is left untouched. With --folder, every file
// under the folder goes into the archive at its path relative to the folder (seed archives whose
// members lie in subfolders).

#include "resources/generator/Manifest.h"

#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<fs::path> findMember(const std::vector<fs::path>& sources, const std::string& archive,
    const std::string& member)
{
    for (const auto& dir : sources) {
        for (const fs::path& candidate : { dir / archive / member, dir / member })
            if (fs::is_regular_file(candidate))
                return candidate;
    }
    return std::nullopt;
}

// Writes the members (name -> file) as a zip at `out`; false when a member cannot be read or written.
bool writeZip(const fs::path& out, const std::map<std::string, fs::path>& members)
{
    zipFile zip = zipOpen64(out.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, file] : members) {
        const auto bytes = readAll(file);
        if (!bytes) {
            std::fprintf(stderr, "bundlezip: cannot read %s\n", file.c_str());
            ok = false;
            break;
        }
        zip_fileinfo info {};
        info.tmz_date.tm_year = 2013;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        ok = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                 Z_BEST_COMPRESSION, bytes->size() >= 0xffffffffu)
                == ZIP_OK
            && zipWriteInFileInZip(zip, bytes->data(), static_cast<unsigned>(bytes->size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok) {
            std::fprintf(stderr, "bundlezip: cannot add %s to %s\n", name.c_str(), out.c_str());
            break;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Packs one archive into `out`, replacing it only when the bytes differ.
bool pack(const fs::path& out, const std::map<std::string, fs::path>& members)
{
    const fs::path temporary = out.string() + ".tmp";
    if (!writeZip(temporary, members)) {
        fs::remove(temporary);
        return false;
    }
    if (readAll(temporary) == readAll(out)) {
        fs::remove(temporary);
        return true;
    }
    std::error_code error;
    fs::rename(temporary, out, error);
    return !error;
}

// Every regular file under `folder`, by its relative path with "/" separators.
std::map<std::string, fs::path> folderMembers(const fs::path& folder)
{
    std::map<std::string, fs::path> members;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            members[fs::relative(entry.path(), folder).generic_string()] = entry.path();
    }
    return members;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--folder") {
        std::error_code error;
        if (!fs::is_directory(argv[3], error)) {
            std::fprintf(stderr, "bundlezip: no folder %s\n", argv[3]);
            return 1;
        }
        fs::create_directories(fs::path(argv[2]).parent_path());
        return pack(argv[2], folderMembers(argv[3])) ? 0 : 1;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: bundlezip <manifest> <bundle folder> <source folder>...\n"
                             "       bundlezip --folder <archive.zip> <folder>\n");
        return 2;
    }
    std::vector<bundle::ManifestEntry> entries;
    try {
        entries = bundle::readManifest(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundlezip: %s\n", e.what());
        return 1;
    }
    const fs::path bundleDir = argv[2];
    const std::vector<fs::path> sources(argv + 3, argv + argc);

    std::map<std::string, std::map<std::string, fs::path>> archives;
    int failures = 0;
    for (const auto& e : entries) {
        if (e.kind == bundle::EntryKind::Archive) {
            archives[e.name];
            continue;
        }
        if (e.archive.empty())
            continue;
        std::vector<std::string> names { e.name };
        if (e.kind == bundle::EntryKind::Image)
            names.push_back(bundle::variantName(e));
        for (const auto& name : names) {
            const auto file = findMember(sources, e.archive, name);
            if (!file) {
                std::fprintf(stderr, "bundlezip: no file for %s:%s\n", e.archive.c_str(), name.c_str());
                ++failures;
                continue;
            }
            archives[e.archive][name] = *file;
        }
    }
    if (failures)
        return 1;
    fs::create_directories(bundleDir);
    for (const auto& [archive, members] : archives) {
        if (!pack(bundleDir / archive, members)) {
            std::fprintf(stderr, "bundlezip: cannot write %s\n", archive.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
