/*
 * Tests three decimal formatters on Decimal values parsed from text: formatFixed (comma decimal
 * separator, no grouping), maskNumber (a '#', '0', '.' and ',' mask, right-aligned to the mask's
 * width), and amountText (whole hundredths, zero-filled). All of them round half away from zero
 * and never print a minus before a value that rounds to zero.
 */
#include "common/number_format.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

// A literal that fails to parse is recorded as a test failure, and a default Decimal is returned
// so the case still runs.
Decimal dec(const char* text) {
    const auto d = Decimal::parse(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(Decimal());
}

struct RoundsHalfAwayFromZeroWithoutNegativeZeroCase {
    int decimals;
    const char* number;
    const char* out;
};

// The last case carries the rounding into the integer part of a 17-digit number: .995 rounds up,
// so ...567 becomes ...568.
const RoundsHalfAwayFromZeroWithoutNegativeZeroCase
    kRoundsHalfAwayFromZeroWithoutNegativeZeroCases[] = {
        {2, "1234.5", "1234,50"},
        {2, "1234567.891", "1234567,89"},
        {2, "0.125", "0,13"},
        {2, "-0.125", "-0,13"},
        {2, "-0.004", "0,00"},
        {0, "2.5", "3"},
        {0, "-2.5", "-3"},
        {0, "-0.4", "0"},
        {3, "1", "1,000"},
        // 1.005 and 2.675 are below the half in binary floating point.
        {2, "1.005", "1,01"},
        {2, "2.675", "2,68"},
        {2, "12345678901234567.995", "12345678901234568,00"},
};

class RoundsHalfAwayFromZeroWithoutNegativeZero
    : public ::testing::TestWithParam<RoundsHalfAwayFromZeroWithoutNegativeZeroCase> {};

TEST_P(RoundsHalfAwayFromZeroWithoutNegativeZero, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(formatFixed(c.decimals, dec(c.number)), c.out) << c.number;
}

INSTANTIATE_TEST_SUITE_P(FormatFixed, RoundsHalfAwayFromZeroWithoutNegativeZero,
                         ::testing::ValuesIn(kRoundsHalfAwayFromZeroWithoutNegativeZeroCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.decimals);
                         });

struct FollowsTheMaskWalkCase {
    const char* mask;
    const char* number;
    const char* out;
};

// The output is as wide as the mask (14 here), padded with spaces on the left. -0.005 rounds away
// from zero to -0,01 and keeps its minus, while -0.001 rounds to 0,00 without one.
const FollowsTheMaskWalkCase kFollowsTheMaskWalkCases[] = {
    {"###.###.##0,00", "1234.5", "      1.234,50"},
    {"###.###.##0,00", "-123.4", "       -123,40"},
    {"###.###.##0,00", "-1234.5", "     -1.234,50"},
    {"###.###.##0,00", "-123456.7", "   -123.456,70"},
    {"###.###.##0,00", "0", "          0,00"},
    {"###.###.##0,00", "-0.001", "          0,00"},
    {"###.###.##0,00", "0.005", "          0,01"},
    {"###.###.##0,00", "-0.005", "         -0,01"},
    {"###.###.##0,00", "1234567.125", "  1.234.567,13"},
    {"###.###.##0,00", "123456789", "123.456.789,00"},
    // Longer than the mask: no padding, no dots beyond the mask.
    {"###.###.##0,00", "1234567890", "1234.567.890,00"},
    {"#0,000", "3.14159", " 3,142"},
    // Without a ',' in the mask the walk still keeps the appended comma, which takes
    // one position of the mask.
    {"###.##0", "1234", " 12.34,"},
};

class FollowsTheMaskWalk : public ::testing::TestWithParam<FollowsTheMaskWalkCase> {};

TEST_P(FollowsTheMaskWalk, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(maskNumber(c.mask, dec(c.number)), c.out) << c.mask << " " << c.number;
}

INSTANTIATE_TEST_SUITE_P(MaskNumber, FollowsTheMaskWalk,
                         ::testing::ValuesIn(kFollowsTheMaskWalkCases), [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.mask);
                         });

struct WritesHundredthsZeroFilledWithLeadingMinusCase {
    std::optional<Decimal> value;
    int width;
    const char* out;
};

// amountText writes the value in hundredths as an integer. For example, 1234567.895 rounds to
// 123456790 and is zero-filled to "000123456790". A minus takes the first position, so -0.005 at
// width 6 becomes -1 hundredth, "-00001". An empty value gives all zeros.
const WritesHundredthsZeroFilledWithLeadingMinusCase
    kWritesHundredthsZeroFilledWithLeadingMinusCases[] = {
        {dec("7.5"), 16, "0000000000000750"},
        {dec("-7.5"), 16, "-000000000000750"},
        {std::nullopt, 16, "0000000000000000"},
        {dec("-0.004"), 6, "000000"},
        {dec("-0.005"), 6, "-00001"},
        {dec("1234567.895"), 12, "000123456790"},
        {Decimal::fromScaled(-123456, 2), 10, "-000123456"},
        {dec("0.1"), 4, "0010"},
};

class WritesHundredthsZeroFilledWithLeadingMinus
    : public ::testing::TestWithParam<WritesHundredthsZeroFilledWithLeadingMinusCase> {};

TEST_P(WritesHundredthsZeroFilledWithLeadingMinus, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(amountText(c.value, c.width), c.out) << c.out;
}

// The case values have no readable text, so cases are named by their index.
INSTANTIATE_TEST_SUITE_P(Amount, WritesHundredthsZeroFilledWithLeadingMinus,
                         ::testing::ValuesIn(kWritesHundredthsZeroFilledWithLeadingMinusCases),
                         [](const auto& testCase) { return std::to_string(testCase.index); });

} // namespace
} // namespace tcerj
