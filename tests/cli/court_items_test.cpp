// `tcerj especificacao` on a trial installation whose definitions folder holds item tables
// of our own: the year's items, the search (an apostrophe included), CSV, and what makes it
// exit with 2.
#include "app/session.h"
#include "cli_run_support.h"
#include "demo/installation.h"
#include "params/datapacket.h"
#include "params/datapacket_io.h"
#include "tests/support/court_table_packet.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// Writes rows as a court table packet file. Each row here is year, code, description and kind.
void saveItems(const fs::path& file, const std::vector<std::vector<std::string>>& rows) {
    saveDataPacketFile(courtTablePacket(rows), file);
}

class CourtItemsCommand : public ::testing::Test {
protected:
    // Runs once for the suite: an empty demo installation whose 2018 definitions folder then gets
    // hand-made item tables. The revenue rows include an apostrophe with quotes and a comma in one
    // description, plus a 2017 row that must never be listed for 2018.
    static void SetUpTestSuite() {
        folder_ = new TempFolder("tcerj-especificacao-");
        const CliRun created =
            runTcerj({"demo", "criar", folder_->path().string(), "--escala", "vazia"});
        ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
        const fs::path tabdef = demo::installationPaths(folder_->path(), 2018).tabdef;
        saveItems(tabdef / ArqEspRecXML,
                  {{"2018", "11120200", "IMPOSTO PREDIAL E TERRITORIAL URBANO", "1"},
                   {"2018", "11000000", "RECEITA TRIBUTÁRIA", "0"},
                   {"2018", "17210000", "COTA-PARTE D'OESTE, \"FUNDO\"", "1"},
                   {"2017", "11110000", "ITEM DO ANO ANTERIOR", "1"}});
        saveItems(tabdef / ArqEspDesXML, {{"2018", "33903900", "SERVIÇOS DE TERCEIROS", "1"}});
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Puts "especificacao" first and --pasta-programa last, so each call only names the kind and
    // its own options.
    static CliRun runCourtItems(std::vector<std::string> args) {
        args.insert(args.begin(), "especificacao");
        args.insert(args.end(), {"--pasta-programa", folder_->path().string()});
        return runTcerj(args);
    }
    // Recomputes the 2018 definitions folder where SetUpTestSuite wrote the tables, for the test
    // that moves one aside.
    static fs::path tabdef() { return demo::installationPaths(folder_->path(), 2018).tabdef; }

    static TempFolder* folder_;
};

TempFolder* CourtItemsCommand::folder_ = nullptr;

TEST_F(CourtItemsCommand, ListsTheItemsOfTheYearByCode) {
    const CliRun revenue = runCourtItems({"receita"});
    EXPECT_EQ(revenue.exitCode, 0) << revenue.err;
    // Only the three 2018 rows are listed, ordered by code, and the 2017 item stays out. The
    // DESCRICAO column is as wide as the longest description shown.
    EXPECT_EQ(revenue.out, "CODIGO    DESCRICAO                             TIPO\n"
                           "--------  ------------------------------------  ----\n"
                           "11000000  RECEITA TRIBUTÁRIA                    0\n"
                           "11120200  IMPOSTO PREDIAL E TERRITORIAL URBANO  1\n"
                           "17210000  COTA-PARTE D'OESTE, \"FUNDO\"           1\n"
                           "3 Registro Encontrados\n");

    const CliRun expense = runCourtItems({"despesa", "--csv"});
    EXPECT_EQ(expense.exitCode, 0) << expense.err;
    // The expense table lists its single 2018 row. In CSV there is no padding and each line ends
    // in CR LF.
    EXPECT_EQ(expense.out, "CODIGO,DESCRICAO,TIPO\r\n33903900,SERVIÇOS DE TERCEIROS,1\r\n");
}

TEST_F(CourtItemsCommand, SearchesTheCodeAsTypedAndTheDescriptionInUpperCase) {
    struct Case {
        const char* search;
        const char* out;
    };
    // Each search is checked on its exit code and on the whole output. The column widths shrink to
    // fit only the rows found, as the "d'oeste" and "tributária" tables show.
    for (const Case& c : std::vector<Case>{
             {"1112", "CODIGO    DESCRICAO                             TIPO\n"
                      "--------  ------------------------------------  ----\n"
                      "11120200  IMPOSTO PREDIAL E TERRITORIAL URBANO  1\n"
                      "1 Registro Encontrados\n"},
             {"d'oeste", "CODIGO    DESCRICAO                    TIPO\n"
                         "--------  ---------------------------  ----\n"
                         "17210000  COTA-PARTE D'OESTE, \"FUNDO\"  1\n"
                         "1 Registro Encontrados\n"},
             {"tributária", "CODIGO    DESCRICAO           TIPO\n"
                            "--------  ------------------  ----\n"
                            "11000000  RECEITA TRIBUTÁRIA  0\n"
                            "1 Registro Encontrados\n"},
             // only an item of another year has it: nothing found is not a failure
             {"ANTERIOR", "0 Registro Encontrados\n"},
             {"' OR '1'='1", "0 Registro Encontrados\n"},
         }) {
        // Lower-case searches such as "d'oeste" and "tributária" find upper-case descriptions,
        // while "1112" matches the code 11120200.
        const CliRun run = runCourtItems({"receita", "--busca", c.search});
        EXPECT_EQ(run.exitCode, 0) << c.search << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.search;
    }
    // In CSV, a description holding a comma or quotes is enclosed in quotes, with each inner quote
    // doubled.
    const CliRun csv = runCourtItems({"receita", "--busca", "\"fundo\"", "--csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out, "CODIGO,DESCRICAO,TIPO\r\n"
                       "17210000,\"COTA-PARTE D'OESTE, \"\"FUNDO\"\"\",1\r\n");
}

TEST_F(CourtItemsCommand, AnUnknownKindOrAMissingTableExitsTwo) {
    // An unknown kind exits 2 with the allowed kinds named on stderr, and nothing on stdout.
    const CliRun kind = runCourtItems({"investimento"});
    EXPECT_EQ(kind.exitCode, 2);
    EXPECT_NE(kind.err.find("Tipo inválido: investimento (use receita ou despesa)"),
              std::string::npos)
        << kind.err;
    EXPECT_EQ(kind.out, "");

    // With no kind and no --pasta-programa, the command still exits 2 and its message mentions
    // "tipo".
    const CliRun none = runTcerj({"especificacao"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("tipo"), std::string::npos) << none.err;

    const fs::path moved = folder_->path() / "guardado.xml";
    // The expense table is moved aside and put back right after the run, before any assertion. A
    // failed check therefore cannot leave the table missing for later tests.
    fs::rename(tabdef() / ArqEspDesXML, moved);
    const CliRun missing = runCourtItems({"despesa"});
    fs::rename(moved, tabdef() / ArqEspDesXML);
    EXPECT_EQ(missing.exitCode, 2);
    // The error names the expected table file, ESP_DESPESA_RJ_2013.XML.
    EXPECT_NE(missing.err.find("ESP_DESPESA_RJ_2013.XML"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}

} // namespace
} // namespace tcerj::test
