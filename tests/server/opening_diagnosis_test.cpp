// Opening the database through a server says what is wrong — a refused password, a server
// that does not answer, a database path the server does not have — with the database's path
// and what to do, never the password; the plain "not found" text stays for a missing file of
// an embedded installation.
#include "common/ini_file.h"
#include "tests/support/firebird_server.h"
#include "tests/support/server_installation.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tcerj::test {
namespace {

[[maybe_unused]] ::testing::Environment* const serverEnvironment =
    ::testing::AddGlobalTestEnvironment(new FirebirdServerEnvironment);

// A loopback port nothing listens on.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::string openingMessage(const ServerInstallation& inst) {
    try {
        inst.openSession();
    } catch (const DatabaseNotFound& e) {
        return e.what();
    }
    return "aberto";
}

TEST(OpeningDiagnosis, EachFailureSaysWhatItIs) {
    TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
    TempFolder folder("tcerj-abertura-");
    const auto inst = ServerInstallation::make(folder.path());
    ASSERT_EQ(openingMessage(inst), "aberto");
    const auto iniFile = inst.programFolder() / "ZEPH.INI";
    const IniFile good = IniFile::load(iniFile);
    const auto withKey = [&](const char* key, const std::string& value) {
        IniFile ini = good;
        ini.setValue("ZEPH", key, value);
        ini.save();
    };

    withKey("Senha_Base_Dados", "senha-errada-123");
    std::string text = openingMessage(inst);
    EXPECT_NE(text.find("recusou o usuário"), std::string::npos) << text;
    EXPECT_NE(text.find("Senha_Base_Dados"), std::string::npos) << text;
    EXPECT_EQ(text.find("senha-errada-123"), std::string::npos) << "the password never shows";

    withKey("Servidor", "localhost/" + std::to_string(freePort()));
    text = openingMessage(inst);
    EXPECT_NE(text.find("não respondeu"), std::string::npos) << text;
    EXPECT_NE(text.find("Servidor"), std::string::npos) << text;

    withKey("Caminho_Base_Dados", (folder.path() / "nao-existe").string() + "/");
    text = openingMessage(inst);
    EXPECT_NE(text.find("não encontrou o arquivo do banco"), std::string::npos) << text;
    EXPECT_NE(text.find("nao-existe"), std::string::npos) << text;
    EXPECT_NE(text.find("O Sistema será finalizado."), std::string::npos) << text;

    good.save();
    EXPECT_EQ(openingMessage(inst), "aberto");
}

} // namespace
} // namespace tcerj::test
