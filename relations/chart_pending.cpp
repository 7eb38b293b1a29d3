/*
 * Runs each local account through chartCodeStatus and keeps every one whose code is not valid as a
 * pending entry, in the accounts' order. The connection overload loads the accounts with
 * loadLocalAccounts first.
 */
#include "relations/chart_pending.h"

#include "relations/chart_codes.h"

namespace tcerj::relations {

std::vector<PendingCode> pendingAccounts(const std::vector<LocalAccount>& accounts,
                                         const CourtTable& chart) {
    std::vector<PendingCode> pending;
    for (const auto& account : accounts) {
        // Only tipo "S" is skipped; any other tipo, an empty one included, is checked.
        if (account.tipo == "S")
            continue;
        // A NULL code is read as empty text, so it is Blank and reported as kNoCourtCode.
        const std::string code = account.code.value_or("");
        std::string problem;
        switch (chartCodeStatus(chart, code)) {
        case ChartCodeStatus::Blank:
            problem = kNoCourtCode;
            break;
        case ChartCodeStatus::Unknown:
            problem = std::string(kCodeNotInChart) + ": " + code;
            break;
        case ChartCodeStatus::Synthetic:
            problem = std::string(kSyntheticCourtCode) + ": " + code;
            break;
        case ChartCodeStatus::Valid:
            // This continue belongs to the for loop, so a valid account adds no entry.
            continue;
        }
        pending.push_back({kPendingAccountKind, account.balco, account.title, problem});
    }
    return pending;
}

std::vector<PendingCode> pendingAccounts(db::Connection& connection, const CourtTable& chart) {
    return pendingAccounts(loadLocalAccounts(connection), chart);
}

} // namespace tcerj::relations
