/*
 * Checks the exact messages of describeDifference on a three-field layout and on plain columns:
 * changed fields, changed line counts, line ends and over-long records. It also checks that
 * expectSameFile raises a non-fatal failure naming the actual file.
 */
#include "golden_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

// Three fields over 14 columns: 1-3, 4-8 and 9-14.
const sigfis::FileLayout& smallLayout() {
    // Function-local static, so the pointer passed to describeDifference stays valid; 3 + 5 + 6
    // matches the record length of 14, which the layout checks.
    static const sigfis::FileLayout layout(
        "Empenho.txt", 14,
        {sigfis::digits("NEMPG", 3), sigfis::text("NOME", 5), sigfis::amount("VADEM", 6)});
    return layout;
}

const std::string kExpected = "001ABCDE000100\r\n"
                              "002FGHIJ000200\r\n";

TEST(GoldenComparison, SameBytesTellNothing) {
    EXPECT_EQ(describeDifference("Empenho.txt", kExpected, kExpected, &smallLayout()), "");
}

TEST(GoldenComparison, OneFieldNamesTheFieldAndItsColumns) {
    const std::string actual = "001ABCDE000100\r\n"
                               "002FGHIJ000250\r\n";
    EXPECT_EQ(describeDifference("Empenho.txt", actual, kExpected, &smallLayout()),
              "Empenho.txt line 2, VADEM (cols 9-14): expected \"000200\" got \"000250\"\n");
}

TEST(GoldenComparison, TwoFieldsOfOneLineAreEachNamed) {
    const std::string actual = "009ABCDX000100\r\n"
                               "002FGHIJ000200\r\n";
    EXPECT_EQ(describeDifference("Empenho.txt", actual, kExpected, &smallLayout()),
              "Empenho.txt line 1, NEMPG (cols 1-3): expected \"001\" got \"009\"\n"
              "Empenho.txt line 1, NOME (cols 4-8): expected \"ABCDE\" got \"ABCDX\"\n");
}

TEST(GoldenComparison, WithoutALayoutTellsTheColumnsThatDiffer) {
    EXPECT_EQ(
        describeDifference("Empenho.txt", "001ABCDE000100\r\n", "001XYZDE000100\r\n", nullptr),
        "Empenho.txt line 1 (cols 4-6): expected \"XYZ\" got \"ABC\"\n");
    // Without a layout the span is trimmed from both ends: "000250" against "000200" differs only
    // at 0-based index 12, printed as col 13.
    const std::string actual = "001ABCDE000100\r\n"
                               "002FGHIJ000250\r\n";
    EXPECT_EQ(describeDifference("Empenho.txt", actual, kExpected, nullptr),
              "Empenho.txt line 2 (col 13): expected \"0\" got \"5\"\n");
}

TEST(GoldenComparison, AnotherNumberOfLines) {
    const std::string actual = "001ABCDE000100\r\n";
    EXPECT_EQ(describeDifference("Empenho.txt", actual, kExpected, &smallLayout()),
              "Empenho.txt: 1 lines, expected 2\n"
              "Empenho.txt line 2: missing \"002FGHIJ000200\"\n");
}

TEST(GoldenComparison, LineEndsOtherThanCrLf) {
    // The texts match and both sides count 2 records, because a last piece without LF still counts
    // as a record; only the line ends are reported.
    const std::string actual = "001ABCDE000100\n"
                               "002FGHIJ000200";
    EXPECT_EQ(describeDifference("Empenho.txt", actual, kExpected, &smallLayout()),
              "Empenho.txt line 1: ends with LF, expected CR LF\n"
              "Empenho.txt line 2: ends with no line end, expected CR LF\n");
}

TEST(GoldenComparison, ARecordOfTheWrongLength) {
    const std::string actual = "001ABCDE0001000\r\n"
                               "002FGHIJ000200\r\n";
    // The first 14 characters match, so no field differs; the length message and the extra byte
    // past the last field are reported, in that order.
    EXPECT_EQ(describeDifference("Empenho.txt", actual, kExpected, &smallLayout()),
              "Empenho.txt line 1: record of 15 characters, the layout's length is 14\n"
              "Empenho.txt line 1, past the last field (cols 15-): expected \"\" got \"0\"\n");
}

TEST(GoldenComparison, FilesAreComparedByTheActualFileName) {
    const auto folder = std::filesystem::temp_directory_path() / "tcerj-golden-test";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& bytes) {
        // Written in binary so the CR LF bytes reach the disk unchanged.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    const auto actual = write("Empenho.txt", "001ABCDE000100\r\n002FGHIJ000201\r\n");
    const auto golden = write("Empenho.expected", kExpected);
    // EXPECT_NONFATAL_FAILURE passes when the statement adds exactly one non-fatal failure whose
    // message contains this text; the name in it is the actual file's, not Empenho.expected.
    EXPECT_NONFATAL_FAILURE(expectSameFile(actual, golden, &smallLayout()),
                            "Empenho.txt line 2, VADEM (cols 9-14): expected \"000200\" got "
                            "\"000201\"");
    // Runs even when the expectation fails, because that failure is non-fatal.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tcerj::test
