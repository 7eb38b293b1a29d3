// Budget units in use (TABUNIDADE) with the court's unit code, a number of free choice, in
// CODAUDESP. A unit is in use when a budget line of an entity has it, when a commitment names
// it as its unit of the earlier year, or when a commitment outstanding on 1 January does.
#pragma once

#include "relations/table_relationship.h"

#include <string_view>

namespace tcerj::relations {

class BudgetUnitRelationship : public TableRelationship {
public:
    // The units in use in the fiscal year, by unit code. Columns: "Unidade", "Descrição da
    // Unidade Orçamentária", "Código TCE". No row: the form says kNoUnitsFoundText.
    static BudgetUnitRelationship load(db::Connection& connection, std::string_view fiscalYear);

private:
    explicit BudgetUnitRelationship(db::EditableTable table);
};

} // namespace tcerj::relations
