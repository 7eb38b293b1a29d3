// The year's execution: bank opening balances, revenue collection, commitments to payments,
// carried-over commitments, bank charges and the closing entries.
#include "demo/generator/areas.h"
#include "demo/generator/bank_books.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/expense_flow.h"
#include "demo/generator/journal.h"

namespace tcerj::demo {

namespace {

// For each bank account, last year's cheques are booked with their value in the slot opposite to
// the opening balance. Presented cheques get a January day from 2 to 20; the others get no
// presentation date. The journal opens the bank at the statement balance less those cheques: a
// 100,000.00 statement with cheques of 3,000.00 and 2,000.00 opens at 95,000.00.
void openingBalances(Context& ctx, Journal& journal, BankBooks& books) {
    const int y = ctx.year();
    for (const auto& b : ctx.bankAccounts) {
        Decimal prior;
        for (const auto& pc : b.priorCheques) {
            std::optional<Date> presented;
            if (pc.presented)
                presented = Date{y, 1, static_cast<int>(ctx.between(2, 20))};
            books.book(b.conta, pc.issued, pc.cheque, "CHEQUE DO EXERCÍCIO ANTERIOR", Decimal{},
                       pc.value, presented);
            prior = prior + pc.value;
        }
        books.book(b.conta, Date{y, 1, 1}, "", "Saldo de Banco", b.openingStatement, Decimal{},
                   Date{y, 1, 1});
        journal.entry(Date{y, 1, 1}, b.entity, b.balcoTce, account::kEquity,
                      b.openingStatement - prior, entry::kOpening, "SALDO DE ABERTURA", b.conta);
    }
    // Budget openings skip extra lines and zero amounts. Allocations also skip carried-over ones.
    for (const auto& r : ctx.revenueLines)
        if (!r.extra && !r.forecast.isZero())
            journal.entry(Date{y, 1, 1}, r.entity, account::kRevenueForecast,
                          account::kRevenueToCollect, r.forecast, entry::kOpeningBudget,
                          "PREVISÃO INICIAL DA RECEITA");
    for (const auto& a : ctx.allocations)
        if (!a.extra && !a.carriedOver && !a.available.isZero())
            journal.entry(Date{y, 1, 1}, a.entity, account::kAllocationInitial,
                          account::kCreditAvailable, a.available, entry::kOpeningBudget,
                          "DOTAÇÃO INICIAL");
}

// Each revenue line uses the first bank account of its entity, and lines whose entity has none are
// skipped. A monthly share of the forecast, in cents, is split into one to three collections, each
// scaled by 80 to 120 percent. For example, 12,000.00 gives 100,000 cents a month; with two
// collections at 90 percent each one is 45,000 cents (450.00). The year's total therefore only
// approximates the forecast.
void collections(Context& ctx, Journal& journal, BankBooks& books) {
    TableWriter receit(ctx.sink, "RECEIT", {"FICHA", "DTLAN", "PKEMP", "CONTA", "CONTAD", "VAREC"});
    for (const auto& r : ctx.revenueLines) {
        if (r.extra || r.forecast.isZero())
            continue;
        const BankAccount* bank = nullptr;
        for (const auto& b : ctx.bankAccounts)
            if (b.entity == r.entity) {
                bank = &b;
                break;
            }
        if (!bank)
            continue;
        const Int128 monthly = r.forecast.scaledUnits(2) / 12;
        for (int month = 1; month <= 12; ++month) {
            const int times = static_cast<int>(ctx.between(1, 3));
            for (int t = 0; t < times; ++t) {
                // Integer division happens before the percentage, so small forecasts can round
                // down to zero, and those draws are dropped by the check below.
                const Int128 cents = monthly / times * ctx.between(80, 120) / 100;
                if (cents <= 0)
                    continue;
                const Decimal value = Decimal::fromScaled(cents, 2);
                const Date day = ctx.randomDateInMonth(month);
                // Deductions are negative only in RECEIT. The bank books and the journal get the
                // positive value with debit and credit reversed from an ordinary collection.
                const Decimal signedValue = r.deduction ? -value : value;
                receit.row({std::int64_t{r.ficha}, day, Null{}, bank->conta, std::int64_t{1},
                            signedValue});
                if (r.deduction) {
                    books.book(bank->conta, day, "FUNDEB", "DEDUÇÃO PARA O FUNDEB", Decimal{},
                               value, books.matchDay(day));
                    journal.entry(day, r.entity, r.balco, bank->balcoTce, value, entry::kRevenue,
                                  "DEDUÇÃO DA RECEITA " + r.codre, bank->conta);
                    journal.entry(day, r.entity, account::kRevenueCollected,
                                  account::kRevenueToCollect, value, entry::kRevenue,
                                  "DEDUÇÃO DA RECEITA " + r.codre);
                } else {
                    books.book(bank->conta, day, "ARREC", "ARRECADAÇÃO " + r.codre, value,
                               Decimal{}, books.matchDay(day));
                    journal.entry(day, r.entity, bank->balcoTce, r.balco, value, entry::kRevenue,
                                  "ARRECADAÇÃO DA RECEITA " + r.codre, bank->conta);
                    journal.entry(day, r.entity, account::kRevenueToCollect,
                                  account::kRevenueCollected, value, entry::kRevenue,
                                  "ARRECADAÇÃO DA RECEITA " + r.codre);
                }
            }
        }
    }
}

// Fees and interest the bank puts on the statement first; the treasury books them in the
// following days, except the last ones of the year and a few forgotten.
void bankCharges(Context& ctx, Journal& journal, BankBooks& books) {
    // Each month's charge sits on the statement on day 28. Investment accounts earn 50 to 3000 as
    // income; other accounts pay a 5 to 90 fee. The booking date comes 2 to 12 days later. It is
    // dropped when it falls in the next year (28 December plus 5 days is 2 January) or when
    // ctx.chance(8) hits, and in that case no journal entry is made.
    const int y = ctx.year();
    for (const auto& b : ctx.bankAccounts) {
        for (int month = 1; month <= 12; ++month) {
            const Date day = ctx.date(month, 28);
            const bool investment = b.balcoTce == account::kInvestment;
            const Decimal value = investment ? ctx.money(50, 3000) : ctx.money(5, 90);
            std::optional<Date> booked = Date::fromSerial(day.serial() + ctx.between(2, 12));
            if (booked->year > y || ctx.chance(8))
                booked.reset();
            books.statementOnly(b.conta, day, investment ? "REND" : "TARIFA",
                                investment ? "RENDIMENTO DE APLICAÇÃO" : "TARIFA BANCÁRIA",
                                investment ? value : Decimal{}, investment ? Decimal{} : value,
                                booked);
            if (booked) {
                if (investment)
                    journal.entry(*booked, b.entity, b.balcoTce, account::kTaxRevenue, value,
                                  entry::kBankCharge, "RENDIMENTO DE APLICAÇÃO FINANCEIRA",
                                  b.conta);
                else
                    journal.entry(*booked, b.entity, account::kServices, b.balcoTce, value,
                                  entry::kBankCharge, "TARIFA BANCÁRIA", b.conta);
            }
        }
    }
}

// March movements of the chart's new groups for the first entity, so the month's files carry
// the accounts whose relationship the user still has to settle. Fixed values and no bank:
// neither the random draws of the other areas nor the bank books change.
void advancesAndDeposits(Context& ctx, Journal& journal) {
    struct Movement {
        int day;
        const char* debit;
        const char* credit;
        const char* value;
        const char* text;
    };
    const Movement movements[] = {
        {10, account::kStaffAdvances, account::kPayroll, "1800.00", "ADIANTAMENTO SALARIAL"},
        {12, account::kPettyCash, account::kSuppliers, "900.00", "SUPRIMENTO DE FUNDOS CONCEDIDO"},
        {15, account::kJudicialDeposits, account::kSuppliers, "12500.00",
         "DEPÓSITO JUDICIAL - PROCESSO TRABALHISTA"},
        {16, account::kAppealDeposits, account::kSuppliers, "3200.00", "DEPÓSITO RECURSAL"},
        {20, account::kAllowanceAdvances, account::kPayroll, "640.00", "ADIANTAMENTO DE DIÁRIAS"},
        {22, account::kBonusAdvances, account::kPayroll, "2450.00",
         "ADIANTAMENTO DE DÉCIMO TERCEIRO SALÁRIO"},
    };
    // All six movements go to the first entity in ctx.entities. The amounts are fixed literals, so
    // the parse always yields a value, and no random draw is used.
    const int entity = ctx.entities.front().code;
    for (const auto& m : movements)
        journal.entry(Date{ctx.year(), 3, m.day}, entity, m.debit, m.credit,
                      *Decimal::parse(m.value), entry::kAdvance, m.text);
}

} // namespace

// Writes nothing when there are no bank accounts. Every step except advancesAndDeposits draws from
// ctx.rng, so changing this order changes all the values that follow. The inner scope ends
// ExpenseFlow's lifetime before bankCharges books into the same journal and books, and
// journal.close() comes last, after every entry.
void generateExecution(Context& ctx) {
    if (ctx.bankAccounts.empty())
        return;
    Journal journal(ctx);
    BankBooks books(ctx);
    openingBalances(ctx, journal, books);
    collections(ctx, journal, books);
    {
        ExpenseFlow flow(ctx, journal, books);
        flow.carriedOver();
        flow.yearCommitments();
        flow.carriedOverCases();
    }
    bankCharges(ctx, journal, books);
    advancesAndDeposits(ctx, journal);
    journal.close();
}

} // namespace tcerj::demo
