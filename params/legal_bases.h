// The legal bases of a waiver or a non-competitive award as the registers have always listed
// them: codes 01..24 and 26..42 (25 does not exist), each text with the trailing tabs the
// stored values carry. The waiver register, the purchasing list and the trial data share it.
#pragma once

#include <string>
#include <vector>

namespace tcerj::params {

// The item of a code; tabOn42 = false gives item 42 without its tab, as the purchasing
// module's list has it. Empty for an unknown code.
std::string legalBasisItem(int code, bool tabOn42 = true);

// All 41 items in code order.
std::vector<std::string> legalBasisItems(bool tabOn42 = true);

} // namespace tcerj::params
