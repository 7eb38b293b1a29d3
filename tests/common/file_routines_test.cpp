/*
 * Tests the file helpers against real files in a private temporary folder. The fixture's put
 * writes exact bytes under a name and returns the path, and names lists what is left in the
 * folder. countLines is expected to return the number of lines minus one, with CR, LF and CR LF
 * each ending a line, and -1 for an empty file. wildcardMatch and deleteMatchingFiles share the
 * '*' and '?' rules, which ignore ASCII case only.
 */
#include "common/error.h"
#include "common/file_routines.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

class FileRoutines : public testing::Test {
protected:
    // std::ofstream truncates by default, so writing the same name again replaces the earlier
    // contents; the countLines loop relies on this to reuse "f.txt".
    fs::path put(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / pathFromUtf8(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // directory_iterator gives no particular order, so the names are sorted before they are
    // compared with an expected list.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            out.push_back(pathToUtf8(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }

    // folder_ must be declared before dir_. dir_ is a reference into folder_ and is initialised in
    // declaration order.
    test::TempFolder folder_{"tcerj_files_"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(FileRoutines, CountLinesGivesLinesAfterTheFirst) {
    struct Case {
        std::string bytes;
        int count;
    };
    // Worked example: "a\r\n\r\nb" has three lines (CR LF counts as one line end), so the expected
    // count is 2. The last case puts a single CR after 100000 bytes, which is longer than one read
    // block.
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", 4},
        {"1\r\n2\r\n3\r\n4\r\n5", 4},
        {"a\nb\n", 1},
        {"a\rb\r", 1},
        {"a\r\n\r\nb", 2},
        {"\r\n", 0},
        {"x", 0},
        {"", -1},
        {std::string(100000, 'x') + "\r" + std::string(70000, 'y') + "\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countLines(put("f.txt", c.bytes)), c.count) << c.bytes.substr(0, 20);
}

TEST_F(FileRoutines, CountLinesCrLfAcrossTheReadBuffer) {
    // The CR is the last byte of the first 64 KiB block and the LF the first of the next.
    std::string bytes(64 * 1024 - 1, 'x');
    bytes += "\r\nz\r\n";
    EXPECT_EQ(countLines(put("big.txt", bytes)), 1);
}

TEST_F(FileRoutines, CountLinesNamesAMissingFile) {
    try {
        countLines(dir_ / "nada.txt");
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("nada.txt"), std::string::npos) << e.what();
    }
}

struct StarAndQuestionMarkCase {
    const char* pattern;
    const char* name;
    bool match;
};

// "?" stands for one character, so the two-byte "ç" matches it. Matching ignores case only for
// A-Z, so "*ÇÃO*" does not match "ação". "*.*" also matches a name with no dot.
const StarAndQuestionMarkCase kStarAndQuestionMarkCases[] = {
    {"*.xml", "plano.XML", true},     {"TCE*.XML", "tce2019.xml", true},
    {"TCE*.XML", "xtce.xml", false},  {"?.txt", "a.txt", true},
    {"?.txt", "ab.txt", false},       {"?.txt", "ç.txt", true},
    {"*", "qualquer", true},          {"*.*", "semponto", true},
    {"a*b*c", "aXbYbZc", true},       {"a*b*c", "aXbYbZ", false},
    {"exato.txt", "exato.txt", true}, {"exato.txt", "exato.txt2", false},
    {"*ção*", "Ação.xml", true},      {"*ÇÃO*", "ação.xml", false},
};

class StarAndQuestionMark : public ::testing::TestWithParam<StarAndQuestionMarkCase> {};

TEST_P(StarAndQuestionMark, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

INSTANTIATE_TEST_SUITE_P(WildcardMatch, StarAndQuestionMark,
                         ::testing::ValuesIn(kStarAndQuestionMarkCases), [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.pattern);
                         });

TEST_F(FileRoutines, DeleteMatchingFilesDeletesOnlyMatchingOrdinaryFiles) {
    put("TCE1.XML", "x");
    put("tce2.xml", "x");
    put("TCE1.XML.bak", "x");
    put("outro.xml", "x");
    fs::create_directory(dir_ / "TCE3.XML");
    // The pattern must cover the whole name, so "TCE1.XML.bak" stays. The directory "TCE3.XML"
    // matches by name but is not an ordinary file, so only the two files are deleted and counted.
    EXPECT_EQ(deleteMatchingFiles(dir_ / "TCE?.xml"), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"TCE1.XML.bak", "TCE3.XML", "outro.xml"}));
}

TEST_F(FileRoutines, DeleteMatchingFilesInAMissingFolderDoesNothing) {
    // A missing folder gives a count of 0 rather than an error.
    EXPECT_EQ(deleteMatchingFiles(dir_ / "nao_existe" / "*.xml"), 0);
}

} // namespace
} // namespace tcerj
