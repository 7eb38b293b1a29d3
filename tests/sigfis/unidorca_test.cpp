/*
 * Checks the UnidOrca.txt writer: with no units it leaves no file and reports it Empty, and once
 * units and budget lines are inserted its output must match the expected file, counting only the
 * units with lines of entity 1.
 */
#include "golden_support.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

// Five units and six budget lines: three units have lines of entity 1, one has a line with no
// entity and one a line of entity 2, so three records are expected.
void insertUnits(db::Connection& db) {
    const auto unit = [&](const char* power, const char* organ, const char* code, const char* local,
                          const char* name, db::Param court) {
        db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {power, organ, code, local, name, court});
    };
    unit("02", "01", "01", "02010100", "Gabinete do Secretário", 1234);
    unit("02", "01", "02", "02010200", "Fundo Municipal de Saúde", nullptr); // no court code
    unit("02", "02", "01", "02020100", "Unidade sem entidade", 77);
    unit("02", "03", "01", "02030100", "Unidade de outra entidade", 55);
    unit("01", "01", "01", "01010100", "Câmara Municipal - Secretaria d'Administração e Finanças",
         12345);
    const auto line = [&](db::Param entity, const char* local) {
        db.execute("INSERT INTO DESORC (EMPRESA, CODLO, DOTAC) VALUES (?, ?, 10)", {entity, local});
    };
    line(1, "02010100");
    // A second line for the same unit still yields one unit, as the count of 3 shows.
    line(1, "02010100");
    line(1, "02010200");
    line(1, "01010100");
    line(nullptr, "02020100");
    line(2, "02030100");
}

TEST(UnidOrca, WritesTheBudgetUnitsWithLinesOfTheEntity) {
    SigfisFixture fx;
    fx.select({"UnidOrca.txt"});

    // Before any data, the writer leaves no file and the report marks it Empty.
    EXPECT_FALSE(fx.run("UnidOrca.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    insertUnits(fx.db());
    const auto bytes = fx.run("UnidOrca.txt");
    expectGolden("UnidOrca.expected", bytes);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // The report keeps the record count as text.
    EXPECT_EQ(fx.frame().report().files.back().records, "3");
    // No error rows are logged, though one unit has no court code.
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
