// What the generation sees after the court's workbook is imported: an item the court now
// publishes as analytic is no longer reported by the revenue file.
#include "acct_test_support.h"
#include "app/court_workbook_import.h"
#include "params/workbook.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

using Row = std::vector<WorkbookCell>;

WorkbookCell t(const char* text) {
    return WorkbookCell::ofText(text);
}

MemoryWorkbook::Sheet sheet(std::vector<Row> data) {
    data.insert(data.begin(), Row{t("ANO"), t("CODIGO"), t("DESCRICAO")});
    return {"", std::move(data)};
}

TEST(CourtWorkbookGeneration, AnImportedItemReachesTheRevenueFile) {
    SigfisFixture fx;
    fx.select({"RecLanc.txt"});
    saveItemTable(fx.definitionsFolder() / ArqEspRecXML, {{"2018", "17240100", "0"}});
    fx.db().execute("INSERT INTO RECDIS (FICHA, CODRE, COD_TCE, EXTRA, EMPRESA) "
                    "VALUES (1, '1724010000', '1.7.2.4.01.0.0', 'N', 1)");
    fx.db().execute("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (?, ?, ?)",
                    {1, day(11, 3), money("500")});
    ASSERT_TRUE(fx.run("RecLanc.txt").has_value());
    ASSERT_EQ(loggedErrors(fx.frame()).size(), 1u);
    EXPECT_NE(loggedErrors(fx.frame())[0].find("CODIGO INVALIDO (1724010000)"), std::string::npos);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);

    const MemoryWorkbook workbook({
        sheet({Row{t("2018"), t("17240100"), t("Transferências da União"), t("1")}}),
        sheet({Row{t("2018"), t("33903000"), t("Material de Consumo"), t("1")}}),
        sheet({Row{t("2018"), t("00001"), t("Recursos Ordinários")}}),
        sheet({Row{t("2018"), t("1.1.1.1.1.01.00"), t("Caixa"), t("1"), t("1"), t("0100"),
                   t("Caixa"), t("1")}}),
    });
    const auto result =
        importCourtWorkbook(workbook, {fx.definitionsFolder(), fx.dataFolder()}, false, nullptr);
    ASSERT_TRUE(result.written);

    // The run's log keeps the first run's row; the second run adds none.
    ASSERT_TRUE(fx.run("RecLanc.txt").has_value());
    EXPECT_EQ(loggedErrors(fx.frame()).size(), 1u);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
}

} // namespace
} // namespace tcerj::test
