/*
 * Checks how ZEPH.INI is read. readZephSettings fills ZephSettings with trimmed values and
 * defaults, and readDatabaseCredentials falls back to the suite account when user or password is
 * blank. The printed form of the credentials never shows the password text. ZephIni rereads the
 * file at every call, and names the file in the UserError it throws when the file is missing.
 */
#include "app/zeph_ini.h"
#include "app_test_support.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

using namespace testing_support;

// A plain function pointer, so each captureless lambda below converts to it and one table can mix
// fields with clientLibrary calls.
TEST(ZephSettings, DefaultsAndValues) {
    using Field = std::string (*)(const ZephSettings&);
    struct Case {
        const char* ini;
        Field field;
        const char* expected;
    };
    const Field ano = [](const ZephSettings& s) { return s.ano; };
    const Field so = [](const ZephSettings& s) { return s.soServidor; };
    const Field tabdef = [](const ZephSettings& s) { return s.diretorioServidorTabdef; };
    const Field mainDll = [](const ZephSettings& s) {
        return s.clientLibrary(ClientLibraryUse::MainConnection);
    };
    const Field testDll = [](const ZephSettings& s) {
        return s.clientLibrary(ClientLibraryUse::TestConnection);
    };
    const Field ts = [](const ZephSettings& s) { return s.terminalServices; };
    // Section and key names match ignoring case, and values are trimmed. SO_Servidor defaults to
    // WINDOWS and keeps the case it is written in. The TABDEF folder falls back to
    // Diretorio_Servidor when it is absent or blank. Client libraries differ per use by default,
    // and a blank DLL counts as absent. A given DLL serves both uses. TERMINAL_SERVICES defaults
    // to N, and keys outside [ZEPH] are ignored.
    const Case cases[] = {
        {"[ZEPH]\n", ano, ""},
        {"[ZEPH]\nAno=2018\n", ano, "2018"},
        {"[zeph]\nANO= 2018 \n", ano, "2018"},
        {"[ZEPH]\n", so, "WINDOWS"},
        {"[ZEPH]\nSO_Servidor=linux\n", so, "linux"},
        {"[ZEPH]\nDiretorio_Servidor=\\\\srv\\ZEPH_8\\\n", tabdef, "\\\\srv\\ZEPH_8\\"},
        {"[ZEPH]\nDiretorio_Servidor=\\\\srv\\ZEPH_8\\\nDiretorio_Servidor_TABDEF=   \n", tabdef,
         "\\\\srv\\ZEPH_8\\"},
        {"[ZEPH]\nDiretorio_Servidor=\\\\srv\\ZEPH_8\\\nDiretorio_Servidor_TABDEF=D:\\T\\\n",
         tabdef, "D:\\T\\"},
        {"[ZEPH]\n", mainDll, "gds32.DLL"},
        {"[ZEPH]\nDLL=\n", mainDll, "gds32.DLL"},
        {"[ZEPH]\n", testDll, "fbclient.dll"},
        {"[ZEPH]\nDLL=fbclient3.dll\n", mainDll, "fbclient3.dll"},
        {"[ZEPH]\nDLL=fbclient3.dll\n", testDll, "fbclient3.dll"},
        {"[ZEPH]\n", ts, "N"},
        {"[ZEPH]\nTERMINAL_SERVICES= S \n", ts, "S"},
        {"[OUTRA]\nAno=2018\n", ano, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.field(readZephSettings(IniFile::parse(c.ini, "ZEPH.INI"))), c.expected)
            << c.ini;
}

TEST(ZephSettings, ServerModeAndTerminalServices) {
    // serverMode needs a non-blank Servidor, and terminalServicesOn needs an upper-case S, so a
    // lower-case s leaves it off.
    EXPECT_FALSE(readZephSettings(IniFile::parse("[ZEPH]\nServidor=  \n", "x")).serverMode());
    EXPECT_TRUE(readZephSettings(IniFile::parse("[ZEPH]\nServidor=srv\n", "x")).serverMode());
    EXPECT_TRUE(readZephSettings(IniFile::parse("[ZEPH]\nTERMINAL_SERVICES=S\n", "x"))
                    .terminalServicesOn());
    EXPECT_FALSE(readZephSettings(IniFile::parse("[ZEPH]\nTERMINAL_SERVICES=s\n", "x"))
                     .terminalServicesOn());
}

struct ComeFromZephIniWithTheSuiteAccountAsDefaultCase {
    const char* ini;
    const char* user;
    const char* password;
};

// An absent or blank user and password both fall back to the suite account, while given values,
// under keys in any case, are used as written.
const ComeFromZephIniWithTheSuiteAccountAsDefaultCase
    kComeFromZephIniWithTheSuiteAccountAsDefaultCases[] = {
        {"[ZEPH]\n", "KWRZEPH8", "vmrk"},
        {"[ZEPH]\nUsuario_Base_Dados=\nSenha_Base_Dados=  \n", "KWRZEPH8", "vmrk"},
        {"[ZEPH]\nusuario_base_dados=SYSDBA\nSENHA_BASE_DADOS=masterkey\n", "SYSDBA", "masterkey"},
};

class ComeFromZephIniWithTheSuiteAccountAsDefault
    : public ::testing::TestWithParam<ComeFromZephIniWithTheSuiteAccountAsDefaultCase> {};

TEST_P(ComeFromZephIniWithTheSuiteAccountAsDefault, Case) {
    const auto& c = GetParam();
    const auto creds = readDatabaseCredentials(IniFile::parse(c.ini, "ZEPH.INI"));
    EXPECT_EQ(creds.user, c.user);
    EXPECT_EQ(creds.password.reveal(), c.password);
}

INSTANTIATE_TEST_SUITE_P(DatabaseCredentials, ComeFromZephIniWithTheSuiteAccountAsDefault,
                         ::testing::ValuesIn(kComeFromZephIniWithTheSuiteAccountAsDefaultCases),
                         [](const auto& testCase) {
                             // Each case is named through caseName from its index and INI text.
                             return test::caseName(testCase.index, testCase.param.ini);
                         });

// PrintToString uses the types' own printers: the user name must show, but no part of the password
// may, whether the credentials or the Secret alone is printed.
TEST(DatabaseCredentials, PasswordNeverPrinted) {
    const DatabaseCredentials creds{"SYSDBA", Secret("segredo123")};
    const auto printed = ::testing::PrintToString(creds);
    EXPECT_EQ(printed.find("segredo123"), std::string::npos) << printed;
    EXPECT_NE(printed.find("SYSDBA"), std::string::npos);
    EXPECT_EQ(::testing::PrintToString(creds.password).find("segredo"), std::string::npos);
}

// The same const ZephIni sees the rewritten file, so values are not cached between calls.
TEST(ZephIni, ReadsTheFileAtEveryCall) {
    TempFolder program;
    const auto file = program.path() / "ZEPH.INI";
    writeBytes(file, "[ZEPH]\r\nAno=2018\r\n");
    const ZephIni zeph(program.path(), fakeEnvironment({}));
    EXPECT_EQ(zeph.file(), file);
    EXPECT_EQ(zeph.ano(), "2018");
    writeBytes(file, "[ZEPH]\r\nAno=2019\r\nServidor=srv\r\n");
    EXPECT_EQ(zeph.ano(), "2019");
    EXPECT_EQ(zeph.servidor(), "srv");
}

// The message must contain the full path of the missing ZEPH.INI.
TEST(ZephIni, MissingFileIsAnErrorNamingIt) {
    TempFolder program;
    const ZephIni zeph(program.path(), fakeEnvironment({}));
    try {
        zeph.settings();
        FAIL() << "expected UserError";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find((program.path() / "ZEPH.INI").string()),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace tcerj
