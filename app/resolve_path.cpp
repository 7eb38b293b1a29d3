/*
 * Builds the D, TD and B folder texts from the ZEPH section of ZEPH.INI. folderForCode does the
 * pure text work, picking the workstation root or the server root and the separator each is
 * written with. resolvePath reads the settings afresh, calls folderForCode, and in server mode
 * makes sure TD exists on disk.
 */
#include "app/resolve_path.h"

#include "common/error.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"

#include <stdexcept>
#include <system_error>

namespace tcerj {
namespace fs = std::filesystem;

namespace {

char serverSeparator(const ZephSettings& s) {
    return s.soServidor == "LINUX" ? '/' : '\\';
}

// root + "ARQ" + year + separator
std::string yearFolder(const std::string& root, const std::string& ano, char separator) {
    return root + "ARQ" + ano + separator;
}

void ensureFolder(const std::string& folder) {
    const fs::path path = pathFromUtf8(folder);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return;
    // Built before the checks so that both refusals below raise the same message.
    const UserError cannot("Não é possível criar o diretório: " + folder);
#ifndef _WIN32
    // A Windows share name is no folder here; creating it would leave a stray entry
    // named with backslashes in the working folder.
    if (folder.find('\\') != std::string::npos)
        throw cannot;
#endif
    fs::create_directories(path, ec);
    // Success is judged by the folder being there afterwards rather than by ec.
    if (!fs::is_directory(path, ec))
        throw cannot;
}

} // namespace

PathStyle nativePathStyle() {
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

char localSeparator(std::string_view text, PathStyle style) {
    if (style == PathStyle::Windows)
        return '\\';
    const auto last = text.find_last_of("/\\");
    // Posix style follows the root as written: "C:\DADOS\" keeps '\', "/srv/" gives '/', and
    // "ZEPH" with no separator gives '/'.
    return last == std::string_view::npos ? '/' : text[last];
}

std::string zephRoot(std::string_view text, PathStyle style) {
    static constexpr std::string_view kSuite = "ZEPH_8";
    const char separator = localSeparator(text, style);
    std::string root(text);
    const std::string folded = upperAscii(text);
    // The search runs on an upper-cased copy, so "/srv/zeph_8/dados" gives "/srv/ZEPH_8" plus '/'.
    if (const auto at = folded.find(kSuite); at != std::string::npos)
        root = std::string(text.substr(0, at)) + std::string(kSuite);
    if (root.empty() || root.back() != separator)
        root += separator;
    return root;
}

std::string folderForCode(const ZephSettings& s, std::string_view code, PathStyle style) {
    const std::string c = upperAscii(code);
    // A blank folder would resolve to the root of the file system ("/TABDEF").
    if (s.serverMode() && ((c == "D" && trim(s.diretorioServidor).empty()) ||
                           (c == "TD" && trim(s.diretorioServidorTabdef).empty())))
        throw UserError(std::string("ZEPH.INI: a chave ") + zeph_key::kDiretorioServidor +
                        " da seção [ZEPH] está em branco. No modo servidor ela diz a pasta dos "
                        "dados do ano neste computador (por exemplo a pasta ZEPH_8 "
                        "compartilhada); preencha-a.");
    const std::string& localRoot = s.serverMode() ? s.diretorioServidor : s.caminhoBaseDados;
    // D with caminhoBaseDados "/srv/ZEPH_8/" gives "/srv/ZEPH_8/ARQ" + ano + "/".
    if (c == "D")
        return yearFolder(localRoot, s.ano, localSeparator(localRoot, style));
    if (c == "TD") {
        const std::string& text = s.serverMode() ? s.diretorioServidorTabdef : s.caminhoBaseDados;
        return zephRoot(text, style) + "TABDEF" + localSeparator(text, style);
    }
    if (c == "B") {
        // Outside server mode the database sits in the local year folder, so B is the same as D.
        if (!s.serverMode())
            return folderForCode(s, "D", style);
        // The prefix forms a server:path database name; with servidor "srv", root "/dados/" and
        // SO_Servidor "LINUX" this gives "srv:/dados/ARQ" + ano + "/".
        return s.servidor + ":" + yearFolder(s.caminhoBaseDados, s.ano, serverSeparator(s));
    }
    throw std::invalid_argument("código de pasta desconhecido: " + std::string(code));
}

std::string resolvePath(const ZephIni& ini, std::string_view code) {
    const ZephSettings settings = ini.settings();
    std::string folder = folderForCode(settings, code);
    if (settings.serverMode() && upperAscii(code) == "TD")
        ensureFolder(folder);
    return folder;
}

std::string connectionFolderCode(std::string_view code) {
    std::string c(code);
    // Only the first D or d changes, so "D" becomes "B".
    if (const auto at = c.find_first_of("Dd"); at != std::string::npos)
        c[at] = 'B';
    return c;
}

} // namespace tcerj
