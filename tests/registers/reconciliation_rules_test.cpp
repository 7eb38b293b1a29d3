// The rules of the reconciliation register that need no database.
#include "registers/reconciliation_rules.h"
#include "registers/tce_account.h"

#include <gtest/gtest.h>

namespace tcerj::registers {
namespace {

// A period runs from the first to the last day of the month and follows leap years: February 2020
// ends on the 29th and February 2018 on the 28th. Month 0 and month 13 throw invalid_argument.
TEST(ReconciliationRules, PeriodIsTheWholeMonthOfTheFiscalYear) {
    EXPECT_EQ(monthPeriod(2018, 3).start, (Date{2018, 3, 1}));
    EXPECT_EQ(monthPeriod(2018, 3).end, (Date{2018, 3, 31}));
    EXPECT_EQ(monthPeriod(2020, 2).end, (Date{2020, 2, 29}));
    EXPECT_EQ(monthPeriod(2018, 2).end, (Date{2018, 2, 28}));
    EXPECT_THROW(monthPeriod(2018, 0), std::invalid_argument);
    EXPECT_THROW(monthPeriod(2018, 13), std::invalid_argument);
}

// Group 1 gives type 1, 2 gives 4, 4 gives 2 and 3 gives 5. Any other group, zero or missing,
// gives the balance type "3".
TEST(ReconciliationRules, GroupGivesTheType) {
    const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
        {1, "1"}, {2, "4"}, {4, "2"}, {3, "5"}, {0, "3"}, {7, "3"}, {std::nullopt, "3"}};
    for (const auto& [group, type] : cases)
        EXPECT_EQ(reconciliationType(group), type) << group.value_or(-1);
}

// Type "3" takes the balance, rounded half up to two places, so 1234.565 becomes 1234.57. Every
// other type takes the debit when it is above zero and the credit otherwise. With debit -3 and
// credit 8 the amount is 8.00, and with both at zero it is 0.00.
TEST(ReconciliationRules, AmountIsTheBalanceOrTheDebitOrTheCredit) {
    struct Case {
        const char* type;
        const char* debit;
        const char* credit;
        const char* balance;
        const char* amount;
    };
    const Case cases[] = {
        {"3", "10", "20", "1234.565", "1234.57"}, // a balance carries its balance
        {"1", "100.5", "7", "9", "100.50"},       // a debit when positive
        {"4", "0", "200", "9", "200.00"},         // else the credit
        {"5", "-3", "8", "0", "8.00"},            // a negative debit is no debit
        {"2", "0", "0", "5", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reconciliationAmount(c.type, *Decimal::parse(c.debit), *Decimal::parse(c.credit),
                                       *Decimal::parse(c.balance))
                      .format(2, '.'),
                  c.amount)
            << c.type << " " << c.debit;
}

// An origin record gets a number only if its text, trimmed, is present and is not "0". " 7 "
// counts, while blank, missing or " 0 " do not.
TEST(ReconciliationRules, OnlyItemsWithAnOriginRecordTakeANumber) {
    EXPECT_TRUE(takesSequence("15"));
    EXPECT_TRUE(takesSequence(" 7 "));
    EXPECT_FALSE(takesSequence("0"));
    EXPECT_FALSE(takesSequence(" 0 "));
    EXPECT_FALSE(takesSequence(""));
    EXPECT_FALSE(takesSequence("   "));
    EXPECT_FALSE(takesSequence(std::nullopt));
}

// The filter is a plain substring match on the typed text, and blank text accepts every row. Local
// looks at conta for a reconciliation row and at contaReg for a regularisation row. Court looks at
// contaCorrente, so "2345" is found only there.
TEST(AccountFilter, MatchesTheChosenAccountAnywhereAsTyped) {
    ReconciliationRow r;
    r.conta = "10015";
    r.contaCorrente = "001123451001";
    RegularisationRow g;
    g.conta = "99999"; // the linked row's account is not what the filter looks at
    g.contaReg = "10015";
    g.contaCorrente = "001123451001";

    struct Case {
        AccountField field;
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {AccountField::Local, "", true},      {AccountField::Local, "   ", true},
        {AccountField::Local, "001", true},   {AccountField::Local, "0015", true},
        {AccountField::Local, "2345", false}, {AccountField::Court, "2345", true},
        {AccountField::Court, "9999", false}, {AccountField::Local, "'%", false},
        {AccountField::Local, "1_0", false}, // no wildcards: the text as typed
    };
    for (const auto& c : cases) {
        const AccountFilter filter(c.field, c.text);
        EXPECT_EQ(filter.accepts(r), c.passes) << c.text;
        EXPECT_EQ(filter.accepts(g), c.passes) << c.text;
    }
    // A row with no account fails any non-blank filter but still passes a blank one.
    ReconciliationRow empty;
    EXPECT_FALSE(AccountFilter(AccountField::Local, "1").accepts(empty));
    EXPECT_TRUE(AccountFilter(AccountField::Local, "").accepts(empty));
    // The captions are indexed in AccountField order: Local first, then Court.
    EXPECT_STREQ(kAccountFieldCaptions[0], "Conta Bancária ZEPH");
    EXPECT_STREQ(kAccountFieldCaptions[1], "Conta Bancária TCE");
}

TEST(CourtChartLookup, ResolvesTheLedgerDigitsAndTheBankAccount) {
    // Built by the database tests' chart; here only the rules of the lookup.
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30), integerField("SEQ"),
                       stringField("FONCODIGO2", 5), stringField("TIPO", 1)});
    const auto add = [&](const char* code, int seq, const char* source, const char* tipo) {
        const auto i = packet.appendRow();
        packet.setValue(i, "ANO", Cell(std::string("2018")));
        packet.setValue(i, "CODIGO", Cell(std::string(code)));
        packet.setValue(i, "SEQ", Cell(std::int64_t{seq}));
        packet.setValue(i, "FONCODIGO2", Cell(std::string(source)));
        packet.setValue(i, "TIPO", Cell(std::string(tipo)));
    };
    add("1.1", 1, "", "1");
    add("1.1", 2, "0100", "1");
    add("1.2", 3, "", "0");
    const CourtChart chart(std::move(packet), "2018");

    auto a = chart.resolve("1.1.1.06", "1.1", "MOVIMENTO", "001-12/34", "0100");
    EXPECT_EQ(a.ledgerDigits, "11106");
    EXPECT_EQ(a.bankAccount, "0011234");
    EXPECT_EQ(a.bankAccountName, "MOVIMENTO");
    EXPECT_EQ(a.chartSequence, "2");
    // An unknown or empty source falls back to the row with an empty source, which is sequence 1.
    EXPECT_EQ(chart.resolve("1.1.1.06", "1.1", "M", "001", "0999").chartSequence, "1");
    EXPECT_EQ(chart.resolve("1.1.1.06", "1.1", "M", "001", "").chartSequence, "1");
    // A synthetic code: the ledger digits, no current account.
    a = chart.resolve("1.1.1.06", "1.2", "M", "001", "");
    EXPECT_EQ(a.ledgerDigits, "11106");
    EXPECT_EQ(a.bankAccount, "");
    // No court code at all: nothing.
    a = chart.resolve("1.1.1.06", " . ", "M", "001", "");
    EXPECT_EQ(a.ledgerDigits, "");
    EXPECT_EQ(a.bankAccount, "");
    EXPECT_EQ(CourtChart::empty("2018").resolve("1.1", "1.1", "M", "001", "").bankAccount, "");
}

} // namespace
} // namespace tcerj::registers
