// The program folder holds ZEPH.INI, the sibling programs and LOG_ERROS.XML. One binary
// serves several installations, so the folder can be named instead of taken from the
// executable's location.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tcerj {

inline constexpr const char* kProgramFolderEnv = "TCERJ_PASTA_PROGRAMA";

// The folder of the running executable.
std::filesystem::path executableFolder();

// The option given on the command line, else the environment variable, else the
// executable's folder. Always absolute.
std::filesystem::path resolveProgramFolder(const std::optional<std::string>& option);

} // namespace tcerj
