/*
 * Checks how the folder holding ZEPH.INI is chosen: the program folder by default, or a per-user
 * folder under APPDATA when the program folder's own ZEPH.INI turns terminal services on. Each
 * test builds a fake environment and temporary folders, writes the program INI, calls iniFolder
 * and checks both the folder text returned and the files left on disk. The per-user copy is made
 * once from the program INI and is never refreshed afterwards. A missing or unusable APPDATA falls
 * back to the program folder, while a malformed program INI throws UserError.
 */
#include "app/ini_folder.h"
#include "app/zeph_ini.h"
#include "app_test_support.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

using namespace testing_support;

// One perUserConfigFolder case: the APPDATA value, or nullopt to leave the variable unset, and the
// folder text expected back.
struct PerUserFolderSeparatorRuleCase {
    std::optional<std::string> appData;
    const char* expected;
};

// In these cases the appended parts follow the root's slashes: a backslash-only root gets
// backslashes, while a root with any forward slash, such as the mixed third one, gets forward
// slashes. A blank, empty or unset APPDATA gives an empty string, meaning there is no per-user
// folder.
const PerUserFolderSeparatorRuleCase kPerUserFolderSeparatorRuleCases[] = {
    {"C:\\Users\\ana\\AppData\\Roaming", "C:\\Users\\ana\\AppData\\Roaming\\Quorvane\\ZEPH_8\\"},
    {"/home/ana/appdata", "/home/ana/appdata/Quorvane/ZEPH_8/"},
    {"C:\\Users\\ana/AppData", "C:\\Users\\ana/AppData/Quorvane/ZEPH_8/"},
    {"   ", ""},
    {"", ""},
    {std::nullopt, ""},
};

class PerUserFolderSeparatorRule : public ::testing::TestWithParam<PerUserFolderSeparatorRuleCase> {
};

TEST_P(PerUserFolderSeparatorRule, Case) {
    const auto& c = GetParam();
    // APPDATA is set only when the case gives a value, so the nullopt case tests an absent
    // variable rather than an empty one.
    std::map<std::string, std::string> vars;
    if (c.appData)
        vars["APPDATA"] = *c.appData;
    EXPECT_EQ(perUserConfigFolder(fakeEnvironment(vars)), c.expected);
}

// Cases are named by index because the APPDATA strings hold backslashes, slashes and spaces, which
// gtest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(IniFolder, PerUserFolderSeparatorRule,
                         ::testing::ValuesIn(kPerUserFolderSeparatorRuleCases),
                         [](const auto& testCase) { return std::to_string(testCase.index); });

// The program folder holds the shared ZEPH.INI, and the AppData child of home is the APPDATA
// value; perUser is the folder expected back when terminal services are on.
class IniFolderTest : public ::testing::Test {
protected:
    TempFolder program;
    TempFolder home;
    std::string appData() const { return (home.path() / "AppData").string(); }
    std::string perUser() const { return appData() + "/Quorvane/ZEPH_8/"; }
    EnvironmentLookup withAppData() const { return fakeEnvironment({{"APPDATA", appData()}}); }
    // Writes exact bytes, CRLF included, so the copy test can compare them byte for byte.
    void writeProgramIni(const std::string& bytes) {
        writeBytes(program.path() / "ZEPH.INI", bytes);
    }
};

// Only TERMINAL_SERVICES=S inside [ZEPH] turns the per-user folder on: an unrelated key, N, a
// lower-case s, or S under another section all keep the program folder.
TEST_F(IniFolderTest, ProgramFolderUnlessTerminalServices) {
    const std::string cases[] = {
        "[ZEPH]\r\nAno=2018\r\n",
        "[ZEPH]\r\nTERMINAL_SERVICES=N\r\n",
        "[ZEPH]\r\nTERMINAL_SERVICES=s\r\n",
        "[OUTRA]\r\nTERMINAL_SERVICES=S\r\n",
    };
    for (const auto& ini : cases) {
        writeProgramIni(ini);
        EXPECT_EQ(iniFolder(program.path(), "ZEPH.INI", withAppData()), program.text()) << ini;
    }
    // Choosing the program folder must not create anything under APPDATA.
    EXPECT_FALSE(fs::exists(appData()));
}

TEST_F(IniFolderTest, MissingProgramIniMeansNoTerminalServices) {
    EXPECT_EQ(iniFolder(program.path(), "ZEPH.INI", withAppData()), program.text());
}

// The value " S " still counts as on, so the value is trimmed before it is compared.
TEST_F(IniFolderTest, TerminalServicesCopiesOnceIntoThePerUserFolder) {
    const std::string shared = "[ZEPH]\r\nTERMINAL_SERVICES= S \r\nAno=2018\r\n";
    writeProgramIni(shared);
    EXPECT_EQ(iniFolder(program.path(), "ZEPH.INI", withAppData()), perUser());
    // The copy is byte-identical, and the per-user folder must hold that single file and nothing
    // else.
    EXPECT_EQ(readBytes(perUser() + "ZEPH.INI"), shared);
    EXPECT_EQ(std::distance(fs::directory_iterator(perUser()), fs::directory_iterator()), 1)
        << "no temporary file left behind";

    // The user's copy is never refreshed from the program folder.
    writeBytes(perUser() + "ZEPH.INI", "[ZEPH]\r\nAno=2017\r\n");
    // Even after the program INI changes, the second call keeps the user's copy, and ZephIni reads
    // that copy, giving year 2017 rather than 2019.
    writeProgramIni("[ZEPH]\r\nTERMINAL_SERVICES=S\r\nAno=2019\r\n");
    EXPECT_EQ(iniFolder(program.path(), "ZEPH.INI", withAppData()), perUser());
    EXPECT_EQ(readBytes(perUser() + "ZEPH.INI"), "[ZEPH]\r\nAno=2017\r\n");
    EXPECT_EQ(ZephIni(program.path(), withAppData()).ano(), "2017");
}

TEST_F(IniFolderTest, TerminalServicesWithoutAppDataUsesTheProgramFolder) {
    writeProgramIni("[ZEPH]\r\nTERMINAL_SERVICES=S\r\n");
    // Terminal services are on, but an unset or blank APPDATA gives the program folder without
    // error.
    for (const auto& env : {fakeEnvironment({}), fakeEnvironment({{"APPDATA", " "}})})
        EXPECT_EQ(iniFolder(program.path(), "ZEPH.INI", env), program.text());
}

TEST_F(IniFolderTest, CopyImpossibleFallsBackToTheProgramFolder) {
    writeProgramIni("[ZEPH]\r\nTERMINAL_SERVICES=S\r\n");
    // Because APPDATA names a regular file, the per-user folder cannot be created under it, and
    // iniFolder returns the program folder instead of throwing.
    writeBytes(home.path() / "arquivo", "x"); // a file where a folder is needed
    const auto env = fakeEnvironment({{"APPDATA", (home.path() / "arquivo").string()}});
    EXPECT_EQ(iniFolder(program.path(), "ZEPH.INI", env), program.text());
}

// An unclosed section header cannot be parsed, and it is reported rather than read as terminal
// services off.
TEST_F(IniFolderTest, MalformedProgramIniIsReported) {
    writeProgramIni("[ZEPH\r\n");
    EXPECT_THROW(iniFolder(program.path(), "ZEPH.INI", withAppData()), UserError);
}

// folderText adds a trailing separator only when it is missing, so it is never doubled.
TEST(FolderText, EndsInASeparator) {
    EXPECT_EQ(folderText("/opt/zeph"), "/opt/zeph/");
    EXPECT_EQ(folderText("/opt/zeph/"), "/opt/zeph/");
}

} // namespace
} // namespace tcerj
