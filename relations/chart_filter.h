// The three check boxes and the search box over the chart relationship list, as a test on
// each row. The combination keeps the list's long-standing behaviour, odd cases included:
//   - "unrelated" and "invalid" together show the rows of either kind, and the search text
//     (and a repeated "analytic") then narrows only the invalid ones;
//   - "invalid" looks at the code as it is now (a code typed or imported a moment ago
//     counts), never at a flag computed earlier;
//   - the search finds the text anywhere in the court code or at the start of the local
//     account, without regard to case, with '%' and '_' as wildcards; titles are not
//     searched; a search made only of spaces searches nothing.
#pragma once

#include <string>
#include <string_view>

namespace tcerj::relations {

struct ChartFilter {
    bool invalidOnly = false;   // "Mostrar Somente Contas Inválidas"
    bool analyticOnly = false;  // "Somente Contas Analiticas"
    bool unrelatedOnly = false; // "Mostrar Itens sem Relacionamento"
    std::string search;         // the search box, as typed
};

// One row of the list as the filter sees it.
struct ChartRowView {
    std::string_view balco;
    std::string_view code; // empty for NULL as well
    bool analytic = false; // not a local synthetic account
    bool invalid = false;  // isInvalidTceCode of the code
};

bool chartFilterAccepts(const ChartFilter& filter, const ChartRowView& row);

} // namespace tcerj::relations
