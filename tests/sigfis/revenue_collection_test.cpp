// RecLanc.txt and APrevRec.txt share one database: the revenue lines, what was collected on
// them and the updates of their forecast.
#include "acct_test_support.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

void addRevenueLine(SigfisFixture& fx, int ficha, db::Param codre, db::Param court,
                    db::Param entity = 1) {
    fx.db().execute("INSERT INTO RECDIS (FICHA, CODRE, COD_TCE, EXTRA, EMPRESA) "
                    "VALUES (?, ?, ?, 'N', ?)",
                    {ficha, codre, court, entity});
}

void collect(SigfisFixture& fx, int ficha, const Date& date, const char* value) {
    fx.db().execute("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (?, ?, ?)",
                    {ficha, date, money(value)});
}

void updateForecast(SigfisFixture& fx, int ficha, const Date& date, const char* value) {
    fx.db().execute("INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (?, ?, ?)",
                    {ficha, date, money(value)});
}

void addRevenue(SigfisFixture& fx) {
    addOtherEntity(fx);
    saveItemTable(fx.definitionsFolder() / ArqEspRecXML, {
                                                             {"2018", "11100000", "0"},
                                                             {"2018", "11120200", "1"},
                                                             {"2018", "13250100", "1"},
                                                             {"2018", "17240100", "0"},
                                                             {"2018", "91721010", "1"},
                                                             {"2018", "91722010", "1"},
                                                         });
    addRevenueLine(fx, 1, "1112020000", "1.1.1.2.02.0.0");
    addRevenueLine(fx, 2, "1112020000001", "1.1.1.2.02.0.0");
    addRevenueLine(fx, 3, "1922990000", nullptr);              // no court code
    addRevenueLine(fx, 4, "9172101020", "9.1.7.2.1.01.02");    // a deduction
    addRevenueLine(fx, 5, "9172201010", "1.7.2.2.01.01.0");    // a deduction, plain court code
    addRevenueLine(fx, 6, "1111999999", "9.1.1.1.2.02.0");     // plain item, deduction code
    addRevenueLine(fx, 7, "1724010000", "1.7.2.4.01.0.0");     // synthetic in the court table
    addRevenueLine(fx, 8, "1325010000", "1.3.2.5.01.0.0");     // refunds exceed collection
    addRevenueLine(fx, 9, "1721010200", "1.7.2.1.01.02.0");    // nets to zero
    addRevenueLine(fx, 10, "1113050000", "1.1.1.3.05.0.0", 2); // the other entity
    addRevenueLine(fx, 11, "1121250000", "1.1.2.1.25.0.0");    // collected in February
    addRevenueLine(fx, 12, nullptr, nullptr);                  // no local item either
    addRevenueLine(fx, 13, "1325010000", "1.3.2.5.01.0.0", nullptr); // no entity

    collect(fx, 1, day(5, 3), "1000");
    collect(fx, 1, day(31, 3), "234.56");
    collect(fx, 2, day(6, 3), "100");
    collect(fx, 3, day(7, 3), "50");
    collect(fx, 4, day(8, 3), "30");
    collect(fx, 5, day(9, 3), "-20");
    collect(fx, 6, day(10, 3), "10");
    collect(fx, 7, day(11, 3), "500");
    collect(fx, 8, day(12, 3), "-15");
    collect(fx, 9, day(13, 3), "100");
    collect(fx, 9, day(14, 3), "-100");
    collect(fx, 10, day(15, 3), "88");
    collect(fx, 11, day(28, 2), "66");
    collect(fx, 12, day(16, 3), "7");
    collect(fx, 1, day(1, 4), "1");

    updateForecast(fx, 1, day(5, 3), "1000");
    updateForecast(fx, 1, day(5, 3), "500");
    updateForecast(fx, 4, day(10, 3), "-250");
    updateForecast(fx, 3, day(11, 3), "10");
    updateForecast(fx, 1, day(20, 3), "0");
    updateForecast(fx, 13, day(31, 3), "77.77");
    updateForecast(fx, 10, day(15, 3), "5");
    updateForecast(fx, 1, day(1, 4), "5");
}

TEST(RevenueFiles, CollectionAndForecastUpdatesOfTheMonth) {
    SigfisFixture fx;
    fx.select({"RecLanc.txt", "APrevRec.txt"});
    EXPECT_FALSE(fx.run("RecLanc.txt").has_value());
    EXPECT_FALSE(fx.run("APrevRec.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addRevenue(fx);
    // Every collected line of the entity in exactly one branch: the deductions are the
    // local items beginning with 9, whatever their court code, and lines without court
    // code are kept.
    expectGolden("RecLanc.expected", fx.run("RecLanc.txt"));
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "56|RecLanc.txt|1724010000|CODIGO INVALIDO (1724010000)|INFORME NO MODULO "
                  "CONTAS MENU \"RECEITA\" - \"FICHA DA RECEITA\" - \"MANUTENCAO DAS FICHAS\", "
                  "ORCAMENTARIO",
              }));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);

    expectGolden("APrevRec.expected", fx.run("APrevRec.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "5");
}

} // namespace
} // namespace tcerj::test
