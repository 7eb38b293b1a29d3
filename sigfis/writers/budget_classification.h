// The budget classification of a contract or an agreement, taken from the first commitment
// tied to it. One statement prepared per file and run per row with the key bound, so a code
// holding an apostrophe is just a value.
#pragma once

#include "sigfis/prepared_lookup.h"
#include "sigfis/record.h"

#include <optional>
#include <string>

namespace tcerj::sigfis {

struct BudgetClassification {
    std::optional<std::string> ORGAO;
    std::optional<std::string> cd_UnidadeOrcamentaria;
    std::optional<std::string> PROGRAMA;
    std::optional<std::string> PROJATIV;
    std::optional<std::string> CATEC;
    std::optional<std::string> FONCODIGO;
    std::optional<std::string> FUNCAO;
    std::optional<std::string> SUBFUNCAO;
    std::optional<std::string> TIPO_PROJATIV;

    // Sets the record's fields of the same names; all blank when no commitment was found.
    void fill(Record& record) const;
};

class BudgetClassificationLookup {
public:
    enum class By { Contract, Agreement };
    BudgetClassificationLookup(WriterContext& frame, By by);

    // The classification for the contract's CODIGO or the agreement's CONVENIO; blank for
    // a NULL key. "First" is the commitment with the lowest key (the first entered), so
    // that the same data always gives the same file.
    BudgetClassification find(const db::Param& key);

private:
    PreparedLookup lookup_;
};

} // namespace tcerj::sigfis
