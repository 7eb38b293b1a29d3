// A folder replaced as a whole: the target keeps exactly what it had until the new content
// is committed, by either way of swapping; a swap cut between its two renames is put right
// by the next use; the lock beside the folder holds across the swap.
#include "common/error.h"
#include "common/folder_lock.h"
#include "common/staged_folder.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

// Every entry under the folder (relative name -> bytes; folders as "/").
std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        out[name] = e.is_directory() ? "/" : test::slurp(e.path());
    }
    return out;
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class StagedFolderTest : public ::testing::TestWithParam<StagedFolder::Swap> {
protected:
    StagedFolderTest() : target_(temp_.path() / "MENSAL (03 - Março)") {
        test::writeBytes(target_ / "Orgao.txt", "antigo\r\n");
        test::writeBytes(target_ / "nota do contador.txt", "não apagar");
        test::writeBytes(target_ / "anexos" / "extrato.pdf", "%PDF");
        before_ = tree(target_);
    }

    test::TempFolder temp_;
    fs::path target_;
    std::map<std::string, std::string> before_;
};

TEST_P(StagedFolderTest, WithoutCommitTheTargetStaysAsItWasAndTheStagingGoes) {
    {
        StagedFolder staged(target_, GetParam());
        EXPECT_EQ(staged.staging().parent_path(), temp_.path());
        EXPECT_TRUE(
            staged.staging().filename().string().starts_with(".MENSAL (03 - Março).gerando-"));
        test::writeBytes(staged.staging() / "Orgao.txt", "novo, pela metade");
        test::writeBytes(staged.staging() / "Cargo.txt.tmp12_3", "temporário");
    }
    EXPECT_EQ(tree(target_), before_);
    EXPECT_EQ(names(temp_.path()), std::vector<std::string>{"MENSAL (03 - Março)"});
}

TEST_P(StagedFolderTest, CommitPutsTheNewContentInPlaceWithWhatWasCarriedOver) {
    {
        StagedFolder staged(target_, GetParam());
        test::writeBytes(staged.staging() / "Orgao.txt", "novo\r\n");
        staged.carryOver([](const std::string& name, bool folder) {
            return folder || name != "nota do contador.txt";
        });
        staged.commit();
        EXPECT_TRUE(staged.committed());
    }
    const std::map<std::string, std::string> expected{
        {"Orgao.txt", "novo\r\n"}, {"anexos", "/"}, {"anexos/extrato.pdf", "%PDF"}};
    EXPECT_EQ(tree(target_), expected);
    EXPECT_EQ(names(temp_.path()), std::vector<std::string>{"MENSAL (03 - Março)"});
}

TEST_P(StagedFolderTest, AFirstCommitCreatesTheFolder) {
    const fs::path fresh = temp_.path() / "MENSAL (04 - Abril)";
    {
        StagedFolder staged(fresh, GetParam());
        test::writeBytes(staged.staging() / "Orgao.txt", "novo\r\n");
        staged.carryOver([](const std::string&, bool) { return true; });
        staged.commit();
    }
    EXPECT_EQ(tree(fresh), (std::map<std::string, std::string>{{"Orgao.txt", "novo\r\n"}}));
}

// The lock is on a file beside the folder, which the swap does not move: a second run is
// still refused after the folder was replaced, and nothing is left once it is let go.
TEST_P(StagedFolderTest, TheFolderLockHoldsAcrossTheSwap) {
    std::string holder;
    auto lock = FolderLock::tryLock(target_, holder);
    ASSERT_NE(lock, nullptr);
    {
        StagedFolder staged(target_, GetParam());
        staged.commit();
    }
    EXPECT_EQ(FolderLock::tryLock(target_, holder), nullptr);
    EXPECT_NE(holder.find("processo"), std::string::npos) << holder;
    lock.reset();
    EXPECT_EQ(names(temp_.path()), std::vector<std::string>{"MENSAL (03 - Março)"});
    EXPECT_NE(FolderLock::tryLock(target_, holder), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Swaps, StagedFolderTest,
                         ::testing::Values(StagedFolder::Swap::automatic,
                                           StagedFolder::Swap::twoRenames));

// A run that died between the two renames left the folder under its hidden name only; one
// that died while writing left its staging folder. The next use puts the folder back and
// clears the rest.
TEST(StagedFolderRecovery, AnInterruptedSwapIsPutRightFirst) {
    test::TempFolder temp;
    const fs::path target = temp.path() / "MENSAL (03 - Março)";
    const fs::path previous = temp.path() / (StagedFolder::previousPrefix(target) + "77-1-0");
    const fs::path abandoned = temp.path() / (StagedFolder::stagingPrefix(target) + "77-1-1");
    test::writeBytes(previous / "Orgao.txt", "antigo\r\n");
    test::writeBytes(abandoned / "Orgao.txt", "pela metade");
    {
        StagedFolder staged(target);
        EXPECT_EQ(tree(target), (std::map<std::string, std::string>{{"Orgao.txt", "antigo\r\n"}}));
        EXPECT_FALSE(fs::exists(previous));
        EXPECT_FALSE(fs::exists(abandoned));
    }
    // With the folder in place, a previous copy is a leftover of a finished swap.
    test::writeBytes(previous / "Orgao.txt", "mais antigo");
    StagedFolder::recover(target);
    EXPECT_FALSE(fs::exists(previous));
    EXPECT_EQ(test::slurp(target / "Orgao.txt"), "antigo\r\n");
}

TEST(StagedFolderRecovery, AFileWhereTheFolderGoesIsRefused) {
    test::TempFolder temp;
    const fs::path target = temp.path() / "MENSAL (02 - Fevereiro)";
    test::writeBytes(target, "não é uma pasta");
    EXPECT_THROW(StagedFolder staged(target), UserError);
    EXPECT_EQ(test::slurp(target), "não é uma pasta");
    EXPECT_EQ(names(temp.path()), std::vector<std::string>{"MENSAL (02 - Fevereiro)"});
}

} // namespace
} // namespace tcerj
