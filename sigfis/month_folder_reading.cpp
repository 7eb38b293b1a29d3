/*
 * Lists a month folder's regular files in path order and splits a file's bytes into record lines.
 * The lines are views into the given bytes, so they remain valid only while those bytes live.
 */
#include "sigfis/month_folder_reading.h"

#include "common/error.h"
#include "common/utf8_path.h"

#include <algorithm>
#include <system_error>

namespace tcerj::sigfis {

namespace fs = std::filesystem;

std::vector<fs::path> monthFolderFiles(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw UserError("Pasta não encontrada: " + pathToUtf8(folder));
    fs::directory_iterator it(folder, ec);
    if (ec)
        throw UserError("Não foi possível ler a pasta " + pathToUtf8(folder) + ": " + ec.message());
    std::vector<fs::path> paths;
    for (const auto& entry : it)
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    // Sorting makes the order independent of the directory iterator.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string_view> recordLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Input ending in LF gives no empty last line: "a\r\nb" gives "a" and "b", "a\n\n" gives "a"
    // and "", and empty input gives no lines.
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos)
            lf = bytes.size();
        std::string_view line = bytes.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

} // namespace tcerj::sigfis
