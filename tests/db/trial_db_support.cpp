/*
 * Test helpers for the database tests: a temporary folder removed on destruction, a generated
 * trial database opened inside such a folder, an empty database created directly, and a
 * fingerprint of all user tables' content. The fingerprint renders each row as text, sorts the
 * rows of each table and feeds table names and rows into a 64-bit hash, so two databases with the
 * same tables and rows give the same value whatever order rows are stored in.
 */
#include "trial_db_support.h"

#include "db/result_set.h"
#include "demo/trial_database.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace tcerj::test {

TempFolder::TempFolder() {
    // mkdtemp creates the folder and replaces the trailing XXXXXX in place with a unique suffix,
    // so the string must be writable and then holds the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tcerj-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

namespace {

std::filesystem::path build(const std::filesystem::path& folder,
                            const demo::GeneratorOptions& options) {
    const auto file = folder / "ZEPH.FDB";
    demo::createTrialDatabase(file, options);
    return file;
}

} // namespace

// build uses folder_.path() and the connection opens the file build returns, so folder_ must be
// declared before file_, and file_ before connection_, for members to be ready in this order.
GeneratedDatabase::GeneratedDatabase(const demo::GeneratorOptions& options)
    : file_(build(folder_.path(), options)),
      connection_(db::Connection::open(demo::localParams(file_))) {}

db::Connection createEmptyDatabase(const std::filesystem::path& file) {
    db::CreateOptions options;
    // The new database is created with forced writes off.
    options.forcedWrites = false;
    return db::Connection::create(demo::localParams(file), options);
}

std::uint64_t databaseFingerprint(db::Connection& connection) {
    std::vector<std::string> tables;
    {
        // Views are left out; names are trimmed because catalog names are padded, and sorted so
        // tables are hashed in a fixed order.
        auto rs = connection.query("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL "
                                   "ORDER BY 1");
        while (rs.next())
            tables.push_back(*rs.text(0));
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Each byte is xored into the hash and the hash is multiplied by a fixed constant; a 0xff byte
    // after each string marks its end, so the strings "ab","c" hash differently from "a","bc".
    auto mix = [&](const std::string& s) {
        for (unsigned char c : s) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
        }
        hash ^= 0xff;
        hash *= 0x100000001b3ULL;
    };
    for (const auto& t : tables) {
        mix(t);
        auto rs = connection.query("SELECT * FROM " + t);
        const auto& cols = rs.columns();
        std::vector<std::string> rows;
        while (rs.next()) {
            std::string row;
            for (std::size_t i = 0; i < cols.size(); ++i) {
                // Nulls get their own marker, so a null differs from an empty string.
                if (rs.isNull(i)) {
                    row += "<null>|";
                    continue;
                }
                switch (cols[i].type) {
                case db::ColumnType::Date:
                    row += rs.date(i)->toIso();
                    break;
                case db::ColumnType::Timestamp:
                    row += rs.dateTime(i)->date.toIso() + "T" +
                           std::to_string(rs.dateTime(i)->msecOfDay);
                    break;
                case db::ColumnType::Float:
                case db::ColumnType::Double:
                    // Floating columns are written through their decimal plain-string form.
                    row += rs.decimal(i)->toPlainString();
                    break;
                default:
                    row += *rs.text(i);
                }
                row += "|";
            }
            rows.push_back(row);
        }
        // Sorting makes the hash independent of the order rows come back in.
        std::sort(rows.begin(), rows.end());
        for (const auto& r : rows)
            mix(r);
    }
    // With no user tables the starting value comes back unchanged.
    return hash;
}

} // namespace tcerj::test
