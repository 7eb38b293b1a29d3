/*
 * Binds the FONCODIGO rows to the court's source table. The grid shows code and description
 * read-only, and only the court code in FONCODIGOTCE can be edited. The optional CourtTable of the
 * fiscal year supplies the pick list, the row descriptions and the Unknown check. state and
 * description both find a row's entry through courtCode, which matches by digits only. Without a
 * table every lookup gives null, so no cell is Unknown and every description is empty.
 * reloadCourtTable replaces the table in place, so later state and description calls see the new
 * one.
 */
#include "relations/source_relationship.h"

#include "app/session.h"
#include "common/text_filters.h"

#include <utility>

namespace tcerj::relations {

namespace {

// TIPO is read along with the rest but is not one of the shown columns.
constexpr const char* kSourcesQuery = R"sql(
    SELECT FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE
    FROM FONCODIGO
    ORDER BY FONCODIGO
)sql";

std::vector<RelationshipColumn> sourceColumns() {
    // Only the third column is editable, so TableRelationship's constructor makes it the court
    // column (index 2). These flags must agree with the EditableTable's editable columns, or that
    // constructor throws.
    return {{"FONCODIGO", "Código", false},
            {"FONCODIGODESC", "Descrição", false},
            {"FONCODIGOTCE", "Código do TCE", true}};
}

} // namespace

SourceRelationship::SourceRelationship(db::EditableTable table,
                                       std::optional<CourtTable> courtTable)
    : TableRelationship(std::move(table), sourceColumns()), courtTable_(std::move(courtTable)) {}

std::filesystem::path
SourceRelationship::courtTableFile(const std::filesystem::path& definitionsFolder) {
    return definitionsFolder / ArqFontRecXML;
}

SourceRelationship SourceRelationship::load(db::Connection& connection,
                                            const std::filesystem::path& definitionsFolder,
                                            std::string_view fiscalYear) {
    return load(connection,
                CourtTable::loadIfPresent(courtTableFile(definitionsFolder), fiscalYear));
}

SourceRelationship SourceRelationship::load(db::Connection& connection,
                                            std::optional<CourtTable> courtTable) {
    return SourceRelationship(
        db::EditableTable::load(connection, kSourcesQuery, {},
                                {"FONCODIGO", {"FONCODIGO"}, {"FONCODIGOTCE"}}),
        std::move(courtTable));
}

void SourceRelationship::reloadCourtTable(const std::filesystem::path& definitionsFolder,
                                          std::string_view fiscalYear) {
    courtTable_ = CourtTable::loadIfPresent(courtTableFile(definitionsFolder), fiscalYear);
}

const std::vector<CourtCode>& SourceRelationship::pickList() const {
    // A function-local static, so the returned reference stays valid after the call when no table
    // is loaded.
    static const std::vector<CourtCode> none;
    return courtTable_ ? courtTable_->rows() : none;
}

const CourtCode* SourceRelationship::courtCode(std::size_t row) const {
    if (!courtTable_)
        return nullptr;
    // Looked up by digits only, so a code typed with separators still matches: a code typed as
    // 1.001 is looked up as 1001.
    return courtTable_->find(digitsOnly(text(row, courtColumn())));
}

CellState SourceRelationship::state(std::size_t row, std::size_t column) const {
    if (column != courtColumn())
        return CellState::Plain;
    if (isBlank(text(row, column)))
        return CellState::Missing;
    // Without a table a code cannot be checked, so a non-blank code stays Plain.
    if (courtTable_ && !courtCode(row))
        return CellState::Unknown;
    return CellState::Plain;
}

std::string SourceRelationship::description(std::size_t row) const {
    const CourtCode* code = courtCode(row);
    // Empty both when there is no table and when the code has no entry in it.
    return code ? std::string(17, ' ') + code->descricao : std::string();
}

} // namespace tcerj::relations
