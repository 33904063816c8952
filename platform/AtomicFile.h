#pragma once
// Files replaced whole. New content goes to a temporary beside the destination, named
// "<destination>.<kind>-<pid>-<n>", which is renamed over the destination once it is complete:
// readers see the old file or the new one, never a part of either. A temporary that a killed
// process leaves keeps its name, so a later start can tell whose it was (temporaryOwner) and
// remove it once that process is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace AtomicFile {

/// The kinds of temporary the application makes: downloads, unpacked archive entries, saved pictures.
inline constexpr const char* kKinds[] = {"download", "unzip", "save"};

/// A new temporary of the kind beside destination, opened for writing without following links;
/// answers its descriptor and sets temporary to its path, or -1 (errno set) on failure.
int openTemporary(const std::string& destination, const char* kind, std::string& temporary);

/// Writes bytes to path, whose folder must exist, through a temporary of the kind, synced before
/// the rename. Answers the error ("Cannot write <path>: <reason>"), empty on success;
/// on failure the old file, if any, is left as it was and no temporary stays behind.
std::string write(const std::string& path, const std::vector<uint8_t>& bytes, const char* kind);

/// The id of the process that made the temporary named name, 0 when name is no temporary of
/// one of kKinds.
long temporaryOwner(const std::string& name);

}  // namespace AtomicFile
