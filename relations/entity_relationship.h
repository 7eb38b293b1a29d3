// Accounting entities (TABEMPRESA) with the court's entity code, a number of free choice, in
// CODAUDESP.
#pragma once

#include "relations/table_relationship.h"

namespace tcerj::relations {

class EntityRelationship : public TableRelationship {
public:
    // Every entity, by code. Columns: "Empresa", "Descrição da Unidade", "Código SIGIFS".
    static EntityRelationship load(db::Connection& connection);

    // The court code is Missing while empty.
    CellState state(std::size_t row, std::size_t column) const override;

private:
    explicit EntityRelationship(db::EditableTable table);
};

} // namespace tcerj::relations
