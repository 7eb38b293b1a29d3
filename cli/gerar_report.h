// What `tcerj gerar` prints when the run ends: for each month its folder, the table of
// files and the errors grouped by file with their solutions; then the conclusion.
#pragma once

#include "sigfis/generation_run.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tcerj::cli {

// The table of files. Given a width (a terminal's columns) each line is made to fit: the
// title column is shortened with "…", down to the width of its heading, then a state too
// long for what is left of its line (it is the last column) down to kMinimumStateWidth.
// Without one (the output is piped) every text is whole.
void printFileTable(std::ostream& out, const std::vector<sigfis::FileEntry>& files,
                    std::optional<std::size_t> width = std::nullopt);
inline constexpr std::size_t kMinimumStateWidth = 12;
void printErrors(std::ostream& out, const std::vector<sigfis::ErrorRow>& errors);
void printMonth(std::ostream& out, const sigfis::MonthResult& month,
                std::optional<std::size_t> width = std::nullopt);
// In place of a month's folder when the run only validated.
inline constexpr const char* kNotWrittenText = "não gravada (somente validação)";
// `month` as asked (13 for every month up to the ledger lock); `root` the output folder.
void printConclusion(std::ostream& out, const sigfis::RunOutcome& outcome, int month,
                     const std::string& root, const std::filesystem::path& programFolder,
                     bool validateOnly = false);
int exitCodeOf(const sigfis::RunOutcome& outcome);

} // namespace tcerj::cli
