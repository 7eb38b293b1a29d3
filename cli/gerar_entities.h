// Several entities in one `tcerj gerar` run: which entities, and for each its managing unit
// and destination unit, all decided before anything is generated; then the table that sums
// the run up.
#pragma once

#include "app/session.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tcerj::cli {

// One entity of the run, with the values its generation uses.
struct EntityTarget {
    long long entity = 0;
    std::string name;         // TABEMPRESA.NOME
    std::string managingUnit; // as given, else TABEMPRESA.CODAUDESP
    std::string destination;  // as given, else the entity's only one; empty for none
};

// "1,2,5": the entities in the order typed, each once. A code that is not a whole number is
// a failure naming it.
std::vector<long long> parseEntityList(const std::string& text, std::vector<std::string>& failures);

// "2=1512,5=1515": a value for each entity named. An item without its entity is a failure.
std::map<long long, std::string> parseEntityValues(const std::string& text, const char* option,
                                                   std::vector<std::string>& failures);

struct EntityPlan {
    std::vector<EntityTarget> targets;
    std::vector<std::string> failures; // every problem found, in the entities' order
    bool passed() const { return failures.empty(); }
};

// The entities asked for (every registered one when `chosen` is empty), each with its unit
// and destination: the value given for it, else its court code and, for an entity other
// than 1, its only destination unit. An unknown entity, one without a court code and no unit
// given, one without a destination or with several and none given are all reported.
EntityPlan planEntities(Session& session, const std::optional<std::vector<long long>>& chosen,
                        const std::map<long long, std::string>& units,
                        const std::map<long long, std::string>& destinations);

// "2 - CÂMARA MUNICIPAL": the entity's folder inside the output folder; a character no
// folder name may hold becomes '-'.
std::string entityFolderName(long long entity, const std::string& name);

// How one entity's part of the run ended, for the closing table.
struct EntitySummary {
    EntityTarget target;
    std::string result;
    int exitCode = 0;
};

void printEntitySummary(std::ostream& out, const std::vector<EntitySummary>& rows);

// The worst of the entities' exit codes: a failure, then a stop, then findings.
int worstExitCode(const std::vector<EntitySummary>& rows);

} // namespace tcerj::cli
