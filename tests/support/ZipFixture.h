#pragma once
// Zip archives written in code for tests (minizip), and whole-file reads.
#include "tests/platform/PlatformTestSupport.h"

#include <minizip/zip.h>

#include <fstream>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

/// One zip member: its stored name and bytes; a symlink member stores its target as the bytes.
struct ZipMember {
    std::string name;
    std::string bytes;
    bool symlink = false;
};

/// Writes the members as a zip archive at path; false when minizip fails.
inline bool writeZip(const std::string& path, const std::vector<ZipMember>& members) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipMember& m : members) {
        zip_fileinfo info{};
        if (m.symlink) info.external_fa = static_cast<uLong>(0120777) << 16;
        // "version made by" a Unix archiver (host 3, version 2.0), so the mode bits are read
        ok = ok && zipOpenNewFileInZip4_64(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                           nullptr, 0, (3 << 8) | 20, 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, m.bytes.data(), static_cast<unsigned>(m.bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

/// The bytes of a zip archive of one entry with the uncompressed size its local header and central
/// directory declare replaced by size (an entry that inflates beyond it when size is smaller).
inline std::string withDeclaredSize(std::string zip, uint32_t size) {
    const std::pair<const char*, size_t> fields[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
    for (const auto& [signature, offset] : fields) {
        const size_t at = zip.find(signature);
        for (int i = 0; i < 4 && at != std::string::npos; ++i) zip[at + offset + i] = char(size >> (8 * i));
    }
    return zip;
}


