/*
 * Checks folderForCode, which turns a folder code (D, B or TD, in either case) and the ZEPH
 * settings into folder text in Windows or Posix style. It also checks resolvePath, which does the
 * same from a ZephIni on disk and, in server mode, creates the TD folder. The pure cases parse INI
 * text through settingsOf; the on-disk fixture writes ZEPH.INI into a temporary program folder.
 * Faults a user can fix come back as UserError, while a code folderForCode does not know throws
 * std::invalid_argument.
 */
#include "app/resolve_path.h"
#include "app_test_support.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

using namespace testing_support;

// Prepends the [ZEPH] header so each case lists only its keys.
ZephSettings settingsOf(const std::string& zephSection) {
    return readZephSettings(IniFile::parse("[ZEPH]\n" + zephSection, "ZEPH.INI"));
}

// A server-mode configuration (Servidor set) with a Windows database path, a UNC server folder and
// year 2018, shared by several cases.
constexpr const char* kExample = "Servidor=srv\n"
                                 R"(Caminho_Base_Dados=C:\ZEPH_8\)"
                                 "\n"
                                 R"(Diretorio_Servidor=\\srv\ZEPH_8\)"
                                 "\nAno=2018\n";

// Traced on kExample: D is Diretorio_Servidor plus ARQ and the year, giving \\srv\ZEPH_8\ARQ2018\.
// B is Servidor, a colon, then Caminho_Base_Dados plus ARQ2018. TD is the root cut after ZEPH_8
// plus TABDEF.
TEST(ResolvePath, FoldersByCode) {
    constexpr auto W = PathStyle::Windows;
    constexpr auto P = PathStyle::Posix;
    struct Case {
        std::string ini;
        const char* code;
        PathStyle style;
        const char* expected;
    };
    // In server mode the separator after ARQ and the year in B is a forward slash only for
    // SO_Servidor exactly LINUX, whatever the style; even Posix style writes a backslash
    // otherwise. In Linux server mode D keeps Diretorio_Servidor's lower-case zeph_8, while TD
    // rewrites it as ZEPH_8.
    const Case cases[] = {
        // The worked example, in both styles: backslash roots keep backslashes.
        {kExample, "D", W, R"(\\srv\ZEPH_8\ARQ2018\)"},
        {kExample, "B", W, R"(srv:C:\ZEPH_8\ARQ2018\)"},
        {kExample, "TD", W, R"(\\srv\ZEPH_8\TABDEF\)"},
        {kExample, "d", P, R"(\\srv\ZEPH_8\ARQ2018\)"},
        {kExample, "td", P, R"(\\srv\ZEPH_8\TABDEF\)"},
        {kExample, "b", P, R"(srv:C:\ZEPH_8\ARQ2018\)"},
        // Only exactly LINUX gives the server a forward slash.
        {"Servidor=srv\nSO_Servidor=LINUX\nCaminho_Base_Dados=/opt/ZEPH_8/\nAno=2018\n", "B", W,
         "srv:/opt/ZEPH_8/ARQ2018/"},
        {"Servidor=srv\nSO_Servidor=linux\nCaminho_Base_Dados=/opt/ZEPH_8/\nAno=2018\n", "B", W,
         R"(srv:/opt/ZEPH_8/ARQ2018\)"},
        {"Servidor=srv\nSO_Servidor=Linux\nCaminho_Base_Dados=/opt/ZEPH_8/\nAno=2018\n", "B", P,
         R"(srv:/opt/ZEPH_8/ARQ2018\)"},
        // A blank TABDEF root behaves as Diretorio_Servidor; a given one is cut at ZEPH_8.
        {std::string(kExample) + "Diretorio_Servidor_TABDEF=    \n", "TD", W,
         R"(\\srv\ZEPH_8\TABDEF\)"},
        {std::string(kExample) + R"(Diretorio_Servidor_TABDEF=\\fs\dados\ZEPH_8\extra\)" + "\n",
         "TD", W, R"(\\fs\dados\ZEPH_8\TABDEF\)"},
        // A root without ZEPH_8 is its own root, with the separator added when missing.
        {R"(Caminho_Base_Dados=D:\DADOS\)", "TD", W, R"(D:\DADOS\TABDEF\)"},
        {R"(Caminho_Base_Dados=D:\DADOS)", "TD", W, R"(D:\DADOS\TABDEF\)"},
        {"Caminho_Base_Dados=/srv/dados", "TD", P, "/srv/dados/TABDEF/"},
        // The suite folder in lower case is cut after it and written ZEPH_8.
        {R"(Caminho_Base_Dados=c:\sistemas\zeph_8\dados\)", "TD", W,
         R"(c:\sistemas\ZEPH_8\TABDEF\)"},
        {"Caminho_Base_Dados=/srv/Zeph_8/dados/", "TD", P, "/srv/ZEPH_8/TABDEF/"},
        {"Caminho_Base_Dados=/srv/zeph_8", "TD", P, "/srv/ZEPH_8/TABDEF/"},
        // Local mode: "B" equals "D", the local path.
        {"Caminho_Base_Dados=C:\\ZEPH_8\\\nAno=2018\n", "D", W, R"(C:\ZEPH_8\ARQ2018\)"},
        {"Caminho_Base_Dados=C:\\ZEPH_8\\\nAno=2018\n", "B", W, R"(C:\ZEPH_8\ARQ2018\)"},
        {"Caminho_Base_Dados=C:\\ZEPH_8\\\nAno=2018\n", "TD", W, R"(C:\ZEPH_8\TABDEF\)"},
        {"Servidor=  \nCaminho_Base_Dados=/srv/ZEPH_8/\nAno=2018\n", "B", P,
         "/srv/ZEPH_8/ARQ2018/"},
        {"Caminho_Base_Dados=/srv/ZEPH_8/\nAno=2018\n", "D", P, "/srv/ZEPH_8/ARQ2018/"},
        {"Caminho_Base_Dados=/srv/ZEPH_8/\nAno=2018\n", "TD", P, "/srv/ZEPH_8/TABDEF/"},
        // Windows style writes backslashes whatever the root uses.
        {"Caminho_Base_Dados=/srv/ZEPH_8/\nAno=2018\n", "D", W, R"(/srv/ZEPH_8/ARQ2018\)"},
        {"Caminho_Base_Dados=/srv/ZEPH_8/\nAno=2018\n", "TD", W, R"(/srv/ZEPH_8\TABDEF\)"},
        // Linux server mode: workstation paths by their roots, server path by SO_Servidor.
        {"Servidor=db\nSO_Servidor=LINUX\nCaminho_Base_Dados=/var/ZEPH_8/\n"
         "Diretorio_Servidor=/mnt/zeph_8/\nAno=2021\n",
         "D", P, "/mnt/zeph_8/ARQ2021/"},
        {"Servidor=db\nSO_Servidor=LINUX\nCaminho_Base_Dados=/var/ZEPH_8/\n"
         "Diretorio_Servidor=/mnt/zeph_8/\nAno=2021\n",
         "TD", P, "/mnt/ZEPH_8/TABDEF/"},
        {"Servidor=db\nSO_Servidor=LINUX\nCaminho_Base_Dados=/var/ZEPH_8/\n"
         "Diretorio_Servidor=/mnt/zeph_8/\nAno=2021\n",
         "B", P, "db:/var/ZEPH_8/ARQ2021/"},
    };
    // The failure message gives the code, the style and the INI text, so a failing row can be
    // identified in the table.
    for (const auto& c : cases)
        EXPECT_EQ(folderForCode(settingsOf(c.ini), c.code, c.style), c.expected)
            << c.code << (c.style == W ? " windows " : " posix ") << c.ini;
}

// In server mode a blank Diretorio_Servidor would put the data and definitions at the root of
// the file system: refused, naming the key. The database folder ("B") does not use it.
TEST(ResolvePath, ABlankServerFolderIsRefusedNamingTheKey) {
    // Server mode with Diretorio_Servidor holding only spaces.
    const auto s = settingsOf("Servidor=db\nSO_Servidor=LINUX\nCaminho_Base_Dados=/var/ZEPH_8/\n"
                              "Diretorio_Servidor=   \nAno=2021\n");
    // ADD_FAILURE rather than FAIL lets the loop go on to the second code when the first one
    // wrongly resolves.
    for (const char* code : {"D", "TD"}) {
        try {
            folderForCode(s, code, PathStyle::Posix);
            ADD_FAILURE() << code << " resolved";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find("Diretorio_Servidor"), std::string::npos);
        }
    }
    EXPECT_EQ(folderForCode(s, "B", PathStyle::Posix), "db:/var/ZEPH_8/ARQ2021/");
    // With its own TABDEF folder, the definitions still resolve.
    const auto withTabdef =
        settingsOf("Servidor=db\nCaminho_Base_Dados=/var/ZEPH_8/\nDiretorio_Servidor=\n"
                   "Diretorio_Servidor_TABDEF=/mnt/ZEPH_8/\nAno=2021\n");
    // An empty Diretorio_Servidor is not refused for TD when Diretorio_Servidor_TABDEF gives its
    // own root.
    EXPECT_EQ(folderForCode(withTabdef, "TD", PathStyle::Posix), "/mnt/ZEPH_8/TABDEF/");
}

// TB is refused here even though connectionFolderCode returns it for TD; the call also relies on
// folderForCode's default style.
TEST(ResolvePath, UnknownCodeIsAProgrammingError) {
    EXPECT_THROW(folderForCode(settingsOf(kExample), "X"), std::invalid_argument);
    EXPECT_THROW(folderForCode(settingsOf(kExample), "TB"), std::invalid_argument);
}

// connectionFolderCode maps D to B and TD to TB, and leaves B as it is. For D the connection
// therefore gets the Servidor:path form of kExample.
TEST(ResolvePath, ConnectionTestUsesTheDatabaseFolder) {
    EXPECT_EQ(connectionFolderCode("D"), "B");
    EXPECT_EQ(connectionFolderCode("TD"), "TB");
    EXPECT_EQ(connectionFolderCode("B"), "B");
    const auto s = settingsOf(kExample);
    EXPECT_EQ(folderForCode(s, connectionFolderCode("D"), PathStyle::Windows),
              R"(srv:C:\ZEPH_8\ARQ2018\)");
}

// The ZephIni is built before any ZEPH.INI exists; this works because it reads the file at each
// call, as tested in zeph_ini_test.
class ResolvePathOnDisk : public ::testing::Test {
protected:
    TempFolder program;
    TempFolder data;
    ZephIni zeph{program.path(), fakeEnvironment({})};
    void writeZeph(const std::string& section) {
        writeBytes(program.path() / "ZEPH.INI", "[ZEPH]\r\n" + section);
    }
};

// Servidor makes this server mode, and the root sits inside the data temporary folder, with ZEPH_8
// in it.
TEST_F(ResolvePathOnDisk, ServerModeCreatesTheDefinitionsFolder) {
    const std::string root = data.text() + "share/ZEPH_8/";
    writeZeph("Servidor=srv\r\nDiretorio_Servidor=" + root + "\r\nAno=2018\r\n");
    // The code is given in lower case here; it still resolves, and the folder is created.
    const auto td = resolvePath(zeph, "td");
    EXPECT_EQ(td, root + "TABDEF/");
    EXPECT_TRUE(fs::is_directory(td));
    EXPECT_EQ(resolvePath(zeph, "TD"), td); // already there
    // Only TD is created: D resolves to its path, but it is left uncreated.
    EXPECT_FALSE(fs::exists(root + "ARQ2018")) << "only TD is created";
    EXPECT_EQ(resolvePath(zeph, "D"), root + "ARQ2018/");
}

// Without Servidor the TD path is still returned, but not even the root is created.
TEST_F(ResolvePathOnDisk, LocalModeCreatesNothing) {
    const std::string root = data.text() + "ZEPH_8/";
    writeZeph("Caminho_Base_Dados=" + root + "\r\nAno=2018\r\n");
    EXPECT_EQ(resolvePath(zeph, "TD"), root + "TABDEF/");
    EXPECT_FALSE(fs::exists(root));
}

// Two roots where creation must fail: a path below a regular file, and a backslash UNC-style root.
// Each must give the exact message ending in the folder text as resolved.
TEST_F(ResolvePathOnDisk, FolderThatCannotBeCreatedIsReported) {
    writeBytes(data.path() / "arquivo", "x");
    const std::string blocked = data.text() + "arquivo/ZEPH_8/";
    const std::string backslashed = R"(\\srv\ZEPH_8\)";
    struct Case {
        std::string root;
        std::string folder;
    };
    const Case cases[] = {
        {blocked, blocked + "TABDEF/"},
        {backslashed, backslashed + "TABDEF\\"},
    };
    for (const auto& c : cases) {
        writeZeph("Servidor=srv\r\nDiretorio_Servidor=" + c.root + "\r\n");
        try {
            resolvePath(zeph, "TD");
            ADD_FAILURE() << "expected UserError for " << c.root;
        } catch (const UserError& e) {
            EXPECT_EQ(std::string(e.what()), "Não é possível criar o diretório: " + c.folder);
        }
    }
    // The failed backslash root must not leave an entry under that name, as a relative path, in
    // the current folder.
    EXPECT_FALSE(fs::exists(backslashed + "TABDEF\\")) << "no stray entry in the working folder";
}

// The fixture's program folder has no ZEPH.INI, so resolving any code reports the missing file.
TEST_F(ResolvePathOnDisk, MissingZephIniIsReported) {
    EXPECT_THROW(resolvePath(zeph, "D"), UserError);
}

} // namespace
} // namespace tcerj
