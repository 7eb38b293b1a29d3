/*
 * Checks Programa.txt, which writes each programme's budget and allocation totals. On an empty
 * database the run yields nothing and the file is Empty. Then programme, budget and allocation
 * rows go in, and the output must match its golden file with four records and no logged rows.
 */
#include "golden_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

void insertProgrammes(db::Connection& db) {
    // Entity 2 exists so that its programme 0005 lines can be left out.
    db.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'Câmara')");
    const auto programme = [&](const char* code, const char* name) {
        db.execute("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES (?, ?)", {code, name});
    };
    programme("0001", "Gestão Administrativa");
    programme("0002", "Saúde");
    programme("0003", "Educação \"Básica\"");
    programme("0004", "Sem linhas");
    programme("0005", "Outra entidade");
    const auto budget = [&](db::Param entity, const char* code, db::Param amount) {
        db.execute("INSERT INTO DESORC (EMPRESA, PROGRAMA, DOTAC) VALUES (?, ?, ?)",
                   {entity, code, amount});
    };
    // Programme 0001's budget for entity 1 is 1000.00 + 500.10 = 1500.10, since the NULL line adds
    // nothing to a SQL sum. This equals its allocation below.
    budget(1, "0001", Decimal::parse("1000.00"));
    budget(1, "0001", nullptr);
    budget(nullptr, "0001", Decimal::parse("500.10")); // lines without entity count too
    budget(1, "0002", Decimal::parse("-20.5"));
    budget(2, "0005", 99);
    int ficha = 0;
    const auto allocation = [&](db::Param entity, const char* code, db::Param amount) {
        // Each allocation takes the next FICHA, starting from 1.
        db.execute("INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, DOTAC) VALUES (?, ?, ?, ?)",
                   {++ficha, entity, code, amount});
    };
    // Same total as the budget: one record. A different total (NULL here): two records.
    allocation(1, "0001", Decimal::parse("1500.10"));
    allocation(1, "0002", nullptr);
    allocation(1, "0003", 100);
    allocation(nullptr, "0003", 200);
    allocation(2, "0005", 10);
}

TEST(Programa, WritesTheBudgetAndAllocationTotalsByProgramme) {
    SigfisFixture fx;
    fx.select({"Programa.txt"});

    // An empty database gives no bytes.
    EXPECT_FALSE(fx.run("Programa.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    insertProgrammes(fx.db());
    const auto bytes = fx.run("Programa.txt");
    expectGolden("Programa.expected", bytes);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "4");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
