#pragma once
// A thin layer over the sqlite3 C API: one connection by path, queries and statements whose
// values are always bound to positional "?" parameters, and result rows read by column name
// without regard to case. Failures answer false, an empty result set or a null value and log
// the database's message; nothing throws. One thread per connection.
#include "platform/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// The rows of one query, stepped with next(); the statement is finalised by close() or the destructor.
class SqliteResultSet {
public:
    SqliteResultSet() = default;
    ~SqliteResultSet();
    SqliteResultSet(SqliteResultSet&& other) noexcept;
    SqliteResultSet& operator=(SqliteResultSet&& other) noexcept;
    SqliteResultSet(const SqliteResultSet&) = delete;
    SqliteResultSet& operator=(const SqliteResultSet&) = delete;

    /// Steps to the next row; false at the end, on an error (logged) or once closed.
    bool next();
    /// Finalises the statement; later calls answer no rows.
    void close();
    /// True while the statement is open (a query that failed to prepare never is).
    bool isOpen() const { return stmt_ != nullptr; }

    /// The column of the current row as a value: integer, real, string (text), data (blob) or null.
    /// An unknown column name answers null.
    Value objectForColumnName(const std::string& name) const;
    /// The column as a 32-bit integer: the low 32 bits of its 64-bit value (text reads as a number).
    int32_t intForColumn(const std::string& name) const;
    /// The column as a 64-bit integer (text reads as a number; NULL and unknown names read 0).
    int64_t longLongIntForColumn(const std::string& name) const;
    /// The column as text: numbers as decimal text; NULL and unknown names read "".
    std::string stringForColumn(const std::string& name) const;
    /// True when the column is NULL or unknown.
    bool columnIsNull(const std::string& name) const;

private:
    friend class SqliteDatabase;
    explicit SqliteResultSet(sqlite3_stmt* stmt);
    int columnIndex(const std::string& name) const;

    sqlite3_stmt* stmt_ = nullptr;                 // the running statement, owned
    std::unordered_map<std::string, int> columns_; // lower-case column name -> index
    bool hasRow_ = false;                          // next() answered true for the current row
};

/// One connection to a database file.
class SqliteDatabase {
public:
    enum class OpenMode { ReadWrite, ReadWriteCreate };

    /// A connection to the file at path, not yet open.
    explicit SqliteDatabase(std::string path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Opens the file; ReadWrite never creates a missing file. False (logged) when it cannot be opened.
    bool open(OpenMode mode = OpenMode::ReadWrite);
    /// Closes the connection (its file is released once result sets still open are closed).
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    /// Runs a query with its "?" parameters bound from args in order (string: text, number: number,
    /// null: NULL, data: blob); an empty result set when it cannot be prepared or bound.
    SqliteResultSet executeQuery(const std::string& sql, const std::vector<Value>& args = {});
    /// Runs one statement with bound args to its end; true when it completed.
    bool executeUpdate(const std::string& sql, const std::vector<Value>& args = {});
    /// Runs a script of statements without parameters (schemas, fixtures); true when all completed.
    bool executeStatements(const std::string& sql);

    /// What SQLite's quick check found in a file.
    enum class Soundness { Sound, Damaged, Unknown };
    /// Runs SQLite's quick check (PRAGMA quick_check) on the open file, logging nothing: Damaged when
    /// the file is not a database or the check finds a fault, with SQLite's first finding on one line
    /// in fault; Unknown when the file cannot be read now (another connection's lock, an I/O error).
    Soundness quickCheck(std::string& fault);

    /// The row id of the last insert on this connection.
    int64_t lastInsertRowId() const;
    /// Rows changed by the last statement.
    int changes() const;
    /// The database's message for the last failure.
    std::string lastErrorMessage() const;

private:
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<Value>& args);

    std::string path_;      // the database file
    sqlite3* db_ = nullptr; // the open connection, owned
};
