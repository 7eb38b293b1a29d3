// The bank reconciliation and regularisation register of an entity and month: what the
// "Conciliações Bancárias e Regularizações" window and `tcerj conciliacao` do below the
// screen. Every operation that writes runs in ONE transaction of the connection it is given
// and ends it (committed or rolled back) before returning; it never asks or shows anything:
// the outcome carries the message for the window, and one line per row that failed.
//
// Numbers (SEQUENCIAL) are per entity and are never handed out twice within an entity: a
// generation continues from the highest number of all the entity's remaining rows, and
// every writing operation first locks the entity's TABEMPRESA row (SELECT ... WITH LOCK, a
// row this program only reads), so two workstations writing the same entity's register take
// turns instead of reading the same highest number.
//
// Entity 0 stands for every entity: each entity's rows are still numbered from that entity's
// own highest number, carry that entity's court code, and are tested against that entity's
// ledger lock.
#pragma once

#include "registers/reconciliation_rows.h"
#include "registers/register_outcome.h"
#include "registers/tce_account.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj::registers {

// An entity of the entity list ("EMPRESA - NOME").
struct EntityChoice {
    int code = 0;
    std::string name;
    std::optional<std::int64_t> courtCode; // CODAUDESP
};

// A reconciliation row given a new number; `loaded` is the row exactly as it was loaded.
struct Renumbering {
    ReconciliationRow loaded;
    std::int64_t sequencial = 0;
};

// An orphan regularisation linked by hand; `loaded` is the row as it was loaded.
struct LinkEdit {
    RegularisationRow loaded;
    std::optional<std::int64_t> seqConcilia;
    std::optional<std::string> tipo;
};

class ReconciliationRegister {
public:
    // fiscalYear: the database's year ("2018"), as the session reads it.
    ReconciliationRegister(db::Connection& connection, std::string fiscalYear);

    // Every entity of TABEMPRESA, by code.
    std::vector<EntityChoice> entities();

    // The month's rows of the entity (0 = every entity) and what they can be linked with.
    RegisterMonth load(int entity, int month);

    // Replace the month's reconciliation rows from CONCILIA_TCE. relatedOnly: leave out the
    // bank accounts whose ledger account has no court code ("Não Exportar Contas sem
    // Relacionamento"). A month locked in the entity's ledger that already has rows is not
    // regenerated (the numbers may have been sent to the court).
    // The window titles the success message "Erro", as users have always seen it; the
    // outcome's title is the same.
    RegisterOutcome generateReconciliation(const CourtChart& chart, int entity, int month,
                                           bool relatedOnly);
    // Replace the month's regularisation rows from REGULARIZA_TCE, each linked with the latest
    // reconciliation row of its entity for the same origin record.
    RegisterOutcome generateRegularisation(const CourtChart& chart, int entity, int month,
                                           bool relatedOnly);

    // "Confirmar": new numbers for reconciliation rows and links for orphan regularisations,
    // all or nothing. Renumbering moves the regularisations that pointed to the old number of
    // the same entity (a swap 7 <-> 12 keeps both sets apart); a new number another row of the
    // entity holds is refused, naming that row.
    RegisterOutcome saveEdits(int entity, int month, const std::vector<Renumbering>& renumbered,
                              const std::vector<LinkEdit>& links);

    // "Excluir Registros": both tables' rows of the month, in one transaction. Refused when
    // the month is locked in the ledger of the entity, or for 0 of any entity that has rows
    // in the month (the outcome names them).
    RegisterOutcome deleteMonth(int entity, int month);

    int fiscalYear() const { return year_; }

private:
    db::Connection& connection_;
    int year_;
};

} // namespace tcerj::registers
