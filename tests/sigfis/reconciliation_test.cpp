// Concilia.txt and Regulariza.txt: the reconciliation registers of the month.
#include "acct_test_support.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

struct ReconciliationRow {
    db::Param sequence;
    const char* kind;
    db::Param posted;
    const char* description;
    const char* value;
    Date reference = Date{2018, 3, 31};
    const char* unit = "1234";
    const char* ledger = "111110600";
    db::Param entity = 1;
    db::Param origin = nullptr;
    db::Param originRecord = nullptr;
};

// Writes one row to CONCILIACAO_RJ. The account '1001' and the current account are fixed literals.
// Each `?` takes the next element of the list, so the list has to follow the column order. For
// example, r.kind fills TIPO and money(r.value) fills VALOR.
void addReconciliation(SigfisFixture& fx, const ReconciliationRow& r) {
    fx.db().execute("INSERT INTO CONCILIACAO_RJ (SEQUENCIAL, ORIGEM, REG_ORIGEM, EMPRESA, "
                    "DATALANC, CONTA, UNIDADE, CONTA_CONTABIL, TIPO, CONTA_CORRENTE, DESCRICAO, "
                    "VALOR, DATAREF) VALUES (?, ?, ?, ?, ?, '1001', ?, ?, ?, '001123451001', ?, "
                    "?, ?)",
                    {r.sequence, r.origin, r.originRecord, r.entity, r.posted, r.unit, r.ledger,
                     r.kind, r.description, money(r.value), r.reference});
}

struct RegularisationRow {
    const char* origin;
    int originRecord;
    db::Param sequence;
    db::Param kind;
    Date competence;
    Date regularised;
    const char* description;
    const char* value;
    Date reference = Date{2018, 3, 31};
    const char* ledger = "111110600";
    db::Param entity = 1;
};

// r.competence is bound twice, to DATALANC and to COMPETREG, so both columns always hold the same
// date.
void addRegularisation(SigfisFixture& fx, const RegularisationRow& r) {
    fx.db().execute("INSERT INTO REGULARIZACAO_RJ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, "
                    "DATALANC, COMPETREG, DATAREG, CONTA, DESCRICAO, VALOR, CONTA_CONTABIL, "
                    "TIPO, CONTA_CORRENTE, DATAREF) VALUES (?, ?, ?, ?, ?, ?, ?, '1001', ?, ?, "
                    "?, ?, '001123451001', ?)",
                    {r.origin, r.originRecord, r.sequence, r.entity, r.competence, r.competence,
                     r.regularised, r.description, money(r.value), r.ledger, r.kind, r.reference});
}

const std::string kLong = "RENDIMENTO DE APLICAÇÃO FINANCEIRA RENDIMENTO DE APLICAÇÃO FINANCEIRA "
                          "RENDIMENTO DE APLICAÇÃO FINANC";

// Only March 2018 rows of entity 1 are meant to reach the files. Sequence 16 (entity 2), sequence
// 11 (February reference) and regularisations 504 (entity 2) and 505 (April) are there to be left
// out.
void addRegisters(SigfisFixture& fx) {
    addOtherEntity(fx);
    // One entry of every kind; 3 is the account's balance.
    addReconciliation(fx, {0, "3", day(31, 3), "SALDO BANCÁRIO", "150000"});
    // The description carries double quotes, CRLF and an apostrophe, and the ledger is given in
    // dotted form rather than the default digits.
    addReconciliation(fx, {12, "1", day(5, 3), "CHEQUE Nº 123 \"DEVOLVIDO\"\r\nD'ÁGUA", "1500.50",
                           day(31, 3), "1234", "1.1.1.1.1.06.00"});
    addReconciliation(fx, {13, "2", day(7, 3), "DEPÓSITO NÃO CREDITADO", "-20"});
    // A null posting date.
    addReconciliation(fx, {14, "4", nullptr, "TARIFA", "35.10"});
    // A unit code of two characters instead of the default four.
    addReconciliation(fx, {15, "5", day(20, 3), kLong.c_str(), "0.01", day(31, 3), "12"});
    addReconciliation(
        fx, {16, "1", day(5, 3), "OUTRA ENTIDADE", "1", day(31, 3), "1234", "111110600", 2});
    // The reference of 28 February puts this row in February, not March.
    addReconciliation(fx, {11, "1", day(5, 2), "FEVEREIRO", "1", day(28, 2)});
    // The same origin in two earlier months: its regularisation is sent once.
    addReconciliation(
        fx, {5, "1", day(5, 2), "CHEQUE", "1500.50", day(31, 1), "1234", "111110600", 1, "O", 501});
    addReconciliation(
        fx, {9, "1", day(5, 2), "CHEQUE", "1500.50", day(28, 2), "1234", "111110600", 1, "O", 501});

    // Points at sequence 12 and shares origin "O" 501 with sequences 5 and 9. It was regularised
    // on 10 March for a 5 February competence.
    addRegularisation(fx, {"O", 501, 12, "1", day(5, 2), day(10, 3), "CHEQUE D'ÁGUA", "1500.50"});
    // Its reconciliation entry is gone: no sequence, no kind.
    addRegularisation(fx, {"B", 502, nullptr, nullptr, day(28, 12, 2017), day(2, 3),
                           "TARIFA DO EXERCÍCIO ANTERIOR", "5", day(31, 3), "1.1.1.1.1.06.00"});
    // A negative value against sequence 14, the fee entry of kind 4.
    addRegularisation(fx, {"B", 503, 14, "4", day(31, 1), day(15, 3), "DÉBITO", "-35.10"});
    addRegularisation(
        fx, {"B", 504, 20, "4", day(31, 1), day(15, 3), "OUTRA", "1", day(31, 3), "111110600", 2});
    addRegularisation(fx, {"B", 505, 21, "4", day(31, 1), day(15, 4), "ABRIL", "1", day(30, 4)});
}

TEST(ReconciliationFiles, WriteTheMonthsEntriesAndWarnWhenThereAreNone) {
    SigfisFixture fx;
    fx.select({"Concilia.txt", "Regulariza.txt"});
    addRegisters(fx);

    expectGolden("Concilia.expected", fx.run("Concilia.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    expectGolden("Regulariza.expected", fx.run("Regulariza.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_TRUE(fx.events().warnings.empty());

    // A month without entries: the warning, then no file; the run goes on.
    fx.selectMonth(4);
    fx.db().execute("DELETE FROM REGULARIZACAO_RJ WHERE DATAREF = ?", {day(30, 4)});
    // An empty month gives no text at all, not an empty string, and the report entry is marked
    // Empty.
    EXPECT_FALSE(fx.run("Concilia.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
    EXPECT_FALSE(fx.run("Regulariza.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
    EXPECT_EQ(fx.events().warnings,
              (std::vector<UserMessage>{
                  {"Aviso",
                   "É necessário gerar as sequências de Conciliação.\rMenu Lateral Módulo Contas "
                   ">> Conciliação e Regularização",
                   MessageIcon::Warning},
                  {"Aviso",
                   "É necessário gerar as sequências de Regularização.\rMenu Lateral Módulo "
                   "Contas >> Conciliação e Regularização",
                   MessageIcon::Warning},
              }));
    // The two notices go only to the events, never to the error log.
    EXPECT_TRUE(fx.frame().report().log.rows().empty());

    // A balance in a leap February is dated the 29th; the sequence takes the fiscal year.
    fx.changeMonth([](sigfis::MonthContext& m) { m.fiscalYear = "2020"; });
    fx.changeMonth([](sigfis::MonthContext& m) { m.periodStart = Date{2020, 2, 1}; });
    fx.changeMonth([](sigfis::MonthContext& m) { m.periodEnd = Date{2020, 2, 29}; });
    // Sequence 7 is a kind-3 balance referenced on 29 February 2020, the last day of the period
    // set above.
    addReconciliation(fx, {7, "3", day(29, 2, 2020), "SALDO", "1", day(29, 2, 2020)});
    const auto leap = fx.run("Concilia.txt");
    ASSERT_TRUE(leap.has_value());
    const auto lines = splitLines(*leap);
    // The 2018 rows fall outside the February 2020 period, so only this row remains.
    ASSERT_EQ(lines.size(), 1u);
    // Fixed columns: four characters of fiscal year at 0, six of year and month at 42, and the
    // date as DDMMYYYY at 150.
    EXPECT_EQ(lines[0].substr(0, 4), "2020");
    EXPECT_EQ(lines[0].substr(42, 6), "202002");
    EXPECT_EQ(lines[0].substr(150, 8), "29022020");
    // The right-aligned eight-character field at 174 reads 207 for sequence 7 under fiscal year
    // 2020.
    EXPECT_EQ(lines[0].substr(174, 8), "     207");
}

} // namespace
} // namespace tcerj::test
