// The waivers and non-competitive awards of the purchasing module: the homologated
// procurements of CADLIC of modality DIS1 or INE9 (notice dated in the database's fiscal year
// or before), for which the user chooses the legal basis the court asks for ("Artigo/Inciso",
// CADLIC.INCISO_TCE). The search runs over the rows already read, as a predicate: nothing
// typed ever reaches a statement.
#pragma once

#include "common/date.h"
#include "common/error_translation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::procurement {

struct PurchasingWaiver {
    std::string incisoTce; // "Artigo/Inciso"
    std::string proclic;   // "Num. Licit."
    std::int64_t numlic = 0;
    std::optional<DateTime> datae;
    std::optional<std::int64_t> numpro;
    std::string anolic;
    std::string modalidade; // "DISPENSA" or "INEXIGIBILIDADE"
    std::string comp;       // "Homologada" or "Em Andamento"
    std::optional<std::int64_t> empresa;
    std::string discr;
    std::string mes; // month of DATAE, "01".."12"; empty without a date
};

// The search fields above the grid; an empty one does not filter.
struct PurchasingSearch {
    std::string licitacao;        // "Num.Licit.", masked 999999/99: a prefix of PROCLIC
    std::string modalidade;       // "", "DISPENSA", "INEXIGIBILIDADE"
    std::string mes;              // "", "01".."12"
    std::string numeroModalidade; // "Num.Modalidade": NUMPRO

    bool matches(const PurchasingWaiver& row) const;
};

// The grid takes only digits, Backspace, Enter and the clipboard keys (Ctrl+C, Ctrl+V,
// Ctrl+X) as typed characters; every other character is dropped.
bool gridKeyAccepted(char32_t typed);

// The search's modality choices and month choices ("01 - Janeiro" ... with their values).
const std::vector<std::string>& purchasingModalities();
struct MonthChoice {
    std::string text;
    std::string value;
};
const std::vector<MonthChoice>& monthChoices();

struct BasisOutcome {
    bool ok = false;
    // The refusal as the error translation words it (empty when ok).
    std::vector<UserMessage> messages;
    std::string dbMessage;
};

class PurchasingWaivers {
public:
    explicit PurchasingWaivers(db::Connection& connection);

    // By modality, number within the modality and year.
    std::vector<PurchasingWaiver> list();
    // Writes INCISO_TCE of the procurement NUMLIC, the only column written. `basis` is one of
    // purchasingLegalBasisItems() or empty (NULL).
    BasisOutcome setLegalBasis(std::int64_t numlic, const std::string& basis);

private:
    db::Connection& connection_;
};

} // namespace tcerj::procurement
