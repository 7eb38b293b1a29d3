#include "common/file_io.h"

#include "common/error.h"

#include <cstdio>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tcerj {
namespace {

std::string quoted(const std::filesystem::path& path) {
    const auto u8 = path.u8string();
    return "\"" + std::string(u8.begin(), u8.end()) + "\"";
}

std::FILE* openFile(const std::filesystem::path& path, bool forWriting) {
#if defined(_WIN32)
    return _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
}

// Pushes the data to the disk before the rename, so a power cut cannot leave the new
// name pointing at an empty file.
bool flushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0)
        return false;
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
    std::random_device rd;
    const auto tag = std::to_string(rd()) + std::to_string(rd());
    auto name = path.filename();
    name += ".tmp" + tag;
    return path.parent_path() / name;
}

} // namespace

std::string readFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw UserError("O arquivo " + quoted(path) + " não existe.");
    if (std::filesystem::is_directory(path, ec))
        throw UserError(quoted(path) + " é uma pasta, não um arquivo.");
    std::FILE* f = openFile(path, false);
    if (!f)
        throw UserError("Não foi possível abrir o arquivo " + quoted(path) + ".");
    std::string data;
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        throw UserError("Erro ao ler o arquivo " + quoted(path) + ".");
    return data;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const auto target = path.has_parent_path() ? path : std::filesystem::path(".") / path;
    const auto temp = temporaryNameFor(target);
    std::FILE* f = openFile(temp, true);
    if (!f)
        throw UserError("Não foi possível gravar o arquivo " + quoted(path) +
                        "; o conteúdo anterior foi mantido.");
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = flushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        throw UserError("Não foi possível gravar o arquivo " + quoted(path) +
                        "; o conteúdo anterior foi mantido.");
    }
}

} // namespace tcerj
