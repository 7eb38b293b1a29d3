// The checks run each time the main window is shown: a one-off move of the court codes of
// the budget records, the definitions version and the two sibling programs. They only
// report; the interface that runs them shows the messages and ends the program when told.
#pragma once

#include "app/session.h"
#include "common/error_translation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tcerj {

inline constexpr int kMinimumDefinitionsScript = 8007;
inline constexpr long long kMinimumDefUpdateVersion = 800183;
inline constexpr long long kMinimumLedgerVersion = 82116445;
inline constexpr const char* kDefUpdateProgram = "defupdate8.exe";
inline constexpr const char* kLedgerProgram = "ledger_pcasp.exe";

struct StartupCheck {
    std::string name;
    bool passed = true;
    std::string detail;                // what was found, for the terminal
    std::vector<UserMessage> messages; // boxes to show, in order
};

struct StartupReport {
    std::vector<StartupCheck> checks;
    bool endProgram = false; // close the main window once every message is shown
    bool passed() const { return !endProgram; }
};

StartupReport runStartupChecks(Session& session, const std::filesystem::path& programFolder);

// The sibling-program check alone (steps that need no database).
StartupCheck checkSiblingProgram(const std::filesystem::path& programFolder,
                                 std::string_view fileName, long long minimum,
                                 const std::string& fiscalYear);

} // namespace tcerj
