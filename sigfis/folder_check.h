// A month folder read as the court's receiver reads it: every file by its record layout,
// byte by byte. Each problem is a finding that names the file, the line, the field and its
// columns, so a hand-edited file can be mended at the exact place.
#pragma once

#include "sigfis/layout.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::sigfis {

struct CheckFinding {
    std::string file;
    std::size_t line = 0; // 1-based; 0 for the file as a whole
    std::string field;    // empty when the finding is not about one field
    int firstColumn = 0;  // 1-based, inclusive; 0 when not about columns
    int lastColumn = 0;
    std::string value; // the bytes found, shown as Windows-1252 text
    std::string rule;  // what the receiver expects
};

// The year and month the folder's records must carry. A missing year is taken from the first
// year field read; a missing month is not checked.
struct MonthExpectation {
    std::optional<int> year;
    std::optional<int> month;
};

struct FolderCheck {
    std::vector<std::string> files; // every file read, by name
    std::vector<CheckFinding> findings;
};

// 3 for "MENSAL (03 - Março)"; nothing for a folder named otherwise.
std::optional<int> monthOfFolderName(std::string_view folderName);

// The findings of one file's bytes against its layout. `expected` may receive the year.
std::vector<CheckFinding> checkCourtFile(const FileLayout& layout, std::string_view fileName,
                                         std::string_view bytes, MonthExpectation& expected);

// Every file of the folder, in name order. A file the catalogue has no layout for is a
// finding. Throws UserError when the folder or a file cannot be read.
FolderCheck checkMonthFolder(const std::filesystem::path& folder, MonthExpectation expected);

// "col 73-88", or "col 5" for a single column.
std::string columnsText(int firstColumn, int lastColumn);

} // namespace tcerj::sigfis
