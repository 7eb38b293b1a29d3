/*
 * Creates an empty trial database in its own temporary folder and opens the main connection on it,
 * relying on folder_, file_ and connection_ being built in that order. openOther opens an
 * independent connection to the same file. run and scalar both go through the main connection.
 */
#include "codes_db_support.h"

#include "db/result_set.h"
#include "demo/trial_database.h"
#include "tests/support/empty_trial_database.h"

namespace tcerj::test {

namespace {

std::filesystem::path created(const std::filesystem::path& folder) {
    return createEmptyTrialDatabase(folder / "CODIGOS.FDB");
}

} // namespace

CodesDatabase::CodesDatabase()
    : folder_("tcerj-codes-"), file_(created(folder_.path())),
      connection_(db::Connection::open(demo::localParams(file_))) {}

db::Connection CodesDatabase::openOther() const {
    return db::Connection::open(demo::localParams(file_));
}

void CodesDatabase::run(std::string_view sql, const db::Params& params) {
    connection_.execute(sql, params);
}

std::string CodesDatabase::scalar(std::string_view sql, const db::Params& params) {
    auto rs = connection_.query(sql, params);
    if (!rs.next())
        return {};
    // The text is trimmed, and a NULL gives "", the same as no row at all.
    return rs.textTrimmed(0).value_or("");
}

} // namespace tcerj::test
