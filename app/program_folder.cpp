/*
 * Picks the program folder from the option, then TCERJ_PASTA_PROGRAMA, then the running
 * executable's folder; an empty option or variable is skipped.
 */
#include "app/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace tcerj {

std::filesystem::path executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where /proc/self/exe cannot be read, the working folder is used.
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path resolveProgramFolder(const std::optional<std::string>& option) {
    if (option && !option->empty())
        return std::filesystem::absolute(*option);
    if (const char* env = std::getenv(kProgramFolderEnv); env != nullptr && *env != '\0')
        return std::filesystem::absolute(env);
    return executableFolder();
}

} // namespace tcerj
