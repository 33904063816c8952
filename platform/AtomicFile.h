#pragma once
// Files replaced whole. New content goes to a temporary beside the destination, named
// "<destination>.<kind>-<pid>-<n>", which is renamed over the destination once it is complete:
// readers see the old file or the new one, never a part of either. A temporary that a killed
// process leaves keeps its name, so a later start can tell whose it was (temporaryOwner) and
// remove it once that process is gone. A folder that must appear whole is staged the same way,
// in a new folder of such a name (makeTemporaryFolder) that is renamed into place.
#include <cstdint>
#include <string>
#include <vector>

namespace AtomicFile {

/// The kinds of temporary the application makes: downloads, unpacked archive entries, saved pictures,
/// folders an archive is unpacked into before they are renamed into place, theme archives being
/// installed, theme folders moved aside while their replacement is renamed into place.
inline constexpr const char* kKinds[] = {"download", "unzip", "save", "unzipping", "install", "old"};

/// A new temporary of the kind beside destination, opened for writing without following links;
/// answers its descriptor and sets temporary to its path, or -1 (errno set) on failure.
int openTemporary(const std::string& destination, const char* kind, std::string& temporary);

/// A new empty folder of the kind beside destination, whose parent must exist; sets folder to its
/// path, or answers false (errno set) on failure.
bool makeTemporaryFolder(const std::string& destination, const char* kind, std::string& folder);

/// Writes bytes to a new temporary of the kind beside destination, synced first when sync, and
/// leaves it to the caller; sets temporary to its path. Answers 0, or the errno of the failure with
/// no temporary left.
int writeTemporary(const std::string& destination, const std::vector<uint8_t>& bytes, const char* kind,
                   std::string& temporary, bool sync);

/// Writes bytes to path, whose folder must exist, through a temporary of the kind, synced before
/// the rename. Answers the error ("Cannot write <path>: <reason>"), empty on success;
/// on failure the old file, if any, is left as it was and no temporary stays behind.
std::string write(const std::string& path, const std::vector<uint8_t>& bytes, const char* kind);

/// The id of the process that made the temporary named name, 0 when name is no temporary of
/// one of kKinds.
long temporaryOwner(const std::string& name);

/// True when name is a temporary of one of kKinds whose process is no longer running.
bool isLeftBehind(const std::string& name);

}  // namespace AtomicFile
