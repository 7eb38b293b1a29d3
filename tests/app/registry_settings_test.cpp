/*
 * Checks where the file that stands in for registry values is found, and how its values are read.
 * registrySettingsFile picks the path from the environment, and readSuiteEntitySettings and
 * suiteRegistryValue read the Software\ZEPH8 section of that file. A missing file, or no path at
 * all, reads as empty values.
 */
#include "app/registry_settings.h"
#include "app_test_support.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

using namespace testing_support;

// The environment variables for one lookup, and the file expected, or nullopt when no path can be
// formed.
struct FileLocationCase {
    std::map<std::string, std::string> env;
    std::optional<fs::path> expected;
};

// The rows trace the priority. A non-empty TCERJ_REGISTRO wins. Otherwise an absolute
// XDG_CONFIG_HOME gives tcerj/registro.ini under it. An empty override and a relative XDG value
// ("relativo") are ignored, which falls back to HOME/.config/tcerj/registro.ini. With none of the
// three set there is no file.
const FileLocationCase kFileLocationCases[] = {
    {{{"TCERJ_REGISTRO", "/tmp/r.ini"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}},
     fs::path("/tmp/r.ini")},
    {{{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, fs::path("/x/tcerj/registro.ini")},
    {{{"TCERJ_REGISTRO", ""}, {"XDG_CONFIG_HOME", "relativo"}, {"HOME", "/h"}},
     fs::path("/h/.config/tcerj/registro.ini")},
    {{{"HOME", "/h"}}, fs::path("/h/.config/tcerj/registro.ini")},
    {{}, std::nullopt},
};

class FileLocation : public ::testing::TestWithParam<FileLocationCase> {};

TEST_P(FileLocation, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(registrySettingsFile(fakeEnvironment(c.env)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(RegistrySettings, FileLocation, ::testing::ValuesIn(kFileLocationCases),
                         [](const auto& testCase) { return std::to_string(testCase.index); });

TEST(RegistrySettings, ValuesFromTheSettingsFile) {
    TempFolder home;
    // Written at the HOME default location, with CRLF line endings.
    writeBytes(home.path() / ".config/tcerj/registro.ini",
               "[Software\\ZEPH8]\r\nMULT=NAO\r\nEMPRESA=7\r\n");
    const auto env = fakeEnvironment({{"HOME", home.path().string()}});
    const auto values = readSuiteEntitySettings(env);
    EXPECT_EQ(values.mult, "NAO");
    EXPECT_EQ(values.empresa, "7");
    // MULT=NAO means the suite is not set for several entities.
    EXPECT_FALSE(values.severalEntities());

    // A lower-case section and key with LF endings still match, so names are compared ignoring
    // case; mult=SIM turns severalEntities on.
    writeBytes(home.path() / "outro.ini", "[software\\zeph8]\nmult=SIM\n");
    const auto other = fakeEnvironment(
        {{"HOME", home.path().string()}, {"TCERJ_REGISTRO", (home.path() / "outro.ini").string()}});
    EXPECT_TRUE(readSuiteEntitySettings(other).severalEntities());
    // The override file has no EMPRESA, so the value is empty; the default file's 7 is not
    // consulted.
    EXPECT_EQ(suiteRegistryValue("EMPRESA", other), "");
}

TEST(RegistrySettings, MissingFileReadsAsEmpty) {
    TempFolder home;
    // A HOME without the file, and an environment with no path at all, both read as empty values
    // rather than failing.
    for (const auto& env :
         {fakeEnvironment({{"HOME", home.path().string()}}), fakeEnvironment({})}) {
        const auto values = readSuiteEntitySettings(env);
        EXPECT_EQ(values.mult, "");
        EXPECT_EQ(values.empresa, "");
    }
}

} // namespace
} // namespace tcerj
