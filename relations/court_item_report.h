// The print of the court item list: "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ" (or
// DA DESPESA) over the rows the list shows, a plain list on A4 with the title and the column
// labels on every page.
#pragma once

#include "relations/court_item_list.h"
#include "report/report_model.h"

namespace tcerj::relations {

report::Report courtItemReport(CourtItemKind kind);
// The rows shown, in their order: CODIGO, DESCRICAO and TIPO.
report::Table courtItemTable(const CourtItemList& list);

} // namespace tcerj::relations
