/*
 * Writes the ledger as pairs of debit and credit lines with a running sequence number. It also
 * keeps a debit-minus-credit balance for every result account per entity, which close() turns into
 * closing entries on 31 December.
 */
#include "demo/generator/journal.h"

#include "demo/generator/chart_data.h"

namespace tcerj::demo {

Journal::Journal(Context& ctx)
    : ctx_(ctx),
      out_(ctx.sink, "CONDIA_TCE",
           {"SEQUENCIA", "BALCO", "DATAE", "UG", "CONTA", "IE", "DISCRI", "DEBIT", "CREDI"}) {}

void Journal::line(const Date& date, int entity, const std::string& account, const Decimal& debit,
                   const Decimal& credit, int kind, const std::string& text,
                   const std::optional<std::string>& bankAccount) {
    // The first line gets sequence 1. Columns follow the writer's order: BALCO gets the ledger
    // account, UG the entity and CONTA the bank account.
    out_.row({++sequence_, account, date, std::int64_t{entity},
              bankAccount ? Value{*bankAccount} : Value{Null{}}, std::int64_t{kind},
              ctx_.text(text, 255), debit, credit});
    // Only accounts starting with 3 or 4 are kept for closing.
    if (account[0] == '3' || account[0] == '4') {
        auto& r = results_[{entity, account}];
        r = r + debit - credit;
    }
}

void Journal::entry(const Date& date, int entity, const std::string& debitAccount,
                    const std::string& creditAccount, const Decimal& value, int kind,
                    const std::string& text, const std::optional<std::string>& bankAccount) {
    if (value.isZero())
        return;
    // Prefix tests: only a line posted to a 111 or 114 account carries the bank account.
    const bool bankDebit = debitAccount.rfind("111", 0) == 0 || debitAccount.rfind("114", 0) == 0;
    const bool bankCredit =
        creditAccount.rfind("111", 0) == 0 || creditAccount.rfind("114", 0) == 0;
    line(date, entity, debitAccount, value, Decimal{}, kind, text,
         bankDebit ? bankAccount : std::nullopt);
    line(date, entity, creditAccount, Decimal{}, value, kind, text,
         bankCredit ? bankAccount : std::nullopt);
}

void Journal::close() {
    const Date last{ctx_.year(), 12, 31};
    // Iterates over a copy because entry() updates results_ while the loop runs. For example, a
    // balance of −500 is debited 500 and credits equity 500, which leaves the account at zero.
    const auto balances = results_;
    for (const auto& [key, balance] : balances) {
        const auto& [entity, account] = key;
        if (balance.isZero())
            continue;
        if (balance.isNegative()) // revenue side: credit balance
            entry(last, entity, account, account::kEquity, -balance, entry::kClosingRevenue,
                  "ENCERRAMENTO DAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS");
        else
            entry(last, entity, account::kEquity, account, balance, entry::kClosingExpense,
                  "ENCERRAMENTO DAS VARIAÇÕES PATRIMONIAIS DIMINUTIVAS");
    }
}

} // namespace tcerj::demo
