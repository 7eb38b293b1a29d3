// What the cost-centre pick list remembers between uses: its check box "Sempre Filtrar pela
// Ficha", as key CATEC of section LOCEVENTO in corfoco.ini ("TRUE" or "FALSE"), in the
// folder IniFolder gives for that file.
#pragma once

#include "app/environment.h"

#include <filesystem>

namespace tcerj::relations {

inline constexpr const char* kCostCentreIniName = "corfoco.ini";

// The file to read and write now (IniFolder may make the user's own copy first).
std::filesystem::path
costCentreSettingsFile(const std::filesystem::path& programFolder,
                       const EnvironmentLookup& environment = processEnvironment);

// Ticked when the key reads "TRUE"; a missing file leaves the box as designed, ticked. A
// malformed file raises IniSyntaxError.
bool readAlwaysFilterByAllocation(const std::filesystem::path& file);
// Changes only that key; the rest of the file stays as written. A failed save raises
// UserError and leaves the old file.
void writeAlwaysFilterByAllocation(const std::filesystem::path& file, bool ticked);

} // namespace tcerj::relations
