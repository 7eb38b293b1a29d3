// The municipality header read from CADCLI, on a trial database and on hand-made rows.
#include "db/connection.h"
#include "db/result_set.h"
#include "demo/trial_database.h"
#include "gui/report/report_actions.h"
#include "report/report_query_table.h"
#include "report_pdf_support.h"

#include <gtest/gtest.h>

using namespace tcerj;
using tcerj::test::allPages;
using tcerj::test::ReportTempFolder;
using tcerj::test::squeezed;

namespace {

// Creates a new database file as SYSDBA with an empty password, applies the demo schema and
// returns the open connection. No rows are inserted, so CADCLI starts empty.
db::Connection emptySchema(const std::filesystem::path& file) {
    db::CreateOptions options;
    options.forcedWrites = false;
    auto connection = db::Connection::create({file.string(), "SYSDBA", "", ""}, options);
    demo::applySchema(connection);
    return connection;
}

} // namespace

TEST(MunicipalityHeader, ReadsTheTrialInstallationsMunicipality) {
    ReportTempFolder folder;
    demo::GeneratorOptions options;
    options.scale = demo::Scale::Vazia;
    // The trial database is built at the Vazia scale, and the header is then read through a fresh
    // connection to it.
    demo::createTrialDatabase(folder.path() / "TESTE.FDB", options);
    auto connection = db::Connection::open(demo::localParams(folder.path() / "TESTE.FDB"));
    const auto header = report::readMunicipalityHeader(connection);
    EXPECT_TRUE(header.name.starts_with("PREFEITURA MUNICIPAL DE ")) << header.name;
    EXPECT_EQ(header.address, "PRAÇA DOS TRÊS PODERES, 1 - CENTRO");
    EXPECT_FALSE(header.cnpj.empty());
}

TEST(MunicipalityHeader, AccentsOfTheDatabaseReachThePrintedPage) {
    ReportTempFolder folder;
    auto connection = emptySchema(folder.path() / "CADCLI.FDB");
    // The name carries trailing spaces and CGC is NULL, to show how each is read back.
    connection.execute("INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CGC) VALUES (?, ?, ?, ?)",
                       {2018, "PREFEITURA DE CONCEIÇÃO   ", "AVENIDA SÃO JOSÉ, ÉDEN", nullptr});
    const auto header = report::readMunicipalityHeader(connection);
    // The trailing spaces of CLNT1 are dropped, and the NULL CGC comes back as an empty CNPJ.
    EXPECT_EQ(header.name, "PREFEITURA DE CONCEIÇÃO");
    EXPECT_EQ(header.address, "AVENIDA SÃO JOSÉ, ÉDEN");
    EXPECT_EQ(header.cnpj, "");

    auto rows = connection.query("SELECT MEXER, CLNT1 AS NOME, CGC FROM CADCLI");
    // The field names come from the query's column labels, so the alias gives "NOME". The integer
    // becomes text, the name is trimmed and NULL becomes "".
    const auto table = report::tableFromQuery(rows);
    EXPECT_EQ(table.fields(), (std::vector<std::string>{"MEXER", "NOME", "CGC"}));
    ASSERT_EQ(table.rowCount(), 1u);
    EXPECT_EQ(table.value(0, 0), "2018");
    EXPECT_EQ(table.value(0, 1), "PREFEITURA DE CONCEIÇÃO");
    EXPECT_EQ(table.value(0, 2), "");

    const auto file = folder.path() / "erros.pdf";
    // The printed labels show where the last four values of the row land: Tipo, ID, Erro and
    // Solução.
    gui::saveErrorReportPdf(file, header, "2018",
                            {{1, "E", "AÇÃO.TXT", "É", "CÂMARA Ç", "SOLUÇÃO Ã"}});
    // After squeezing, each label and its value read with a single space between them, whatever
    // gap the layout left.
    const std::string all = squeezed(allPages(file));
    for (const char* piece : {"PREFEITURA DE CONCEIÇÃO", "AVENIDA SÃO JOSÉ, ÉDEN", "Tipo: AÇÃO.TXT",
                              "ID: É", "Erro: CÂMARA Ç", "Solução: SOLUÇÃO Ã"})
        EXPECT_NE(all.find(piece), std::string::npos) << piece;
}

TEST(MunicipalityHeader, NoMunicipalityRowGivesBlanks) {
    ReportTempFolder folder;
    auto connection = emptySchema(folder.path() / "VAZIO.FDB");
    // With no CADCLI row, every header field is blank rather than an error.
    const auto header = report::readMunicipalityHeader(connection);
    EXPECT_EQ(header.name, "");
    EXPECT_EQ(header.address, "");
    EXPECT_EQ(header.cnpj, "");
}
