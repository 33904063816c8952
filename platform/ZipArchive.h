#pragma once
// Unpacks zip archives (minizip). Archives may come from outside (downloads, data other
// applications wrote), so every entry name is checked before anything is written: an absolute
// name, a drive prefix, a backslash, a ".." component or a symbolic-link entry fails the whole
// unpack, and no existing link inside the target folder is followed. Files are written to a
// temporary name and renamed into place, so a file is either the old one or the whole new one.
// The archive's file size, entry count and uncompressed sizes are held to platform/InputLimits.h
// before anything is written, and no entry may inflate beyond the size it declares.
#include <functional>
#include <string>

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Opens the archive; false when it is missing, not a zip archive or over the archive file size limit.
    bool unzipOpenFile(const std::string& path);
    /// Unpacks every entry into folder (created when missing); existing files are replaced when
    /// overwrite is set and kept otherwise. False when no archive is open, an entry name is refused or
    /// the entries break the count or size limits (nothing is written then), an entry is encrypted,
    /// corrupt or larger than it declared, or a file cannot be written (entries written before stay).
    bool unzipFileTo(const std::string& folder, bool overwrite);
    /// Unpacks every entry into folder, which must not exist yet, so that it appears only whole:
    /// the entries go into a new folder "<folder>.unzipping-<pid>-<n>" beside it (AtomicFile's
    /// names, so a start-up sweep can remove what a killed unpack left), which is renamed to folder
    /// once every entry is written. When another unpack put folder in place meanwhile, this copy is
    /// discarded and the answer is true. False, with folder still missing and nothing left beside
    /// it, when folder exists or the unpack fails.
    bool unzipFileToNewFolder(const std::string& folder);
    /// Closes the archive; false when none was open.
    bool unzipCloseFile();
    /// Calls afterEachEntry each time an entry has been unpacked (tests run another unpack there); none by default.
    void setAfterEachEntry(std::function<void()> afterEachEntry);

    /// The entry name as a safe relative path ("a/./b//c" gives "a/b/c"), or "" when it is refused.
    static std::string safeEntryPath(const std::string& entryName);

private:
    bool checkEntries();
    bool extractCurrent(const std::string& folder, bool overwrite);

    void* zip_ = nullptr;                   // the minizip unzFile of the open archive
    std::function<void()> afterEachEntry_;  // called after every unpacked entry, when set
};
