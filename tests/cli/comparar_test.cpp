// `tcerj comparar` on two small generations of a month: equal, different (CSV) and unreadable.
#include "cli_run_support.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

// Each test gets its own TempFolder, and a_ and b_ are two month folders with the same name under
// different parents. comparar therefore sees the same month generated twice.
class CompararCommand : public ::testing::Test {
protected:
    TempFolder temp_;
    std::filesystem::path a_ = temp_.path() / "a" / "MENSAL (03 - Março)";
    std::filesystem::path b_ = temp_.path() / "b" / "MENSAL (03 - Março)";
};

// Both folders hold one identical LiqEmp record, so comparar prints the single "same records" line
// on stdout and exits 0.
TEST_F(CompararCommand, EqualFoldersExitZero) {
    writeBytes(a_ / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    writeBytes(b_ / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    const CliRun run = runTcerj({"comparar", a_.string(), b_.string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "As pastas têm os mesmos registros.\n");
}

TEST_F(CompararCommand, ChangedFieldInCsv) {
    writeBytes(a_ / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    writeBytes(b_ / "LiqEmp.txt",
               liqEmpRecord("      1234", "15032026", "0000000000099999") + "\r\n");
    const CliRun run = runTcerj({"comparar", "--csv", a_.string(), b_.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "Arquivo,Mudança,Linha A,Linha B,Campo,Colunas,Antes,Depois\r\n"
                       "LiqEmp.txt,alterado,1,1,VADEM,col 27-42,0000000000012345,"
                       "0000000000099999\r\n");
}

// Folder b_ is never written, so one side of the comparison is missing and comparar exits 2.
TEST_F(CompararCommand, MissingFolderExitsTwo) {
    writeBytes(a_ / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    const CliRun run = runTcerj({"comparar", a_.string(), b_.string()});
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
} // namespace tcerj::test
