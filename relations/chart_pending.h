// The local analytic accounts the generation would log as unrelated: no court code, a code
// the court's chart of the year does not have, or a synthetic court code.
#pragma once

#include "relations/automatic_relationship.h"
#include "relations/court_table.h"
#include "relations/pending_code.h"

#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::relations {

inline constexpr const char* kPendingAccountKind = "CONTA";
inline constexpr const char* kNoCourtCode = "SEM CÓDIGO DO TCE";
inline constexpr const char* kCodeNotInChart = "CÓDIGO INEXISTENTE NO PLANO DO TCE";
inline constexpr const char* kSyntheticCourtCode = "CÓDIGO SINTÉTICO NO PLANO DO TCE";

// In BALCO order; the problem names the offending code ("CÓDIGO INEXISTENTE NO PLANO DO
// TCE: 9.9.9"). Local synthetic accounts take no code and are never pending.
std::vector<PendingCode> pendingAccounts(const std::vector<LocalAccount>& accounts,
                                         const CourtTable& chart);
std::vector<PendingCode> pendingAccounts(db::Connection& connection, const CourtTable& chart);

} // namespace tcerj::relations
