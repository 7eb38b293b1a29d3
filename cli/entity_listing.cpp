/*
 * Turns entity lines into `entidades` output; both formats share one header and one row conversion
 * and differ only in the table writer.
 */
#include "cli/entity_listing.h"

#include "cli/text_table.h"

namespace tcerj::cli {
namespace {

const TableRow kHeads = {"Entidade", "Nome", "Unidade", "Destino", "Nome do Destino"};

std::vector<TableRow> rowsOf(const std::vector<EntityLine>& lines) {
    std::vector<TableRow> rows;
    rows.reserve(lines.size());
    for (const auto& line : lines)
        rows.push_back(
            {line.entity, line.name, line.courtCode, line.destination, line.destinationName});
    return rows;
}

} // namespace

std::string entityTable(const std::vector<EntityLine>& lines) {
    if (lines.empty())
        return "Nenhuma entidade cadastrada.\n";
    // One flag per column; the set ones are the two code columns, Entidade and Unidade.
    return alignedTable(kHeads, rowsOf(lines), {true, false, true, false, false});
}

std::string entityCsv(const std::vector<EntityLine>& lines) {
    // There is no empty-list message here; csvTable gets the rows as they are, even none.
    return csvTable(kHeads, rowsOf(lines));
}

} // namespace tcerj::cli
