/*
 * Builds and removes the temporary embedded database behind each test. The constructor makes a
 * folder, then creates TESTE.FDB inside it with forced writes off and keeps the open connection.
 * The destructor closes that connection before it removes the folder.
 */
#include "db_test_support.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tcerj::test {

namespace {

db::ConnectionParams paramsFor(const std::filesystem::path& file) {
    // Embedded as root needs no user; the name is there so CURRENT_USER is predictable.
    return {file.string(), "SYSDBA", "", ""};
}

db::Connection createIn(const std::filesystem::path& folder, const std::filesystem::path& file) {
    try {
        db::CreateOptions options;
        options.forcedWrites = false;
        return db::Connection::create(paramsFor(file), options);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        throw;
    }
}

} // namespace

TempDatabase::TempDatabase()
    : folder_(makeTempFolder("tcerj-db-")), file_(folder_ / "TESTE.FDB"),
      connection_(createIn(folder_, file_)) {}

TempDatabase::~TempDatabase() {
    // Errors while closing are swallowed so that the folder is still removed and no exception
    // leaves the destructor.
    try {
        connection_.close();
    } catch (...) {
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

db::ConnectionParams TempDatabase::params() const {
    return paramsFor(file_);
}

} // namespace tcerj::test
