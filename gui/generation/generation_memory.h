// What outlives the generation form between two openings: the last month's error log and
// folder, as the generation data module keeps them for the whole program.
#pragma once

#include "sigfis/error_log.h"

#include <filesystem>
#include <vector>

namespace tcerj::gui {

struct GenerationMemory {
    std::vector<sigfis::ErrorRow> log;
    std::filesystem::path monthFolder;
};

} // namespace tcerj::gui
