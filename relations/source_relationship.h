// Resource sources (FONCODIGO) related to the court's sources: the user types or picks the
// court's code in FONCODIGOTCE. The court's source table of the year, when the definitions
// folder has it, gives the description under the grid and marks the codes it does not have;
// a code is looked up by its digits only and saved as typed.
#pragma once

#include "relations/court_table.h"
#include "relations/table_relationship.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tcerj::relations {

class SourceRelationship : public TableRelationship {
public:
    // Every source, ordered by code, and the court's table from the definitions folder
    // (absent: no descriptions and no code check).
    static SourceRelationship load(db::Connection& connection,
                                   const std::filesystem::path& definitionsFolder,
                                   std::string_view fiscalYear);
    static SourceRelationship load(db::Connection& connection,
                                   std::optional<CourtTable> courtTable);

    // Columns: "Código", "Descrição", "Código do TCE".
    // The court code is Missing when blank, Unknown when the court's table is there and its
    // digits are not a code of the year.
    CellState state(std::size_t row, std::size_t column) const override;
    // 17 spaces and the court's description of the row's code, or "".
    std::string description(std::size_t row) const override;

    bool hasCourtTable() const { return courtTable_.has_value(); }
    // The pick list: the court's sources of the year, by code (empty without the table).
    const std::vector<CourtCode>& pickList() const;
    // The court's table read again from the definitions folder, as after the pick list.
    void reloadCourtTable(const std::filesystem::path& definitionsFolder,
                          std::string_view fiscalYear);
    // The court's entry for a row's code, by its digits; null when none.
    const CourtCode* courtCode(std::size_t row) const;

    // The source table's file in a definitions folder.
    static std::filesystem::path courtTableFile(const std::filesystem::path& definitionsFolder);

private:
    SourceRelationship(db::EditableTable table, std::optional<CourtTable> courtTable);

    std::optional<CourtTable> courtTable_;
};

} // namespace tcerj::relations
