// The automatic relationship of the local chart with the court's chart by code prefix:
// each local analytic account takes the one analytic court account its code leads to, from
// the longest prefix down. Accounts whose prefix leads to several distinct court accounts
// are left for the user.
#pragma once

#include "db/editable_table.h"
#include "relations/court_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::relations {

// A local account as CONPLA_TCE holds it.
struct LocalAccount {
    std::string balco;
    std::string title;
    std::optional<std::string> code; // CODIGO_TCE; nullopt for NULL
    std::string tipo;                // TIPO trimmed: 'A' analytic, 'S' synthetic
};

// Every account of CONPLA_TCE, ordered by BALCO: columns BALCO, TITCO, CODIGO_TCE, TIPO.
extern const char* const kLocalAccountsSql;
// Every account of CONPLA_TCE, ordered by BALCO.
std::vector<LocalAccount> loadLocalAccounts(db::Connection& connection);

// The local code in seven dotted segments: characters 1 to 5 one by one, then 6-7 and 8-9
// ("111110100" -> "1.1.1.1.1.01.00"); segments past the end of a shorter code are empty
// ("123" -> "1.2.3....").
std::string maskAccountCode(std::string_view code);

// The court code the local code leads to, if one. For k = 7 down to 1 segments of the
// masked code, P = the first k segments: the analytic court accounts beginning with P are
// the candidates. One candidate, or several all equal to P followed by the zero tail of
// level k (".00", ".00.00", ".0.00.00", ...), is the match; several others end the level.
std::optional<std::string> matchCourtAccount(std::string_view localCode, const CourtTable& chart);

struct AutomaticChange {
    std::string balco;
    std::optional<std::string> oldCode;
    std::string newCode;
};

// The local analytic accounts (TIPO 'A') whose match differs from their code, in the given
// order. An existing code is replaced.
std::vector<AutomaticChange> planAutomaticRelationship(const std::vector<LocalAccount>& accounts,
                                                       const CourtTable& chart);

// Writes the plan in one transaction, each account conditioned on the code the plan was made
// from. Any failure (an account changed or removed elsewhere since, a refused update) rolls
// everything back; the failures' rows are indexes into the plan.
db::SaveResult applyAutomaticRelationship(db::Connection& connection,
                                          const std::vector<AutomaticChange>& plan);

} // namespace tcerj::relations
