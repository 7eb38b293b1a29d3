// The budget units in use, on a fresh database: each way a unit comes into use, codes with a
// quote, more units than an IN list may hold, and the save conditioned on the original code.
#include "codes_db_support.h"
#include "common/error.h"
#include "relations/budget_unit_relationship.h"
#include "relations/relationship_texts.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

constexpr std::size_t kCourt = 2;

class BudgetUnits : public testing::Test {
protected:
    void unit(const char* unidade, const char* codlo, db::Param court = nullptr) {
        db_.run("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
                "VALUES ('02', '001', ?, ?, ?, ?)",
                {unidade, codlo, std::string("UNIDADE ") + codlo, court});
    }
    void budgetLine(int ficha, db::Param entity, const char* codlo, const char* extra,
                    const char* balco = "331901") {
        db_.run("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (?, ?, ?, ?, ?)",
                {ficha, entity, codlo, extra, balco});
    }
    void commitment(int pkemp, int ficha, Date date, db::Param earlierUnit) {
        db_.run("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT) "
                "VALUES (?, ?, ?, ?, 100, ?)",
                {pkemp, ficha, 900000 + pkemp, date, earlierUnit});
    }
    std::vector<std::string> shownUnits(const BudgetUnitRelationship& units) {
        std::vector<std::string> codes;
        for (std::size_t row = 0; row < units.rowCount(); ++row)
            codes.push_back(units.text(row, 0));
        return codes;
    }

    test::CodesDatabase db_;
};

TEST_F(BudgetUnits, NoUnitInUseGivesAnEmptyListForTheMessage) {
    unit("01", "02000101");
    const auto units = BudgetUnitRelationship::load(db_.connection(), test::CodesDatabase::kYear);
    EXPECT_EQ(units.rowCount(), 0u);
    EXPECT_STREQ(kNoUnitsFoundText,
                 "Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!");
}

TEST_F(BudgetUnits, AUnitIsInUseThroughABudgetLineOrACommitmentsEarlierUnit) {
    unit("01", "020101", 11); // a budget line of entity 1
    unit("02", "020102");     // only an extra-budgetary line: not in use
    unit("03", "0'0103");     // a quote in the code
    unit("04", "020104");     // only an outstanding commitment of an earlier year
    unit("05", "020105");     // only a commitment of this year naming its earlier unit
    unit("06", "020106");     // a commitment of this year on a line of no entity: not used
    budgetLine(1, 1, "020101", "N");
    budgetLine(2, 1, "020102", "S");
    budgetLine(3, 1, "0'0103", "N");
    // The line of the carried-over commitments has no entity, so that only the outstanding
    // commitments at 1 January bring their earlier unit in.
    budgetLine(4, nullptr, "020101", "N", "321101");
    commitment(1, 4, Date{2017, 5, 10}, "020104");
    commitment(2, 1, Date{2018, 3, 1}, "020105");
    commitment(3, 4, Date{2018, 3, 1}, "020106");
    commitment(4, 1, Date{2018, 3, 2}, "999901"); // no such unit in the register

    auto units = BudgetUnitRelationship::load(db_.connection(), test::CodesDatabase::kYear);
    EXPECT_EQ(shownUnits(units),
              (std::vector<std::string>{"0'0103", "020101", "020104", "020105"}));
    EXPECT_EQ(units.columns()[0].title, "Unidade");
    EXPECT_EQ(units.columns()[1].title, "Descrição da Unidade Orçamentária");
    EXPECT_EQ(units.columns()[kCourt].title, "Código TCE");
    EXPECT_EQ(units.text(1, 1), "UNIDADE 020101");
    EXPECT_EQ(units.text(1, kCourt), "11");

    // The unit of the outstanding commitment takes its court code like any other.
    ASSERT_TRUE(units.setText(2, kCourt, "14"));
    ASSERT_TRUE(units.save(db_.connection()).result.committed);
    EXPECT_EQ(db_.scalar("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020104'"), "14");
}

TEST_F(BudgetUnits, MoreUnitsThanAnInListHoldsAreAllShown) {
    db_.run(R"sql(
        EXECUTE BLOCK AS
        DECLARE I INTEGER = 0;
        BEGIN
          WHILE (I < 1600) DO
          BEGIN
            INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME)
              VALUES ('03', LPAD(CAST(:I / 100 AS VARCHAR(3)), 3, '0'),
                      LPAD(CAST(MOD(:I, 100) AS VARCHAR(2)), 2, '0'),
                      'U' || LPAD(CAST(:I AS VARCHAR(4)), 4, '0'), 'UNIDADE');
            INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA)
              VALUES (:I + 1, 1, 'U' || LPAD(CAST(:I AS VARCHAR(4)), 4, '0'), 'N');
            I = I + 1;
          END
        END
    )sql");
    const auto units = BudgetUnitRelationship::load(db_.connection(), test::CodesDatabase::kYear);
    ASSERT_EQ(units.rowCount(), 1600u);
    EXPECT_EQ(units.text(0, 0), "U0000");
    EXPECT_EQ(units.text(1599, 0), "U1599");
}

TEST_F(BudgetUnits, AUnitChangedElsewhereIsNotOverwritten) {
    unit("01", "020101", 11);
    unit("02", "020102");
    budgetLine(1, 1, "020101", "N");
    budgetLine(2, 1, "020102", "N");
    auto units = BudgetUnitRelationship::load(db_.connection(), test::CodesDatabase::kYear);
    ASSERT_EQ(units.rowCount(), 2u);
    ASSERT_TRUE(units.setText(0, kCourt, "12"));
    ASSERT_TRUE(units.setText(1, kCourt, "13"));
    EXPECT_FALSE(units.setText(1, kCourt, "treze"));
    db_.openOther().execute("UPDATE TABUNIDADE SET CODAUDESP = 21 WHERE CODLO = '020102'");

    const RelationshipSave save = units.save(db_.connection());
    EXPECT_FALSE(save.result.committed);
    ASSERT_EQ(save.result.failures.size(), 1u);
    EXPECT_EQ(save.result.failures[0].row, 1u);
    EXPECT_EQ(save.result.failures[0].failure, db::SaveFailure::ChangedElsewhere);
    EXPECT_EQ(units.failureLines(save),
              std::vector<std::string>{"020102 - UNIDADE 020102: alterada ou excluída em outra "
                                       "estação de trabalho"});
    EXPECT_EQ(db_.scalar("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020101'"), "11");
    EXPECT_EQ(db_.scalar("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020102'"), "21");
}

TEST_F(BudgetUnits, AYearThatIsNoYearIsRefused) {
    EXPECT_THROW(BudgetUnitRelationship::load(db_.connection(), "dois mil"), UserError);
}

} // namespace
} // namespace tcerj::relations
