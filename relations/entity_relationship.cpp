/*
 * Presents TABEMPRESA as a relationship grid of entity, name and court code, with the court code
 * as the column flagged true. That column is also the field the table target lists apart from
 * EMPRESA. Rows whose court code is empty are marked Missing.
 */
#include "relations/entity_relationship.h"

#include <utility>

namespace tcerj::relations {

namespace {

constexpr const char* kEntitiesQuery = R"sql(
    SELECT EMPRESA, NOME, CODAUDESP
    FROM TABEMPRESA
    ORDER BY EMPRESA
)sql";

std::vector<RelationshipColumn> entityColumns() {
    return {{"EMPRESA", "Empresa", false},
            {"NOME", "Descrição da Unidade", false},
            {"CODAUDESP", "Código SIGIFS", true}};
}

} // namespace

EntityRelationship::EntityRelationship(db::EditableTable table)
    : TableRelationship(std::move(table), entityColumns()) {}

EntityRelationship EntityRelationship::load(db::Connection& connection) {
    return EntityRelationship(db::EditableTable::load(connection, kEntitiesQuery, {},
                                                      {"TABEMPRESA", {"EMPRESA"}, {"CODAUDESP"}}));
}

CellState EntityRelationship::state(std::size_t row, std::size_t column) const {
    // Only an exactly empty text counts as Missing here; a code made of spaces shows as Plain.
    return column == courtColumn() && text(row, column).empty() ? CellState::Missing
                                                                : CellState::Plain;
}

} // namespace tcerj::relations
