// The reconciliation register's rules that need no database: the month's period, the type of
// an item from the procedure's group, the amount it carries, whether it takes a number, and
// the bank-account filter of the window.
#pragma once

#include "common/date.h"
#include "common/decimal.h"
#include "registers/reconciliation_rows.h"

#include <optional>
#include <string>
#include <string_view>

namespace tcerj::registers {

struct Period {
    Date start; // first day of the month
    Date end;   // last day of the month
};

// Month 1 to 12 of the fiscal year; anything else throws std::invalid_argument.
Period monthPeriod(int fiscalYear, int month);

// The reconciliation type of CONCILIA_TCE's group: 1 -> "1", 2 -> "4", 4 -> "2", 3 -> "5",
// 0 and anything else -> "3" (the account's balance).
std::string reconciliationType(std::optional<std::int64_t> group);

// A balance carries its SALDO; any other item its debit when positive, else its credit.
// Two decimals.
Decimal reconciliationAmount(std::string_view type, const Decimal& debit, const Decimal& credit,
                             const Decimal& balance);

// An item takes a number only when it has an origin record: REG neither empty nor "0".
bool takesSequence(std::optional<std::string_view> reg);

// Which account the bank-account filter compares.
enum class AccountField {
    Local, // "Conta Bancária ZEPH": CONTA (the regularisation's own account, CONTA_REG)
    Court  // "Conta Bancária TCE": CONTA_CORRENTE
};

inline constexpr const char* kAccountFieldCaptions[] = {"Conta Bancária ZEPH",
                                                        "Conta Bancária TCE"};

// The filter of the grids: a row passes when the typed text occurs in the chosen account
// (as typed, no wildcards); a blank text lets every row pass.
class AccountFilter {
public:
    AccountFilter() = default;
    AccountFilter(AccountField field, std::string text);

    bool active() const;
    bool accepts(const ReconciliationRow& row) const;
    bool accepts(const RegularisationRow& row) const;

private:
    bool matches(const std::optional<std::string>& value) const;

    AccountField field_ = AccountField::Local;
    std::string text_;
};

} // namespace tcerj::registers
