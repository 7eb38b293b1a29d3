// The check of the earlier-year units of outstanding commitments, on a fresh database.
#include "codes_db_support.h"
#include "relations/relationship_texts.h"
#include "relations/unit_problem_report.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

// Unit 020101 is registered for the year. The second unit has a NULL code and must not stop the
// others from being checked. Both entities have a ficha in unit 020101, which the commitments
// below point to through FICHA.
class UnitProblems : public testing::Test {
protected:
    void SetUp() override {
        db_.run("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA')");
        db_.run("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) "
                "VALUES ('02', '001', '01', '020101', 'GABINETE')");
        // A unit without a code must not hide the problems of the others.
        db_.run("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) "
                "VALUES ('02', '001', '09', NULL, 'SEM CÓDIGO')");
        db_.run("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) "
                "VALUES (1, 1, '020101', 'N', '321101')");
        db_.run("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) "
                "VALUES (2, 2, '020101', 'N', '321101')");
    }
    // Adds one commitment with a fixed value of 100. earlierUnit is its CODLO_ANT, and nullptr
    // stores NULL.
    void commitment(int pkemp, int ficha, int nempg, Date date, db::Param earlierUnit) {
        db_.run("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODLO_ANT) "
                "VALUES (?, ?, ?, ?, 100, ?)",
                {pkemp, ficha, nempg, date, earlierUnit});
    }
    test::CodesDatabase db_;
};

// A 2017 commitment of a registered unit and one with no earlier unit give no problem. A
// commitment dated in the year checked is not outstanding, so its unknown unit 999901 is not
// reported either.
TEST_F(UnitProblems, NoneWhenEveryOutstandingCommitmentNamesAUnitOfTheYear) {
    commitment(1, 1, 900001, Date{2017, 6, 1}, "020101");
    commitment(2, 1, 900002, Date{2017, 6, 2}, nullptr);
    commitment(3, 1, 900003, Date{2018, 2, 1}, "999901"); // of this year: not outstanding
    EXPECT_TRUE(unitProblems(db_.connection(), test::CodesDatabase::kYear).empty());
    EXPECT_STREQ(kNoUnitProblemsText,
                 "Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!");
}

// Commitment 900007 appears twice: from 2016 under entity 2 with unit "0'0199", and from 2017
// under entity 1 with unit 999901. Both are reported, entity 1 first. The apostrophe in the unit
// comes back unchanged.
TEST_F(UnitProblems, AnOutstandingCommitmentOfAUnitNoLongerRegisteredIsListed) {
    commitment(1, 1, 900001, Date{2017, 6, 1}, "020101");
    commitment(2, 2, 900007, Date{2016, 6, 1}, "0'0199");
    commitment(3, 1, 900007, Date{2017, 6, 1}, "999901");
    const auto problems = unitProblems(db_.connection(), test::CodesDatabase::kYear);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].empresa, "1");
    EXPECT_EQ(problems[0].tipo, "EMPENHO");
    EXPECT_EQ(problems[0].chave, "900007");
    EXPECT_EQ(problems[0].valor, "999901");
    EXPECT_EQ(problems[0].erro, "CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL");
    EXPECT_EQ(problems[0].solucao,
              "ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE");
    EXPECT_EQ(problems[1].empresa, "2");
    EXPECT_EQ(problems[1].valor, "0'0199");

    // The same number in two entities is two records of the report.
    const report::Table table = unitProblemTable(problems);
    ASSERT_EQ(table.rowCount(), 2u);
    const int record = table.fieldIndex(unitProblemReport({}, "2018").groups[1].field);
    ASSERT_GE(record, 0);
    EXPECT_NE(table.value(0, record), table.value(1, record));
    EXPECT_EQ(table.value(1, table.fieldIndex("CHAVE")), "900007");
}

} // namespace
} // namespace tcerj::relations
