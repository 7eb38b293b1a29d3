// `tcerj conferir` on small month folders: a clean folder, a hand-edited one, its CSV and an
// unreadable folder.
#include "cli_run_support.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

// Each test gets its own TempFolder holding one month folder. The folder's name is where conferir
// takes the month from, as the MES rule's "(202603)" shows.
class ConferirCommand : public ::testing::Test {
protected:
    TempFolder temp_;
    std::filesystem::path folder_ = temp_.path() / "MENSAL (03 - Março)";
};

TEST_F(ConferirCommand, CleanFolderExitsZero) {
    // A single well-formed record ending in CR LF yields no findings and a count of one file.
    writeBytes(folder_ / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    const CliRun run = runTcerj({"conferir", folder_.string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "Nenhum problema encontrado em 1 arquivo(s).\n");
}

TEST_F(ConferirCommand, HandEditedFileIsLocatedInTheTable) {
    // The record ends with LF alone. That line ending is the only problem found, so the Campo,
    // Colunas and Valor cells stay blank.
    writeBytes(folder_ / "LiqEmp.txt", liqEmpRecord() + "\n");
    const CliRun run = runTcerj({"conferir", folder_.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "Arquivo     Linha  Campo  Colunas  Valor  Regra\n"
                       "----------  -----  -----  -------  -----  "
                       "--------------------------------------------\n"
                       "LiqEmp.txt      1                         linha terminada por CR LF "
                       "(encontrado só LF)\n"
                       "1 problema(s) em 1 arquivo(s).\n");
}

TEST_F(ConferirCommand, CsvNamesFieldColumnsAndValue) {
    // The fifth argument puts 202604 in MES at columns 47-52. That month differs from the folder's
    // 202603, so it is the one finding in the CSV.
    writeBytes(folder_ / "LiqEmp.txt",
               liqEmpRecord("      1234", "15032026", "0000000000012345", "2026", "202604") +
                   "\r\n");
    const CliRun run = runTcerj({"conferir", "--csv", folder_.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "Arquivo,Linha,Campo,Colunas,Valor,Regra\r\n"
                       "LiqEmp.txt,1,MES,col 47-52,202604,ano e mês da pasta (202603)\r\n");
}

// --gravar-manifesto writes the manifest next to the month folder, named after it plus
// ".manifesto.txt", and also prints it. The VADEM sum 123,45 is the default record's
// 0000000000012345 read with two decimals.
TEST_F(ConferirCommand, ManifestIsWrittenBesideShownAndChecked) {
    writeBytes(folder_ / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    const CliRun written = runTcerj({"conferir", "--gravar-manifesto", folder_.string()});
    EXPECT_EQ(written.exitCode, 0) << written.out << written.err;
    const auto manifest = temp_.path() / "MENSAL (03 - Março).manifesto.txt";
    EXPECT_TRUE(contains(written.out, slurp(manifest))) << written.out;
    EXPECT_TRUE(contains(written.out, "Soma VADEM (col 27-42): 123,45")) << written.out;

    // Changing the record after the manifest was written makes the manifest disagree with the
    // folder. That is reported against the manifest file itself, with the line, field, columns and
    // value left empty.
    writeBytes(folder_ / "LiqEmp.txt", liqEmpRecord("      1235") + "\r\n");
    const CliRun changed = runTcerj({"conferir", "--csv", folder_.string()});
    EXPECT_EQ(changed.exitCode, 1) << changed.err;
    EXPECT_EQ(changed.out, "Arquivo,Linha,Campo,Colunas,Valor,Regra\r\n"
                           "MENSAL (03 - Março).manifesto.txt,,,,,manifesto igual à pasta (a "
                           "pasta mudou depois dele)\r\n");
}

TEST_F(ConferirCommand, MissingFolderExitsTwo) {
    // The folder "nada" is never created, so conferir exits 2 and reports it on stderr.
    const CliRun run = runTcerj({"conferir", (temp_.path() / "nada").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(contains(run.err, "Pasta não encontrada")) << run.err;
}

} // namespace
} // namespace tcerj::test
