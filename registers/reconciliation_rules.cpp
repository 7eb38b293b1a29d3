/*
 * Implements the register's rules that need no database: the month's first and last day, the
 * mapping from CONCILIA_TCE's group to a reconciliation type, the amount an item carries, whether
 * its REG takes a number, the grids' substring filter on one chosen account, and the lookup of the
 * rows a regularisation is linked with.
 */
#include "registers/reconciliation_rules.h"

#include "common/text_filters.h"

#include <stdexcept>

namespace tcerj::registers {

Period monthPeriod(int fiscalYear, int month) {
    if (month < 1 || month > 12)
        throw std::invalid_argument("mês inválido: " + std::to_string(month));
    return {Date{fiscalYear, month, 1}, Date{fiscalYear, month, daysInMonth(fiscalYear, month)}};
}

std::string reconciliationType(std::optional<std::int64_t> group) {
    // A missing group counts as 0 and falls to the default, so it becomes the balance type "3".
    switch (group.value_or(0)) {
    case 1:
        return "1";
    case 2:
        return "4";
    case 4:
        return "2";
    case 3:
        return "5";
    default:
        return "3";
    }
}

Decimal reconciliationAmount(std::string_view type, const Decimal& debit, const Decimal& credit,
                             const Decimal& balance) {
    if (type == "3")
        return balance.rounded(2);
    // Only a strictly positive debit is chosen: debit 0 and credit 12.345 yield the credit,
    // rounded to two decimals.
    return (debit > Decimal{} ? debit : credit).rounded(2);
}

bool takesSequence(std::optional<std::string_view> reg) {
    if (!reg)
        return false;
    // Trimming first makes a blank REG, or "  0 ", count as having no origin record.
    const std::string trimmed = trim(*reg);
    return !trimmed.empty() && trimmed != "0";
}

AccountFilter::AccountFilter(AccountField field, std::string text)
    : field_(field), text_(std::move(text)) {}

bool AccountFilter::active() const {
    return !isBlank(text_);
}

bool AccountFilter::matches(const std::optional<std::string>& value) const {
    if (!active())
        return true;
    // The match is case-sensitive, and a NULL account never passes an active filter.
    return value && value->find(text_) != std::string::npos;
}

bool AccountFilter::accepts(const ReconciliationRow& row) const {
    return matches(field_ == AccountField::Local ? row.conta : row.contaCorrente);
}

bool AccountFilter::accepts(const RegularisationRow& row) const {
    return matches(field_ == AccountField::Local ? row.contaReg : row.contaCorrente);
}

std::vector<const ReconciliationRow*>
RegisterMonth::linkedRows(const RegularisationRow& row) const {
    std::vector<const ReconciliationRow*> found;
    if (row.isOrphan())
        return found;
    // Every match is collected, so an entity holding the same number twice yields two rows; an
    // orphan has already returned the empty list.
    for (const auto& r : linkable)
        if (r.empresa == row.empresa && r.sequencial == row.linkedSequencial)
            found.push_back(&r);
    return found;
}

} // namespace tcerj::registers
