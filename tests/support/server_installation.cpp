/*
 * Builds trial installations whose ZEPH.INI sends every session through this process's Firebird
 * test server. make() refuses to run without a server, creates the installation, then rewrites its
 * ZEPH.INI to name the server. pointAtServer() and pointLocal() switch that file back and forth.
 * Sessions are opened from an INI read with no environment overrides.
 */
#include "tests/support/server_installation.h"

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/utf8_path.h"
#include "tests/support/firebird_server.h"

#include <optional>
#include <stdexcept>

namespace tcerj::test {

namespace fs = std::filesystem;

namespace {

// The trailing slash makes both path keys name a folder: "/x/ZEPH_8" becomes "/x/ZEPH_8/", and an
// empty root becomes "/".
std::string dataRootText(const demo::InstallationPaths& paths) {
    std::string root = pathToUtf8(paths.dataRoot);
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

void writeIni(const demo::InstallationPaths& paths, const std::string& bytes) {
    // A set error code means the write failed; it becomes an exception carrying the file name.
    if (const auto ec = replaceFileContents(paths.iniFile, bytes))
        throw std::runtime_error("cannot write " + pathToUtf8(paths.iniFile) + ": " + ec.message());
}

} // namespace

std::string serverIniText(const demo::InstallationPaths& paths, int year,
                          const std::string& serverName) {
    const std::string root = dataRootText(paths);
    // The text is built in UTF-8 and then converted, so non-ASCII path characters end up as single
    // Windows-1252 bytes.
    return cp1252::fromUtf8("[ZEPH]\r\nAno=" + std::to_string(year) + "\r\nServidor=" + serverName +
                            "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + root +
                            "\r\nDiretorio_Servidor=" + root + "\r\nTERMINAL_SERVICES=N\r\n");
}

demo::GeneratorOptions ServerInstallation::smallOptions() {
    demo::GeneratorOptions options;
    options.scale = demo::Scale::Teste;
    return options;
}

ServerInstallation::ServerInstallation(demo::InstallationPaths paths, int year)
    : paths_(std::move(paths)), year_(year) {}

ServerInstallation ServerInstallation::make(const fs::path& dir,
                                            const demo::GeneratorOptions& options) {
    const auto& server = FirebirdTestServer::instance();
    // This throws instead of skipping, so callers must run TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER()
    // first.
    if (!server.available())
        throw std::logic_error(server.skipReason());
    demo::createInstallation(dir, options, false);
    ServerInstallation made(demo::installationPaths(dir, options.year), options.year);
    made.pointAtServer();
    return made;
}

ZephIni ServerInstallation::ini() const {
    // The lookup answers nothing for every name, so no environment variable can override the
    // file's values.
    return ZephIni(paths_.programFolder,
                   [](std::string_view) { return std::optional<std::string>(); });
}

Session ServerInstallation::openSession() const {
    return Session::open(ini());
}

std::vector<Session> ServerInstallation::openSessions(int count) const {
    std::vector<Session> sessions;
    // Each call opens its own connection; a count of zero or less gives an empty vector.
    for (int i = 0; i < count; ++i)
        sessions.push_back(openSession());
    return sessions;
}

void ServerInstallation::pointAtServer() const {
    // The server name is read anew on each call, so calling this after restart() picks up the new
    // port.
    writeIni(paths_, serverIniText(paths_, year_, FirebirdTestServer::instance().serverName()));
}

void ServerInstallation::pointLocal() const {
    writeIni(paths_, demo::localIniText(paths_, year_));
}

} // namespace tcerj::test
