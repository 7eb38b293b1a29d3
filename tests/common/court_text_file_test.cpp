/*
 * Tests CourtTextFile, which writes text to a temporary file as Windows-1252 with CR LF line ends.
 * Only commit replaces the target with it; destroying the object without a commit leaves the
 * target untouched. A line is built from write pieces closed by endLine, or written whole with
 * writeLine. A file that cannot be created or written raises UserError, with the target's name in
 * the message.
 */
#include "common/court_text_file.h"
#include "common/error.h"
#include "common/file_routines.h"
#include "tests/support/temp_folder.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

class CourtTextFileTest : public testing::Test {
protected:
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempFolder folder_{"tcerj_court_file_"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(CourtTextFileTest, WritesWindows1252WithCrLf) {
    const fs::path target = dir_ / "Orgao.txt";
    {
        CourtTextFile file(target);
        // Each character here has a one-byte form in the expected text. 中 and the four-byte emoji
        // have none, and each becomes a single '?'.
        file.writeLine("2019ÓRGÃO – “x” €");
        file.write("中");
        file.write("😀ç");
        file.endLine();
        file.writeLine("");
        // Three ended lines: the two writeLine calls and the endLine.
        EXPECT_EQ(file.lineCount(), 3u);
        file.commit();
    }
    EXPECT_EQ(bytesOf(target), "2019\xD3RG\xC3O \x96 \x93x\x94 \x80\r\n"
                               "??\xE7\r\n"
                               "\r\n");
    // countLines of the result is expected to be 2, while lineCount gave 3.
    EXPECT_EQ(countLines(target), 2);
    EXPECT_FALSE(fs::exists(dir_ / "Orgao.txt.tmp"));
}

TEST_F(CourtTextFileTest, LeavesTheTargetAloneWithoutCommit) {
    const fs::path target = dir_ / "Fonte.txt";
    std::ofstream(target, std::ios::binary) << "antigo\r\n";
    {
        CourtTextFile file(target);
        file.writeLine("novo");
    }
    EXPECT_EQ(bytesOf(target), "antigo\r\n");
    // One entry: the uncommitted temporary is gone as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(CourtTextFileTest, CommitReplacesAnExistingFile) {
    const fs::path target = dir_ / "Fonte.txt";
    std::ofstream(target, std::ios::binary) << "antigo\r\n";
    CourtTextFile file(target);
    file.writeLine("novo");
    file.commit();
    EXPECT_EQ(bytesOf(target), "novo\r\n");
}

TEST_F(CourtTextFileTest, NamesTheFileWhenItCannotBeCreated) {
    const fs::path target = dir_ / "falta" / "Programa.txt";
    // The constructor itself must throw, so FAIL is reached only when it does not. The message
    // must contain the path as pathToUtf8 renders it.
    try {
        CourtTextFile file(target);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find(pathToUtf8(target)), std::string::npos) << e.what();
    }
}

TEST_F(CourtTextFileTest, NamesTheFileWhenTheDiskIsFull) {
    const fs::path target = dir_ / "Dotacao.txt";
    std::ofstream(target, std::ios::binary) << "antigo\r\n";
    // A full disk: the file size limit makes the write fail part way, even for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    // The error may come from writeLine or from commit. If nothing throws, message stays empty and
    // the check below fails.
    try {
        CourtTextFile file(target);
        file.writeLine(std::string(1 << 16, 'x'));
        file.commit();
    } catch (const UserError& e) {
        message = e.what();
    }
    // The limit and the handler are restored before the checks, so a failed expectation cannot
    // leave them changed for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find("Dotacao.txt"), std::string::npos) << message;
    EXPECT_EQ(bytesOf(target), "antigo\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "the temporary file is removed";
}

} // namespace
} // namespace tcerj
