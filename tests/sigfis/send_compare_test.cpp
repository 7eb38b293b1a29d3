// Two generations of a month compared: records matched by key, each change told by field.
#include "sigfis/folder_check.h"
#include "sigfis/send_compare.h"
#include "tests/support/month_folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tcerj::sigfis {
namespace {

using test::liqEmpRecord;

// Flattens each difference into one line (file, change text, the line numbers in A and B, field,
// column span, then old and new values in brackets), so a test can check a whole comparison as one
// string.
std::string describe(const std::vector<Difference>& differences) {
    std::string out;
    for (const auto& d : differences)
        out += d.file + " " + changeText(d.change) + " A" + std::to_string(d.lineA) + " B" +
               std::to_string(d.lineB) + " " + d.field + " " +
               columnsText(d.firstColumn, d.lastColumn) + " [" + d.oldValue + "] [" + d.newValue +
               "]\n";
    return out;
}

// Records are matched by key, not by position, so swapping the two lines of A gives no difference.
TEST(SendCompare, SameRecordsInAnotherOrderAreEqual) {
    const std::string a = liqEmpRecord() + "\r\n" + liqEmpRecord("      1235") + "\r\n";
    const std::string b = liqEmpRecord("      1235") + "\r\n" + liqEmpRecord() + "\r\n";
    EXPECT_EQ(describe(compareFileRecords("LiqEmp.txt", a, b)), "");
}

TEST(SendCompare, AddedRemovedAndChangedRecords) {
    const std::string a = liqEmpRecord() + "\r\n" + liqEmpRecord("      1235") + "\r\n";
    const std::string b = liqEmpRecord("      1234", "15032026", "0000000000099999") + "\r\n" +
                          liqEmpRecord("      1236") + "\r\n";
    EXPECT_EQ(describe(compareFileRecords("LiqEmp.txt", a, b)),
              "LiqEmp.txt alterado A1 B1 VADEM col 27-42 [0000000000012345] "
              "[0000000000099999]\n"
              "LiqEmp.txt excluído A2 B0   [" +
                  liqEmpRecord("      1235") +
                  "] []\n"
                  "LiqEmp.txt incluído A0 B2   [] [" +
                  liqEmpRecord("      1236") + "]\n");
}

// Both sides hold a month folder of the same name; the identical LiqEmp.txt gives nothing, a file
// only in B is a new file and one only in A is removed, each with line numbers 0 and no field.
TEST(SendCompare, FoldersTellFilesOnlyInOne) {
    test::TempFolder temp;
    const auto a = temp.path() / "a" / "MENSAL (03 - Março)";
    const auto b = temp.path() / "b" / "MENSAL (03 - Março)";
    test::writeBytes(a / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    test::writeBytes(b / "LiqEmp.txt", liqEmpRecord() + "\r\n");
    test::writeBytes(a / "Orgao.txt", "x\r\n");
    test::writeBytes(b / "Fonte.txt", "y\r\n");
    EXPECT_EQ(describe(compareMonthFolders(a, b)), "Fonte.txt arquivo novo A0 B0   [] []\n"
                                                   "Orgao.txt arquivo excluído A0 B0   [] []\n");
}

} // namespace
} // namespace tcerj::sigfis
