// The automatic relationship by code prefix: the mask, the matcher's cases, the plan, and
// the one-transaction write with another workstation at work.
#include "chart_db_support.h"
#include "relations/automatic_relationship.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

using test::courtChart;

// Places the first five characters as single segments and the next four as two two-character
// segments. Anything past the ninth character is dropped. E.g. "123" fills three segments and
// leaves four empty ones, which gives "1.2.3....", and "" gives six dots. Non-digits are kept as
// they are.
TEST(MaskAccountCode, SevenSegmentsShorterCodesLeaveThemEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"111110100", "1.1.1.1.1.01.00"},
        {"11111010099", "1.1.1.1.1.01.00"},
        {"11111010", "1.1.1.1.1.01.0"},
        {"1111101", "1.1.1.1.1.01."},
        {"123", "1.2.3...."},
        {"", "......"},
        {"A2345678", "A.2.3.4.5.67.8"},
    };
    for (const auto& [code, masked] : cases)
        EXPECT_EQ(maskAccountCode(code), masked) << code;
}

// Analytic unless said otherwise; the court details some groups and not others.
CourtTable matcherChart() {
    // Each row is year, court code, name and a flag, with "1" for analytic and "0" for synthetic.
    return courtChart({
        {"2018", "1.1.1.1.1.00.00", "DISPONIBILIDADES", "0"},
        {"2018", "1.1.1.1.1.01.00", "CAIXA", "1"},
        {"2018", "1.1.1.1.1.02.00", "BANCOS", "1"},
        // not detailed by the court, and listed twice in its table
        {"2018", "1.1.2.1.1.00.00", "CRÉDITOS", "1"},
        {"2018", "1.1.2.1.1.00.00", "CRÉDITOS (REPETIDA)", "1"},
        // detailed: two distinct analytic accounts under one group
        {"2018", "1.1.3.1.1.01.00", "ADIANTAMENTO A", "1"},
        {"2018", "1.1.3.1.1.02.00", "ADIANTAMENTO B", "1"},
        // only a synthetic account under the group
        {"2018", "1.1.4.1.1.00.00", "APLICAÇÕES", "0"},
        // one analytic account at the sixth level
        {"2018", "1.2.1.1.1.05.00", "IMÓVEIS", "1"},
        {"2018", "9.9.9.9.9.99.99", "ÚNICA DA CLASSE 9", "1"},
        {"2017", "5.1.1.1.1.01.00", "ANO ANTERIOR", "1"},
    });
}

// One matcher case: the local code, the expected court code, and the reason streamed when the case
// fails.
struct MatchCase {
    const char* balco;
    const char* expected; // nullptr: no match
    const char* why;
};

// "112110300" has two rows with the same code, and they count as one match. "113110300" has two
// different codes under the same prefix and gets none.
const MatchCase kMatchCases[] = {
    {"111110100", "1.1.1.1.1.01.00", "the whole masked code, one candidate"},
    {"11111010099", "1.1.1.1.1.01.00", "characters past the ninth are ignored"},
    {"112110300", "1.1.2.1.1.00.00", "several candidates, all the code plus the zero tail"},
    {"113110300", nullptr, "several distinct candidates: left for the user"},
    {"114110100", nullptr, "only a synthetic account under the prefix"},
    {"121110700", "1.2.1.1.1.05.00", "one candidate at a shorter prefix"},
    {"1111101", "1.1.1.1.1.01.00", "a short code whose prefix has one candidate"},
    {"11111", nullptr, "a short code whose prefix has two"},
    {"9", "9.9.9.9.9.99.99", "one character, one candidate in its class"},
    {"511110100", nullptr, "another year's account does not count"},
    {"", nullptr, "an empty code matches every account"},
};

TEST(MatchCourtAccount, FromTheLongestPrefixDown) {
    const CourtTable chart = matcherChart();
    for (const auto& c : kMatchCases) {
        const auto match = matchCourtAccount(c.balco, chart);
        if (c.expected)
            EXPECT_EQ(match, std::optional<std::string>(c.expected)) << c.why;
        else
            EXPECT_EQ(match, std::nullopt) << c.why;
    }
}

// Only accounts of type "A" whose match exists and differs from the current code enter the plan,
// in input order. The plan records the old code, NULL or empty, next to the new one. CAIXA already
// has its match and ADIANTAMENTO has none, so both stay out.
TEST(PlanAutomaticRelationship, LocalAnalyticAccountsWhoseMatchDiffers) {
    const std::vector<LocalAccount> accounts = {
        {"110000000", "SINTÉTICA", std::nullopt, "S"},                      // synthetic: never
        {"111110100", "CAIXA", std::string("1.1.1.1.1.01.00"), "A"},        // already so
        {"111110200", "BANCOS", std::nullopt, "A"},                         // none yet
        {"112110300", "CRÉDITOS", std::string(""), "A"},                    // empty text
        {"113110300", "ADIANTAMENTO", std::string("1.1.3.1.1.01.00"), "A"}, // no match: kept
        {"121110700", "IMÓVEIS", std::string("1.1.1.1.1.00.00"), "A"},      // a typed code replaced
        {"111110201", "OUTRA", std::nullopt, "X"},                          // not 'A'
    };
    const auto plan = planAutomaticRelationship(accounts, matcherChart());
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].balco, "111110200");
    EXPECT_EQ(plan[0].oldCode, std::nullopt);
    EXPECT_EQ(plan[0].newCode, "1.1.1.1.1.02.00");
    EXPECT_EQ(plan[1].balco, "112110300");
    EXPECT_EQ(plan[1].oldCode, std::optional<std::string>(""));
    EXPECT_EQ(plan[1].newCode, "1.1.2.1.1.00.00");
    EXPECT_EQ(plan[2].balco, "121110700");
    EXPECT_EQ(plan[2].oldCode, std::optional<std::string>("1.1.1.1.1.00.00"));
    EXPECT_EQ(plan[2].newCode, "1.2.1.1.1.05.00");
}

// A synthetic account and three analytic ones without their matched codes. BANCOS holds a typed
// "9.9" to be replaced.
std::vector<test::LocalAccountRow> someAccounts() {
    return {{"110000000", "SINTÉTICA", std::nullopt, "S"},
            {"111110100", "CAIXA", std::nullopt, "A"},
            {"111110200", "BANCOS", std::string("9.9"), "A"},
            {"112110300", "CRÉDITOS", std::nullopt, "A"}};
}

TEST(ApplyAutomaticRelationship, WritesThePlanInOneTransaction) {
    test::ChartDatabase db(someAccounts());
    const auto plan = planAutomaticRelationship(loadLocalAccounts(db.connection()), matcherChart());
    ASSERT_EQ(plan.size(), 3u);
    const auto result = applyAutomaticRelationship(db.connection(), plan);
    EXPECT_TRUE(result.committed);
    EXPECT_EQ(result.rowsWritten, 3u);
    EXPECT_EQ(db.code("111110100"), std::optional<std::string>("1.1.1.1.1.01.00"));
    EXPECT_EQ(db.code("111110200"), std::optional<std::string>("1.1.1.1.1.02.00"));
    EXPECT_EQ(db.code("112110300"), std::optional<std::string>("1.1.2.1.1.00.00"));
    EXPECT_EQ(db.code("110000000"), std::nullopt);
    // After the write every account already holds its match, so a new plan is empty.
    EXPECT_TRUE(
        planAutomaticRelationship(loadLocalAccounts(db.connection()), matcherChart()).empty());
}

TEST(ApplyAutomaticRelationship, AnAccountChangedElsewhereSinceThePlanWritesNothing) {
    test::ChartDatabase db(someAccounts());
    const auto plan = planAutomaticRelationship(loadLocalAccounts(db.connection()), matcherChart());
    ASSERT_EQ(plan.size(), 3u);
    // BANCOS is changed on another connection after the plan read its old code "9.9".
    db.setCodeElsewhere("111110200", "1.1.1.1.1.01.00");

    const auto result = applyAutomaticRelationship(db.connection(), plan);
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(result.rowsWritten, 0u);
    ASSERT_EQ(result.failures.size(), 1u);
    // Row 1 is the plan's BANCOS entry. Entry 0 is CAIXA and entry 2 is CRÉDITOS.
    EXPECT_EQ(result.failures[0].row, 1u); // the plan's second change
    EXPECT_EQ(result.failures[0].failure, db::SaveFailure::ChangedElsewhere);
    EXPECT_EQ(db::saveSummary(result), "Nenhuma alteração gravada: 1 linha com problema.");
    // nothing of the plan reached the database, and the other workstation's code stays
    EXPECT_EQ(db.code("111110100"), std::nullopt);
    EXPECT_EQ(db.code("111110200"), std::optional<std::string>("1.1.1.1.1.01.00"));
    EXPECT_EQ(db.code("112110300"), std::nullopt);
}

} // namespace
} // namespace tcerj::relations
