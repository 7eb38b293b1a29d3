/*
 * Checks the EspRec.txt writer. Revenue items have their names in RECTAB and lines in RECDIS, with
 * the court code typed in COD_TCE, and they are matched against a saved court item table. The
 * results are written to a golden file, and each bad or missing court code is logged with its ZEPH
 * item. A first run with no lines must write nothing, log nothing and mark the file Empty; the
 * filled run expects six records and four errors.
 */
#include "budget_test_support.h"

namespace tcerj::test {
namespace {

// Upserts the name by CODRE so several fichas can share one revenue item, then adds a RECDIS line
// with TOTOR 0; extra defaults to "N" and entity to 1.
void addRevenueItem(SigfisFixture& fx, int ficha, const char* codre, db::Param name,
                    db::Param codTce, const char* extra = "N", int entity = 1) {
    fx.db().execute("UPDATE OR INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?) MATCHING (CODRE)",
                    {codre, name});
    fx.db().execute("INSERT INTO RECDIS (FICHA, CODRE, COD_TCE, EXTRA, EMPRESA, TOTOR) "
                    "VALUES (?, ?, ?, ?, ?, 0)",
                    {ficha, codre, codTce, extra, entity});
}

TEST(EspRecTxt, WritesEachRevenueItemWithItsCourtCodeAndFlag) {
    SigfisFixture fx;
    addOtherEntity(fx);
    fx.select({"EspRec.txt"});
    // One real 2018 code (kind "1"), one synthetic 2018 code (kind "0"), and a 2017 row that makes
    // 17210100 another year's code.
    saveItemTable(fx.definitionsFolder() / ArqEspRecXML, {
                                                             {"2018", "11120100", "1"},
                                                             {"2018", "11120000", "0"},
                                                             {"2017", "17210100", "1"},
                                                         });

    // Without revenue items nothing is left behind.
    EXPECT_FALSE(fx.run("EspRec.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
    EXPECT_TRUE(fx.frame().report().log.rows().empty());

    const char* iptu = "Imposto s/ Propriedade Predial e Territorial Urbana - IPTU";
    // Typed with dots: its digits are the court's code, found with kind "1".
    addRevenueItem(fx, 1, "1112010000", iptu, "1.1.1.2.01.00");
    addRevenueItem(fx, 2, "1112010000", iptu, "1.1.1.2.01.00"); // same line: one record
    addRevenueItem(fx, 3, "1112010000", iptu, "abc");           // no digits at all: invalid
    // Ten digits: the first eight are the code, a synthetic one (kind "0").
    addRevenueItem(fx, 4, "1112000000", "Impostos sobre o Patrimônio", "1112000000");
    addRevenueItem(fx, 5, "1721010000", "Cota-parte do FPM", "17210100"); // another year's
    addRevenueItem(fx, 6, "1999000000", "Outras receitas \"diversas\" d'água", nullptr);
    // A null name, and a court code made only of spaces, which is logged as not parametrised, like
    // ficha 6's null code.
    addRevenueItem(fx, 7, "1300000000", nullptr, "   ");
    // Ficha 8 is an extra line and ficha 9 another entity's; neither appears in the log, although
    // 90000000 and 16000000 are absent from the table.
    addRevenueItem(fx, 8, "9000000000", "Receita extra", "90000000", "S");
    addRevenueItem(fx, 9, "1600000000", "De outra entidade", "16000000", "N", 2);

    expectGolden("EspRec.expected", fx.run("EspRec.txt"));

    const std::string solution = "Menu Relacionamento > Receita Orçamentária";
    // A row names the typed court code when there is one (abc, 17210100); when COD_TCE is blank or
    // null it names the ZEPH code instead.
    EXPECT_EQ(
        loggedErrors(fx.frame()),
        (std::vector<std::string>{
            "28|EspRec.txt|abc|Código inválido (Item da Receita ZEPH: 1112010000)|" + solution,
            "28|EspRec.txt|1300000000|O Código não foi parametrizado.|" + solution,
            "28|EspRec.txt|17210100|Código inválido (Item da Receita ZEPH: 1721010000)|" + solution,
            "28|EspRec.txt|1999000000|O Código não foi parametrizado.|" + solution,
        }));
    const auto& entry = fx.frame().report().files.back();
    EXPECT_EQ(entry.state, sigfis::FileState::WithErrors);
    EXPECT_EQ(entry.records, "6");
    // The error text carries the count of failed records, four of the six.
    EXPECT_EQ(entry.errors, "4 REGISTROS COM ERROS!");
}

} // namespace
} // namespace tcerj::test
