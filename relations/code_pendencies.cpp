/*
 * Loads each relationship (sources, budget units, entities) fresh from the database and scans its
 * court-code column. Every row whose cell reads as missing or unknown becomes a pending entry
 * tagged with the kind's name. Nothing is edited or saved, and the loaded relationship is dropped
 * after the scan.
 */
#include "relations/code_pendencies.h"

#include "relations/budget_unit_relationship.h"
#include "relations/entity_relationship.h"
#include "relations/source_relationship.h"

namespace tcerj::relations {

namespace {

// The relationship's rows whose court code is missing or unknown, keyed by the first
// column and described by the second.
std::vector<PendingCode> pendingOf(const TableRelationship& relationship, const char* kind) {
    std::vector<PendingCode> pending;
    const std::size_t court = relationship.courtColumn();
    for (std::size_t row = 0; row < relationship.rowCount(); ++row) {
        const CellState state = relationship.state(row, court);
        // A Plain cell with empty text also counts as missing, so a gap is caught whether the
        // relationship marks it itself or only shows a blank.
        const bool missing = state == CellState::Missing ||
                             (state == CellState::Plain && relationship.text(row, court).empty());
        if (!missing && state != CellState::Unknown)
            continue;
        // The row's first column keys the entry and its second describes it; a missing code takes
        // the no-code text and an Unknown one the unknown-code text.
        pending.push_back({kind, relationship.text(row, 0), relationship.text(row, 1),
                           missing ? kNoCourtCodeProblem : kUnknownSourceProblem});
    }
    return pending;
}

} // namespace

std::vector<PendingCode> pendingSources(db::Connection& connection,
                                        const std::filesystem::path& definitionsFolder,
                                        std::string_view fiscalYear) {
    return pendingOf(SourceRelationship::load(connection, definitionsFolder, fiscalYear), "FONTE");
}

std::vector<PendingCode> pendingUnits(db::Connection& connection, std::string_view fiscalYear) {
    return pendingOf(BudgetUnitRelationship::load(connection, fiscalYear), "UNIDADE");
}

std::vector<PendingCode> pendingEntities(db::Connection& connection) {
    return pendingOf(EntityRelationship::load(connection), "ENTIDADE");
}

} // namespace tcerj::relations
