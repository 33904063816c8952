/*
 * Resolves resource paths against the main bundle and, at content scale 2, swaps in a "-hd"
 * variant when one exists on disk; it also strips such suffixes and reads a whole file into
 * memory. The VXPath helpers ignore trailing slashes and find an extension dot only inside the
 * last component. fullPathFromRelativePath looks up relative paths in the bundle by folder and
 * name, keeps the input when the bundle has none, then passes the result to
 * getDoubleResolutionImage.
 */
#include "engine/core/VXFileUtils.h"

#include "engine/core/VXDirector.h"
#include "platform/Bundle.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
// The bundle's path of a resource in a folder of the bundle; empty when it has none.
std::string bundlePathForResource(const std::string& name, const std::string& directory) {
    return Bundle::mainBundle().pathForResource(name, "", directory);
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::string withoutTrailingSlashes(const std::string& path) {
    // When the path is empty or all slashes there is no such position, so "///" becomes "/" and ""
    // stays "".
    size_t end = path.find_last_not_of('/');
    return end == std::string::npos ? path.substr(0, std::min<size_t>(path.size(), 1)) : path.substr(0, end + 1);
}

// Where the last component starts: after the last "/" (trailing ones ignored).
size_t lastComponentStart(const std::string& trimmed) {
    size_t slash = trimmed.rfind('/');
    // The root "/" counts as its own last component, starting at 0.
    return slash == std::string::npos || trimmed == "/" ? 0 : slash + 1;
}

// The position of the extension's dot inside the last component, or npos.
size_t extensionDot(const std::string& trimmed) {
    size_t dot = trimmed.rfind('.');
    size_t start = lastComponentStart(trimmed);
    // A dot before the component or at its first character is no extension: ".profile" and "a.b/c"
    // have none.
    return dot == std::string::npos || dot <= start ? std::string::npos : dot;
}
}  // namespace

namespace VXPath {
std::string lastPathComponent(const std::string& path) {
    std::string trimmed = withoutTrailingSlashes(path);
    return trimmed.substr(lastComponentStart(trimmed));
}

std::string deletingLastPathComponent(const std::string& path) {
    std::string trimmed = withoutTrailingSlashes(path);
    size_t slash = trimmed.rfind('/');
    // "file" has no parent and gives ""; the root stays "/".
    if (slash == std::string::npos || trimmed == "/") return trimmed == "/" ? "/" : "";
    // "/a" gives "/", and "dir/a.png" gives "dir".
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

std::string pathExtension(const std::string& path) {
    std::string trimmed = withoutTrailingSlashes(path);
    size_t dot = extensionDot(trimmed);
    return dot == std::string::npos ? "" : trimmed.substr(dot + 1);
}

std::string deletingPathExtension(const std::string& path) {
    std::string trimmed = withoutTrailingSlashes(path);
    size_t dot = extensionDot(trimmed);
    return dot == std::string::npos ? trimmed : trimmed.substr(0, dot);
}

std::string appendingPathExtension(const std::string& path, const std::string& ext) {
    std::string trimmed = withoutTrailingSlashes(path);
    return ext.empty() ? trimmed : trimmed + "." + ext;
}

// A leading '~' also counts as absolute, so such paths skip the bundle lookup.
bool isAbsolutePath(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '~'); }
}  // namespace VXPath

std::string VXFileUtils::fullPathFromRelativePath(const std::string& path) {
    std::string kept = path;
    if (!VXPath::isAbsolutePath(path)) {
        std::string found = bundlePathForResource(VXPath::lastPathComponent(path), VXPath::deletingLastPathComponent(path));
        if (!found.empty()) kept = found;
    }
    return getDoubleResolutionImage(kept);
}

std::string VXFileUtils::getDoubleResolutionImage(const std::string& path) {
    // Only a factor of exactly 2 looks for "-hd" files.
    if (vxContentScaleFactor() != 2.0f) return path;
    std::string base = VXPath::deletingPathExtension(path);
    // A name that already holds "-hd" anywhere is used as given.
    if (VXPath::lastPathComponent(base).find("-hd") != std::string::npos) return path;
    std::string ext = VXPath::pathExtension(path);
    // Compressed files keep their inner extension: "bg.pvr.vxz" gives base "bg" and extension
    // "pvr.vxz", so the candidate is "bg-hd.pvr.vxz".
    if (ext == "vxz" || ext == "gz") {
        std::string inner = VXPath::pathExtension(base);
        if (!inner.empty()) {
            ext = inner + "." + ext;
            base = VXPath::deletingPathExtension(base);
        }
    }
    std::string candidate = VXPath::appendingPathExtension(base + "-hd", ext);
    // Without that file on disk the path comes back unchanged.
    return fileExists(candidate) ? candidate : path;
}

std::string removeRetinaSuffixFromPath(const std::string& path) {
    if (vxContentScaleFactor() != 2.0f) return path;
    size_t start = lastComponentStart(withoutTrailingSlashes(path));
    std::string name = path.substr(start);
    if (name.find("-hd") == std::string::npos) return path;
    // Every "-hd" in the last component goes: "a-hd-hd.png" becomes "a.png".
    for (size_t at = name.find("-hd"); at != std::string::npos; at = name.find("-hd", at)) name.erase(at, 3);
    return path.substr(0, start) + name;
}

// Answers the byte count and hands over a malloc'd buffer for the caller to free. It answers -1
// and leaves *out null on a null path, a file that won't open, an unknown or over-INT32_MAX
// length, or a short read.
int32_t readWholeFile(const char* path, unsigned char** out) {
    *out = nullptr;
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return -1;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    unsigned char* buffer = nullptr;
    bool ok = length >= 0 && length <= INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        // One extra byte so that even an empty file asks for a nonzero allocation.
        buffer = static_cast<unsigned char*>(std::malloc(size_t(length) + 1));
        ok = buffer && std::fread(buffer, 1, size_t(length), file) == size_t(length);
    }
    std::fclose(file);
    if (!ok) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return int32_t(length);
}
