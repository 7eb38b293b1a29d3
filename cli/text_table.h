// Rows of cells as the terminal shows them (columns padded by characters, no trailing
// spaces) or as a spreadsheet reads them (RFC 4180 CSV with CR LF line ends).
#pragma once

#include <string>
#include <vector>

namespace tcerj::cli {

using TableRow = std::vector<std::string>;

// The heads, a rule of dashes and the rows; `rightAligned[i]` aligns column i right. Cells
// are shown on one line with no control characters.
std::string alignedTable(const TableRow& heads, const std::vector<TableRow>& rows,
                         const std::vector<bool>& rightAligned);

// A header and the rows; a field holding a comma, a quote or a line break is quoted with its
// quotes doubled.
std::string csvTable(const TableRow& heads, const std::vector<TableRow>& rows);

} // namespace tcerj::cli
