/*
 * Tests AtomicFile and replaceFileContents. Both write to a temporary file beside the target,
 * which takes the target's place only on commit. replaceFileContents returns an error code that is
 * false on success; write and commit return true on success, and error() holds the reason for a
 * failure. Every failure shown must leave the old bytes, the old mode and no temporary file: a
 * missing folder, a full disk, a folder in the way, or an existing target that is to be kept. Each
 * test gets its own TempFolder, and entries() counts what is left in it.
 */
#include "common/atomic_file.h"
#include "tests/support/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::ptrdiff_t entries() const {
        return std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    }
    // The mask 07777 keeps only the permission, setuid, setgid and sticky bits, dropping the
    // file-type bits.
    static unsigned modeOf(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    test::TempFolder folder_{"tcerj_atomic_"};
    // A reference into folder_. It is valid because folder_ is declared, and so built, before it.
    const fs::path& dir_ = folder_.path();
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsMode) {
    const auto target = dir_ / "ZEPH.INI";
    put(target, "antigo");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_FALSE(replaceFileContents(target, "novo"));
    EXPECT_EQ(bytesOf(target), "novo");
    EXPECT_EQ(modeOf(target), 0640u);
    // One entry means the temporary was moved into place, not left beside the target.
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFileTest, CreatesAMissingFile) {
    const auto target = dir_ / "novo.txt";
    AtomicFile file(target);
    ASSERT_FALSE(file.error());
    EXPECT_TRUE(file.write("a"));
    EXPECT_TRUE(file.write(std::string(200 * 1024, 'b'))); // more than one buffer
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(bytesOf(target), "a" + std::string(200 * 1024, 'b'));
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFileTest, WithoutCommitTheTargetStays) {
    const auto target = dir_ / "Empenho.txt";
    put(target, "antigo");
    {
        AtomicFile file(target);
        file.write("novo");
        EXPECT_TRUE(fs::exists(file.temporaryPath()));
        EXPECT_EQ(file.temporaryPath().parent_path(), target.parent_path());
    }
    EXPECT_EQ(bytesOf(target), "antigo");
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const auto target = dir_ / "Liquidacao.txt";
    put(target, "antigo");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);

    // A full disk: the file size limit makes the write fail part way, even for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;
    // SIGXFSZ is ignored so that going over the limit makes the write fail instead of killing the
    // test. The limit and the handler are restored right after the call, so the checks below and
    // later tests can write.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto error = replaceFileContents(target, std::string(64 * 1024, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(error);
    EXPECT_EQ(bytesOf(target), "antigo");
    EXPECT_EQ(modeOf(target), 0604u);
    EXPECT_EQ(entries(), 1) << "the temporary file is removed";
}

TEST_F(AtomicFileTest, AMissingFolderFailsAtOnce) {
    // The folder "falta" does not exist. The error shows at construction, every later call fails,
    // and nothing creates the folder.
    AtomicFile file(dir_ / "falta" / "x.txt");
    EXPECT_TRUE(file.error());
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(fs::exists(dir_ / "falta"));
}

TEST_F(AtomicFileTest, KeepingAnExistingFileRefusesToReplaceIt) {
    const auto target = dir_ / "ZEPH.INI";
    put(target, "de outra sessão");
    AtomicFile file(target);
    file.write("cópia");
    // Existing::keep refuses to replace a target that exists, reports file_exists and discards the
    // temporary. A new target is still created.
    EXPECT_FALSE(file.commit(AtomicFile::Existing::keep));
    EXPECT_EQ(file.error(), std::make_error_code(std::errc::file_exists));
    EXPECT_EQ(bytesOf(target), "de outra sessão");
    EXPECT_EQ(entries(), 1);

    const auto fresh = dir_ / "NOVO.INI";
    AtomicFile copy(fresh);
    copy.write("cópia");
    EXPECT_TRUE(copy.commit(AtomicFile::Existing::keep));
    EXPECT_EQ(bytesOf(fresh), "cópia");
    EXPECT_EQ(entries(), 2);
}

TEST_F(AtomicFileTest, AFolderInTheTargetsPlaceStays) {
    const auto blocked = dir_ / "ZEPH.INI";
    fs::create_directories(blocked / "dentro");
    // A directory at the target path makes the replacement fail and leaves the directory and its
    // contents in place.
    EXPECT_TRUE(replaceFileContents(blocked, "x"));
    EXPECT_TRUE(fs::is_directory(blocked / "dentro"));
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFileTest, WritingAfterCommitFails) {
    AtomicFile file(dir_ / "x.txt");
    file.write("x");
    ASSERT_TRUE(file.commit());
    // After a commit no more writes or commits are accepted, and the committed bytes stay.
    EXPECT_FALSE(file.write("y"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(bytesOf(dir_ / "x.txt"), "x");
}

// A temporary file of an interrupted write is told from a file someone named with ".tmp" in it.
TEST(TemporaryFileName, OnlyTheNamesOfInterruptedWrites) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"Empenho.txt.tmp", true},      {"Empenho.txt.tmp123_4", true},
        {"Empenho.txt", false},         {".tmp", false},
        {"Empenho.txt.tmp12", false},   {"Empenho.txt.tmp_4", false},
        {"Empenho.txt.tmp12_", false},  {"notas.tmpo", false},
        {"Empenho.txt.tmp1x_2", false}, {"relatorio.tmp.txt", false},
    };
    // A temporary name ends in ".tmp", or in ".tmp" followed by digits, '_' and digits. It fails
    // on a bare ".tmp", on a missing side of the '_', on a non-digit, or when ".tmp" sits inside
    // the name.
    for (const auto& c : cases)
        EXPECT_EQ(isTemporaryFileName(c.name), c.temporary) << c.name;
}

} // namespace
} // namespace tcerj
