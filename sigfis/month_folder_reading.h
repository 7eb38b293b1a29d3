// Reading a month folder of court files as the checks, the manifest and the comparison do:
// its files in name order, and a file's records line by line.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tcerj::sigfis {

// The regular files of the folder, sorted by path; a UserError names a folder that is
// missing or cannot be read.
std::vector<std::filesystem::path> monthFolderFiles(const std::filesystem::path& folder);

// The lines of a file's bytes, each without its LF or CR LF; a last line without an end is a
// line too.
std::vector<std::string_view> recordLines(std::string_view bytes);

} // namespace tcerj::sigfis
