/*
 * Unpacks a minizip archive in two passes over its central directory. checkEntries reads every
 * entry header first and refuses the whole archive on an unsafe name, a symbolic link, or an entry
 * count or declared size over InputLimits, so nothing is written then. unzipFileTo then walks the
 * entries again, and extractCurrent writes each one to a temporary file and renames it into place,
 * while copyEntry holds the inflated bytes to the declared size. unzipFileToNewFolder unpacks into
 * a staging folder and renames that whole folder into place. The open unzFile in zip_ is the only
 * state the methods share, and both passes move its current-entry position.
 */
#include "platform/ZipArchive.h"

#include "platform/AtomicFile.h"
#include "platform/InputLimits.h"
#include "platform/Log.h"

#include <minizip/unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMadeOnUnix = 3;       // "version made by" host system of a Unix archiver
constexpr unsigned long kEncrypted = 1;   // general purpose flag bit 0

struct Entry {
    std::string name;       // as stored
    bool encrypted = false;
    bool symlink = false;
    uint64_t size = 0;      // uncompressed bytes, as the central directory declares
};

// The current entry's name and attributes, or nothing when minizip cannot read them.
std::optional<Entry> currentEntry(unzFile zip) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
    std::vector<char> name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    Entry e;
    e.name.assign(name.data(), info.size_filename);  // an embedded NUL stays and is refused
    e.encrypted = (info.flag & kEncrypted) != 0;
    // The Unix mode sits in the top 16 bits of the external attributes. It counts as a mode only
    // when the high byte of version-made-by names a Unix host, so attribute bits from other
    // archivers cannot mark an entry as a link.
    const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
    e.symlink = (info.version >> 8) == kMadeOnUnix && S_ISLNK(mode);
    e.size = info.uncompressed_size;
    return e;
}

bool isDriveName(const std::string& component) {
    // True for a letter followed by a colon, such as "C:" or "z:"; "C:x" and "1:" are not drive
    // names.
    return component.size() == 2 && std::isalpha(static_cast<unsigned char>(component[0])) && component[1] == ':';
}

// Walks from folder down to the parent of relative, creating missing folders; false when a part
// is a link or not a folder.
bool makeParents(const fs::path& folder, const fs::path& relative) {
    fs::path at = folder;
    // For "a/b/c.txt" the walk visits folder/a and then folder/a/b. A name with no folder part
    // walks nothing and answers true.
    for (const fs::path& part : relative.parent_path()) {
        at /= part;
        std::error_code error;
        // symlink_status does not follow links, so a link to a folder counts as not a folder and
        // ends the walk, rather than letting later files land outside folder.
        fs::file_status st = fs::symlink_status(at, error);
        if (st.type() == fs::file_type::not_found) {
            // A false answer with no error is taken as a folder that already exists, for instance
            // one made by a concurrent unpack, and the walk goes on.
            if (!fs::create_directory(at, error) && error) return false;
            continue;
        }
        if (error || st.type() != fs::file_type::directory) return false;
    }
    return true;
}

// Logs why entry is not unpacked; answers false.
bool refuse(const Entry& entry, const std::string& why) {
    vxLog("ZipArchive: refused the entry \"%s\": %s", entry.name.c_str(), why.c_str());
    return false;
}

// Copies the open entry's bytes to fd; false (logged) on a read or write error, or when the entry
// inflates to more than its declared size (which the limits were checked against).
bool copyEntry(unzFile zip, int fd, const Entry& entry) {
    std::vector<char> buffer(64 * 1024);
    for (uint64_t total = 0;;) {
        int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got == 0) return true;
        if (got < 0) return refuse(entry, "its data cannot be inflated (error " + std::to_string(got) + ")");
        // The running total is checked before writing, so no byte past the declared size reaches
        // fd. With 100 bytes declared, reads of 64 and then 66 bytes are refused at the second,
        // and only the first 64 bytes are written.
        total += static_cast<uint64_t>(got);
        if (total > entry.size)
            return refuse(entry, "it inflates beyond its declared " + std::to_string(entry.size) + " bytes");
        // write may take fewer bytes than asked, so the loop sends the rest again. An interrupted
        // write is retried, and any other failure, or a write of nothing, gives up.
        for (int done = 0; done < got;) {
            ssize_t wrote = ::write(fd, buffer.data() + done, static_cast<size_t>(got - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return refuse(entry, std::string("it cannot be written: ") + std::strerror(errno));
            done += static_cast<int>(wrote);
        }
    }
}

// Renames the unpacked folder staging to target; true as well, with staging left to its caller,
// when another unpack already put target in place.
bool moveIntoPlace(const fs::path& staging, const fs::path& target) {
    // rename replaces an empty target folder but fails with EEXIST or ENOTEMPTY when the target
    // holds entries. A target that is then a real folder, not a link, is taken as another unpack's
    // finished result.
    if (::rename(staging.c_str(), target.c_str()) == 0) return true;
    const int why = errno;
    std::error_code error;
    if ((why == EEXIST || why == ENOTEMPTY) && fs::symlink_status(target, error).type() == fs::file_type::directory)
        return true;
    vxLog("ZipArchive: the unpacked folder cannot be moved to \"%s\": %s", target.c_str(), std::strerror(why));
    return false;
}

}  // namespace

ZipArchive::~ZipArchive() { unzipCloseFile(); }

bool ZipArchive::unzipOpenFile(const std::string& path) {
    // Any archive already open is closed first, so one object holds at most one archive.
    unzipCloseFile();
    std::error_code error;
    // A size that cannot be read, such as for a missing file, is not refused here; unzOpen64 then
    // fails and the answer is false.
    const uintmax_t bytes = fs::file_size(path, error);
    if (!error && bytes > InputLimits::kMaxArchiveFileBytes) {
        vxLog("ZipArchive: refused \"%s\": %ju bytes are over the limit", path.c_str(), bytes);
        return false;
    }
    zip_ = unzOpen64(path.c_str());
    return zip_ != nullptr;
}

bool ZipArchive::unzipCloseFile() {
    if (!zip_) return false;
    unzClose(static_cast<unzFile>(zip_));
    zip_ = nullptr;
    return true;
}

void ZipArchive::setAfterEachEntry(std::function<void()> afterEachEntry) { afterEachEntry_ = std::move(afterEachEntry); }

std::string ZipArchive::safeEntryPath(const std::string& entryName) {
    // Refuses before splitting: an empty name, an embedded NUL, any backslash or a leading slash
    // gives "".
    if (entryName.empty() || entryName.find('\0') != std::string::npos || entryName.find('\\') != std::string::npos ||
        entryName.front() == '/')
        return {};
    std::string out;
    size_t start = 0;
    // i runs one past the end so the last part is handled too. "a/./b//c/" splits into a, ., b,
    // empty, c and empty; the empty and "." parts are dropped, giving "a/b/c". A drive name is
    // refused only as the first kept part, so "./C:/x" is refused but "x/C:" is kept. A name of
    // only dots and slashes, such as "./", ends empty and so is refused.
    for (size_t i = 0; i <= entryName.size(); ++i) {
        if (i < entryName.size() && entryName[i] != '/') continue;
        std::string part = entryName.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || (out.empty() && isDriveName(part))) return {};
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

bool ZipArchive::unzipFileTo(const std::string& folder, bool overwrite) {
    unzFile zip = static_cast<unzFile>(zip_);
    // checkEntries walks every header first, so a refused name or an over-limit archive fails
    // before the folder is even created.
    if (!zip || !checkEntries()) return false;
    std::error_code error;
    // The error is ignored here; is_directory decides, so an existing folder is accepted and a
    // file at that path is refused.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) return false;
    // A failed step to the next entry ends the unpack as false, and the entries written so far
    // stay. afterEachEntry_ also runs after folders and after existing files that are kept,
    // because extractCurrent answers true for them.
    for (int at = unzGoToFirstFile(zip); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip)) {
        if (at != UNZ_OK || !extractCurrent(folder, overwrite)) return false;
        if (afterEachEntry_) afterEachEntry_();
    }
    return true;
}

bool ZipArchive::unzipFileToNewFolder(const std::string& folder) {
    fs::path target(folder);
    if (!target.has_filename()) target = target.parent_path();  // "a/b/" names "a/b"
    std::error_code error;
    // symlink_status makes a dangling link at the target count as existing, and an empty folder
    // string leaves an empty target; both refuse the unpack.
    if (target.empty() || fs::symlink_status(target, error).type() != fs::file_type::not_found) {
        vxLog("ZipArchive: \"%s\" is not a new folder, nothing unpacked", folder.c_str());
        return false;
    }
    std::string staging;
    fs::create_directories(target.parent_path(), error);
    if (!AtomicFile::makeTemporaryFolder(target.string(), "unzipping", staging)) {
        vxLog("ZipArchive: no folder can be made beside \"%s\": %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // overwrite is true because staging is new and empty. moveIntoPlace runs only when every entry
    // unpacked, so a failed unpack never renames a partial folder.
    const bool ok = unzipFileTo(staging, true) && moveIntoPlace(staging, target);
    // This also discards the staging copy when moveIntoPlace found another unpack's folder already
    // at target.
    fs::remove_all(staging, error);  // gone once moved into place
    return ok;
}

// Reads every entry's name, attributes and size before anything is written: the entry count and
// the declared sizes are held to the archive limits.
bool ZipArchive::checkEntries() {
    unzFile zip = static_cast<unzFile>(zip_);
    size_t count = 0;
    uint64_t total = 0;
    for (int at = unzGoToFirstFile(zip); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip)) {
        std::optional<Entry> e = at == UNZ_OK ? currentEntry(zip) : std::nullopt;
        if (!e) {
            vxLog("ZipArchive: refused the archive: an entry's header cannot be read");
            return false;
        }
        if (e->symlink || safeEntryPath(e->name).empty()) {
            vxLog("ZipArchive: refused the entry \"%s\"", e->name.c_str());
            return false;
        }
        // The count is checked before the sizes, so an archive with one entry too many is refused
        // when that extra entry's header is read.
        if (++count > InputLimits::kMaxArchiveEntries) {
            vxLog("ZipArchive: refused the archive: more than %zu entries", InputLimits::kMaxArchiveEntries);
            return false;
        }
        // total is summed before the test. An entry whose declared size is over the per-entry
        // limit fails the first comparison, whatever total became.
        total += e->size;
        if (e->size > InputLimits::kMaxArchiveEntryBytes || total > InputLimits::kMaxArchiveTotalBytes) {
            vxLog("ZipArchive: refused the entry \"%s\": %llu bytes take the archive over its size limits",
                  e->name.c_str(), static_cast<unsigned long long>(e->size));
            return false;
        }
    }
    return true;
}

bool ZipArchive::extractCurrent(const std::string& folder, bool overwrite) {
    unzFile zip = static_cast<unzFile>(zip_);
    // This runs only after checkEntries passed, so the name is known to be safe and non-empty,
    // which back() below relies on.
    std::optional<Entry> e = currentEntry(zip);
    if (!e) {
        vxLog("ZipArchive: an entry's header cannot be read");
        return false;
    }
    // Encryption is checked only here, so entries written before an encrypted one stay on disk.
    if (e->encrypted) return refuse(*e, "it is encrypted");
    const fs::path relative = safeEntryPath(e->name);
    const bool isFolder = e->name.back() == '/';
    // For a folder entry such as "a/b/" (relative "a/b"), adding a dummy last part makes
    // makeParents create a/b itself, not only a.
    if (!makeParents(folder, isFolder ? relative / "x" : relative))
        return refuse(*e, "a part of its folder is a link or a file, or cannot be made");
    if (isFolder) return true;
    const fs::path destination = fs::path(folder) / relative;
    std::error_code error;
    fs::file_status st = fs::symlink_status(destination, error);
    if (st.type() == fs::file_type::directory) return refuse(*e, "a folder stands where it goes");
    // With overwrite off, an existing file is kept and its data is never opened. With overwrite
    // on, rename replaces whatever name is at the destination, a link included, rather than
    // writing through it.
    if (st.type() != fs::file_type::not_found && !overwrite) return true;

    if (unzOpenCurrentFile(zip) != UNZ_OK) return refuse(*e, "its data cannot be opened");
    std::string temporary;
    int fd = AtomicFile::openTemporary(destination.string(), "unzip", temporary);
    if (fd < 0) refuse(*e, std::string("no file can be made for it: ") + std::strerror(errno));
    // The close below runs even when no temporary file could be made, so minizip's current entry
    // is always closed.
    bool ok = fd >= 0 && copyEntry(zip, fd, *e);
    // minizip stops reading at the declared size, so an entry that inflates further shows here, as a CRC mismatch.
    const int closed = unzCloseCurrentFile(zip);
    if (closed == UNZ_CRCERROR)
        refuse(*e, "its data does not match the CRC of its declared " + std::to_string(e->size) +
                       " bytes (corrupt, or it inflates beyond them)");
    ok = closed == UNZ_OK && ok;
    // A close that fails also fails the entry.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), destination.c_str()) != 0)
        ok = refuse(*e, std::string("it cannot be moved into place: ") + std::strerror(errno));
    // On any failure the temporary file is removed, and the destination keeps its earlier file, if
    // any.
    if (!ok && fd >= 0) ::unlink(temporary.c_str());
    return ok;
}
