/*
 * Tests how ZipArchive unpacks archives. It checks that entry names become relative paths or are
 * refused, that unpacking into a folder overwrites only when asked, and that a folder that must be
 * new appears only once complete. Refusals cover entries that leave the target, links, archives
 * over the InputLimits, entries that inflate past their declared size, encryption, damaged data
 * and clashes in the target. Archives come from writeZip or from byte edits of its output, and
 * LogCapture checks that each refusal logs one line with its reason. Each unpack calls
 * unzipOpenFile first, then unzipFileTo or unzipFileToNewFolder.
 */
#include "platform/ZipArchive.h"
#include "platform/AtomicFile.h"
#include "platform/InputLimits.h"

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(ZipArchive, EntryNamesBecomeSafeRelativePathsOrAreRefused) {
    // Parts that are "." and repeated slashes drop out, and so does a trailing slash; ".." is
    // refused only as a whole part. Absolute paths, drive letters, backslashed names and names
    // that reduce to nothing map to the empty string, which means refusal.
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt", "a.txt"},  {"dir/./b//c.png", "dir/b/c.png"}, {"dir/", "dir"}, {"a..b/c", "a..b/c"},
        {"../x", ""},        {"a/../../x", ""},                 {"a/..", ""},    {"/etc/passwd", ""},
        {"C:/x", ""},        {"c:", ""},                        {"a\\..\\x", ""}, {"", ""},
        {"./", ""},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ZipArchive::safeEntryPath(name), expected) << name;
    // A std::string built with an explicit length keeps the embedded NUL, which a plain literal
    // would cut off after "a".
    EXPECT_EQ(ZipArchive::safeEntryPath(std::string("a\0b", 3)), "");
}

TEST(ZipArchive, UnpacksFilesAndFoldersAndOverwritesOnlyWhenAsked) {
    ScratchDir dir;
    const std::string zip = dir.path() + "/a.zip";
    ASSERT_TRUE(writeZip(zip, {{"top.txt", "top"}, {"empty/", ""}, {"logo/7/icon.png", "png bytes"}}));
    // A stale file in the target shows whether the first unpack overwrites.
    dir.write("out/top.txt", "old");

    ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    // With overwrite false, the existing top.txt keeps "old" while the new entries are still
    // written.
    EXPECT_TRUE(archive.unzipFileTo(dir.path() + "/out", false));
    EXPECT_EQ(readFile(dir.path() + "/out/top.txt"), "old");
    EXPECT_EQ(readFile(dir.path() + "/out/logo/7/icon.png"), "png bytes");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/out/empty"));

    EXPECT_TRUE(archive.unzipFileTo(dir.path() + "/out", true));
    EXPECT_EQ(readFile(dir.path() + "/out/top.txt"), "top");
    EXPECT_TRUE(archive.unzipCloseFile());
    // A second close returns false, and unpacking after a close fails.
    EXPECT_FALSE(archive.unzipCloseFile());
    EXPECT_FALSE(archive.unzipFileTo(dir.path() + "/out", true));  // closed
    // no temporary files are left beside the unpacked ones
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() + "/out"))
        EXPECT_EQ(entry.path().string().find(".unzip-"), std::string::npos) << entry.path();
}

// The process is killed half way through unpacking a new folder (its file size limit is met at
// the large entry): the folder stays missing, and the next unpack makes it whole.
TEST(ZipArchive, ANewFolderKilledWhileUnpackingIsMissingUntilAnUnpackCompletesIt) {
    ScratchDir dir;
    std::vector<ZipMember> members;
    // Twenty frames of 100 bytes, with a 64 KiB entry inserted at position 10 so that the kill
    // lands half way.
    for (int i = 0; i < 20; ++i) members.push_back({"frame_" + std::to_string(i) + ".png", std::string(100, char('a' + i))});
    members.insert(members.begin() + 10, {"sub/large.bin", std::string(64 * 1024, 'x')});
    const std::string zip = dir.path() + "/theme.zip";
    ASSERT_TRUE(writeZip(zip, members));
    const std::string folder = dir.path() + "/Caches/en";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A 16 KiB file size limit lets the small frames through but not the 64 KiB entry, so the
        // kernel sends SIGXFSZ mid-unpack. The zero core limit keeps the killed child from dumping
        // core.
        const rlimit small{16 * 1024, 16 * 1024}, none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setrlimit(RLIMIT_FSIZE, &small);  // writing the large entry kills the process
        ZipArchive archive;
        ::_exit(archive.unzipOpenFile(zip) && archive.unzipFileToNewFolder(folder) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit status 0 or 1 would mean the unpack finished or failed by itself, not that the size
    // limit killed it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the unpack was not killed: " << status;
    EXPECT_FALSE(fs::exists(folder));
    const std::vector<std::string> left = namesIn(dir.path() + "/Caches");
    ASSERT_EQ(left.size(), 1u);
    // The only leftover is the killed child's staging folder, and temporaryOwner must recover the
    // child's pid from its name.
    EXPECT_EQ(AtomicFile::temporaryOwner(left[0]), long(child)) << left[0] << " is not known as the killed unpack's";
    EXPECT_TRUE(fs::exists(dir.path() + "/Caches/" + left[0] + "/frame_0.png")) << "killed half way";

    ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    // A trailing slash names the same folder.
    ASSERT_TRUE(archive.unzipFileToNewFolder(folder + "/"));
    for (const ZipMember& m : members) EXPECT_TRUE(readFile(folder + "/" + m.name) == m.bytes) << m.name;
    // The dead child's staging folder stays beside the result; the second unpack neither reuses
    // nor removes it.
    EXPECT_EQ(namesIn(dir.path() + "/Caches"), (std::vector<std::string>{"en", left[0]}));

    // An existing folder is left as it is, and a failed unpack leaves nothing behind.
    LogCapture log;
    // Removing a file leaves the folder incomplete. A further unzipFileToNewFolder must still
    // refuse it because it exists, and must not restore the file.
    fs::remove(folder + "/frame_0.png");
    EXPECT_FALSE(archive.unzipFileToNewFolder(folder));
    EXPECT_FALSE(fs::exists(folder + "/frame_0.png"));
    EXPECT_NE(log.text().find("not a new folder"), std::string::npos);
    // "good.txt" cannot be both a file and a folder, so this archive fails part way through.
    ASSERT_TRUE(writeZip(zip, {{"good.txt", "g"}, {"good.txt/under", "a file is not a folder"}}));
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    const std::vector<std::string> before = namesIn(dir.path());
    EXPECT_FALSE(archive.unzipFileToNewFolder(dir.path() + "/other"));
    // The failed unpack leaves no staging folder or partial target in dir.
    EXPECT_EQ(namesIn(dir.path()), before);
}

// Two unpacks of one archive into one new folder, as two starts of the application make them: the
// second runs whole after the first one's first entry. Each stages apart; when the first finds
// the folder complete it discards its copy, and only a folder counts as complete.
TEST(ZipArchive, InterleavedUnpacksIntoOneNewFolderLeaveItWholeAndNothingBeside) {
    ScratchDir dir;
    const std::vector<ZipMember> members = {{"points.plist", "<plist/>"}, {"img/start_board_en.png", "board"},
                                            {"start_animation_en.mp3", "jingle"}};
    const std::string zip = dir.path() + "/nimbolo.zip";
    ASSERT_TRUE(writeZip(zip, members));
    const std::string caches = dir.path() + "/Caches";
    const std::string folder = caches + "/en";
    // meanwhile runs once inside the first unpack, after its first entry; unpacked is what that
    // first unpack must return.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool unpacked;
    };
    const Case cases[] = {
        {"another unpack completes the folder",
         [&] {
             ZipArchive other;
             EXPECT_TRUE(other.unzipOpenFile(zip) && other.unzipFileToNewFolder(folder));
         },
         true},
        {"a file takes the folder's place", [&] { std::ofstream(folder) << "file"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty Caches folder.
        fs::remove_all(caches);
        LogCapture log;
        ZipArchive first;
        bool ran = false;
        // The hook fires after every entry; ran limits the interference to the first entry.
        first.setAfterEachEntry([&] {
            if (ran) return;
            ran = true;
            c.meanwhile();
        });
        ASSERT_TRUE(first.unzipOpenFile(zip));
        EXPECT_EQ(first.unzipFileToNewFolder(folder), c.unpacked);
        // Only "en" may remain, so the first unpack's staging copy is discarded whether it wins or
        // loses.
        EXPECT_EQ(namesIn(caches), std::vector<std::string>{"en"});
        // Finding the folder already complete is not an error, so the successful case logs
        // nothing.
        EXPECT_EQ(LogCapture::lines().size(), c.unpacked ? 0u : 1u) << log.text();
        if (!c.unpacked) continue;
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"img/start_board_en.png", "points.plist", "start_animation_en.mp3"}));
        for (const ZipMember& m : members) EXPECT_TRUE(readFile(folder + "/" + m.name) == m.bytes) << m.name;
    }
}

TEST(ZipArchive, MissingAndNonZipFilesDoNotOpen) {
    ScratchDir dir;
    ZipArchive archive;
    EXPECT_FALSE(archive.unzipOpenFile(dir.path() + "/none.zip"));
    // dir.write returns the path it wrote, so this file exists but has no zip structure.
    EXPECT_FALSE(archive.unzipOpenFile(dir.write("text.zip", "not a zip archive at all")));
    // Closing fails when no archive is open.
    EXPECT_FALSE(archive.unzipCloseFile());
}

TEST(ZipArchive, HostileEntriesFailTheUnpackBeforeAnythingIsWritten) {
    ScratchDir dir;
    const std::string outside = dir.path() + "/outside.txt";
    // Three ways out of the target: a parent-relative name, an absolute name, and a link entry
    // (third ZipMember field) followed by a file under that link.
    const std::vector<std::vector<ZipMember>> archives = {
        {{"good.txt", "g"}, {"../outside.txt", "evil"}},
        {{"good.txt", "g"}, {outside, "evil"}},
        {{"good.txt", "g"}, {"link", dir.path(), true}, {"link/outside.txt", "evil"}},
    };
    for (size_t i = 0; i < archives.size(); ++i) {
        const std::string zip = dir.path() + "/hostile" + std::to_string(i) + ".zip";
        ASSERT_TRUE(writeZip(zip, archives[i]));
        LogCapture log;
        ZipArchive archive;
        ASSERT_TRUE(archive.unzipOpenFile(zip));
        EXPECT_FALSE(archive.unzipFileTo(dir.path() + "/out", true)) << i;
        EXPECT_FALSE(fs::exists(outside)) << i;
        // good.txt comes before the bad entry in each archive, so its absence shows every entry is
        // checked before the first is written.
        EXPECT_FALSE(fs::exists(dir.path() + "/out/good.txt")) << i;
        EXPECT_NE(log.text().find("refused"), std::string::npos) << i;
    }
}

TEST(ZipArchive, LinksAlreadyInTheTargetAreNeverFollowed) {
    ScratchDir dir;
    dir.write("secret/keep.txt", "keep");
    dir.write("out/.placeholder", "");
    // These links exist inside the target before any unpack.
    fs::create_directory_symlink(dir.path() + "/secret", dir.path() + "/out/folderlink");
    fs::create_symlink(dir.path() + "/secret/keep.txt", dir.path() + "/out/filelink");

    const std::string intoFolder = dir.path() + "/a.zip";
    ASSERT_TRUE(writeZip(intoFolder, {{"folderlink/new.txt", "evil"}}));
    ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(intoFolder));
    // An entry whose folder part is a link already in the target fails instead of writing into the
    // link's destination.
    EXPECT_FALSE(archive.unzipFileTo(dir.path() + "/out", true));
    EXPECT_FALSE(fs::exists(dir.path() + "/secret/new.txt"));

    // a file entry replaces a link of its name instead of writing through it
    const std::string overLink = dir.path() + "/b.zip";
    ASSERT_TRUE(writeZip(overLink, {{"filelink", "new"}}));
    ASSERT_TRUE(archive.unzipOpenFile(overLink));
    // The file entry succeeds: the link's target still reads "keep", and filelink becomes a
    // regular file.
    EXPECT_TRUE(archive.unzipFileTo(dir.path() + "/out", true));
    EXPECT_EQ(readFile(dir.path() + "/secret/keep.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir.path() + "/out/filelink"));
    EXPECT_EQ(readFile(dir.path() + "/out/filelink"), "new");
}

// A zip archive of a central directory alone: each entry declares a name and an uncompressed size
// and has no data. Enough for the checks made before anything is written.
std::string centralDirectoryOnly(size_t entries, uint32_t declaredSize) {
    std::string out;
    // put appends v little-endian, one byte per shift, which is how zip header fields are stored.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
    };
    for (size_t i = 0; i < entries; ++i) {
        // Central directory header signature. Each record is 46 fixed bytes followed by the
        // one-byte name "a", so 47 bytes per entry.
        put(0x02014b50, 4);
        // A high byte of 3 in the made-by field marks a Unix host, so the external attributes are
        // read as Unix mode bits.
        put((3 << 8) | 20, 2), put(20, 2), put(0, 2), put(0, 2);  // made by, needed, flags, stored
        // Compressed size 0 and uncompressed size declaredSize. No local headers or data exist, so
        // every offset is 0.
        put(0, 4), put(0, 4), put(0, 4), put(declaredSize, 4);    // time and date, CRC, sizes
        put(1, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 2);    // name, extra, comment, disk, internal
        put(0, 4), put(0, 4);                                     // external attributes, offset
        out.push_back('a');
    }
    // size is the directory's length, 47 times entries, and goes into the end record so that a
    // reader finds the directory at offset 0.
    const size_t size = out.size();
    // End of central directory record: both entry counts are written as 2-byte fields, then the
    // directory size and offset 0.
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(uint32_t(entries), 2), put(uint32_t(entries), 2);
    put(uint32_t(size), 4), put(0, 4), put(0, 2);
    return out;
}

TEST(ZipArchive, ArchivesOverTheLimitsAreRefusedBeforeAnythingIsWritten) {
    ScratchDir dir;
    // A sparse file one byte over the archive size limit.
    const std::string large = dir.path() + "/large.zip";
    // The file holds only zeros, so the refusal can come only from its size.
    std::filesystem::resize_file(dir.write("large.zip", ""), InputLimits::kMaxArchiveFileBytes + 1);
    struct Case {
        const char* what;
        std::string path;
        const char* logged;
    };
    const Case archives[] = {
        {"too many entries", dir.write("many.zip", centralDirectoryOnly(InputLimits::kMaxArchiveEntries + 1, 0)),
         "entries"},
        {"one entry over its limit",
         dir.write("entry.zip", centralDirectoryOnly(1, uint32_t(InputLimits::kMaxArchiveEntryBytes + 1))),
         "size limits"},
        {"entries over the total",
         dir.write("total.zip", centralDirectoryOnly(5, uint32_t(InputLimits::kMaxArchiveTotalBytes / 4))),
         "size limits"},
        {"file over its limit", large, "over the limit"},
    };
    ASSERT_LE(InputLimits::kMaxArchiveTotalBytes / 4, InputLimits::kMaxArchiveEntryBytes);
    for (const Case& c : archives) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ZipArchive archive;
        // The refusal may come from unzipOpenFile or from unzipFileTo; && skips the unpack when
        // opening already failed.
        EXPECT_FALSE(archive.unzipOpenFile(c.path) && archive.unzipFileTo(dir.path() + "/out", true));
        // Exactly one log line per refusal, and it contains the case's phrase.
        EXPECT_EQ(LogCapture::lines().size(), 1u) << log.text();
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_FALSE(fs::exists(dir.path() + "/out"));
    }
    // Within the limits the same layout opens; its entries fail only when their data is read.
    LogCapture log;
    ZipArchive archive;
    // Three entries of 10 bytes pass every limit, so the failure moves on to reading entry data,
    // which this layout lacks.
    ASSERT_TRUE(archive.unzipOpenFile(dir.write("fine.zip", centralDirectoryOnly(3, 10))));
    EXPECT_FALSE(archive.unzipFileTo(dir.path() + "/out", true));
    EXPECT_EQ(LogCapture::lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("its data cannot be opened"), std::string::npos) << log.text();
}

TEST(ZipArchive, AnEntryThatInflatesBeyondItsDeclaredSizeIsRefusedWithItsReason) {
    ScratchDir dir;
    const std::string zip = dir.path() + "/a.zip";
    ASSERT_TRUE(writeZip(zip, {{"big.txt", std::string(100000, 'a')}}));
    // withDeclaredSize rewrites the declared size to 10, while the compressed stream still
    // inflates to 100000 bytes.
    const std::string lying = dir.write("lying.zip", withDeclaredSize(readFile(zip), 10));
    LogCapture log;
    ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(lying));
    EXPECT_FALSE(archive.unzipFileTo(dir.path() + "/out", true));
    // The partly inflated file must not be left at its final name.
    EXPECT_FALSE(fs::exists(dir.path() + "/out/big.txt"));
    ASSERT_EQ(LogCapture::lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("big.txt"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("declared 10 bytes"), std::string::npos) << log.text();
}

// The archive with the general purpose flags of its first entry (local and central headers) set to flags.
std::string withFlags(std::string zip, uint16_t flags) {
    // Local header flags sit 6 bytes after "PK\x03\x04" and central header flags 8 bytes after
    // "PK\x01\x02". find takes the first of each, which belong to the first entry, and the value
    // is written little-endian.
    for (const auto& [signature, offset] : {std::pair<const char*, size_t>{"PK\x03\x04", 6}, {"PK\x01\x02", 8}}) {
        const size_t at = zip.find(signature);
        if (at == std::string::npos) continue;
        zip[at + offset] = char(flags & 0xff);
        zip[at + offset + 1] = char(flags >> 8);
    }
    return zip;
}

// The archive with the middle of its first entry's data overwritten.
std::string withDamagedData(std::string zip) {
    const size_t header = zip.find("PK\x03\x04");
    // field reads a little-endian 16-bit value at offset within the local header.
    auto field = [&zip, header](size_t offset) { return size_t(uint8_t(zip[header + offset])) | size_t(uint8_t(zip[header + offset + 1])) << 8; };
    // The local header has 30 fixed bytes; offsets 26 and 28 hold the name and extra field
    // lengths, so the data starts after both.
    const size_t data = header + 30 + field(26) + field(28);  // past the name and the extra field
    // Overwrites 30 bytes starting 10 bytes into the data, which needs compressed data of at least
    // 40 bytes.
    for (size_t i = data + 10; i < data + 40; ++i) zip[i] = char(0xff);
    return zip;
}

TEST(ZipArchive, EveryEntryThatIsNotUnpackedSaysWhy) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& zip)> archive;  // from an archive of one entry "x/a.txt"
        std::function<void(const std::string& out)> target;          // prepares the target folder
        const char* reason;
    };
    std::string text;  // compresses badly, so the damage lands inside the entry's data
    // Each byte is the top byte of a multiply-add sequence seeded with 7. Deflate shrinks these
    // 5000 bytes little, so the compressed data is far over 40 bytes.
    for (uint32_t i = 0, x = 7; i < 5000; ++i) text.push_back(char((x = x * 1103515245u + 12345u) >> 24));
    const Case cases[] = {
        {"encrypted", [](const std::string& zip) { return withFlags(zip, 1); }, [](const std::string&) {}, "encrypted"},
        {"damaged", withDamagedData, [](const std::string&) {}, "x/a.txt"},
        {"folder is a file", [](const std::string& zip) { return zip; },
         [](const std::string& out) { std::ofstream(out + "/x") << "file"; }, "a part of its folder"},
        {"a folder in the way", [](const std::string& zip) { return zip; },
         [](const std::string& out) { fs::create_directories(out + "/x/a.txt"); }, "a folder stands where it goes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string good = dir.path() + "/good.zip";
        ASSERT_TRUE(writeZip(good, {{"x/a.txt", text}}));
        const std::string zip = dir.write("case.zip", c.archive(readFile(good)));
        fs::create_directories(dir.path() + "/out");
        c.target(dir.path() + "/out");
        LogCapture log;
        ZipArchive archive;
        ASSERT_TRUE(archive.unzipOpenFile(zip));
        EXPECT_FALSE(archive.unzipFileTo(dir.path() + "/out", true));
        ASSERT_EQ(LogCapture::lines().size(), 1u) << log.text();
        // Every reason shares this prefix with the quoted entry name.
        EXPECT_NE(log.text().find("refused the entry \"x/a.txt\""), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.reason), std::string::npos) << log.text();
    }
}

}  // namespace
