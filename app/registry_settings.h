// The values the suite keeps for the current user under Software\ZEPH8: MULT ("SIM" when
// the installation keeps several accounting entities) and EMPRESA (the one entity's code).
// Read only, and read at each call. On Windows they come from the registry
// (HKEY_CURRENT_USER). Elsewhere from a per-user INI file, section [Software\ZEPH8]:
// $TCERJ_REGISTRO when set, else $XDG_CONFIG_HOME/tcerj/registro.ini, else
// ~/.config/tcerj/registro.ini. A missing key, value or file reads as empty.
#pragma once

#include "app/environment.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj {

inline constexpr const char* kSuiteRegistryKey = "Software\\ZEPH8";
inline constexpr const char* kRegistryMult = "MULT";
inline constexpr const char* kRegistryEmpresa = "EMPRESA";
inline constexpr const char* kRegistryFileEnv = "TCERJ_REGISTRO";

// The text value of Software\ZEPH8, empty when absent.
std::string suiteRegistryValue(std::string_view name,
                               const EnvironmentLookup& environment = processEnvironment);

struct SuiteEntitySettings {
    std::string mult;
    std::string empresa;
    bool severalEntities() const { return mult == "SIM"; }
};

SuiteEntitySettings
readSuiteEntitySettings(const EnvironmentLookup& environment = processEnvironment);

// Outside Windows: the file that stands for the registry key; nullopt when neither
// TCERJ_REGISTRO, XDG_CONFIG_HOME nor HOME is set.
std::optional<std::filesystem::path> registrySettingsFile(const EnvironmentLookup& environment);

} // namespace tcerj
