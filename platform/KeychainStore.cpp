#include "platform/KeychainStore.h"

#include "platform/InputLimits.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SqliteDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keychain_items ("
    " service TEXT NOT NULL, account TEXT NOT NULL,"
    " label BLOB, comment BLOB, description BLOB, data BLOB,"
    " PRIMARY KEY (service, account))";

// Makes sure path is a regular file of this user with mode 0600, creating it so when missing and
// narrowing a wider mode. False (logged) for anything else: a link, a folder, another user's file.
bool prepareFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        vxLog("KeychainStore: cannot open %s", path.c_str());
        return false;
    }
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    if (!usable)
        vxLog("KeychainStore: refused %s (not a regular file of this user)", path.c_str());
    if (usable && (info.st_mode & 07777) != 0600) {
        usable = ::fchmod(fd, 0600) == 0;
        vxLog(usable ? "KeychainStore: narrowed the mode of %s to 0600" : "KeychainStore: cannot narrow the mode of %s",
            path.c_str());
    }
    ::close(fd);
    return usable;
}

// A connection of its own for one operation, with the busy timeout set and the table made.
std::unique_ptr<SqliteDatabase> openStore(const std::string& path)
{
    if (!prepareFile(path))
        return nullptr;
    auto db = std::make_unique<SqliteDatabase>(path);
    if (!db->open(SqliteDatabase::OpenMode::ReadWrite))
        return nullptr;
    if (!db->executeStatements("PRAGMA busy_timeout = " + std::to_string(KeychainStore::kBusyTimeoutMs)) ||
        !db->executeStatements(kSchema))
        return nullptr;
    return db;
}

// A column as bytes: blobs as stored, text and numbers (written by others) as their text; NULL as nothing.
std::optional<KeychainItem::Bytes> fieldOf(const SqliteResultSet& row, const char* column)
{
    const Value value = row.objectForColumnName(column);
    if (value.isNull())
        return std::nullopt;
    if (value.isData())
        return value.asData();
    const std::string text = value.stringValue();
    return KeychainItem::Bytes(text.begin(), text.end());
}

// A field as a column value: absent as NULL.
Value columnOf(const std::optional<KeychainItem::Bytes>& field)
{
    if (!field)
        return Value();
    return Value(*field);
}

// True when the item's fields together are within the item limit; other applications write the store.
// length() gives a blob's bytes without reading it, and a text's characters (at most its bytes).
bool itemWithinLimit(SqliteDatabase& db, const std::string& service, const std::string& account)
{
    SqliteResultSet row = db.executeQuery(
        "SELECT ifnull(length(label), 0) + ifnull(length(comment), 0) + ifnull(length(description), 0)"
        " + ifnull(length(data), 0) AS bytes"
        " FROM keychain_items WHERE service = ? AND account = ?",
        { service, account });
    if (!row.next())
        return true;
    const int64_t bytes = row.longLongIntForColumn("bytes");
    if (bytes <= int64_t(InputLimits::kMaxKeychainItemBytes))
        return true;
    vxLog("KeychainStore: refused the item \"%s\": %lld bytes are over the limit", service.c_str(), (long long)bytes);
    return false;
}

std::optional<KeychainItem> readItem(SqliteDatabase& db, const std::string& service, const std::string& account,
    bool& failed)
{
    failed = false;
    if (!itemWithinLimit(db, service, account))
        return std::nullopt;
    SqliteResultSet row = db.executeQuery(
        "SELECT label, comment, description, data FROM keychain_items WHERE service = ? AND account = ?",
        { service, account });
    failed = !row.isOpen();
    if (!row.next())
        return std::nullopt;
    return KeychainItem { service, account, fieldOf(row, "label"), fieldOf(row, "comment"),
        fieldOf(row, "description"), fieldOf(row, "data") };
}

bool storeItem(SqliteDatabase& db, const KeychainItem& item)
{
    return db.executeUpdate("INSERT OR REPLACE INTO keychain_items (service, account, label, comment, description, data)"
                            " VALUES (?, ?, ?, ?, ?, ?)",
        { item.service, item.account, columnOf(item.label), columnOf(item.comment), columnOf(item.description),
            columnOf(item.data) });
}

} // namespace

KeychainStore KeychainStore::defaultStore() { return KeychainStore(Paths::sharedDataPath() + "/" + kFileName); }

KeychainStore::KeychainStore(std::string path) : path_(std::move(path)) {}

std::optional<KeychainItem> KeychainStore::findItem(const std::string& service, const std::string& account) const
{
    auto db = openStore(path_);
    if (!db)
        return std::nullopt;
    bool failed = false;
    return readItem(*db, service, account, failed);
}

bool KeychainStore::writeItem(const KeychainItem& item) const
{
    auto db = openStore(path_);
    return db && storeItem(*db, item);
}

bool KeychainStore::deleteItem(const std::string& service, const std::string& account) const
{
    auto db = openStore(path_);
    return db && db->executeUpdate("DELETE FROM keychain_items WHERE service = ? AND account = ?", { service, account });
}

bool KeychainStore::updateItem(const std::string& service, const std::string& account,
    const std::function<void(KeychainItem&)>& change) const
{
    auto db = openStore(path_);
    if (!db || !db->executeStatements("BEGIN IMMEDIATE"))
        return false;
    bool failed = false;
    KeychainItem item = readItem(*db, service, account, failed).value_or(KeychainItem { service, account, {}, {}, {}, {} });
    if (!failed) {
        change(item);
        item.service = service;
        item.account = account;
    }
    if (failed || !storeItem(*db, item) || !db->executeStatements("COMMIT")) {
        db->executeStatements("ROLLBACK");
        return false;
    }
    return true;
}
