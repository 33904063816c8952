#pragma once
// Unpacks zip archives (minizip). Archives may come from outside (downloads, data other
// applications wrote), so every entry name is checked before anything is written: an absolute
// name, a drive prefix, a backslash, a ".." component or a symbolic-link entry fails the whole
// unpack, and no existing link inside the target folder is followed. Files are written to a
// temporary name and renamed into place, so a file is either the old one or the whole new one.
#include <string>

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Opens the archive; false when it is missing or not a zip archive.
    bool unzipOpenFile(const std::string& path);
    /// Unpacks every entry into folder (created when missing); existing files are replaced when
    /// overwrite is set and kept otherwise. False when no archive is open, an entry name is refused
    /// (nothing is written then), an entry is encrypted or corrupt, or a file cannot be written
    /// (entries written before stay).
    bool unzipFileTo(const std::string& folder, bool overwrite);
    /// Closes the archive; false when none was open.
    bool unzipCloseFile();

    /// The entry name as a safe relative path ("a/./b//c" gives "a/b/c"), or "" when it is refused.
    static std::string safeEntryPath(const std::string& entryName);

private:
    bool checkEntries();
    bool extractCurrent(const std::string& folder, bool overwrite);

    void* zip_ = nullptr;  // the minizip unzFile of the open archive
};
