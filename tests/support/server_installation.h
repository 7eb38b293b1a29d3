// A trial installation whose ZEPH.INI points at the test server: the database stays where the
// trial installation puts it (the server runs on this machine, so it sees the same paths) and
// every session reaches it through "localhost/<port>:", as workstations on a network do.
//
//     TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
//     TempFolder folder;
//     const ServerInstallation inst = ServerInstallation::make(folder.path());
//     std::vector<Session> stations = inst.openSessions(2);
#pragma once

#include "app/session.h"
#include "demo/generator/options.h"
#include "demo/installation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::test {

// ZEPH.INI of a server installation (Windows-1252, CR LF, as the suite writes it):
// Servidor=<serverName>, SO_Servidor=LINUX, Caminho_Base_Dados and Diretorio_Servidor both the
// data root (ZEPH_8/). No user or password: the program's defaults are used.
std::string serverIniText(const demo::InstallationPaths& paths, int year,
                          const std::string& serverName);

class ServerInstallation {
public:
    // The trial data of a small scale (seconds to make): the default of make().
    static demo::GeneratorOptions smallOptions();

    // Creates a trial installation in dir (which must hold none) and points its ZEPH.INI at
    // FirebirdTestServer::instance(), which must be available.
    static ServerInstallation make(const std::filesystem::path& dir,
                                   const demo::GeneratorOptions& options = smallOptions());

    const demo::InstallationPaths& paths() const { return paths_; }
    // The folder of ZEPH.INI (the program folder: --pasta-programa).
    const std::filesystem::path& programFolder() const { return paths_.programFolder; }
    int year() const { return year_; }

    // ZEPH.INI of the installation, read with no environment variable in the way.
    ZephIni ini() const;
    // One workstation: a session opened as the program opens it.
    Session openSession() const;
    // count independent workstations, each with its own connection.
    std::vector<Session> openSessions(int count) const;

    // Rewrites ZEPH.INI: through the server, or embedded (the file opened by the process
    // itself, as the trial installation comes). Only one of the two at a time may have the
    // file open.
    void pointAtServer() const;
    void pointLocal() const;

private:
    ServerInstallation(demo::InstallationPaths paths, int year);

    demo::InstallationPaths paths_;
    int year_;
};

} // namespace tcerj::test
