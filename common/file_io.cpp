/*
 * Reads and writes whole files for the rest of the suite, turning each failure into a UserError
 * whose Portuguese message quotes the path in UTF-8.
 */
#include "common/file_io.h"

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/utf8_path.h"

#include <cstdio>
#include <system_error>

namespace tcerj {
namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\"" + pathToUtf8(path) + "\"";
}

std::FILE* openForReading(const std::filesystem::path& path) {
#if defined(_WIN32)
    // On Windows the wide-character open is used, so path names with non-ASCII characters reach
    // the file system intact.
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

} // namespace

std::string readFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    // A failing existence check leaves exists returning false, so an unreachable path is reported
    // as missing.
    if (!std::filesystem::exists(path, ec))
        throw UserError("O arquivo " + quoted(path) + " não existe.");
    if (std::filesystem::is_directory(path, ec))
        throw UserError(quoted(path) + " é uma pasta, não um arquivo.");
    std::FILE* f = openForReading(path);
    if (!f)
        throw UserError("Não foi possível abrir o arquivo " + quoted(path) + ".");
    std::string data;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    // The error flag is read before fclose, since the stream cannot be queried after closing; the
    // read loop ends on end of file and on error alike.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        throw UserError("Erro ao ler o arquivo " + quoted(path) + ".");
    return data;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (replaceFileContents(path, bytes))
        throw UserError("Não foi possível gravar o arquivo " + quoted(path) +
                        "; o conteúdo anterior foi mantido.");
}

} // namespace tcerj
