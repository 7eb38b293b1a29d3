// The sources, budget units and entities the generation would log as unrelated, for
// `tcerj relacionamento pendencias` to list before a generation finds them.
#pragma once

#include "relations/pending_code.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::relations {

inline constexpr const char* kNoCourtCodeProblem = "SEM CÓDIGO DO TCE";
inline constexpr const char* kUnknownSourceProblem =
    "CÓDIGO INEXISTENTE NA TABELA DE FONTES DO TCE";

// Kind "FONTE": sources without a court code, and, when the definitions folder has the
// court's source table, sources whose code's digits are not a code of the year.
std::vector<PendingCode> pendingSources(db::Connection& connection,
                                        const std::filesystem::path& definitionsFolder,
                                        std::string_view fiscalYear);
// Kind "UNIDADE": budget units in use in the year without a court code.
std::vector<PendingCode> pendingUnits(db::Connection& connection, std::string_view fiscalYear);
// Kind "ENTIDADE": entities without a court code.
std::vector<PendingCode> pendingEntities(db::Connection& connection);

} // namespace tcerj::relations
