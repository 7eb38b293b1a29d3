/*
 * Checks that the formula-cell scan of a workbook's raw bytes reports each sheet by name, in
 * order, with its formula cells, their positions and any cached number. It also checks that
 * truncated or randomly overwritten bytes never make the scan throw.
 */
#include "params/xls_formulas.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>

namespace tcerj {
namespace {

// Reads the named test workbook whole, in binary mode so every byte reaches the parser unchanged.
std::string fileBytes(const char* name) {
    std::ifstream in(std::filesystem::path(TCERJ_TEST_DATA_DIR) / "workbooks" / name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(XlsFormulas, FindsTheFormulaCellsOfEachSheet) {
    const auto sheets = xlsFormulaCells(fileBytes("formulas.xls"));
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].name, "Receita");
    EXPECT_EQ(sheets[3].name, "Plano de Contas");
    ASSERT_EQ(sheets[0].cells.size(), 2u);
    EXPECT_EQ(sheets[0].cells[0].row, 2u);
    EXPECT_EQ(sheets[0].cells[0].column, 1u);
    ASSERT_TRUE(sheets[0].cells[0].cached.has_value());
    EXPECT_EQ(sheets[0].cells[0].cached->number, 2018.0);
    EXPECT_EQ(sheets[0].cells[1].column, 3u);
    EXPECT_FALSE(sheets[0].cells[1].cached.has_value());
    EXPECT_TRUE(sheets[1].cells.empty());
    EXPECT_TRUE(xlsFormulaCells(fileBytes("bom.xls"))[0].cells.empty());
}

TEST(XlsFormulas, DamagedBytesEndTheWalkQuietly) {
    const std::string good = fileBytes("formulas.xls");
    // Prefixes every 97 bytes long, from empty up to nearly the whole file, stand for files cut
    // off mid-record.
    for (std::size_t n = 0; n < good.size(); n += 97)
        EXPECT_NO_THROW(xlsFormulaCells(good.substr(0, n))) << n;
    // A fixed seed makes the 300 corrupted copies the same on every run, so a failing round number
    // can be reproduced.
    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int flips = 0; flips < 8; ++flips)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        EXPECT_NO_THROW(xlsFormulaCells(bytes)) << round;
    }
}

} // namespace
} // namespace tcerj
