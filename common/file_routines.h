// Small file chores shared by the generation and the registers.
#pragma once

#include "common/utf8_path.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj {

// The number of lines after the first (5 lines give 4, an empty file -1), so that adding
// one gives the record count. CR LF, a lone LF and a lone CR each end a line; a last line
// without an ending still counts. Throws UserError naming the file when it cannot be read.
int countLines(const std::filesystem::path& fileName);

// Deletes every ordinary file of the folder whose name matches the wildcard name of the
// pattern ("C:\\pasta\\TCE*.XML"): '*' any run of characters, '?' exactly one. Names are
// compared ignoring the case of A-Z, as on the Windows file systems the suite uses, and
// "*.*" matches every name. A missing folder or a file that cannot be deleted is skipped.
// Returns how many files were deleted.
int deleteMatchingFiles(const std::filesystem::path& pattern);

// The wildcard rule of DeleteMatchingFiles on one name.
bool wildcardMatch(std::string_view pattern, std::string_view name);

} // namespace tcerj
