// What `tcerj gerar` prints when the run ends: for each month its folder, the table of
// files and the errors grouped by file with their solutions; then the conclusion.
#pragma once

#include "sigfis/generation_run.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tcerj::cli {

void printFileTable(std::ostream& out, const std::vector<sigfis::FileEntry>& files);
void printErrors(std::ostream& out, const std::vector<sigfis::ErrorRow>& errors);
void printMonth(std::ostream& out, const sigfis::MonthResult& month);
// `month` as asked (13 for every month up to the ledger lock); `root` the output folder.
void printConclusion(std::ostream& out, const sigfis::RunOutcome& outcome, int month,
                     const std::string& root, const std::filesystem::path& programFolder);
int exitCodeOf(const sigfis::RunOutcome& outcome);

} // namespace tcerj::cli
