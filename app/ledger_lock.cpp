/*
 * Reads the month up to which an entity's ledger is locked from TABEMPRESA, and refuses changes to
 * months at or before it after telling the user.
 */
#include "app/ledger_lock.h"

#include "common/text_filters.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <charconv>

namespace tcerj {
namespace {

int toInt(std::string_view text) {
    int value = 0;
    const auto digits = trim(text);
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Any text that is not wholly a number after trimming, such as "" or "3a", gives -1.
    return ec == std::errc() && ptr == digits.data() + digits.size() ? value : -1;
}

} // namespace

int ledgerLockMonth(db::Connection& connection, std::string_view entity) {
    const int code = toInt(entity);
    if (code < 0)
        return 0;
    auto rows = connection.query("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {code});
    if (!rows.next())
        return 0;
    const auto lock = rows.date(0);
    return lock ? lock->month : 0;
}

bool isMonthLocked(db::Connection& connection, std::string_view entity, std::string_view month,
                   std::string_view /*fiscalYear*/, UserDialogs& dialogs) {
    const int lockMonth = ledgerLockMonth(connection, entity);
    // With the lock at month 3, "04" passes because 3 < 4, while "03" is locked.
    if (lockMonth == 0 || lockMonth < toInt(month))
        return false;
    dialogs.show(
        {"Procedimento Bloqueado", "Mês já fechado ou enviado ao TCE!!!", MessageIcon::Error});
    return true;
}

} // namespace tcerj
