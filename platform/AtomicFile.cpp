/*
 * Implements replace-whole writes. makeUnique picks a fresh name beside the destination and lets a
 * callback create it exclusively, writeTemporary fills and optionally syncs that file, and write
 * renames it over the destination. temporaryOwner and isLeftBehind read the pid back out of such
 * names to find temporaries whose process has ended.
 */
#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; zero bytes written counts as failure, so the
        // loop cannot spin forever.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool isNumber(const std::string& s) {
    // Only non-empty runs of at most ten decimal digits count as a pid or counter.
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Calls make with new names "<destination>.<kind>-<pid>-<n>" (set in temporary) until it answers
// 0 or more, or fails for another reason than an existing name; answers its last result.
int makeUnique(const std::string& destination, const char* kind, std::string& temporary,
               const std::function<int(const char* path)>& make) {
    // Shared by every thread and kind, so two calls in one process never try the same name; the
    // pid in the stem separates processes.
    static std::atomic<unsigned> counter{0};
    const std::string stem = destination + "." + kind + "-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = stem + std::to_string(counter++);
        const int result = make(temporary.c_str());
        // Only a name clash moves on to the next number; any other error, such as a missing parent
        // folder, ends at once with make's errno.
        if (result >= 0 || errno != EEXIST) return result;
    }
    // After 16 clashes in a row it gives up with -1, errno still EEXIST.
    return -1;
}

}  // namespace

int openTemporary(const std::string& destination, const char* kind, std::string& temporary) {
    return makeUnique(destination, kind, temporary, [](const char* path) {
        // O_EXCL makes creation fail on an existing name, which is what drives makeUnique to
        // retry; O_NOFOLLOW refuses a symbolic link at that name.
        return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    });
}

bool makeTemporaryFolder(const std::string& destination, const char* kind, std::string& folder) {
    return makeUnique(destination, kind, folder, [](const char* path) { return ::mkdir(path, 0755); }) == 0;
}

int writeTemporary(const std::string& destination, const std::vector<uint8_t>& bytes, const char* kind,
                   std::string& temporary, bool sync) {
    const int fd = openTemporary(destination, kind, temporary);
    if (fd < 0) return errno;
    // errno is taken right after the failing write or fsync, before close can change it.
    int error = writeAll(fd, bytes) && (!sync || ::fsync(fd) == 0) ? 0 : errno;
    // A close error is reported only when nothing failed earlier, so the first cause wins.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

std::string write(const std::string& path, const std::vector<uint8_t>& bytes, const char* kind) {
    std::string temporary;
    int error = writeTemporary(path, bytes, kind, temporary, true);
    // rename replaces the destination in one step, so readers see either the old file or the new
    // one whole.
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) == 0) return {};
    if (error == 0) {
        error = errno;  // the rename's
        ::unlink(temporary.c_str());
    }
    return "Cannot write " + path + ": " + std::strerror(error);
}

long temporaryOwner(const std::string& name) {
    for (const char* kind : kKinds) {
        const std::string marker = std::string(".") + kind + "-";
        const size_t at = name.rfind(marker);
        // at == 0 skips names that begin with the marker, since they have no destination part.
        if (at == std::string::npos || at == 0) continue;
        const std::string tail = name.substr(at + marker.size());
        const size_t dash = tail.find('-');
        // For example "photo.png.save-1234-7" gives tail "1234-7", both parts numeric, and owner
        // 1234; rfind means the last marker in the name counts.
        if (dash != std::string::npos && isNumber(tail.substr(0, dash)) && isNumber(tail.substr(dash + 1)))
            return std::stol(tail.substr(0, dash));
    }
    return 0;
}

bool isLeftBehind(const std::string& name) {
    const long owner = temporaryOwner(name);
    if (owner <= 0) return false;
    // Signal 0 only probes. EPERM means a process with that id exists under another user, so only
    // other failures, such as no such process, mark the name left behind.
    return ::kill(static_cast<pid_t>(owner), 0) != 0 && errno != EPERM;
}

}  // namespace AtomicFile
