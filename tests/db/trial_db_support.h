// Temporary folders and databases for the trial-database tests, and an ordered dump of a
// whole database for comparing two of them.
#pragma once

#include "db/connection.h"
#include "demo/generator/options.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tcerj::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A generated database in its own folder, removed afterwards.
class GeneratedDatabase {
public:
    explicit GeneratedDatabase(const demo::GeneratorOptions& options);
    db::Connection& connection() { return connection_; }
    const std::filesystem::path& file() const { return file_; }

private:
    TempFolder folder_;
    std::filesystem::path file_;
    db::Connection connection_;
};

// A new database file without forced writes (tests only).
db::Connection createEmptyDatabase(const std::filesystem::path& file);

// Fingerprint of every user table's rows, each table read in the order of all its columns.
std::uint64_t databaseFingerprint(db::Connection& connection);

} // namespace tcerj::test
