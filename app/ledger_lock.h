// Months closed in an entity's ledger: once the ledger is locked up to a date, the months
// up to that date must not be changed from here.
#pragma once

#include "common/user_dialogs.h"
#include "db/connection.h"

#include <string_view>

namespace tcerj {

// True when the month ("01" to "12") is locked for the entity, after telling the user
// "Mês já fechado ou enviado ao TCE!!!". The fiscal year is accepted and not used: the
// database holds one year.
bool isMonthLocked(db::Connection& connection, std::string_view entity, std::string_view month,
                   std::string_view fiscalYear, UserDialogs& dialogs);

// The month (1 to 12) up to which the entity's ledger is locked; 0 for none or no entity.
int ledgerLockMonth(db::Connection& connection, std::string_view entity);

} // namespace tcerj
