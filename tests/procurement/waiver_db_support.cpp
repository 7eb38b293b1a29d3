/*
 * Builds the waiver tests' database: a new empty trial database file in a temporary folder, opened
 * through the local connection parameters, then emptied of waiver, supplier, product and agreement
 * rows and refilled with known ones. run, scalar and count work through the one connection, and
 * openOther opens a second connection to the same file.
 */
#include "waiver_db_support.h"

#include "db/result_set.h"
#include "demo/trial_database.h"
#include "tests/support/empty_trial_database.h"

namespace tcerj::test {
namespace {

std::filesystem::path created(const std::filesystem::path& folder) {
    return createEmptyTrialDatabase(folder / "DISPENSA.FDB");
}

} // namespace

// Members are set up in declaration order: the folder must exist before the file is created in it,
// and the file before it is opened.
WaiverDatabase::WaiverDatabase()
    : folder_("tcerj-procurement-"), file_(created(folder_.path())),
      connection_(db::Connection::open(demo::localParams(file_))) {
    // Leftover rows are cleared so the tests' counts and numbering start from known data. Entity 1
    // is kept and updated rather than replaced.
    run("DELETE FROM PARTDISP");
    run("DELETE FROM CERTDISP");
    run("DELETE FROM DISPINEX");
    run("DELETE FROM CADLIC");
    run("DELETE FROM DESFOR");
    run("DELETE FROM CADEST");
    run("DELETE FROM CADCONV");
    run("DELETE FROM TABEMPRESA WHERE EMPRESA = 2");
    run("UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL', CPF_AUTORID = '111.444.777-35' "
        "WHERE EMPRESA = 1");
    run("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA MUNICIPAL')");
    run("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Papelaria Central Ltda', "
        "'11.222.333/0001-81')");
    run("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Jornal O Serrano', "
        "'111.444.777-35')");
    // The doubled quote is SQL's escape for an apostrophe. This supplier has no tax number, so a
    // search must cope with a NULL INSMF.
    run("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'José d''Ávila ME', NULL)");
    run("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('001.001.001', 'PAPEL A4', 'RESMA')");
    run("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('002.001.003', 'CANETA AZUL', "
        "'UN')");
    run("INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, NOME) VALUES (7, 1, '123/2018', "
        "'CONVENIO SAUDE')");
}

db::Connection WaiverDatabase::openOther() const {
    return db::Connection::open(demo::localParams(file_));
}

void WaiverDatabase::run(std::string_view sql, const db::Params& params) {
    connection_.execute(sql, params);
}

// Returns "" both when there is no row and when the first column is NULL.
std::string WaiverDatabase::scalar(std::string_view sql, const db::Params& params) {
    auto rs = connection_.query(sql, params);
    if (!rs.next())
        return {};
    return rs.text(0).value_or("");
}

// Returns 0 both when there is no row and when the first column is NULL.
std::int64_t WaiverDatabase::count(std::string_view sql, const db::Params& params) {
    auto rs = connection_.query(sql, params);
    return rs.next() ? rs.integer(0).value_or(0) : 0;
}

} // namespace tcerj::test
