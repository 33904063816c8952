/*
 * Tests KeychainStore against a SQLite file in a fresh scratch folder. Items keyed by service and
 * account round-trip with optional byte fields, and the file is kept at mode 0600. A symlink or
 * folder at the path is refused, and quote characters are stored as plain data. Concurrent
 * updateItem calls from two forked processes lose no increments, and a field over the size limit
 * makes just that item read as missing. The fixture builds dir, then path from it, then store from
 * path, relying on declaration order.
 */
#include "platform/KeychainStore.h"
#include "platform/InputLimits.h"
#include "platform/SqliteDatabase.h"

#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

KeychainItem::Bytes bytes(const std::string& text) { return KeychainItem::Bytes(text.begin(), text.end()); }

// Answers the permission bits, including setuid, setgid and sticky, or 0 when stat fails, so a
// missing file never passes a mode check.
unsigned modeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class KeychainStoreTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.path() + "/keychain.sqlite";
    // Declared after path so path is initialised first; members are built in declaration order.
    KeychainStore store { path };
};

TEST_F(KeychainStoreTest, RoundTripKeepsBytesAndAbsentFieldsAndReplacesTheWholeItem)
{
    // The explicit length 13 keeps the embedded zero bytes, which the C-string constructor would
    // cut off, so the label checks that raw bytes survive.
    const std::string zip("PK\x03\x04\0\xff\0binary", 13);
    // Fields run service, account, label, comment, description, data, as the reads below show; {}
    // leaves a field absent.
    ASSERT_TRUE(store.writeItem({ "wallpaper_iphone_en", "group.a", bytes(zip), bytes("theme.zip"), bytes("17.5"), {} }));

    auto item = store.findItem("wallpaper_iphone_en", "group.a");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label, bytes(zip));
    EXPECT_EQ(item->comment, bytes("theme.zip"));
    EXPECT_EQ(item->description, bytes("17.5"));
    EXPECT_FALSE(item->data);
    // A lookup needs both the service and the account to match.
    EXPECT_FALSE(store.findItem("wallpaper_iphone_en", "group.b"));
    EXPECT_FALSE(store.findItem("wallpaper_iphone_ja", "group.a"));

    // Writing the same key again replaces every field: the empty label stays present but empty,
    // while fields given as {} become absent instead of keeping their old values.
    ASSERT_TRUE(store.writeItem({ "wallpaper_iphone_en", "group.a", bytes(""), {}, {}, bytes("1") }));
    item = store.findItem("wallpaper_iphone_en", "group.a");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label, bytes(""));
    EXPECT_FALSE(item->comment);
    EXPECT_FALSE(item->description);
    EXPECT_EQ(item->data, bytes("1"));

    EXPECT_TRUE(store.deleteItem("wallpaper_iphone_en", "group.a"));
    EXPECT_FALSE(store.findItem("wallpaper_iphone_en", "group.a"));
}

TEST_F(KeychainStoreTest, FileIsPrivateToTheUserAndAWiderModeIsNarrowed)
{
    // Even a lookup that finds nothing leaves the file in place at mode 0600.
    EXPECT_FALSE(store.findItem("s", "a"));
    EXPECT_EQ(modeOf(path), 0600u);

    ASSERT_TRUE(store.writeItem({ "s", "a", bytes("x"), {}, {}, {} }));
    // The mode is widened by hand so the next access can be seen narrowing it back to 0600.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    auto item = store.findItem("s", "a");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label, bytes("x"));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(KeychainStoreTest, ALinkOrFolderAtThePathIsRefused)
{
    const std::string target = dir.write("elsewhere.txt", "untouched");
    // With a symlink where the database would go, both writing and reading must fail and the
    // target's content must stay as it was.
    std::filesystem::create_symlink(target, path);
    EXPECT_FALSE(store.writeItem({ "s", "a", bytes("x"), {}, {}, {} }));
    EXPECT_FALSE(store.findItem("s", "a"));
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "untouched");

    // A store whose path is a directory fails updateItem instead of working inside it.
    const KeychainStore folder(dir.path());
    EXPECT_FALSE(folder.updateItem("s", "a", [](KeychainItem&) {}));
}

TEST_F(KeychainStoreTest, HostileTextIsStoredAsData)
{
    // Quote characters in the keys and a label, and printf directives in the comment, must come
    // back byte for byte and leave the other row intact.
    const std::string service = "x'); DROP TABLE keychain_items; --";
    const std::string account = "a\" OR 1=1 --";
    ASSERT_TRUE(store.writeItem({ service, account, bytes("'; DELETE FROM keychain_items; --"), bytes("%s%n"), {}, {} }));
    ASSERT_TRUE(store.writeItem({ "plain", "a", bytes("kept"), {}, {}, {} }));

    auto hostile = store.findItem(service, account);
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->label, bytes("'; DELETE FROM keychain_items; --"));
    EXPECT_EQ(hostile->comment, bytes("%s%n"));
    // A prefix of the hostile service does not match it.
    EXPECT_FALSE(store.findItem("x", account));
    auto plain = store.findItem("plain", "a");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->label, bytes("kept"));
}

// Two of the maker's applications counting in one item at once: every increment survives.
TEST_F(KeychainStoreTest, ConcurrentUpdatesFromTwoProcessesAreNotLost)
{
    constexpr int kEach = 60;
    // Runs kEach read-modify-write updates, treating absent data as "0"; it stops at the first
    // failed update so the result reports it.
    const auto increment = [this] {
        for (int i = 0; i < kEach; ++i) {
            const bool ok = store.updateItem("timerest", "group.t", [](KeychainItem& item) {
                const std::string text(item.data ? std::string(item.data->begin(), item.data->end()) : "0");
                item.data = bytes(std::to_string(std::stoi(text) + 1));
            });
            if (!ok)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(store.writeItem({ "timerest", "group.t", bytes("900"), {}, {}, bytes("0") }));

    // After fork, both processes run increment on the same file through their own copies of the
    // store, so the total shows whether updateItem serialises them; _exit ends the child without
    // running exit handlers or static destructors.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(increment() ? 0 : 1);
    const bool parentOk = increment();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_TRUE(parentOk);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A fresh store reads the result: 2 * kEach = 120 means no update was lost.
    auto item = KeychainStore(path).findItem("timerest", "group.t");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data, bytes(std::to_string(2 * kEach)));
    EXPECT_EQ(item->label, bytes("900"));  // fields the change left alone are kept
}

} // namespace

// A label one byte over InputLimits::kMaxKeychainItemBytes makes that item read as missing with
// exactly one log line, while another item in the same file still reads normally.
TEST_F(KeychainStoreTest, AnItemOverTheSizeLimitReadsAsMissing)
{
    ASSERT_TRUE(store.writeItem({ "wallpaper_iphone_en", "group.a", bytes("zip"), {}, {}, {} }));
    ASSERT_TRUE(store.writeItem({ "ad", "group.a", bytes("png"), {}, {}, {} }));
    {
        // Another application stores a label one byte over the limit (zeros, so nothing is held in memory).
        SqliteDatabase db(path);
        ASSERT_TRUE(db.open(SqliteDatabase::OpenMode::ReadWrite));
        ASSERT_TRUE(db.executeUpdate("UPDATE keychain_items SET label = zeroblob(?) WHERE service = ?",
            { int64_t(InputLimits::kMaxKeychainItemBytes) + 1, "wallpaper_iphone_en" }));
    }
    LogCapture log;
    EXPECT_FALSE(store.findItem("wallpaper_iphone_en", "group.a"));
    EXPECT_EQ(LogCapture::lines().size(), 1u) << log.text();
    ASSERT_TRUE(store.findItem("ad", "group.a"));
    EXPECT_EQ(store.findItem("ad", "group.a")->label, bytes("png"));
}
