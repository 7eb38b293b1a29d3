/*
 * Builds the fixtures for the chart relationship tests: a court chart made from plain rows through
 * a data packet, and a database file in a temporary folder seeded with local accounts.
 * ChartDatabase keeps one connection for the code under test and opens separate connections on the
 * same file to read or change rows as a second workstation would. Its members are built in
 * declaration order, folder_, file_ then connection_, so the path exists before the database is
 * created.
 */
#include "chart_db_support.h"

#include "db/param.h"
#include "db/result_set.h"
#include "demo/trial_database.h"
#include "params/datapacket.h"
#include "tests/support/court_table_packet.h"

namespace tcerj::test {

relations::CourtTable courtChart(const std::vector<std::vector<std::string>>& rows,
                                 const std::string& year) {
    return relations::CourtTable::fromPacket(courtTablePacket(rows), year);
}

namespace {

db::Connection createDatabase(const std::filesystem::path& file) {
    db::CreateOptions options;
    options.forcedWrites = false;
    auto connection = db::Connection::create(demo::localParams(file), options);
    demo::applySchema(connection);
    return connection;
}

} // namespace

ChartDatabase::ChartDatabase(const std::vector<LocalAccountRow>& accounts)
    : file_(folder_.path() / "PLANO.FDB"), connection_(createDatabase(file_)) {
    // CODIGO_TCE is bound from the optional code, so an account with no code is inserted with its
    // column left unset.
    for (const auto& a : accounts)
        connection_.execute(
            "INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE, TIPO) VALUES (?, ?, ?, ?)",
            {a.balco, a.title, a.code, a.tipo});
}

db::Connection ChartDatabase::other() {
    return db::Connection::open(demo::localParams(file_));
}

// Reads through a new connection, so edits still pending on connection_ are not seen; a BALCO with
// no row gives nullopt.
std::optional<std::string> ChartDatabase::code(const std::string& balco) {
    auto fresh = other();
    auto rs = fresh.query("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = ?", {balco});
    return rs.next() ? rs.text(0) : std::nullopt;
}

void ChartDatabase::setCodeElsewhere(const std::string& balco,
                                     const std::optional<std::string>& code) {
    // The update goes through its own connection, so a later save on connection_ meets it as a
    // change made elsewhere.
    auto elsewhere = other();
    elsewhere.execute("UPDATE CONPLA_TCE SET CODIGO_TCE = ? WHERE BALCO = ?", {code, balco});
}

} // namespace tcerj::test
