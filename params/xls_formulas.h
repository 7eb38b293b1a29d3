// The formula cells of a legacy Excel workbook (.xls) with the value the file keeps for each,
// read straight from the workbook stream: the cell reader used for the rest of the workbook
// reads a formula cell as empty, which would silently end a sheet or blank a field.
#pragma once

#include "params/workbook.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {

struct XlsFormulaCell {
    std::size_t row = 0;    // from 1
    std::size_t column = 0; // from 1
    // The value computed when the file was last saved; none when the file keeps no value
    // (an empty result, as writers that never compute leave it) or the formula gives an
    // error.
    std::optional<WorkbookCell> cached;
};

struct XlsFormulaSheet {
    std::string name;
    bool worksheet = true; // false for chart, macro and module sheets
    std::vector<XlsFormulaCell> cells;
};

// Every sheet of the workbook, in the file's order, with its formula cells. A file whose
// container or records cannot be followed gives what was found up to that point (the
// workbook was already read whole by the cell reader).
std::vector<XlsFormulaSheet> xlsFormulaCells(std::string_view fileBytes);

} // namespace tcerj
