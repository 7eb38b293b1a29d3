/*
 * Checks likeFilter, which turns typed text into an SQL condition with '?' placeholders plus the
 * values to bind. The text is split on ';'. The first part must start the column and later parts
 * may appear anywhere, and the clauses are joined with AND. The column name is checked before any
 * SQL is built.
 */
#include "common/like_filter.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tcerj {
namespace {

using Params = std::vector<std::string>;

TEST(LikeFilter, FirstPartStartsTheColumnLaterPartsAnywhere) {
    const LikeCondition c = likeFilter("NOME", "ana;silva");
    // The exact spacing matters: each clause starts with a space, so " AND " followed by a clause
    // gives two spaces after AND.
    EXPECT_EQ(c.sql, " (Upper(NOME) like ?) AND  (Upper(NOME) like ?)");
    EXPECT_EQ(c.params, (Params{"ANA%", "%SILVA%"}));
}

struct BuildsPatternsFromTheTypedTextCase {
    const char* value;
    Params params;
};

const BuildsPatternsFromTheTypedTextCase kBuildsPatternsFromTheTypedTextCases[] = {
    {"maria", {"MARIA%"}},
    {"", {"%"}},
    // Parts followed by ';' are trimmed; the last one stays as typed.
    {" ana ; silva", {"ANA%", "% SILVA%"}},
    {"ana; silva", {"ANA%", "% SILVA%"}},
    {"jose ", {"JOSE %"}},
    {"a;;b;", {"A%", "%%", "%B%", "%%"}},
    // Only a-z are upper-cased; LIKE wildcards typed by the user keep their meaning.
    {"joão_1%x", {"JOãO_1%X%"}},
    // Quotes are just characters of a bound value.
    {"d'avila", {"D'AVILA%"}},
};

class BuildsPatternsFromTheTypedText
    : public ::testing::TestWithParam<BuildsPatternsFromTheTypedTextCase> {};

// The expected SQL is rebuilt with one clause per parameter, so "a;;b;" must give four clauses,
// empty parts included.
TEST_P(BuildsPatternsFromTheTypedText, Case) {
    const auto& c = GetParam();
    const LikeCondition cond = likeFilter("VINCODIGO.VINCODIGONOME", c.value);
    EXPECT_EQ(cond.params, c.params) << c.value;
    std::string sql;
    for (std::size_t i = 0; i < c.params.size(); ++i)
        sql += std::string(i ? " AND " : "") + " (Upper(VINCODIGO.VINCODIGONOME) like ?)";
    EXPECT_EQ(cond.sql, sql) << c.value;
}

INSTANTIATE_TEST_SUITE_P(LikeFilter, BuildsPatternsFromTheTypedText,
                         ::testing::ValuesIn(kBuildsPatternsFromTheTypedTextCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.value);
                         });

TEST(LikeFilter, RejectsAFieldThatIsNotAColumnName) {
    // Parentheses, ';', spaces, quotes and "--" are all rejected. A dotted table.column name with
    // digits and underscores is accepted.
    for (const char* field : {"", "NOME)", "NOME; DROP", "a b", "NOME'", "NOME--"})
        EXPECT_THROW(likeFilter(field, "x"), std::invalid_argument) << field;
    EXPECT_NO_THROW(likeFilter("EVCODIGO.EV_NOME2", "x"));
}

} // namespace
} // namespace tcerj
