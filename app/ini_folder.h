// Where ZEPH.INI is read. Normally the program folder; on terminal servers
// (TERMINAL_SERVICES=S in the program folder's ZEPH.INI) every user works on a private copy
// under APPDATA, made once from the program folder's file and never refreshed.
#pragma once

#include "app/environment.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tcerj {

// APPDATA, s, "Quorvane", s, "ZEPH_8", s, where s is '/' when APPDATA holds one and '\'
// otherwise; empty when APPDATA is unset or blank.
std::string perUserConfigFolder(const EnvironmentLookup& environment);

// The folder as text ending in a separator (the system's own when it has none).
std::string folderText(const std::filesystem::path& folder);

// The folder, ending in a separator, from which fileName is to be read; callers append
// fileName. Makes the per-user copy when it is due; any failure there falls back to the
// program folder silently. A malformed ZEPH.INI in the program folder raises UserError.
std::string iniFolder(const std::filesystem::path& programFolder, std::string_view fileName,
                      const EnvironmentLookup& environment = processEnvironment);

} // namespace tcerj
