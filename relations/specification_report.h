// The print of the specification list: "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ" (or
// DA DESPESA) over the rows the list shows, a plain list on A4 with the title and the column
// labels on every page.
#pragma once

#include "relations/specification_list.h"
#include "report/report_model.h"

namespace tcerj::relations {

report::Report specificationReport(SpecificationKind kind);
// The rows shown, in their order: CODIGO, DESCRICAO and TIPO.
report::Table specificationTable(const SpecificationList& list);

} // namespace tcerj::relations
