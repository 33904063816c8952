/*
 * Tests SqliteDatabase and the SqliteResultSet rows it returns. The fixture opens a fresh database
 * in a scratch folder with table t (Name TEXT, Num INTEGER, Data BLOB). Tests bind values through
 * "?" placeholders and read columns back by name. Failed opens, statements and queries answer
 * false or a result set whose next() is false. A result set can be moved and can outlive its
 * connection's close().
 */
#include "platform/SqliteDatabase.h"

#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// dir is declared before db, so it is built first; db's initializer reads dir.path().
class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ReadWriteCreate makes the file if it is missing. The plain open() in the next test does
        // not.
        ASSERT_TRUE(db.open(SqliteDatabase::OpenMode::ReadWriteCreate));
        ASSERT_TRUE(db.executeStatements("CREATE TABLE t (Name TEXT, Num INTEGER, Data BLOB);"));
    }

    ScratchDir dir;
    SqliteDatabase db { dir.path() + "/t.sqlite" };
};

TEST(SqliteDatabase, OpenWithoutCreateRefusesAMissingFileAndLeavesNoneBehind)
{
    ScratchDir dir;
    const std::string path = dir.path() + "/missing.sqlite";
    LogCapture log;
    SqliteDatabase db(path);
    EXPECT_FALSE(db.open());
    EXPECT_FALSE(db.isOpen());
    // The failed open leaves no file behind, and updates or queries on the closed database fail
    // instead of opening it.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(db.executeUpdate("CREATE TABLE t (a)"));
    EXPECT_FALSE(db.executeQuery("SELECT 1").next());
}

TEST_F(SqliteDatabaseTest, BoundValuesComeBackByColumnNameWithoutRegardToCase)
{
    const Value::Data bytes { 0, 1, 2, 255 };
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?)", { "hello", 42, bytes }));
    // "4294967297" is 2^32 + 1. The INTEGER column turns the decimal text into that number, which
    // the reads of "num" below depend on.
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?)", { Value(), "4294967297", Value() }));
    // Two rows have been inserted, so the second has rowid 2.
    EXPECT_EQ(db.lastInsertRowId(), 2);

    SqliteResultSet rows = db.executeQuery("SELECT * FROM t ORDER BY rowid");
    ASSERT_TRUE(rows.next());
    // Column lookup ignores case, so "NAME", "num" and "Num" all match.
    EXPECT_EQ(rows.objectForColumnName("NAME"), Value("hello"));
    EXPECT_EQ(rows.objectForColumnName("num"), Value(42));
    EXPECT_EQ(rows.objectForColumnName("data"), Value(bytes));
    // An integer column read as a string gives its decimal text.
    EXPECT_EQ(rows.stringForColumn("Num"), "42");
    EXPECT_FALSE(rows.columnIsNull("name"));

    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.objectForColumnName("name").isNull());
    EXPECT_TRUE(rows.columnIsNull("Name"));
    // A NULL column reads as empty text.
    EXPECT_EQ(rows.stringForColumn("name"), "");
    EXPECT_EQ(rows.longLongIntForColumn("num"), 4294967297);  // decimal text stored as a number
    EXPECT_EQ(rows.intForColumn("num"), 1);                   // its low 32 bits
    EXPECT_TRUE(rows.objectForColumnName("nosuch").isNull());
    // An unknown column name reads as null or 0, not as an error.
    EXPECT_EQ(rows.intForColumn("nosuch"), 0);

    EXPECT_FALSE(rows.next());
    rows.close();
    // Once closed, a result set yields no more rows.
    EXPECT_FALSE(rows.next());

    // No bytes are stored as an empty blob, not as NULL.
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?)", { "empty", 0, Value::Data {} }));
    // Values bound to a query's "?" work as they do for updates.
    SqliteResultSet empty = db.executeQuery("SELECT data FROM t WHERE name = ?", { "empty" });
    ASSERT_TRUE(empty.next());
    EXPECT_FALSE(empty.columnIsNull("data"));
    EXPECT_EQ(empty.objectForColumnName("data"), Value(Value::Data {}));
    empty.close();
}

TEST_F(SqliteDatabaseTest, HostileTextStaysData)
{
    // The quote, semicolon and comment marks would end the statement if pasted into SQL. Bound as
    // a value, the text is stored and matched as is.
    const std::string hostile = "x'); DROP TABLE t; --\"";
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (Name) VALUES (?)", { hostile }));
    SqliteResultSet rows = db.executeQuery("SELECT Name FROM t WHERE Name = ?", { hostile });
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.stringForColumn("name"), hostile);
}

TEST_F(SqliteDatabaseTest, FailuresAnswerFalseOrNoRows)
{
    LogCapture log;
    // The number of values must match the number of "?" marks. Both too few and too many fail.
    EXPECT_FALSE(db.executeUpdate("INSERT INTO t (Name) VALUES (?)", {}));            // too few values
    EXPECT_FALSE(db.executeUpdate("INSERT INTO t (Name) VALUES (?)", { "a", "b" }));  // too many
    EXPECT_FALSE(db.executeUpdate("INSERT INTO nosuch VALUES (1)"));
    EXPECT_FALSE(db.executeQuery("SELEC nothing").next());
    EXPECT_FALSE(db.executeStatements("CREATE TABLE t (a);"));  // exists already
    ASSERT_TRUE(db.executeStatements("CREATE TABLE u (id INTEGER PRIMARY KEY);"));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO u VALUES (?)", { 1 }));
    EXPECT_FALSE(db.executeUpdate("INSERT INTO u VALUES (?)", { 1 }));  // constraint
    // The count of 1 shows the rejected duplicate added no row.
    SqliteResultSet count = db.executeQuery("SELECT COUNT(*) AS n FROM u");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.intForColumn("n"), 1);
}

TEST_F(SqliteDatabaseTest, AResultSetStaysReadableAfterItsConnectionCloses)
{
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (Name) VALUES (?)", { "a" }));
    SqliteResultSet rows = db.executeQuery("SELECT Name FROM t");
    SqliteResultSet moved = std::move(rows);
    // Moving takes the statement, so the source is no longer open.
    EXPECT_FALSE(rows.isOpen());
    db.close();
    EXPECT_FALSE(db.isOpen());
    ASSERT_TRUE(moved.next());  // the connection closes once its statements are finished
    EXPECT_EQ(moved.stringForColumn("name"), "a");
    moved.close();
    // After close, the same database can be opened again, without create mode since the file now
    // exists.
    EXPECT_TRUE(db.open());
}

} // namespace
