/*
 * Reads section ZEPH of ZEPH.INI into settings and database credentials, applying defaults to
 * blank values. ZephIni finds the file again through iniFolder at every call. settings() and
 * credentials() each load the file anew, so two calls may see different contents.
 */
#include "app/zeph_ini.h"

#include "app/ini_folder.h"
#include "common/utf8_path.h"

#include <ostream>

namespace tcerj {

// Test-failure output shows a fixed mask instead of the value.
void PrintTo(const Secret&, std::ostream* out) {
    *out << "<senha oculta>";
}

void PrintTo(const DatabaseCredentials& c, std::ostream* out) {
    *out << "{user: " << c.user << ", password: <senha oculta>}";
}

// A non-empty DLL wins for both connection kinds; only a blank one picks the default for that use.
std::string ZephSettings::clientLibrary(ClientLibraryUse use) const {
    if (!dll.empty())
        return dll;
    return use == ClientLibraryUse::MainConnection ? kDefaultMainClientLibrary
                                                   : kDefaultTestClientLibrary;
}

ZephSettings readZephSettings(const IniFile& ini) {
    using namespace zeph_key;
    ZephSettings s;
    s.ano = ini.value(kZephSection, kAno);
    s.servidor = ini.value(kZephSection, kServidor);
    s.soServidor = ini.value(kZephSection, kSoServidor, kDefaultSoServidor);
    s.caminhoBaseDados = ini.value(kZephSection, kCaminhoBaseDados);
    s.diretorioServidor = ini.value(kZephSection, kDiretorioServidor);
    s.diretorioServidorTabdef = ini.value(kZephSection, kDiretorioServidorTabdef);
    if (s.diretorioServidorTabdef.empty()) // values come trimmed: blank reads as empty
        s.diretorioServidorTabdef = s.diretorioServidor;
    s.dll = ini.value(kZephSection, kDll);
    // TERMINAL_SERVICES defaults to "N", and terminalServicesOn() is true only for exactly "S".
    s.terminalServices = ini.value(kZephSection, kTerminalServices, "N");
    return s;
}

DatabaseCredentials readDatabaseCredentials(const IniFile& ini) {
    DatabaseCredentials c;
    c.user = ini.value(kZephSection, zeph_key::kUsuarioBaseDados);
    if (c.user.empty())
        c.user = kDefaultDatabaseUser;
    auto password = ini.value(kZephSection, zeph_key::kSenhaBaseDados);
    // The user and the password fall back independently, so a named user with a blank password
    // still gets the default password.
    c.password = Secret(password.empty() ? kDefaultDatabasePassword : std::move(password));
    return c;
}

ZephIni::ZephIni(std::filesystem::path programFolder, EnvironmentLookup environment)
    : programFolder_(std::move(programFolder)), environment_(std::move(environment)) {}

std::filesystem::path ZephIni::file() const {
    return pathFromUtf8(iniFolder(programFolder_, kZephIniName, environment_) + kZephIniName);
}

IniFile ZephIni::load() const {
    return IniFile::load(file());
}

ZephSettings ZephIni::settings() const {
    return readZephSettings(load());
}

DatabaseCredentials ZephIni::credentials() const {
    return readDatabaseCredentials(load());
}

} // namespace tcerj
