#include "budget_test_support.h"

namespace tcerj::test {
namespace {

void addForecast(SigfisFixture& fx, int ficha, db::Param codre, db::Param total,
                 const char* extra = "N", int entity = 1) {
    fx.db().execute("INSERT INTO RECDIS (FICHA, CODRE, EXTRA, EMPRESA, TOTOR) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {ficha, codre, extra, entity, total});
}

TEST(PrevRecTxt, WritesTheForecastTotalPerRevenueItem) {
    SigfisFixture fx;
    addOtherEntity(fx);
    fx.select({"PrevRec.txt"});
    saveItemTable(fx.definitionsFolder() / ArqEspRecXML, {
                                                             {"2018", "11120100", "1"},
                                                             {"2018", "11120000", "0"},
                                                             {"2018", "19990000", "0"},
                                                         });

    EXPECT_FALSE(fx.run("PrevRec.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    // Totalled over the first ten characters of the item.
    addForecast(fx, 1, "1112010000", money("1000.50"));
    addForecast(fx, 2, "1112010000001", money("200.00"));
    // A negative total goes out as its absolute value.
    addForecast(fx, 3, "1112020000", money("-350.25"));
    // A total of zero, or of nothing, is not sent.
    addForecast(fx, 4, "1721010000", money("500"));
    addForecast(fx, 5, "1721010000", money("-500"));
    addForecast(fx, 6, "1500000000", nullptr);
    // Found in the court's table, but it cannot receive postings.
    addForecast(fx, 7, "1999000000", money("10"));
    // Typed with dots: its digits, left-justified.
    addForecast(fx, 8, "1.1.1.2.03", money("5"));
    // Without an item: logged and not sent.
    addForecast(fx, 9, nullptr, money("75"));
    addForecast(fx, 10, "1300000000", money("99"), "S");
    addForecast(fx, 11, "1300000000", money("99"), "N", 2);

    expectGolden("PrevRec.expected", fx.run("PrevRec.txt"));

    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "28|PrevRec.txt||O Código não foi parametrizado.|Menu Relacionamento > "
                  "Receita Orçamentária",
                  "47|PrevRec.txt|1999000000|O Código \"1999000000\" não pode receber "
                  "lançamentos.|Informe no Módulo Contas > Menu \"RECEITA\" > \"FICHA DA "
                  "RECEITA\" > \"MANUTENCAO DAS FICHAS\", ORCAMENTARIO",
              }));
    const auto& entry = fx.frame().report().files.back();
    EXPECT_EQ(entry.state, sigfis::FileState::WithErrors);
    EXPECT_EQ(entry.records, "4");
}

} // namespace
} // namespace tcerj::test
