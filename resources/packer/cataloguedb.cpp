// Writes the seed catalogue database from its sources:
//   cataloguedb <schema.sql> <apps.tsv> <seed.sql> <out.sqlite>
// The schema makes every table; each line of apps.tsv becomes one Apps_Info row per language
// (values bound as parameters); seed.sql adds the rows of the other tables. The same sources give
// the same bytes; the file is written beside the output and renamed over it when complete.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each language adds to an app's line: its code, the maker's name before the short name
// (none in Japanese, where the name alone fits beside the detail panel's close button),
// the word for a free app, and the columns of its short name and description in apps.tsv.
struct Language {
    // Written to appLanguage for every row of this language.
    const char* code;
    // Put directly before the short name to make appName, so it carries its own separator:
    // "Nimbolo " plus "Animal Park" gives "Nimbolo Animal Park"; the empty Japanese brand leaves
    // the name alone.
    const char* brand;
    // Replaces a price cell that reads exactly "free"; any other price is copied unchanged.
    const char* free;
    // Zero-based column indexes into an apps.tsv line; they must stay below kColumns.
    int nameColumn;
    int infoColumn;
};
// The outer loop of write follows this order, so all English rows are inserted first, then each
// other language in turn.
const Language kLanguages[] = {
    { "en", "Nimbolo ", "Free", 2, 16 },
    { "zh-Hans", "尼波罗", "免费", 13, 17 },
    { "zh-Hant", "尼波羅", "免費", 14, 18 },
    { "ja", "", "無料", 15, 19 },
};
// readTable rejects any line that does not split into exactly this many fields.
constexpr size_t kColumns = 20;
// Columns 1 and 2 are not named here; 2 is read only as the English nameColumn, and 13 to 19 only
// through kLanguages.
enum Column { Id = 0, Box = 3, Category, Display, StoreId, IsNew, Version, Price, Size, Displayvell, AppKey };

// Throws instead of returning empty, so a missing source aborts the whole run through main's
// catch.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::vector<std::string>> readTable(const fs::path& path)
{
    std::istringstream in(readAll(path));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    // lineNo also counts skipped lines, so error messages point at the real line of the file.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        // getline yields no field after a final tab, so a line ending in a tab counts one field
        // fewer.
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() != kColumns)
            throw std::runtime_error(path.string() + ":" + std::to_string(lineNo) + ": expected "
                + std::to_string(kColumns) + " columns, found " + std::to_string(fields.size()));
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Rejects partial numbers: for "12a" stoll reads 2 characters of 3 and this throws; non-numeric
// text or overflow already throws inside stoll.
long long number(const std::string& text)
{
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    if (used != text.size())
        throw std::runtime_error("not a number: " + text);
    return value;
}

class Database {
public:
    explicit Database(const fs::path& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot create " + path.string());
    }
    ~Database() { sqlite3_close(db_); }

    // sqlite3_exec runs every statement of the script in order, which lets whole schema and seed
    // files pass through one call.
    void run(const std::string& script)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error("SQL failed: " + text);
        }
    }

    using Cell = std::variant<long long, std::string>;
    // Cells are bound in order to placeholders 1, 2, 3 and so on; SQLITE_TRANSIENT makes SQLite
    // copy each text before the vector can go away.
    void insert(const std::string& sql, const std::vector<Cell>& cells)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db_));
        for (size_t i = 0; i < cells.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            if (const auto* n = std::get_if<long long>(&cells[i]))
                sqlite3_bind_int64(stmt, at, *n);
            else
                sqlite3_bind_text(stmt, at, std::get<std::string>(cells[i]).c_str(), -1, SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(stmt);
        // Finalized before the result is checked, so a failed step does not leave the statement
        // open.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("insert failed: ") + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

// Names 32 columns with 32 placeholders; appRow must return exactly 32 cells in this same order.
const char* const kInsertApp
    = "INSERT INTO Apps_Info (appName, appShortName, appPrice, appSize, appLogo, appDarkLogo, appServerLogoUrl, "
      "appServerDarkLogoUrl, appInfo, appUrl, appVersion, appKey, appType, appLanguage, lastUpdate, isUpdate, "
      "isNew, updateTip, logoLastUpdate, displayIndex, isDelete, appServerID, boxID, isHot, displayvell, appParame, "
      "storeID, adShow, adFrameShow, adType, adFrameType, adImgLastupdate) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// One Apps_Info row of an app line in one language; marks start at 1.
std::vector<Database::Cell> appRow(const std::vector<std::string>& f, const Language& lang)
{
    const std::string& id = f[Id];
    const std::string logo = "logo/" + id + "/";
    const std::string price = f[Price] == "free" ? lang.free : f[Price];
    const std::string url = f[StoreId].empty() ? "" : "https://store.example.com/app/id" + f[StoreId];
    // Cells that must be numbers (displayIndex, appServerID, boxID) go through number, so a bad
    // id, box or display cell aborts the build.
    return { lang.brand + f[lang.nameColumn], f[lang.nameColumn], price, f[Size], logo + "icon.png",
        logo + "iconDark.png", "/uploads/" + logo + "icon.png", "/uploads/" + logo + "iconDark.png",
        f[lang.infoColumn], url, f[Version], f[AppKey], f[Category], std::string(lang.code), 1LL, std::string("0"),
        f[IsNew], std::string(), 1LL, number(f[Display]), 0LL, number(id), number(f[Box]), std::string("0"),
        f[Displayvell], std::string(), f[StoreId], std::string("0"), std::string("0"), std::string("0"),
        std::string("0"), 1LL };
}

void write(const fs::path& out, const fs::path& schema, const fs::path& apps, const fs::path& seed)
{
    // The table is read and checked before the database file is created, so a malformed line fails
    // without touching SQLite.
    const auto lines = readTable(apps);
    Database db(out);
    db.run(readAll(schema));
    // The app rows and the seed rows share one transaction; VACUUM comes after COMMIT because
    // SQLite cannot vacuum inside a transaction.
    db.run("BEGIN");
    for (const Language& lang : kLanguages) {
        for (const auto& line : lines)
            db.insert(kInsertApp, appRow(line, lang));
    }
    db.run(readAll(seed));
    db.run("COMMIT");
    db.run("VACUUM");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: cataloguedb <schema.sql> <apps.tsv> <seed.sql> <out.sqlite>\n");
        return 2;
    }
    const fs::path out = argv[4];
    const fs::path temporary = out.string() + ".tmp";
    try {
        fs::create_directories(out.parent_path());
        // Clears a leftover temporary from an earlier failed run, so the schema runs against a
        // new, empty file.
        fs::remove(temporary);
        write(temporary, argv[1], argv[2], argv[3]);
        // The output is replaced only after every step has succeeded.
        fs::rename(temporary, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cataloguedb: %s\n", e.what());
        // The error_code overload keeps cleanup from throwing again inside the handler.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return 1;
    }
    return 0;
}
