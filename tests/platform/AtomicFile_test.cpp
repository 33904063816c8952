/*
 * Tests AtomicFile: a write replaces a file's contents without leaving a temporary beside it, a
 * failed write keeps the target and removes its temporary, and temporaries are named so that
 * temporaryOwner can read the owning process id back from a file name. The others helper lists the
 * folder entries outside a known set, so any leftover temporary shows up as a failure.
 */
#include "platform/AtomicFile.h"

#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {


// The files in folder besides the ones named.
std::vector<std::string> others(const std::string& folder, const std::vector<std::string>& known) {
    std::vector<std::string> found;
    // Only direct entries are listed, since the temporary is made beside the target.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
    }
    return found;
}

TEST(AtomicFile, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
    ScratchDir dir;
    fs::create_directories(dir.path() + "/deep/er");
    const std::string path = dir.path() + "/deep/er/icon.png";
    // An empty string is the success result; a failure returns a message.
    EXPECT_EQ(AtomicFile::write(path, {'n', 'e', 'w'}, "download"), "");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(AtomicFile::write(path, {'n', 'e', 'w', 'e', 'r'}, "save"), "");
    EXPECT_EQ(readFile(path), "newer");
    EXPECT_TRUE(others(dir.path() + "/deep/er", {"icon.png"}).empty());
}

TEST(AtomicFile, AFailedWriteKeepsTheOldContentsAndRemovesItsTemporary) {
    ScratchDir dir;
    const std::string folder = dir.path() + "/target";
    fs::create_directories(folder + "/inside");  // a folder cannot be replaced by a file
    const std::string error = AtomicFile::write(folder, {'x'}, "download");
    // rfind starting at position 0 can only match at the start, so this checks that the message
    // begins with the prefix.
    EXPECT_EQ(error.rfind("Cannot write " + folder + ": ", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory(folder + "/inside"));
    EXPECT_TRUE(others(dir.path(), {"target"}).empty());
}

TEST(AtomicFile, TemporariesAreNamedForTheirProcessAndRecognised) {
    ScratchDir dir;
    std::string temporary;
    const int fd = AtomicFile::openTemporary(dir.path() + "/apps.sqlite", "unzip", temporary);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(AtomicFile::temporaryOwner(fs::path(temporary).filename().string()), long(::getpid()));

    // A result of 0 means the name is not a recognised temporary. The last suffix decides, so 5
    // wins over 1. A non-numeric or over-long process id, a missing counter, an empty base name or
    // the word copy all give 0.
    const std::pair<const char*, long> names[] = {
        {"icon.png.download-123-4", 123}, {"apps.sqlite.unzip-77-0", 77}, {"shot.png.save-9-12", 9},
        {"a.unzip-1-2.download-5-6", 5},  {"icon.png", 0},                {"icon.png.download-x-1", 0},
        {"notes.unzip-42", 0},            {".download-1-2", 0},           {"a.copy-1-2", 0},
        {"a.unzip-12345678901-1", 0},     {"en.unzipping-31-2", 31},
    };
    for (const auto& [name, owner] : names) EXPECT_EQ(AtomicFile::temporaryOwner(name), owner) << name;
}

}  // namespace
