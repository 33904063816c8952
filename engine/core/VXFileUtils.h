#pragma once
// Resource names to bundle paths, with the double-resolution ("-hd") rule, and whole-file reading.
#include <cstdint>
#include <string>

class VXFileUtils {
public:
    /// An absolute path is kept; otherwise the bundle's resource of that name (in the folder
    /// the path names), or the path itself when the bundle has none. Then the "-hd" rule.
    static std::string fullPathFromRelativePath(const std::string& path);
    /// At content scale 2, name-hd.ext in place of name.ext when that file exists (x.pvr.gz
    /// and x.pvr.vxz try x-hd.pvr.gz and x-hd.pvr.vxz); otherwise the path unchanged.
    static std::string getDoubleResolutionImage(const std::string& path);
};

/// The texture key of a path: at content scale 2 every "-hd" in its last component is removed.
std::string removeRetinaSuffixFromPath(const std::string& path);

/// Reads a whole file into a new heap buffer that the caller frees with free(); answers its
/// length, or -1 with *out null when it cannot be opened or fully read (or exceeds 2 GB).
int32_t readWholeFile(const char* path, unsigned char** out);

// Path text helpers with the platform's rules ("a/b.pvr.gz": last component "b.pvr.gz",
// extension "gz"); a trailing "/" is ignored.
namespace VXPath {
std::string lastPathComponent(const std::string& path);
std::string deletingLastPathComponent(const std::string& path);
std::string pathExtension(const std::string& path);
std::string deletingPathExtension(const std::string& path);
std::string appendingPathExtension(const std::string& path, const std::string& ext);
bool isAbsolutePath(const std::string& path);
}  // namespace VXPath
