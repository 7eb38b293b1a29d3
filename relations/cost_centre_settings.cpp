/*
 * Reads and writes one boolean of the cost-centre pick list in an INI file that the INI folder
 * lookup locates.
 */
#include "relations/cost_centre_settings.h"

#include "app/ini_folder.h"
#include "common/ini_file.h"
#include "common/utf8_path.h"

#include <system_error>

namespace tcerj::relations {

namespace {

constexpr const char* kSection = "LOCEVENTO";
constexpr const char* kKey = "CATEC";

} // namespace

std::filesystem::path costCentreSettingsFile(const std::filesystem::path& programFolder,
                                             const EnvironmentLookup& environment) {
    return pathFromUtf8(iniFolder(programFolder, kCostCentreIniName, environment) +
                        kCostCentreIniName);
}

bool readAlwaysFilterByAllocation(const std::filesystem::path& file) {
    std::error_code ec;
    // The error code is swallowed, so a file whose existence cannot be checked also reads as
    // ticked.
    if (!std::filesystem::exists(file, ec))
        return true;
    // Any value other than exactly "TRUE" reads as unticked.
    return IniFile::load(file).value(kSection, kKey) == "TRUE";
}

void writeAlwaysFilterByAllocation(const std::filesystem::path& file, bool ticked) {
    IniFile ini = IniFile::loadOrEmpty(file);
    ini.setValue(kSection, kKey, ticked ? "TRUE" : "FALSE");
    ini.save();
}

} // namespace tcerj::relations
