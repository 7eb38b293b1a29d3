// "Gerar Dados": the month's rows from the suite's procedures, numbered per entity.
#include "db/result_set.h"
#include "register_db_support.h"
#include "registers/reconciliation_texts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace tcerj::test {
namespace {

using registers::RegisterOutcome;

// One CONCILIACAO_RJ row reduced to comparable text and numbers. The defaulted == lets a whole
// month be checked with one EXPECT_EQ on vectors. A NULL integer reads as -1 and a NULL text as
// "-", so a missing ledger or current account shows as "-" and is not confused with empty text.
struct StoredRow {
    std::int64_t sequencial;
    std::string origem;
    std::int64_t reg;
    std::string conta;
    std::string tipo;
    std::string valor;
    std::string unidade;
    std::string contaContabil;
    std::string contaCorrente;
    friend bool operator==(const StoredRow&, const StoredRow&) = default;
};

// Lets gtest print a mismatched row as its fields joined by "|", so a failing vector comparison
// shows which column differs.
std::ostream& operator<<(std::ostream& os, const StoredRow& r) {
    return os << r.sequencial << "|" << r.origem << "|" << r.reg << "|" << r.conta << "|" << r.tipo
              << "|" << r.valor << "|" << r.unidade << "|" << r.contaContabil << "|"
              << r.contaCorrente;
}

// Reads an entity's rows by month number alone, so a March of any year would match. Rows are
// ordered by SEQUENCIAL and then CONTA, which keeps the balance row (number 0) first. ORIGEM and
// TIPO are trimmed and the other texts are not. VALOR is formatted with two decimals and a dot, so
// a stored 953 compares as "953.00".
std::vector<StoredRow> stored(RegisterDatabase& d, int entity, int month) {
    std::vector<StoredRow> rows;
    auto rs = d.connection().query(
        "SELECT SEQUENCIAL, ORIGEM, REG_ORIGEM, CONTA, TIPO, VALOR, UNIDADE, CONTA_CONTABIL, "
        "CONTA_CORRENTE FROM CONCILIACAO_RJ WHERE EMPRESA = ? AND EXTRACT(MONTH FROM DATAREF) = ? "
        "ORDER BY SEQUENCIAL, CONTA",
        {entity, month});
    while (rs.next())
        rows.push_back({rs.integer(0).value_or(-1), rs.textTrimmed(1).value_or("-"),
                        rs.integer(2).value_or(-1), rs.text(3).value_or("-"),
                        rs.textTrimmed(4).value_or("-"), rs.decimal(5)->format(2, '.'),
                        rs.text(6).value_or("-"), rs.text(7).value_or("-"),
                        rs.text(8).value_or("-")});
    return rows;
}

// A generation counts as finished only if all three checks pass: ok is set, no failure is listed,
// and the whole UserMessage matches (title, the given text and the Information icon). fullText is
// printed if ok is false.
void expectDone(const RegisterOutcome& o, const char* text) {
    EXPECT_TRUE(o.ok) << o.fullText();
    EXPECT_EQ(o.message, (UserMessage{"Erro", text, MessageIcon::Information}));
    EXPECT_TRUE(o.failures.empty());
}

// sequences skips SEQUENCIAL 0, so the balance rows that several months share do not count as
// repeats. The set's size equals the list's size only when no number appears twice.
void expectUnique(RegisterDatabase& d, int entity) {
    const auto numbers = d.sequences(entity);
    EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), numbers.size())
        << "entity " << entity;
}

TEST(ReconciliationGeneration, TypesAmountsAccountsAndNumbersOfTheMonth) {
    RegisterDatabase d;
    // Entity 1, month 3. The last argument is false, so accounts without a court code are kept;
    // the next test passes true.
    const auto o = d.reg().generateReconciliation(d.chart(), 1, 3, false);
    expectDone(o, "Dados da Conciliação Gerados com Sucesso!");
    // rows counts every stored row: the balance row plus six items.
    EXPECT_EQ(o.rows, 7u);
    // The digits of bank 001, agency 1234-5 and account 1001 run together, just as entity 2's 2001
    // gives 001123452001.
    const std::string cc = "001123451001";
    // The zero balances of 1002 and 1004 are left out, and so is the adjustment account 1003;
    // the item of 2017 is January's.
    EXPECT_EQ(stored(d, 1, 3), (std::vector<StoredRow>{
                                   {0, "S", 0, "1001", "3", "953.00", "1511", "111110600", cc},
                                   {1, "C", 101, "1001", "1", "100.00", "1511", "111110600", cc},
                                   // no court code: neither ledger digits nor current account
                                   {2, "C", 301, "1002", "1", "40.00", "1511", "-", "-"},
                                   // a court code the year's chart lacks: the ledger digits
                                   {3, "C", 302, "1004", "1", "15.00", "1511", "111110700", "-"},
                                   {4, "C", 102, "1001", "4", "200.00", "1511", "111110600", cc},
                                   {5, "B", 501, "1001", "5", "5.00", "1511", "111110600", cc},
                                   {6, "B", 502, "1001", "2", "8.00", "1511", "111110600", cc},
                               }));
    // Every generated row is dated on the last day of its month. It starts with no reconciliation
    // date and belongs only to the entity asked for.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE DATAREF = ?", {day(31, 3)}), 7);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE DATACONC IS NOT NULL"), 0);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA <> 1"), 0);
}

// The row of 1002 is dropped because its ledger account has an empty court code. The remaining
// items are numbered 1 to 5 with no gap, so numbering happens after filtering.
TEST(ReconciliationGeneration, RelatedOnlyLeavesOutAccountsWithoutCourtCode) {
    RegisterDatabase d;
    expectDone(d.reg().generateReconciliation(d.chart(), 1, 3, true),
               "Dados da Conciliação Gerados com Sucesso!");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE CONTA = '1002'"), 0);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ"), 6);
    EXPECT_EQ(d.sequences(1), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

// Month 1 with related-only off. 103 is dated December 2017 and still has no DTCONCILIA, so it is
// carried into January.
TEST(ReconciliationGeneration, JanuaryTakesInTheItemsOfEarlierYears) {
    RegisterDatabase d;
    expectDone(d.reg().generateReconciliation(d.chart(), 1, 1, false),
               "Dados da Conciliação Gerados com Sucesso!");
    // 103 of December 2017 is still pending; 105 was matched in January.
    EXPECT_EQ(stored(d, 1, 1),
              (std::vector<StoredRow>{
                  {0, "S", 0, "1001", "3", "980.00", "1511", "111110600", "001123451001"},
                  {1, "C", 103, "1001", "1", "50.00", "1511", "111110600", "001123451001"},
              }));
    // Other months never take earlier years' items.
    expectDone(d.reg().generateReconciliation(d.chart(), 1, 2, false),
               "Dados da Conciliação Gerados com Sucesso!");
    // The February run must not add 103 again, so the only row holding it is January's.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE REG_ORIGEM = 103"), 1);
}

TEST(ReconciliationGeneration, ARegeneratedMonthNeverReusesAnotherMonthsNumbers) {
    RegisterDatabase d;
    // March first, then February, then March again: the numbers go on from the highest of
    // every remaining row of the entity, not of the earlier months only.
    for (const int month : {3, 2, 3, 2, 1})
        ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, month, false).ok);
    expectUnique(d, 1);
    // The extra clause is appended after the SEQUENCIAL <> 0 filter, so each list holds only that
    // month's item numbers in ascending order.
    const auto march = d.sequences(1, "AND DATAREF = '2018-03-31'");
    const auto february = d.sequences(1, "AND DATAREF = '2018-02-28'");
    ASSERT_FALSE(march.empty());
    ASSERT_FALSE(february.empty());
    // February's last run came after March's last run, so its numbers start above March's highest.
    // January ran last and continues straight from February's highest, with no gap.
    EXPECT_GT(february.front(), march.back());
    EXPECT_EQ(d.sequences(1, "AND DATAREF = '2018-01-31'").front(), february.back() + 1);
}

TEST(ReconciliationGeneration, OneEntityLeavesTheOthersRowsUntouched) {
    RegisterDatabase d;
    // Entity 2 has one March item, 201. It takes number 1 and its unit is entity 2's CODAUDESP,
    // 2222.
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 2, 3, false).ok);
    const auto before = stored(d, 2, 3);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0],
              (StoredRow{1, "C", 201, "2001", "1", "70.00", "2222", "111110600", "001123452001"}));
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 3, false).ok);
    // Entity 1 is generated twice so that its rows are both replaced and renumbered. Entity 2's
    // rows must stay exactly as they were through both runs.
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 3, false).ok);
    EXPECT_EQ(stored(d, 2, 3), before);
    // Numbers are per entity: both start at 1.
    EXPECT_EQ(d.sequences(1).front(), 1);
}

TEST(ReconciliationGeneration, AllEntitiesNumberEachEntityAndTakeItsOwnUnit) {
    RegisterDatabase d;
    // Entity 2's February item 202 takes number 1, so March must continue from there for entity 2.
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 2, 2, false).ok); // 2: number 1
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    // Entity 0 asks for all entities. The 8 rows are entity 1's 7 March rows plus entity 2's item
    // 201.
    const auto o = d.reg().generateReconciliation(d.chart(), 0, 3, false);
    expectDone(o, "Dados da Conciliação Gerados com Sucesso!");
    EXPECT_EQ(o.rows, 8u);
    expectUnique(d, 1);
    expectUnique(d, 2);
    // Entity 2 goes on from its own highest number, entity 1 from its own.
    EXPECT_EQ(d.sequences(2), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(d.sequences(1, "AND DATAREF = '2018-03-31'").front(),
              d.sequences(1, "AND DATAREF = '2018-02-28'").back() + 1);
    // Each entity's rows carry its own CODAUDESP as UNIDADE: 1511 for entity 1 and 2222 for entity
    // 2.
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 2 AND UNIDADE <> '2222'"), 0);
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 1 AND UNIDADE <> '1511'"), 0);
}

TEST(ReconciliationGeneration, AGeneratedMonthLockedInTheLedgerIsNotRegenerated) {
    RegisterDatabase d;
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 3, false).ok);
    ASSERT_TRUE(d.reg().generateRegularisation(d.chart(), 1, 3, false).ok);
    const auto before = stored(d, 1, 3);
    // Sets TRAVADIARIO to 2018-03-31, after March already has both reconciliation and
    // regularisation rows.
    d.lockLedger(1, 3);
    // Both kinds of generation are refused in the same way. The failure names the entity by its
    // TABEMPRESA name and the two-digit month.
    for (const bool regularisation : {false, true}) {
        const auto o = regularisation ? d.reg().generateRegularisation(d.chart(), 1, 3, false)
                                      : d.reg().generateReconciliation(d.chart(), 1, 3, false);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message.title, "Procedimento Bloqueado");
        EXPECT_TRUE(o.message.text.starts_with("Mês já fechado ou enviado ao TCE!!!"))
            << o.message.text;
        ASSERT_EQ(o.failures.size(), 1u);
        EXPECT_EQ(o.failures[0], "Entidade 1 - " +
                                     d.scalar("SELECT NOME FROM TABEMPRESA WHERE "
                                              "EMPRESA = 1") +
                                     ": o mês 03 está travado no Diário e já tem registros "
                                     "gerados.");
    }
    EXPECT_EQ(stored(d, 1, 3), before);
    // A locked month not generated yet is generated; a later month is not locked.
    EXPECT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    EXPECT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 4, false).ok);
    // All entities: refused naming the locked entity, nothing replaced.
    const auto all = d.reg().generateReconciliation(d.chart(), 0, 3, false);
    EXPECT_FALSE(all.ok);
    EXPECT_EQ(all.failures.size(), 1u);
    EXPECT_EQ(stored(d, 1, 3), before);
}

TEST(ReconciliationGeneration, AFailedInsertKeepsTheOldRowsAndNamesTheRow) {
    RegisterDatabase d;
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 3, false).ok);
    const auto before = stored(d, 1, 3);
    // A court code longer than the column makes that row's insert fail.
    d.run("UPDATE TABEMPRESA SET CODAUDESP = 123456 WHERE EMPRESA = 1");
    // Every row now carries a unit that is too long, so all 7 inserts fail. Each failure is
    // listed, starting with the balance row (Sequencial 0). The month's earlier rows must survive,
    // so the delete and the inserts do not stay half done.
    const auto o = d.reg().generateReconciliation(d.chart(), 1, 3, false);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message,
              (UserMessage{"Erro", "Erro ao Gravar os Dados da Conciliação. Contate o Suporte!",
                           MessageIcon::Error}));
    EXPECT_EQ(o.failures.size(), 7u);
    EXPECT_TRUE(o.failures[0].starts_with("Sequencial 0 (entidade 1, conta 1001")) << o.failures[0];
    EXPECT_EQ(stored(d, 1, 3), before);
}

TEST(RegularisationGeneration, LinksEachItemWithItsReconciliationOfTheSameEntity) {
    RegisterDatabase d;
    // February's items are the only rows March's regularisations can link to.
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    // Entity 2 holds the same numbers: they must not be taken for entity 1's.
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 2, 2, false).ok);
    const auto o = d.reg().generateRegularisation(d.chart(), 1, 3, false);
    expectDone(o, "Dados da Regularização Gerados com Sucesso!");
    EXPECT_EQ(o.rows, 2u);
    // The join includes EMPRESA, so each regularisation must have taken SEQUENCIAL and TIPO from
    // its own entity's row of the same origin and record. It must not take them from entity 2's
    // row that holds the same number.
    auto rs = d.connection().query(
        "SELECT R.ORIGEM, R.REG_ORIGEM, R.SEQ_CONCILIA, R.TIPO, R.VALOR, R.COMPETREG, R.DATAREG, "
        "R.DATAREF, C.SEQUENCIAL, C.TIPO FROM REGULARIZACAO_RJ R JOIN CONCILIACAO_RJ C ON "
        "C.ORIGEM = R.ORIGEM AND C.REG_ORIGEM = R.REG_ORIGEM AND C.EMPRESA = R.EMPRESA "
        "ORDER BY R.ORIGEM, R.REG_ORIGEM");
    int rows = 0;
    while (rs.next()) {
        ++rows;
        EXPECT_EQ(rs.integer(2), rs.integer(8));
        EXPECT_EQ(rs.textTrimmed(3), rs.textTrimmed(9));
        EXPECT_EQ(rs.date(7), day(31, 3));
    }
    EXPECT_EQ(rows, 2);
    // 104 keeps its book date, February 10, as both competence and entry date. Its matching date,
    // March 5, becomes DATAREG.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE REG_ORIGEM = 104 AND VALOR = 30 "
                      "AND COMPETREG = ? AND DATALANC = ? AND DATAREG = ?",
                      {day(10, 2), day(10, 2), day(5, 3)}),
              1);
    // 503 was a debit line of the statement, so it takes type "5", the same type 501 gets in
    // March.
    EXPECT_EQ(d.scalar("SELECT TIPO FROM REGULARIZACAO_RJ WHERE REG_ORIGEM = 503"), "5");
}

TEST(RegularisationGeneration, AnItemWithoutReconciliationIsAnOrphan) {
    RegisterDatabase d;
    // No month has been generated, so 105, matched on January 10, has no reconciliation row to
    // link to.
    expectDone(d.reg().generateRegularisation(d.chart(), 1, 1, false),
               "Dados da Regularização Gerados com Sucesso!");
    // An orphan has no number and no type, but its current account is still filled in.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE REG_ORIGEM = 105 AND "
                      "SEQ_CONCILIA IS NULL AND TIPO IS NULL AND CONTA_CORRENTE = '001123451001'"),
              1);
    // load returns the orphan with no linked reconciliation rows.
    const auto month = d.reg().load(1, 1);
    ASSERT_EQ(month.regularisation.size(), 1u);
    EXPECT_TRUE(month.regularisation[0].isOrphan());
    EXPECT_TRUE(month.linkedRows(month.regularisation[0]).empty());
}

// Regenerating a month gives its items new numbers: the regularisations of later months that
// pointed at them follow the new row of the same item, never a number no row holds.
TEST(RegularisationGeneration, LinksFollowTheItemsOfARegeneratedMonth) {
    RegisterDatabase d;
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 3, false).ok);
    ASSERT_TRUE(d.reg().generateRegularisation(d.chart(), 1, 3, false).ok);
    // LIST joins the linked numbers into one comma-separated text, used to compare before and
    // after regeneration.
    const std::string linkedBefore =
        d.scalar("SELECT LIST(SEQ_CONCILIA) FROM REGULARIZACAO_RJ WHERE SEQ_CONCILIA > 0");
    ASSERT_FALSE(linkedBefore.empty());

    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    // Counts links that point at a number for which no row of the same entity, origin and origin
    // record exists.
    const char* dangling = "SELECT COUNT(*) FROM REGULARIZACAO_RJ R WHERE R.SEQ_CONCILIA > 0 AND "
                           "NOT EXISTS (SELECT 1 FROM CONCILIACAO_RJ C WHERE C.EMPRESA = R.EMPRESA "
                           "AND C.SEQUENCIAL = R.SEQ_CONCILIA AND C.ORIGEM = R.ORIGEM AND "
                           "C.REG_ORIGEM = R.REG_ORIGEM)";
    EXPECT_EQ(d.count(dangling), 0);
    EXPECT_NE(d.scalar("SELECT LIST(SEQ_CONCILIA) FROM REGULARIZACAO_RJ WHERE SEQ_CONCILIA > 0"),
              linkedBefore)
        << "the regenerated rows took new numbers";
    // The number of commas in the earlier list, plus one, is how many links there were. The count
    // must be unchanged, so no link was dropped while being moved.
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE SEQ_CONCILIA > 0"),
        static_cast<std::int64_t>(std::count(linkedBefore.begin(), linkedBefore.end(), ',') + 1));

    // An item no longer pending leaves its regularisation an orphan.
    d.run("DELETE FROM REGULARIZACAO_RJ WHERE SEQ_CONCILIA IS NULL");
    // Picks one remaining linked regularisation and points it at February's highest-numbered row.
    const std::string reg = d.scalar("SELECT FIRST 1 REG_ORIGEM FROM REGULARIZACAO_RJ");
    d.run("UPDATE REGULARIZACAO_RJ SET SEQ_CONCILIA = (SELECT MAX(SEQUENCIAL) FROM CONCILIACAO_RJ "
          "WHERE EMPRESA = 1 AND DATAREF = '2018-02-28') WHERE REG_ORIGEM = " +
          reg);
    // Both the regularisation and that row take origin 'Z', so they still match each other. After
    // February is regenerated, that row is gone.
    d.run("UPDATE REGULARIZACAO_RJ SET ORIGEM = 'Z' WHERE REG_ORIGEM = " + reg);
    d.run("UPDATE CONCILIACAO_RJ SET ORIGEM = 'Z' WHERE SEQUENCIAL = (SELECT MAX(SEQUENCIAL) FROM "
          "CONCILIACAO_RJ WHERE EMPRESA = 1 AND DATAREF = '2018-02-28')");
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    // No regenerated row carries origin 'Z', so the link is cleared to NULL with its type instead
    // of pointing at a number no row holds.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE REG_ORIGEM = " + reg +
                      " AND SEQ_CONCILIA IS NULL AND TIPO IS NULL"),
              1);
    EXPECT_EQ(d.count(dangling), 0);
}

} // namespace
} // namespace tcerj::test
