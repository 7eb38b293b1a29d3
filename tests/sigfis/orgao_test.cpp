/*
 * Checks the Orgao.txt writer: with no organs the run gives no bytes and the file is Empty, and
 * once organs and budget lines exist it writes only the organs whose power has a budget line of
 * the entity, matching a golden file with no log rows.
 */
#include "golden_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

void insertOrgans(db::Connection& db) {
    // Each call inserts one TABORGAO row; the codes repeat across powers, so a power and code pair
    // tells an organ apart.
    const auto organ = [&](const char* power, const char* code, const char* name) {
        db.execute("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (?, ?, ?)",
                   {power, code, name});
    };
    organ("02", "01", "Secretaria Municipal de Fazenda");
    organ("02", "02", "Secretaria de Saúde e \"Bem-Estar\"");
    organ("02", "03", "Secretaria Municipal de Desenvolvimento Econômico e Turismo");
    organ("01", "01", "Câmara Municipal"); // lines of entity 2 and without entity only
    organ("03", "01", "Poder sem orçamento");
    const auto line = [&](db::Param entity, const char* power) {
        db.execute("INSERT INTO DESORC (EMPRESA, PODER, DOTAC) VALUES (?, ?, 10)", {entity, power});
    };
    // Lines are joined on the power: every organ of power 02 is sent, once.
    line(1, "02");
    // A second line of the same entity and power must not send the power's organs twice.
    line(1, "02");
    line(2, "01");
    line(nullptr, "01");
}

TEST(Orgao, WritesTheOrgansOfPowersWithBudgetLinesOfTheEntity) {
    SigfisFixture fx;
    fx.select({"Orgao.txt"});
    // Each change edits the request the next run uses; both are set before the first run so the
    // empty and written runs share one responsible.
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.responsible.cpf = "111.444.777-35"; });
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.responsible.termStart = "01/01/2017"; });

    // No TABORGAO rows yet: the run returns no bytes.
    EXPECT_FALSE(fx.run("Orgao.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    insertOrgans(fx.db());
    const auto bytes = fx.run("Orgao.txt");
    expectGolden("Orgao.expected", bytes);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // Three records are the three organs of power 02; power 01 has no line of this entity and
    // power 03 none at all.
    EXPECT_EQ(fx.frame().report().files.back().records, "3");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
