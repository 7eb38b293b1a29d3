#include "relations/chart_filter.h"

#include "common/like_match.h"
#include "common/text_filters.h"

#include <algorithm>
#include <vector>

namespace tcerj::relations {

// The list's filter is "unrelated-term or invalid-term", where the analytic test and the
// search are appended after the last term written; with the usual precedence ("and" before
// "or") they bind to that last term only.
bool chartFilterAccepts(const ChartFilter& filter, const ChartRowView& row) {
    const bool analytic = !filter.analyticOnly || row.analytic;
    std::vector<bool> terms;
    if (filter.unrelatedOnly)
        terms.push_back(row.code.empty() && analytic);
    if (filter.invalidOnly)
        terms.push_back(row.invalid && analytic);

    bool tail = analytic;
    if (!isBlank(filter.search)) {
        const std::string& text = filter.search;
        tail =
            tail && (likeMatches(row.code, "%" + text + "%") || likeMatches(row.balco, text + "%"));
    }
    if (terms.empty())
        return tail;
    terms.back() = terms.back() && tail;
    return std::any_of(terms.begin(), terms.end(), [](bool term) { return term; });
}

} // namespace tcerj::relations
