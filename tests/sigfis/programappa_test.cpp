/*
 * Checks Programappa.txt, which writes the programmes of the multi-year plan with the total of
 * their actions. An empty database gives no file. Then two plan laws, four programmes, their links
 * and their actions go in, and the output must match its golden file with three records (0001,
 * 0002 and 12) and no logged rows.
 */
#include "golden_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

void insertPlan(db::Connection& db) {
    // Two plan laws; programme 12 hangs on the second and is still one of the three records.
    db.execute("INSERT INTO PPA_CADASTRO (CODLEI, ANOINI, ANOFIM) VALUES (?, ?, ?)",
               {1, 2018, 2021});
    db.execute("INSERT INTO PPA_CADASTRO (CODLEI, ANOINI, ANOFIM) VALUES (?, ?, ?)",
               {2, 2022, 2025});
    const auto programme = [&](const char* code, const char* name, db::Param objective) {
        db.execute("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES (?, ?, ?)",
                   {code, name, objective});
    };
    // Line breaks join the objective's lines; quotes and accents go.
    programme("0001", "Gestão  Administrativa - Geral", "Manter a\r\nmáquina \"pública\"\nem dia");
    // A long name with an apostrophe, and no objective.
    programme("0002", "Saúde d'Água para Todos os Munícipes da Região Serrana do Estado", nullptr);
    programme("0003", "Sem ações", "Nunca enviado");
    // The query cuts the objective at 120 before cleaning: the quote leaves 119 letters.
    programme("12", "Educação", "\"" + std::string(125, 'a'));
    const auto link = [&](int id, const char* code, int law) {
        db.execute("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (?, ?, ?)",
                   {id, code, law});
    };
    link(10, "0001", 1);
    link(20, "0002", 1);
    link(30, "0003", 1); // no action: not sent
    link(40, "12", 2);
    const auto action = [&](int id, db::Param y1, db::Param y2, db::Param y3, db::Param y4) {
        db.execute("INSERT INTO PPA_ACOES (CODPROG, ANO1, ANO2, ANO3, ANO4) VALUES (?, ?, ?, ?, ?)",
                   {id, y1, y2, y3, y4});
    };
    // Programme 0001's total is 100.50 + 200 + 0 + 0.50 from its first action plus 4 from its
    // second, 305.00 in all; programme 12's total is -50.25.
    action(10, Decimal::parse("100.50"), 200, nullptr, Decimal::parse("0.50"));
    action(10, 1, 1, 1, 1);
    action(20, nullptr, nullptr, nullptr, nullptr); // every year NULL: zero
    action(40, Decimal::parse("-50.25"), 0, 0, 0);
}

TEST(Programappa, WritesEveryPlannedProgrammeWithItsTotal) {
    SigfisFixture fx;
    fx.select({"Programappa.txt"});

    // No programme yet: the file is not left behind.
    EXPECT_FALSE(fx.run("Programappa.txt"));
    // The report holds exactly one file entry, for the one run.
    ASSERT_EQ(fx.frame().report().files.size(), 1u);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    insertPlan(fx.db());
    const auto bytes = fx.run("Programappa.txt");
    expectGolden("Programappa.expected", bytes);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "3");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
