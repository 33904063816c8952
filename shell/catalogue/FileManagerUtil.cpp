/*
 * Static helpers that build paths under the Documents, Caches and bundle folders, create or remove
 * folders there while ignoring errors, unpack zip archives, decode HTML entities, save images as
 * PNG and sweep leftover temporaries. Path builders join through appendPathComponent, so each join
 * has one slash. Folder helpers check exists before creating, so repeated calls just return the
 * same path. Both unzip entry points share unZipLogged and differ only in the unpack call they
 * pass. removeStaleTemporaries collects its matches during the walk and removes them after it.
 */
#include "shell/catalogue/FileManagerUtil.h"

#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/URLConnection.h"
#include "platform/ZipArchive.h"


#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>


namespace fs = std::filesystem;

namespace {

constexpr const char* kImageRootName = "Documents";

bool exists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as existing; any error
    // reading the status counts as absent.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void makeFolder(const std::string& path) {
    std::error_code ignored;
    fs::create_directories(path, ignored);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains from is not
    // scanned again: replacing "a" with "aa" in "a" gives "aa" and stops.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Opens the archive, runs unpack on it and logs the result; false without a log when it cannot be opened.
bool unZipLogged(const std::string& zipPath, const std::function<bool(ZipArchive&)>& unpack) {
    ZipArchive zip;
    // An archive that cannot be opened returns before any log and without unzipCloseFile.
    if (!zip.unzipOpenFile(zipPath)) return false;
    bool ok = unpack(zip);
    vxLog(ok ? "unzip success............." : "unzip fail................");
    // Closed after the log whether the unpack succeeded or not.
    zip.unzipCloseFile();
    return ok;
}

}  // namespace

std::string FileManagerUtil::getDocumentPath() { return Paths::documentsPath(); }

std::string FileManagerUtil::getCachesPath() { return Paths::cachesPath(); }

std::string FileManagerUtil::getCachesDocumentsPath() {
    // The image root is a folder named "Documents" inside Caches, not the Documents folder itself.
    std::string root = appendPathComponent(getCachesPath(), kImageRootName);
    if (!exists(root)) makeFolder(root);
    return root;
}

std::string FileManagerUtil::createFolder(const std::string& parentPath, const std::string& folderName) {
    std::string path = appendPathComponent(parentPath, folderName);
    if (!exists(path)) makeFolder(path);
    return path;
}

std::string FileManagerUtil::getFileAtMainBundlePath(const std::string& name) {
    return appendPathComponent(Bundle::mainBundle().bundlePath(), name);
}

std::string FileManagerUtil::getFileAtDocumentPath(const std::string& name) {
    return appendPathComponent(getDocumentPath(), name);
}

bool FileManagerUtil::isExistFileAtPath(const std::string& path) { return exists(path); }

bool FileManagerUtil::isExistFileAtFilePath(const std::string& path) { return exists(path); }

void FileManagerUtil::deleteFileOfDocument(const std::string& name) {
    std::string path = getFileAtDocumentPath(name);
    // A missing path returns at once; removal errors are swallowed, so the caller cannot tell if
    // anything was left behind.
    if (!exists(path)) return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool FileManagerUtil::unZipArchiveFile(const std::string& zipPath, const std::string& toPath) {
    return unZipLogged(zipPath, [&toPath](ZipArchive& zip) { return zip.unzipFileTo(toPath, true); });
}

bool FileManagerUtil::unZipArchiveFileToNewFolder(const std::string& zipPath, const std::string& toPath) {
    return unZipLogged(zipPath, [&toPath](ZipArchive& zip) { return zip.unzipFileToNewFolder(toPath); });
}

std::string FileManagerUtil::replaceCodeString(const std::string& text) {
    // Order matters: "&lt;br /&gt;" goes before "&lt;" and "&gt;" would split it. "&amp;" comes
    // after them, so "&amp;lt;" becomes "&lt;" and not "<".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;br /&gt;", "\n"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&lt;", "<"},
        {"&gt;", ">"},          {"&amp;", "&"},   {"&#039;", "'"}, {"&#39;", "'"},
    };
    std::string out = text;
    for (const auto& [from, to] : kEntities) out = replaceAll(std::move(out), from, to);
    return out;
}

std::string FileManagerUtil::getCachesDocumentsAdImgPath(const std::string& language) {
    // Joined with plain "/" and not created, unlike getCachesDocumentsPath, which it calls and
    // which does create the root.
    return getCachesDocumentsPath() + "/" + language + "/ad-img";
}

std::string FileManagerUtil::createFolder(const std::string& name) {
    return createFolder(getDocumentPath(), name);
}

bool FileManagerUtil::isExistFileAtDocument(const std::string& name) { return exists(getFileAtDocumentPath(name)); }

bool FileManagerUtil::isExistFileAtMainBundle(const std::string& name) {
    return exists(getFileAtMainBundlePath(name));
}

bool FileManagerUtil::saveImage(const Ref<Image>& image, const std::string& path, const std::string& name) {
    if (!image) return false;
    std::vector<uint8_t> png = image->pngRepresentation();
    // An image that encodes to no PNG bytes fails without a log.
    if (png.empty()) return false;
    // AtomicFile::write answers error text, empty on success, which decides both the log and the
    // result.
    const std::string error = AtomicFile::write(appendPathComponent(path, name), png, "save");
    if (!error.empty()) vxLog("%s", error.c_str());
    return error.empty();
}

std::string FileManagerUtil::saveImageToDocuments(const Ref<Image>& image, const std::string& path,
                                                  const std::string& name) {
    saveImage(image, createFolder(path), name);
    return appendPathComponent(path, name);
}

std::string FileManagerUtil::getUTF8URLString(const std::string& text) { return addingPercentEscapes(text); }

std::string FileManagerUtil::appendPathComponent(const std::string& base, const std::string& component) {
    // Leading slashes of component are dropped, so "a" and "/a" join alike. Example: base "/x/",
    // component "//y": skip is 2, head trims to "/x", result "/x/y". A base of "/" gives "/y".
    size_t skip = component.find_first_not_of('/');
    if (skip == std::string::npos) return base;
    std::string head = base;
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    return head + (head == "/" ? "" : "/") + component.substr(skip);
}

int FileManagerUtil::removeStaleTemporaries(const std::string& folder) {
    std::error_code error;
    std::vector<fs::path> stale;
    // One error_code serves the whole walk, so any failure, including a failed symlink_status
    // below, ends the loop early.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!AtomicFile::isLeftBehind(it->path().filename().string())) continue;
        const fs::file_type type = it->symlink_status(error).type();
        // Skipping the folder's contents avoids visiting entries that remove_all will delete with
        // it.
        if (type == fs::file_type::directory) it.disable_recursion_pending();  // an unpack folder goes whole
        // Only regular files and folders are collected; links and other kinds are left in place.
        if (type == fs::file_type::regular || type == fs::file_type::directory) stale.push_back(it->path());
    }
    int removed = 0;
    // Removal waits until the walk is over, so nothing is deleted under the running iterator.
    for (const fs::path& path : stale) {
        const std::uintmax_t gone = fs::remove_all(path, error);
        // Each entry counts once, however many files remove_all deleted under it.
        removed += !error && gone > 0 ? 1 : 0;
    }
    if (removed > 0) vxLog("Removed %d temporary files left by an interrupted unpack, download or save", removed);
    return removed;
}
