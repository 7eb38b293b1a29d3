// The manifest beside a month folder: counts, sizes, SHA-256 and exact amount sums, the same
// bytes for the same content, and whether the folder still matches it.
#include "common/sha256.h"
#include "sigfis/month_manifest.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tcerj::sigfis {
namespace {

using test::liqEmpRecord;

// Each test gets a temporary folder holding a month folder, plus three LiqEmp records whose VADEM
// values are 10, 20 and -5 cents.
class MonthManifest : public ::testing::Test {
protected:
    test::TempFolder temp_;
    std::filesystem::path folder_ = temp_.path() / "MENSAL (03 - Março)";
    // 0,10 + 0,20 - 0,05 would not be 0,25 in binary floating point.
    std::string liqEmp_ = liqEmpRecord("      1234", "15032026", "0000000000000010") + "\r\n" +
                          liqEmpRecord("      1235", "15032026", "0000000000000020") + "\r\n" +
                          liqEmpRecord("      1236", "15032026", "-000000000000005") + "\r\n";
};

TEST_F(MonthManifest, DescribesEachFileBesideTheFolder) {
    test::writeBytes(folder_ / "LiqEmp.txt", liqEmp_);
    // A second file with no VADEM sum shows what the manifest writes for such a file: no Soma
    // line.
    test::writeBytes(folder_ / "leia-me.txt", "a\r\nb");
    const auto path = writeMonthManifest(folder_);
    // The manifest goes beside the folder, named after it with .manifesto.txt, and not inside it.
    EXPECT_EQ(path, temp_.path() / "MENSAL (03 - Março).manifesto.txt");
    // 204 bytes are three records of 68 bytes each, CR LF included; 10 + 20 - 5 cents sum exactly
    // to 0,25. "a\r\nb" counts as 2 records, the last one without its line end.
    EXPECT_EQ(test::slurp(path), "Manifesto da pasta MENSAL (03 - Março)\n"
                                 "Arquivos: 2\n"
                                 "\n"
                                 "Arquivo: LiqEmp.txt\n"
                                 "Registros: 3\n"
                                 "Tamanho: 204 bytes\n"
                                 "SHA-256: " +
                                     sha256Hex(liqEmp_) +
                                     "\n"
                                     "Soma VADEM (col 27-42): 0,25\n"
                                     "\n"
                                     "Arquivo: leia-me.txt\n"
                                     "Registros: 2\n"
                                     "Tamanho: 4 bytes\n"
                                     "SHA-256: " +
                                     sha256Hex("a\r\nb") + "\n");
}

TEST_F(MonthManifest, SameContentGivesTheSameBytes) {
    test::writeBytes(folder_ / "LiqEmp.txt", liqEmp_);
    // Writing twice over unchanged content must give identical bytes.
    const std::string first = test::slurp(writeMonthManifest(folder_));
    const std::string second = test::slurp(writeMonthManifest(folder_));
    EXPECT_EQ(first, second);
}

TEST_F(MonthManifest, TellsWhetherTheFolderStillMatches) {
    // With no manifest written there is nothing to read, and the result is nullopt rather than a
    // failed match.
    EXPECT_EQ(readMonthManifest(folder_.string() + "/"), std::nullopt);
    test::writeBytes(folder_ / "LiqEmp.txt", liqEmp_);
    writeMonthManifest(folder_);
    auto stored = readMonthManifest(folder_);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->matchesFolder);
    // An added record changes the file after the manifest was written, so the stored manifest
    // still reads but no longer matches.
    test::writeBytes(folder_ / "LiqEmp.txt", liqEmp_ + liqEmpRecord("      9999") + "\r\n");
    stored = readMonthManifest(folder_);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->matchesFolder);
}

} // namespace
} // namespace tcerj::sigfis
