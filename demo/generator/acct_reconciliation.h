// The two registers the reconciliation command keeps for the court (CONCILIACAO_RJ,
// REGULARIZACAO_RJ), as if it had been run for every month of the year: each month the
// balance of every bank account and its pending items of each kind, and the next month
// the regularisation of part of them.
#pragma once

#include "demo/generator/context.h"

#include <string>
#include <vector>

namespace tcerj::demo {

struct ReconciledAccount {
    std::string conta; // DESCON.CONTA
    int entity = 0;
    int unit = 0;        // the entity's court code
    std::string ledger;  // BALCO_TCE
    std::string current; // bank, agency and account, letters and digits
    bool full = false;   // one item of every kind each month
};

void writeReconciliationRegisters(Context& ctx, const std::vector<ReconciledAccount>& accounts);

} // namespace tcerj::demo
