// A local code the generation would log as unrelated: what `tcerj relacionamento pendencias`
// lists, one line each, before the user discovers them as error rows of a generation.
#pragma once

#include <string>

namespace tcerj::relations {

struct PendingCode {
    std::string kind;        // "CONTA", "FONTE", "UNIDADE", "ENTIDADE"
    std::string key;         // the local code as the user knows it
    std::string description; // its local name
    std::string problem;     // "SEM CÓDIGO DO TCE", "CÓDIGO INEXISTENTE NO PLANO DO TCE", ...
};

} // namespace tcerj::relations
