// ZEPH.INI, the configuration file shared with the accounting suite: section ZEPH holds
// the database and folder settings. Nothing is cached: every value is read from the file
// when it is asked for, so a change made by the suite is seen at once.
#pragma once

#include "app/environment.h"
#include "common/ini_file.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace tcerj {

inline constexpr const char* kZephIniName = "ZEPH.INI";
inline constexpr const char* kZephSection = "ZEPH";

namespace zeph_key {
inline constexpr const char* kAno = "Ano"; // also written "ANO": names ignore case
inline constexpr const char* kServidor = "Servidor";
inline constexpr const char* kSoServidor = "SO_Servidor";
inline constexpr const char* kCaminhoBaseDados = "Caminho_Base_Dados";
inline constexpr const char* kDiretorioServidor = "Diretorio_Servidor";
inline constexpr const char* kDiretorioServidorTabdef = "Diretorio_Servidor_TABDEF";
inline constexpr const char* kDll = "DLL";
inline constexpr const char* kTerminalServices = "TERMINAL_SERVICES";
inline constexpr const char* kUsuarioBaseDados = "Usuario_Base_Dados";
inline constexpr const char* kSenhaBaseDados = "Senha_Base_Dados";
} // namespace zeph_key

// The suite's own account, used when ZEPH.INI names none.
inline constexpr const char* kDefaultDatabaseUser = "KWRZEPH8";
inline constexpr const char* kDefaultDatabasePassword = "vmrk";
inline constexpr const char* kDefaultSoServidor = "WINDOWS";
inline constexpr const char* kDefaultMainClientLibrary = "gds32.DLL";
inline constexpr const char* kDefaultTestClientLibrary = "fbclient.dll";

// A text that must never reach a log or a message: it has no stream output, and test
// failures print it masked.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}
    const std::string& reveal() const { return value_; }
    friend bool operator==(const Secret&, const Secret&) = default;
    friend void PrintTo(const Secret&, std::ostream* out);

private:
    std::string value_;
};

struct DatabaseCredentials {
    std::string user;
    Secret password;
    friend bool operator==(const DatabaseCredentials&, const DatabaseCredentials&) = default;
    friend void PrintTo(const DatabaseCredentials& c, std::ostream* out);
};

enum class ClientLibraryUse { MainConnection, TestConnection };

// The folder settings of section ZEPH as read at one moment, defaults applied.
struct ZephSettings {
    std::string ano;
    std::string servidor;   // non-empty: server mode
    std::string soServidor; // "LINUX" (exactly) for a Linux database server
    std::string caminhoBaseDados;
    std::string diretorioServidor;
    std::string diretorioServidorTabdef; // Diretorio_Servidor when blank
    std::string dll;                     // as written; see clientLibrary()
    std::string terminalServices;

    bool serverMode() const { return !servidor.empty(); }
    bool terminalServicesOn() const { return terminalServices == "S"; }
    // DLL, or the default library of that connection when blank.
    std::string clientLibrary(ClientLibraryUse use) const;
};

ZephSettings readZephSettings(const IniFile& ini);
// Usuario_Base_Dados and Senha_Base_Dados; blank or absent gives the suite's account.
DatabaseCredentials readDatabaseCredentials(const IniFile& ini);

// ZEPH.INI of an installation, found through IniFolder at each read.
class ZephIni {
public:
    explicit ZephIni(std::filesystem::path programFolder,
                     EnvironmentLookup environment = processEnvironment);

    const std::filesystem::path& programFolder() const { return programFolder_; }
    const EnvironmentLookup& environment() const { return environment_; }

    // The file to read now: IniFolder's folder + "ZEPH.INI".
    std::filesystem::path file() const;
    // The file loaded now; a missing file raises UserError naming it.
    IniFile load() const;

    ZephSettings settings() const;
    DatabaseCredentials credentials() const;
    std::string ano() const { return settings().ano; }
    std::string servidor() const { return settings().servidor; }
    std::string clientLibrary(ClientLibraryUse use) const { return settings().clientLibrary(use); }

private:
    std::filesystem::path programFolder_;
    EnvironmentLookup environment_;
};

} // namespace tcerj
