#include "relations/allocation_send.h"

#include "common/text_filters.h"
#include "relations/relationship_texts.h"

#include <utility>

namespace tcerj::relations {

namespace {

// FICHA is the key of DESDIS, so each account is one row, and the update of its date finds
// it by FICHA and the date it was read with. By FICHA, so the list reads the same each time.
constexpr const char* kAllocationsQuery = R"sql(
    SELECT
      A.FICHA, A.DT_INSERIR, A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, A.FONCODIGO,
      A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, (A.PODER || A.ORGAO) AS ORGAO
    FROM DESDIS A
    WHERE A.EXTRA = 'N'
    GROUP BY
      A.FICHA, A.DT_INSERIR, A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV,
      A.FONCODIGO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PODER, A.ORGAO
    ORDER BY A.FICHA
)sql";

std::vector<RelationshipColumn> allocationColumns() {
    std::vector<RelationshipColumn> columns;
    for (const char* name : {"FICHA", "DT_INSERIR", "EMPRESA", "CATEC", "CODLO", "PROJATIV",
                             "FONCODIGO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ORGAO"})
        columns.push_back({name, name, std::string_view(name) == "DT_INSERIR"});
    return columns;
}

} // namespace

AllocationSend::AllocationSend(db::EditableTable table)
    : TableRelationship(std::move(table), allocationColumns()) {}

AllocationSend AllocationSend::load(db::Connection& connection) {
    return AllocationSend(db::EditableTable::load(connection, kAllocationsQuery, {},
                                                  {"DESDIS", {"FICHA"}, {"DT_INSERIR"}}));
}

CellState AllocationSend::state(std::size_t row, std::size_t column) const {
    return column == kDateColumn && text(row, column).empty() ? CellState::Missing
                                                              : CellState::Plain;
}

std::string AllocationSend::rowName(std::size_t row) const {
    return "Ficha " + text(row, 0);
}

void AllocationSend::setAllDates(const Date& date) {
    const std::string typed = date.toBrazilian();
    for (std::size_t row = 0; row < rowCount(); ++row)
        setText(row, kDateColumn, typed);
}

bool AllocationSend::setAllDates(std::string_view dateText) {
    const auto date = Date::parseBrazilian(trim(dateText));
    if (!date)
        return false;
    setAllDates(*date);
    return true;
}

} // namespace tcerj::relations
