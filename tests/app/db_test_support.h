// A fresh embedded database for one test: a new file in its own temporary folder, removed
// with everything in it when the object goes. Tests running in parallel never share a file.
#pragma once

#include "db/connection.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <string>

namespace tcerj::test {

class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    // The connection opened on creation.
    db::Connection& connection() { return connection_; }
    // What a second connection needs to open the same file.
    db::ConnectionParams params() const;
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    db::Connection connection_;
};

} // namespace tcerj::test
