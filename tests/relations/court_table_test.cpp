/*
 * Checks a CourtTable built by test::courtChart. Rows of other years are dropped, the rest are
 * sorted by code, and when a code repeats, the first row in input order is kept, so "PRIMEIRA"
 * wins over "REPETIDA". find needs the exact code, with no trimming, case folding or dot removal,
 * and returns null otherwise.
 */
#include "chart_db_support.h"
#include "relations/court_table.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

TEST(CourtTable, KeepsTheYearOrdersByCodeAndTheFirstRowOfACodeWins) {
    const auto table = test::courtChart({{"2018", "2.1", "SEGUNDA", "1"},
                                         {"2017", "1.1", "ANO ANTERIOR", "1"},
                                         {"2018", "1.1", "PRIMEIRA", "0"},
                                         {"2018", "1.1", "REPETIDA", "1"}},
                                        "2018");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.rows()[0].codigo, "1.1");
    EXPECT_EQ(table.rows()[0].descricao, "PRIMEIRA");
    EXPECT_EQ(table.rows()[0].tipo, "0");
    EXPECT_EQ(table.rows()[1].codigo, "2.1");
}

TEST(CourtTable, LooksCodesUpExactly) {
    const auto table =
        test::courtChart({{"2018", "1.1.1", "CAIXA", "1"}, {"2018", "a.1", "LETRA", "1"}}, "2018");
    ASSERT_NE(table.find("1.1.1"), nullptr);
    EXPECT_EQ(table.find("1.1.1")->descricao, "CAIXA");
    for (const char* missing : {"1.1", "1.1.1 ", "111", "A.1", ""})
        EXPECT_EQ(table.find(missing), nullptr) << missing;
}

} // namespace
} // namespace tcerj::relations
