// The ledger (CONDIA_TCE): every entry is a debit line and a credit line of the same value.
// Keeps the balance of the result accounts per entity for the closing entries.
#pragma once

#include "demo/generator/context.h"
#include "demo/generator/table_writer.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tcerj::demo {

// Kinds of entry (IE): 1/2 opening, 35/36 closing, the rest by event.
namespace entry {
inline constexpr int kOpening = 1;
inline constexpr int kOpeningBudget = 2;
inline constexpr int kCommitment = 10;
inline constexpr int kReversal = 11;
inline constexpr int kLiquidation = 20;
inline constexpr int kPayment = 30;
inline constexpr int kRevenue = 40;
inline constexpr int kBankCharge = 50;
inline constexpr int kAdvance = 60;
inline constexpr int kClosingRevenue = 35;
inline constexpr int kClosingExpense = 36;
} // namespace entry

class Journal {
public:
    explicit Journal(Context& ctx);

    void entry(const Date& date, int entity, const std::string& debitAccount,
               const std::string& creditAccount, const Decimal& value, int kind,
               const std::string& text, const std::optional<std::string>& bankAccount = {});

    // Closes revenue (4...) and expense (3...) accounts into the equity account on 31 Dec.
    void close();

    std::int64_t lines() const { return sequence_; }

private:
    void line(const Date& date, int entity, const std::string& account, const Decimal& debit,
              const Decimal& credit, int kind, const std::string& text,
              const std::optional<std::string>& bankAccount);
    Context& ctx_;
    TableWriter out_;
    std::int64_t sequence_ = 0;
    std::map<std::pair<int, std::string>, Decimal> results_; // debit - credit
};

} // namespace tcerj::demo
