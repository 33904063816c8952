/*
 * Wraps a SQLite connection and its statements. prepare checks that the database is open, compiles
 * the SQL and binds the Value arguments. executeQuery hands the statement to a SqliteResultSet for
 * row-by-row reading, and executeUpdate steps it to completion. A SqliteResultSet owns its
 * statement and finalizes it on close, destruction or move-assignment. It maps lower-cased column
 * names to indexes, so lookups ignore case. Failures are logged and answered as false, empty or
 * null values.
 */
#include "platform/SqliteDatabase.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Binds one value to the 1-based parameter index; false when SQLite refuses it.
bool bindValue(sqlite3_stmt* stmt, int index, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    case Value::Type::Bool:
    case Value::Type::Integer:
        return sqlite3_bind_int64(stmt, index, value.longLongValue()) == SQLITE_OK;
    case Value::Type::Real:
        return sqlite3_bind_double(stmt, index, value.doubleValue()) == SQLITE_OK;
    case Value::Type::String: {
        const std::string& text = value.asString();
        // SQLITE_TRANSIENT makes SQLite copy the text, so value need not outlive the binding.
        return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
            == SQLITE_OK;
    }
    case Value::Type::Data: {
        const Value::Data& bytes = value.asData();
        // An empty vector may hand out a null pointer, which SQLite would store as NULL.
        if (bytes.empty()) return sqlite3_bind_zeroblob(stmt, index, 0) == SQLITE_OK;
        return sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default:
        return false;  // dates, arrays and dictionaries have no column form
    }
}

// True for the failures that come from the file's bytes rather than from its state just now.
bool isDamage(int rc)
{
    // Extended codes keep the primary code in the low byte, so SQLITE_CORRUPT_INDEX masks to
    // SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

SqliteResultSet::SqliteResultSet(sqlite3_stmt* stmt) : stmt_(stmt)
{
    // Names are read once, before any step; a column whose name comes back null cannot be found by
    // name.
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt_, i);
        if (name)
            columns_.emplace(lowered(name), i);  // the first of equal names wins
    }
}

SqliteResultSet::~SqliteResultSet() { close(); }

SqliteResultSet::SqliteResultSet(SqliteResultSet&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), columns_(std::move(other.columns_)),
      hasRow_(std::exchange(other.hasRow_, false))
{
}

SqliteResultSet& SqliteResultSet::operator=(SqliteResultSet&& other) noexcept
{
    if (this != &other) {
        close();
        stmt_ = std::exchange(other.stmt_, nullptr);
        columns_ = std::move(other.columns_);
        hasRow_ = std::exchange(other.hasRow_, false);
    }
    return *this;
}

bool SqliteResultSet::next()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    // At the end of the rows or on an error hasRow_ becomes false, and the column getters then
    // answer as for a missing column.
    hasRow_ = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        vxLog("SQLite step failed: %s", sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    return hasRow_;
}

void SqliteResultSet::close()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    hasRow_ = false;
}

int SqliteResultSet::columnIndex(const std::string& name) const
{
    // Column access needs a current row: before the first next, after the last row or after close,
    // every getter gives its empty answer.
    if (!stmt_ || !hasRow_)
        return -1;
    const auto it = columns_.find(lowered(name));
    return it == columns_.end() ? -1 : it->second;
}

Value SqliteResultSet::objectForColumnName(const std::string& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        return Value();
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return Value(static_cast<int64_t>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        // column_text is called before column_bytes, so the byte count is that of the UTF-8 text,
        // and embedded NULs are kept.
        return Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, i));
        // A zero-length blob may return a null pointer; with a count of 0 the range is empty.
        return Value(Value::Data(bytes, bytes + sqlite3_column_bytes(stmt_, i)));
    }
    default:
        return Value();
    }
}

int32_t SqliteResultSet::intForColumn(const std::string& name) const
{
    return static_cast<int32_t>(longLongIntForColumn(name));  // keeps the low 32 bits
}

int64_t SqliteResultSet::longLongIntForColumn(const std::string& name) const
{
    const int i = columnIndex(name);
    // A NULL column reads as 0; text is converted by SQLite.
    return i < 0 ? 0 : sqlite3_column_int64(stmt_, i);
}

std::string SqliteResultSet::stringForColumn(const std::string& name) const
{
    const int i = columnIndex(name);
    if (i < 0 || sqlite3_column_type(stmt_, i) == SQLITE_NULL)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, i)));
}

bool SqliteResultSet::columnIsNull(const std::string& name) const
{
    const int i = columnIndex(name);
    // A missing column or no current row also counts as null.
    return i < 0 || sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open(OpenMode mode)
{
    // An open database is kept as it is and mode is ignored.
    if (db_)
        return true;
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may give a handle even on failure, which has to be closed;
        // sqlite3_close_v2 accepts null.
        vxLog("SQLite cannot open %s: %s", path_.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    return true;
}

void SqliteDatabase::close()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* SqliteDatabase::prepare(const std::string& sql, const std::vector<Value>& args)
{
    if (!db_) {
        vxLog("SQLite: the database %s is not open", path_.c_str());
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        vxLog("SQLite cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(db_));
        return nullptr;
    }
    // With "?1, ?2" and one argument the statement is refused rather than run with a NULL.
    if (static_cast<size_t>(sqlite3_bind_parameter_count(stmt)) != args.size()) {
        vxLog("SQLite: \"%s\" takes %d parameters, %zu given", sql.c_str(), sqlite3_bind_parameter_count(stmt),
            args.size());
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!bindValue(stmt, static_cast<int>(i) + 1, args[i])) {
            vxLog("SQLite cannot bind parameter %zu of \"%s\"", i + 1, sql.c_str());
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

SqliteResultSet SqliteDatabase::executeQuery(const std::string& sql, const std::vector<Value>& args)
{
    sqlite3_stmt* stmt = prepare(sql, args);
    return stmt ? SqliteResultSet(stmt) : SqliteResultSet();
}

bool SqliteDatabase::executeUpdate(const std::string& sql, const std::vector<Value>& args)
{
    sqlite3_stmt* stmt = prepare(sql, args);
    if (!stmt)
        return false;
    // Any rows the statement returns are stepped past; any code other than SQLITE_ROW ends the
    // loop, and only SQLITE_DONE counts as success.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        vxLog("SQLite statement failed \"%s\": %s", sql.c_str(), sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteDatabase::executeStatements(const std::string& sql)
{
    if (!db_)
        return false;
    char* message = nullptr;
    // sqlite3_exec runs each statement of the text in turn and stops at the first error; the
    // statements before it stay applied.
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        vxLog("SQLite script failed: %s", message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

SqliteDatabase::Soundness SqliteDatabase::quickCheck(std::string& fault)
{
    if (!db_) {
        fault = "not open";
        return Soundness::Unknown;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);  // one finding at most
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const auto* finding = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : nullptr;
    // Without a row, fault takes the connection's error message instead.
    fault = finding ? finding : sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    std::replace(fault.begin(), fault.end(), '\n', ' ');
    if (rc == SQLITE_ROW)
        return fault == "ok" ? Soundness::Sound : Soundness::Damaged;
    // A check that cannot run counts as damage only for corrupt-file codes; busy or I/O errors
    // give Unknown.
    return isDamage(rc) ? Soundness::Damaged : Soundness::Unknown;
}

// 0 on a closed database, the same as when nothing has been inserted.
int64_t SqliteDatabase::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int SqliteDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

std::string SqliteDatabase::lastErrorMessage() const
{
    return db_ ? sqlite3_errmsg(db_) : "not open";
}
