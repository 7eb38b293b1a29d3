#include "app/ini_folder.h"

#include "app/zeph_ini.h"
#include "common/atomic_file.h"
#include "common/error.h"
#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/utf8_path.h"

#include <system_error>

namespace tcerj {
namespace fs = std::filesystem;

namespace {

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Copies through a temporary file so that a crash never leaves a half copy behind, which
// would be used from then on since the copy is never refreshed. A copy another session made
// meanwhile wins. A missing or unreadable source copies nothing.
void copyRefusingOverwrite(const fs::path& from, const fs::path& to) {
    std::string bytes;
    try {
        bytes = readFileBytes(from);
    } catch (const UserError&) {
        return;
    }
    AtomicFile copy(to);
    copy.write(bytes);
    copy.commit(AtomicFile::Existing::keep);
}

} // namespace

std::string perUserConfigFolder(const EnvironmentLookup& environment) {
    const auto appData = environment("APPDATA");
    if (!appData || blank(*appData))
        return {};
    const char s = appData->find('/') != std::string::npos ? '/' : '\\';
    return *appData + s + "Quorvane" + s + "ZEPH_8" + s;
}

std::string folderText(const std::filesystem::path& folder) {
    std::string text = pathToUtf8(folder);
    if (text.empty() || (text.back() != '/' && text.back() != '\\'))
        text += static_cast<char>(fs::path::preferred_separator);
    return text;
}

std::string iniFolder(const std::filesystem::path& programFolder, std::string_view fileName,
                      const EnvironmentLookup& environment) {
    const std::string programText = folderText(programFolder);
    const std::string perUser = perUserConfigFolder(environment);
    const auto shared = IniFile::loadOrEmpty(programFolder / kZephIniName);
    if (!readZephSettings(shared).terminalServicesOn() || perUser.empty())
        return programText;

    const fs::path userFile = pathFromUtf8(perUser + std::string(fileName));
    std::error_code ec;
    if (!fs::exists(userFile, ec)) {
        fs::create_directories(pathFromUtf8(perUser), ec);
        if (ec)
            return programText;
        copyRefusingOverwrite(programFolder / pathFromUtf8(fileName), userFile);
    }
    return fs::exists(userFile, ec) ? perUser : programText;
}

} // namespace tcerj
