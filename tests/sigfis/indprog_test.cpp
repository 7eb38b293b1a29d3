/*
 * Seeds one PPA law, two programmes and their goals. It checks that IndProg.txt is empty when
 * there is no data, and that it then matches its golden file with one record per goal of the
 * programmes that have actions.
 */
#include "golden_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

void insertGoals(db::Connection& db) {
    db.execute("INSERT INTO PPA_CADASTRO (CODLEI, ANOINI, ANOFIM) VALUES (1, 2018, 2021)");
    db.execute("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (10, '0001', 1)");
    db.execute("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (20, '0002', 1)");
    // Two actions still give one record per goal; programme 20 has none.
    db.execute("INSERT INTO PPA_ACOES (CODPROG, ANO1) VALUES (10, 1)");
    db.execute("INSERT INTO PPA_ACOES (CODPROG, ANO1) VALUES (10, 2)");
    // Each goal goes in with bound parameters, so the quotes and line breaks in the text reach the
    // table as they are.
    const auto goal = [&](int id, int programme, std::string text, db::Param start, db::Param end) {
        db.execute("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, INDICER, INDICEF) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {id, programme, text, start, end});
    };
    goal(1, 10, "Taxa de alfabetização (%)", Decimal::parse("85.5"), 95);
    // Quotes, a CR LF, a dash, a NULL start and a negative end test how the record cleans text and
    // writes numbers.
    goal(2, 10, "Cobertura \"vacinal\"\r\nanual – meta", nullptr, Decimal::parse("-1.25"));
    // A number longer than the field keeps its first digits; 120 characters fill the field.
    goal(1234567, 10, "Índice " + std::string(113, 'x'), 0, 0);
    goal(3, 20, "Programa sem ações", 1, 1);
}

TEST(IndProg, WritesTheGoalsOfProgrammesWithActions) {
    SigfisFixture fx;
    fx.select({"IndProg.txt"});

    // Before any data is inserted, the run gives no bytes and the file is reported Empty.
    EXPECT_FALSE(fx.run("IndProg.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    insertGoals(fx.db());
    const auto bytes = fx.run("IndProg.txt");
    expectGolden("IndProg.expected", bytes);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // Three records: goals 1, 2 and 1234567 of programme 10; goal 3 belongs to programme 20, which
    // has no actions.
    EXPECT_EQ(fx.frame().report().files.back().records, "3");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
