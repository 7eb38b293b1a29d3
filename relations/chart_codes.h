// How a court code given to a local account stands against the court's chart of the year:
// the one rule behind the grid's colours, the list filters, the save and the pending list.
#pragma once

#include "relations/court_table.h"

#include <string_view>

namespace tcerj::relations {

enum class ChartCodeStatus {
    Blank,     // no code (empty or only spaces)
    Unknown,   // not a CODIGO of the year's chart
    Synthetic, // a CODIGO of type "0": it takes no postings
    Valid,
};

// The lookup is exact and case-sensitive: the code as stored, spaces included.
ChartCodeStatus chartCodeStatus(const CourtTable& chart, std::string_view code);

// Unknown or synthetic; a blank code is not invalid (it is merely missing).
bool isInvalidTceCode(const CourtTable& chart, std::string_view code);

// What a save writes: a code that is not empty once trimmed and is a CODIGO of the year's
// chart, synthetic or not (a synthetic code is written and stays flagged).
bool isWritableTceCode(const CourtTable& chart, std::string_view code);

} // namespace tcerj::relations
