// What outlives the generation form between two openings: the last run's error log, every
// month of it, and the last month's folder, as the generation data module keeps them for
// the whole program.
#pragma once

#include "sigfis/error_log.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::gui {

// A row of the log with the month whose run logged it (0 when unknown, as for a log read
// back from LOG_ERROS.XML, which keeps no month).
struct LoggedError {
    int month = 0;
    sigfis::ErrorRow row;
};

struct GenerationMemory {
    std::vector<LoggedError> log;
    std::filesystem::path monthFolder;
    std::string generatedAt; // "dd/mm/yyyy hh:mm" the log was written
};

} // namespace tcerj::gui
