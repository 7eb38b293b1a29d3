/*
 * Builds a ledger with the accounting fixture helpers and checks MovConta.txt three times. First,
 * March against its golden file, where the one account lacking a chart relationship is logged as
 * an error. Second, March with relatedAccountsOnly, where that account's record and its error drop
 * out. Third, January, whose opening balances of bank accounts come from the bank register. Each
 * rerun calls resetMonth first and changes the request through changeRequest.
 */
#include "acct_test_support.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Chart entries, accounts mapped to them, bank accounts and journal lines covering the cases the
// golden files check: annulments, entries without a bank account, opening and closing kinds,
// another entity, and a date outside the month.
void addLedger(SigfisFixture& fx) {
    addOtherEntity(fx);
    saveCourtChart(fx, {
                           {"2018", "1.1.1.1.1.06.00", "1", 7},
                           {"2018", "1.1.1.1.1.01.00", "1", 6},
                           {"2018", "1.1.4.1.1.01.00", "1", 9},
                           {"2018", "2.1.1.1.1.01.00", "1", 12},
                           {"2018", "2.3.7.1.1.01.00", "1", 20},
                           {"2018", "6.2.1.2.0.00.00", "1", 40},
                       });
    addAccount(fx, "111110600", "BANCOS", "1.1.1.1.1.06.00");
    addAccount(fx, "111110100", "CAIXA", "1.1.1.1.1.01.00");
    addAccount(fx, "114110100", "APLICAÇÕES", "1.1.4.1.1.01.00");
    addAccount(fx, "211110100", "SALÁRIOS", "2.1.1.1.1.01.00");
    addAccount(fx, "237110100", "SUPERÁVITS", "2.3.7.1.1.01.00");
    addAccount(fx, "621200000", "RECEITA REALIZADA", "6.2.1.2.0.00.00");
    // Its chart code is nullptr, so it has no relationship; this is the account whose record the
    // related-only run drops together with the logged error.
    addAccount(fx, "331110100", "CONSUMO", nullptr);
    addBankAccount(fx, {.conta = "1001", .opening = money("5000")});
    // A cash account (1111101): its opening balance stays with the journal.
    addBankAccount(fx, {.conta = "1003",
                        .banco = "237",
                        .agencia = "0001",
                        .balcoTce = "111110100",
                        .opening = money("99")});
    // Entity 2, added by addOtherEntity, also gets a journal line dated 14 March on this account.
    addBankAccount(fx, {.conta = "1004", .banco = "341", .entity = 2, .opening = money("777")});

    // March.
    addJournalLine(fx, {"111110600", day(5, 3), money("1000"), nullptr, 30, "RECEBIMENTO", "1001"});
    addJournalLine(fx, {"111110600", day(6, 3), nullptr, money("300"), 30, "PAGAMENTO", "1001"});
    // An annulment credit lowers the debit.
    addJournalLine(
        fx, {"111110600", day(7, 3), nullptr, money("50"), 30, "ANULAÇÃO DE RECEBIMENTO", "1001"});
    // An annulment debit lowers the credit.
    addJournalLine(fx, {"211110100", day(8, 3), money("80"), nullptr, 30, "ANULAÇÃO DO PAGAMENTO"});
    addJournalLine(fx, {"211110100", day(9, 3), nullptr, money("500"), 30, "LIQUIDAÇÃO"});
    addJournalLine(fx, {"211110100", day(10, 3), nullptr, money("5"), 30, nullptr});
    addJournalLine(fx,
                   {"211110100", day(20, 3), nullptr, money("3"), 30, "SEM UG", nullptr, nullptr});
    // Opening entries: a net amount, positive only on the 11111 accounts.
    addJournalLine(fx, {"621200000", day(1, 3), money("100"), nullptr, 2, "PREVISÃO"});
    addJournalLine(fx, {"111110600", day(1, 3), money("100"), nullptr, 1, "ABERTURA", "1001"});
    // Closing entries.
    addJournalLine(fx, {"237110100", day(31, 3), nullptr, money("700"), 35, "ENCERRAMENTO"});
    addJournalLine(fx, {"237110100", day(31, 3), money("200"), nullptr, 36, "ENCERRAMENTO"});
    addJournalLine(fx, {"331110100", day(12, 3), money("10"), nullptr, 30, "SEM RELAÇÃO"});
    addJournalLine(fx, {"114110100", day(13, 3), money("25"), nullptr, 50, "TARIFA", "1001"});
    addJournalLine(fx, {"111110600", day(14, 3), money("999"), nullptr, 30, "OUTRA", "1004", 2});
    // Dated 28 February, so it lies outside both months this test generates.
    addJournalLine(fx, {"111110600", day(28, 2), money("1"), nullptr, 30, "FEVEREIRO", "1001"});

    // January.
    addJournalLine(fx, {"111110600", day(1, 1), money("4000"), nullptr, 1, "SALDO", "1001"});
    addJournalLine(fx, {"621200000", day(1, 1), money("100"), nullptr, 2, "PREVISÃO"});
    addJournalLine(fx, {"111110600", day(15, 1), money("300"), nullptr, 40, "RECEITA", "1001"});
    addJournalLine(fx, {"111110100", day(1, 1), money("99"), nullptr, 1, "SALDO", "1003"});
}

TEST(MovContaTxt, TotalsTheMonthPerAccountAndKindOfMovementAndOpensJanuaryFromTheBanks) {
    SigfisFixture fx;
    fx.select({"MovConta.txt"});
    // A chart entry but no accounts or journal lines: the run gives no bytes and the file is
    // Empty.
    saveCourtChart(fx, {{"2018", "1.1.1.1.1.06.00", "1", 7}});
    EXPECT_FALSE(fx.run("MovConta.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addLedger(fx);
    expectGolden("MovConta.expected", fx.run("MovConta.txt"));
    // Exactly one error row is expected, and it sets the file's state to WithErrors.
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "3|MovConta.txt|VAZIO|Código do Plano não foi Parametrizado, Verifique! |Menu "
                  "Relacionamento > Plano de Contas",
              }));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);

    // Only accounts with a relationship: the unrelated one goes, and its error with it.
    fx.frame().resetMonth();
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.relatedAccountsOnly = true; });
    const auto related = fx.run("MovConta.txt");
    ASSERT_TRUE(related.has_value());
    auto expected = splitLines(expectedFile("MovConta.expected"));
    // Index 5 is the sixth line of the March golden file, the record the related-only run leaves
    // out; every other line must match unchanged.
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(splitLines(*related), expected);
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);

    // January: the opening balances of the bank accounts (11111, not the cash 1111101)
    // come from the bank register, and the journal's opening entries of those accounts stay
    // out.
    fx.frame().resetMonth();
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.relatedAccountsOnly = false; });
    // Options go back to all accounts before switching to January, so only the month differs from
    // the first run.
    fx.selectMonth(1);
    expectGolden("MovConta.janeiro.expected", fx.run("MovConta.txt"));
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
