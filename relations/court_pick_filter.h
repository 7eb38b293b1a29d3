// Which rows of a court table a pick list shows: analytic ones only when the box is ticked,
// and those whose description holds the searched text or whose code starts with it, typed
// with or without the dots. Case and accents are ignored.
#pragma once

#include "relations/court_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tcerj::relations {

struct CourtPickFilter {
    bool analyticOnly = false;
    std::string search; // blank (spaces only) searches nothing
};

bool courtPickAccepts(const CourtPickFilter& filter, const CourtCode& row);
// Indexes of the accepted rows of the table, in its order.
std::vector<std::size_t> courtPickRows(const CourtPickFilter& filter, const CourtTable& table);

} // namespace tcerj::relations
