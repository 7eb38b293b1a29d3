// The chart relationship list on a database of the project's schema: what each row shows,
// what may be typed, and the save that writes only the user's valid changes, all or nothing,
// with a second workstation at work on the same accounts.
#include "chart_db_support.h"
#include "db/connection.h"
#include "relations/chart_relationship.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

using test::courtChart;

CourtTable chart() {
    return courtChart({{"2018", "1.0.0.0.0.00.00", "ATIVO", "0"},
                       {"2018", "1.1.1.1.1.00.00", "DISPONIBILIDADES", "0"},
                       {"2018", "1.1.1.1.1.01.00", "CAIXA DO TCE", "1"},
                       {"2018", "1.1.1.1.1.02.00", "BANCOS DO TCE", "1"},
                       {"2018", "1.1.1.1.1.03.00", "APLICAÇÕES DO TCE", "1"}});
}

// Rows in BALCO order: 0 ATIVO, 1 CAIXA, 2 BANCOS, 3 APLIC, 4 OUTRA, 5 SINTETICA.
std::vector<test::LocalAccountRow> accounts() {
    return {{"100000000", "ATIVO", std::string("1.0.0.0.0.00.00"), "S"},
            {"111110100", "CAIXA", std::string("1.1.1.1.1.01.00"), "A"},
            {"111110200", "BANCOS", std::nullopt, "A"},
            {"111110300", "APLICAÇÕES", std::string(""), "A"},
            {"111110400", "OUTRA", std::string("9.9.9"), "A"},
            {"111110500", "SINTÉTICA NO TCE", std::string("1.1.1.1.1.00.00"), "A"}};
}

constexpr std::size_t kAtivo = 0, kCaixa = 1, kBancos = 2, kAplic = 3, kOutra = 4, kSint = 5;

struct ChartRelationshipTest : ::testing::Test {
    test::ChartDatabase db{accounts()};
    ChartRelationship list = ChartRelationship::load(db.connection(), chart());
};

TEST_F(ChartRelationshipTest, ShowsEveryAccountWithTheStateOfItsCode) {
    ASSERT_EQ(list.rowCount(), 6u);
    std::vector<std::string> titles;
    for (const auto& column : list.columns())
        titles.push_back(column.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"BALCO", "TCE - SIGFIS", "DESCRIÇÃO", "TIPO"}));
    EXPECT_TRUE(list.columns()[ChartRelationship::kCode].editable);

    EXPECT_EQ(list.text(kCaixa, ChartRelationship::kBalco), "111110100");
    EXPECT_EQ(list.text(kCaixa, ChartRelationship::kCode), "1.1.1.1.1.01.00");
    EXPECT_EQ(list.text(kCaixa, ChartRelationship::kTitle), "CAIXA");
    EXPECT_EQ(list.text(kCaixa, ChartRelationship::kType), "1");
    EXPECT_EQ(list.text(kAtivo, ChartRelationship::kType), "0");

    for (std::size_t column = 0; column < 4; ++column)
        EXPECT_EQ(list.state(kAtivo, column), CellState::LockedRow);
    const std::pair<std::size_t, CellState> codes[] = {{kCaixa, CellState::Plain},
                                                       {kBancos, CellState::Missing},
                                                       {kAplic, CellState::Missing},
                                                       {kOutra, CellState::Unknown},
                                                       {kSint, CellState::SyntheticCode}};
    for (const auto& [row, state] : codes) {
        EXPECT_EQ(list.state(row, ChartRelationship::kCode), state) << list.balco(row);
        EXPECT_EQ(list.state(row, ChartRelationship::kBalco), CellState::Plain);
    }
    EXPECT_TRUE(list.isInvalid(kOutra));
    EXPECT_TRUE(list.isInvalid(kSint));
    EXPECT_FALSE(list.isInvalid(kBancos));

    EXPECT_EQ(list.description(kCaixa), std::string(17, ' ') + "1.1.1.1.1.01.00  CAIXA DO TCE");
    EXPECT_EQ(list.description(kSint), std::string(17, ' ') + "1.1.1.1.1.00.00  DISPONIBILIDADES");
    EXPECT_EQ(list.description(kOutra), "");
    EXPECT_EQ(list.description(kBancos), "");
    EXPECT_EQ(list.findRow("111110200"), std::optional<std::size_t>(kBancos));
    EXPECT_EQ(list.findRow("1111102"), std::nullopt);
}

TEST_F(ChartRelationshipTest, OnlyTheCodeOfALocalAnalyticAccountTakesText) {
    EXPECT_FALSE(list.setText(kCaixa, ChartRelationship::kBalco, "999"));
    EXPECT_FALSE(list.setText(kCaixa, ChartRelationship::kTitle, "OUTRO"));
    EXPECT_FALSE(list.setText(kAtivo, ChartRelationship::kCode, "1.1.1.1.1.01.00"));
    EXPECT_FALSE(list.setText(kCaixa, ChartRelationship::kCode, std::string(31, '1'))); // > 30
    EXPECT_FALSE(list.hasChanges());

    // Clearing an account that had no code leaves it unchanged; typing its old code back
    // makes it unchanged again.
    EXPECT_TRUE(list.setText(kBancos, ChartRelationship::kCode, ""));
    EXPECT_FALSE(list.isChanged(kBancos));
    EXPECT_TRUE(list.setText(kCaixa, ChartRelationship::kCode, "1.1.1.1.1.02.00"));
    EXPECT_TRUE(list.isChanged(kCaixa));
    EXPECT_EQ(list.description(kCaixa), std::string(17, ' ') + "1.1.1.1.1.02.00  BANCOS DO TCE");
    EXPECT_TRUE(list.setText(kCaixa, ChartRelationship::kCode, "1.1.1.1.1.01.00"));
    EXPECT_FALSE(list.hasChanges());

    // The state follows the code as typed.
    EXPECT_TRUE(list.setText(kBancos, ChartRelationship::kCode, "7.7"));
    EXPECT_EQ(list.state(kBancos, ChartRelationship::kCode), CellState::Unknown);
    list.discard();
    EXPECT_EQ(list.code(kBancos), "");
    EXPECT_FALSE(list.hasChanges());
}

TEST_F(ChartRelationshipTest, SavesOnlyTheChangedRowsAndNeverRevertsAnotherWorkstation) {
    // Another workstation relates APLICAÇÕES after this list was loaded; this user changes
    // CAIXA only. The save must not put APLICAÇÕES back as it was loaded.
    db.setCodeElsewhere("111110300", "1.1.1.1.1.03.00");
    ASSERT_TRUE(list.setText(kCaixa, ChartRelationship::kCode, "1.1.1.1.1.02.00"));
    const RelationshipSave saved = list.save(db.connection());
    EXPECT_TRUE(saved.ok());
    EXPECT_TRUE(saved.result.committed);
    EXPECT_EQ(saved.result.rowsWritten, 1u);
    EXPECT_TRUE(saved.keptOut.empty());
    EXPECT_EQ(saved.summary(), "1 linha gravada.");
    EXPECT_EQ(db.code("111110100"), std::optional<std::string>("1.1.1.1.1.02.00"));
    EXPECT_EQ(db.code("111110300"), std::optional<std::string>("1.1.1.1.1.03.00"));
    EXPECT_FALSE(list.hasChanges());
}

TEST_F(ChartRelationshipTest, ARowChangedElsewhereIsReportedAndNothingIsWritten) {
    ASSERT_TRUE(list.setText(kCaixa, ChartRelationship::kCode, "1.1.1.1.1.02.00"));
    ASSERT_TRUE(list.setText(kBancos, ChartRelationship::kCode, "1.1.1.1.1.03.00"));
    db.setCodeElsewhere("111110200", "1.1.1.1.1.01.00");

    const RelationshipSave saved = list.save(db.connection());
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(saved.result.committed);
    ASSERT_EQ(saved.result.failures.size(), 1u);
    EXPECT_EQ(saved.result.failures[0].row, kBancos);
    EXPECT_EQ(saved.result.failures[0].failure, db::SaveFailure::ChangedElsewhere);
    EXPECT_EQ(saved.summary(), "Nenhuma alteração gravada: 1 linha com problema.");
    // Neither row was written, the other workstation's code stands, the edits stay pending.
    EXPECT_EQ(db.code("111110100"), std::optional<std::string>("1.1.1.1.1.01.00"));
    EXPECT_EQ(db.code("111110200"), std::optional<std::string>("1.1.1.1.1.01.00"));
    EXPECT_TRUE(list.isChanged(kCaixa));
    EXPECT_EQ(list.code(kBancos), "1.1.1.1.1.03.00");
}

TEST_F(ChartRelationshipTest, ARefusedUpdateRollsEverythingBack) {
    // The suite's database may refuse a row (a trigger, a constraint).
    db.connection().execute("CREATE EXCEPTION CODIGO_RECUSADO 'codigo recusado pela base'");
    db.connection().execute(R"sql(
CREATE TRIGGER RECUSA_CODIGO FOR CONPLA_TCE BEFORE UPDATE AS
BEGIN
  IF (NEW.CODIGO_TCE = '1.1.1.1.1.03.00') THEN EXCEPTION CODIGO_RECUSADO;
END)sql");
    ChartRelationship fresh = ChartRelationship::load(db.connection(), chart());
    ASSERT_TRUE(fresh.setText(kCaixa, ChartRelationship::kCode, "1.1.1.1.1.02.00"));
    ASSERT_TRUE(fresh.setText(kAplic, ChartRelationship::kCode, "1.1.1.1.1.03.00"));
    ASSERT_TRUE(fresh.setText(kOutra, ChartRelationship::kCode, "8.8")); // kept out

    const RelationshipSave saved = fresh.save(db.connection());
    EXPECT_FALSE(saved.result.committed);
    ASSERT_EQ(saved.result.failures.size(), 1u);
    EXPECT_EQ(saved.result.failures[0].row, kAplic);
    EXPECT_EQ(saved.result.failures[0].failure, db::SaveFailure::Other);
    EXPECT_NE(saved.result.failures[0].dbMessage.find("codigo recusado pela base"),
              std::string::npos);
    EXPECT_EQ(saved.keptOut, std::vector<std::size_t>{kOutra});
    EXPECT_EQ(db.code("111110100"), std::optional<std::string>("1.1.1.1.1.01.00"));
    EXPECT_EQ(db.code("111110300"), std::optional<std::string>(""));
    // every edit stays pending, the kept-out one as typed
    EXPECT_EQ(fresh.code(kCaixa), "1.1.1.1.1.02.00");
    EXPECT_EQ(fresh.code(kAplic), "1.1.1.1.1.03.00");
    EXPECT_EQ(fresh.code(kOutra), "8.8");
}

TEST_F(ChartRelationshipTest, CodesTheChartDoesNotHaveAndEmptiedCodesAreKeptOut) {
    ASSERT_TRUE(list.setText(kCaixa, ChartRelationship::kCode, ""));      // emptied
    ASSERT_TRUE(list.setText(kOutra, ChartRelationship::kCode, "8.8.8")); // not in the chart
    ASSERT_TRUE(list.setText(kAplic, ChartRelationship::kCode, "   "));   // blank
    ASSERT_TRUE(list.setText(kBancos, ChartRelationship::kCode, "1.1.1.1.1.02.00"));
    ASSERT_TRUE(list.setText(kSint, ChartRelationship::kCode, "1.0.0.0.0.00.00")); // synthetic
    EXPECT_TRUE(list.isKeptOut(kCaixa));
    EXPECT_FALSE(list.isKeptOut(kSint));
    EXPECT_EQ(list.keptOutReason(kCaixa), "código em branco não é gravado");
    EXPECT_EQ(list.keptOutReason(kOutra), "código 8.8.8 inexistente no plano de contas do TCE");
    EXPECT_EQ(list.keptOutReason(kBancos), "");

    const RelationshipSave saved = list.save(db.connection());
    EXPECT_TRUE(saved.ok());
    EXPECT_EQ(saved.result.rowsWritten, 2u);
    EXPECT_EQ(saved.keptOut, (std::vector<std::size_t>{kCaixa, kAplic, kOutra}));
    EXPECT_EQ(saved.summary(), "2 linhas gravadas. 3 linhas não gravadas: códigos inválidos.");

    EXPECT_EQ(db.code("111110100"), std::optional<std::string>("1.1.1.1.1.01.00"));
    EXPECT_EQ(db.code("111110300"), std::optional<std::string>(""));
    EXPECT_EQ(db.code("111110400"), std::optional<std::string>("9.9.9"));
    EXPECT_EQ(db.code("111110200"), std::optional<std::string>("1.1.1.1.1.02.00"));
    EXPECT_EQ(db.code("111110500"), std::optional<std::string>("1.0.0.0.0.00.00"));
    // The synthetic court code was written and stays flagged; the kept-out rows stay
    // pending as typed.
    EXPECT_EQ(list.state(kSint, ChartRelationship::kCode), CellState::SyntheticCode);
    EXPECT_FALSE(list.isChanged(kBancos));
    EXPECT_TRUE(list.isChanged(kCaixa));
    EXPECT_EQ(list.code(kCaixa), "");
    EXPECT_EQ(list.code(kOutra), "8.8.8");

    // A second save finds the same rows kept out and nothing else to write.
    const RelationshipSave again = list.save(db.connection());
    EXPECT_EQ(again.result.rowsWritten, 0u);
    EXPECT_EQ(again.keptOut.size(), 3u);
}

TEST_F(ChartRelationshipTest, FiltersTheRowsAsTheyAreNow) {
    ChartFilter invalid;
    invalid.invalidOnly = true;
    // A local synthetic account related to a synthetic court code counts as invalid too;
    // the analytic box leaves it out.
    EXPECT_EQ(list.rowsShown(invalid), (std::vector<std::size_t>{kAtivo, kOutra, kSint}));
    invalid.analyticOnly = true;
    EXPECT_EQ(list.rowsShown(invalid), (std::vector<std::size_t>{kOutra, kSint}));
    // a code typed a moment ago counts at once, and nothing typed is lost by filtering
    ASSERT_TRUE(list.setText(kBancos, ChartRelationship::kCode, "4.4"));
    ASSERT_TRUE(list.setText(kOutra, ChartRelationship::kCode, "1.1.1.1.1.03.00"));
    EXPECT_EQ(list.rowsShown(invalid), (std::vector<std::size_t>{kBancos, kSint}));
    ChartFilter unrelated;
    unrelated.unrelatedOnly = true;
    unrelated.analyticOnly = true;
    EXPECT_EQ(list.rowsShown(unrelated), std::vector<std::size_t>{kAplic});
    EXPECT_EQ(list.code(kBancos), "4.4");
}

} // namespace
} // namespace tcerj::relations
