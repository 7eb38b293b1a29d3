// A whole trial installation with DIR as the program folder: DIR/ZEPH.INI in local mode,
// DIR/ZEPH_8/ARQ<ano>/ZEPH<ano>.FDB and DIR/ZEPH_8/TABDEF/.
#pragma once

#include "common/pe_version.h"
#include "demo/generator/options.h"
#include "demo/trial_database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::demo {

struct InstallationPaths {
    std::filesystem::path programFolder;
    std::filesystem::path iniFile;
    std::filesystem::path dataRoot; // ZEPH_8
    std::filesystem::path database;
    std::filesystem::path tabdef;
    // A chart relationship exchange file for `tcerj relacionamento importar`: the accounts
    // the automatic relationship leaves to the user.
    std::filesystem::path chartExchange;
};

inline constexpr const char* kChartExchangeFileName = "RELACIONAMENTO_PLANO_DEMO.XML";

InstallationPaths installationPaths(const std::filesystem::path& dir, int year);

// The programs beside this one whose versions the start-up checks read: the definitions
// updater and the ledger module, at the lowest versions the checks accept.
struct SiblingProgram {
    const char* fileName;
    FileVersion version;
};
const std::vector<SiblingProgram>& siblingPrograms();

// Every file an installation consists of; any of them present means there is one.
std::vector<std::filesystem::path> installationFiles(const InstallationPaths& paths);

// Refuses (UserError) when an installation is already there, unless replace is set; the
// refusal touches nothing.
TrialDatabaseStats createInstallation(const std::filesystem::path& dir,
                                      const GeneratorOptions& options, bool replace,
                                      const ProgressFn& progress = {});

// The ZEPH.INI text of a local installation, Windows-1252 with CR LF line ends.
std::string localIniText(const InstallationPaths& paths, int year);

} // namespace tcerj::demo
