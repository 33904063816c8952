#pragma once
// Folders and files of the shell: the Documents and Caches folders, the image root
// (<Caches>/Documents), existence checks, archive unpacking and HTML entity decoding. Class
// operations only; folder creation and removal ignore errors.
#include "platform/Object.h"

#include <string>

class Image;

class FileManagerUtil {
public:
    FileManagerUtil() = delete;

    /// The Documents folder.
    static std::string getDocumentPath();
    /// The Caches folder.
    static std::string getCachesPath();
    /// The image root <Caches>/Documents; created when missing.
    static std::string getCachesDocumentsPath();
    /// parentPath + "/" + folderName; the folder is created when nothing exists there.
    static std::string createFolder(const std::string& parentPath, const std::string& folderName);
    /// The bundle folder + "/" + name.
    static std::string getFileAtMainBundlePath(const std::string& name);
    /// The Documents folder + "/" + name.
    static std::string getFileAtDocumentPath(const std::string& name);
    /// True when something (file, folder or link) exists at path.
    static bool isExistFileAtPath(const std::string& path);
    /// The same check as isExistFileAtPath.
    static bool isExistFileAtFilePath(const std::string& path);
    /// Removes Documents/<name> (a file or a whole folder) when it exists.
    static void deleteFileOfDocument(const std::string& name);
    /// Unpacks the zip archive into the folder, overwriting existing files. False without a log
    /// when the archive cannot be opened; otherwise logs "unzip success............." or
    /// "unzip fail................". An entry that would land outside the folder fails the whole
    /// unpack before anything is written.
    static bool unZipArchiveFile(const std::string& zipPath, const std::string& toPath);
    /// The same for a folder that does not exist yet, which appears only once every entry is
    /// unpacked: a failed or killed unpack leaves it missing, so the next attempt starts afresh.
    static bool unZipArchiveFileToNewFolder(const std::string& zipPath, const std::string& toPath);
    /// The text with the HTML entities &lt;br /&gt;, &quot;, &nbsp;, &lt;, &gt;, &amp;, &#039; and
    /// &#39; replaced in that order, each over the result of the one before.
    static std::string replaceCodeString(const std::string& text);

    /// Image root + "/<language>/ad-img".
    static std::string getCachesDocumentsAdImgPath(const std::string& language);
    /// Documents/<name>, created when missing.
    static std::string createFolder(const std::string& name);
    /// True when Documents/<name> exists.
    static bool isExistFileAtDocument(const std::string& name);
    /// True when bundle/<name> exists.
    static bool isExistFileAtMainBundle(const std::string& name);
    /// Writes the image as PNG to path/name, replacing the file atomically; false when it cannot.
    static bool saveImage(const Ref<Image>& image, const std::string& path, const std::string& name);
    /// Writes the image as PNG to Documents/<path>/<name> (creating the folder) and answers the
    /// relative path "<path>/<name>", whatever the write result.
    static std::string saveImageToDocuments(const Ref<Image>& image, const std::string& path, const std::string& name);
    /// The text with URL percent escapes added (UTF-8).
    static std::string getUTF8URLString(const std::string& text);

    /// Removes the temporaries an interrupted unpack, download or save left under folder (at any
    /// depth, links not followed): files and unpack folders named "<name>.<kind>-<pid>-<n>"
    /// (AtomicFile's names) whose process is no longer running, a folder with all it holds.
    /// Logs and answers how many were removed.
    static int removeStaleTemporaries(const std::string& folder);

    /// base + "/" + component, with one slash at the join; base alone for an empty component.
    static std::string appendPathComponent(const std::string& base, const std::string& component);
};
