/*
 * Checks the date helpers from the caller's side: digit strings and fixed-width fields for a Date,
 * validity of dates and typed years, completion of partly typed date text, month lengths and month
 * names. The two parameterized suites take their cases from constant tables, and test::caseName
 * names each generated test from the case's index and input text.
 */
#include "common/date_routines.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

TEST(DateDigits, IsEmptyForTheZeroDate) {
    // Digits come out as day, month, then a four-digit year, each zero-padded: {2020, 2, 9} gives
    // "09022020".
    EXPECT_EQ(dateDigits(Date{2020, 2, 9}), "09022020");
    EXPECT_EQ(dateDigits(Date{1899, 12, 31}), "31121899");
    EXPECT_EQ(dateDigits(Date::zero()), "");
    EXPECT_FALSE(isValidDate(Date::zero()));
    // Dates in the last days of 1899 still count as valid, unlike the zero date.
    EXPECT_TRUE(isValidDate(Date{1899, 12, 29}));
}

TEST(DateField, PadsToTheWidthAndGivesSpacesWithoutDate) {
    EXPECT_EQ(dateField(Date{2019, 12, 31}, 8), "31122019");
    EXPECT_EQ(dateField(std::nullopt, 8), "        ");
    EXPECT_EQ(dateField(Date::zero(), 8), "        ");
    // Shorter output is padded on the right with spaces up to the width, and a missing or zero
    // date gives only spaces.
    EXPECT_EQ(dateField(Date{2019, 1, 2}, 10), "02012019  ");
}

struct WantsTwoOrFourDigitsAfterRemovingSpacesCase {
    const char* text;
    bool valid;
};

// Only spaces are removed before the digits are counted, so " 2 0 " passes as "20", while a tab, a
// sign or a letter makes the text invalid.
const WantsTwoOrFourDigitsAfterRemovingSpacesCase kWantsTwoOrFourDigitsAfterRemovingSpacesCases[] =
    {
        {"2018", true},  {"18", true},  {" 2 0 ", true},  {"201", false},  {"", false},
        {"20A8", false}, {"  ", false}, {"20188", false}, {"2\t0", false}, {"-18", false},
};

class WantsTwoOrFourDigitsAfterRemovingSpaces
    : public ::testing::TestWithParam<WantsTwoOrFourDigitsAfterRemovingSpacesCase> {};

TEST_P(WantsTwoOrFourDigitsAfterRemovingSpaces, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(isValidYear(c.text), c.valid) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(IsValidYear, WantsTwoOrFourDigitsAfterRemovingSpaces,
                         ::testing::ValuesIn(kWantsTwoOrFourDigitsAfterRemovingSpacesCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.text);
                         });

struct CompletesByDigitCountCase {
    const char* text;
    const char* out;
};

// Eight digits become dd/mm/yyyy. Six digits have a two-digit year, where 00 to 29 mean 20xx and
// 30 to 99 mean 19xx. Four digits become mm/yyyy under the same year rule, so "0345" gives
// "03/1945".
const CompletesByDigitCountCase kCompletesByDigitCountCases[] = {
    {"01022020", "01/02/2020"},
    {"01/02/2020", "01/02/2020"},
    {"31/12/99", "31/12/1999"},
    {"01/01/29", "01/01/2029"},
    {"01/01/30", "01/01/1930"},
    {"010100", "01/01/2000"},
    {"03/19", "03/2019"},
    {"0345", "03/1945"},
    // No digit-count rule applies: an empty date mask becomes empty text.
    {"__/__/____", ""},
    {"__/__", ""},
    {"  /  /    ", ""},
    {"  /  ", ""},
    // ... and anything else comes back as typed.
    {"1/2/3", "1/2/3"},
    {"", ""},
    {" _/__/____", " _/__/____"},
    {"_ /  /    ", "_ /  /    "},
    {"1234567", "1234567"},
};

class CompletesByDigitCount : public ::testing::TestWithParam<CompletesByDigitCountCase> {};

TEST_P(CompletesByDigitCount, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(completeDate(c.text), c.out) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(CompleteDate, CompletesByDigitCount,
                         ::testing::ValuesIn(kCompletesByDigitCountCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.text);
                         });

TEST(LastDayOfMonth, FollowsTheCalendar) {
    EXPECT_EQ(lastDayOfMonth(2, 2020), 29);
    EXPECT_EQ(lastDayOfMonth(2, 2019), 28);
    // 1900 is not a leap year and 2000 is, so a century year is a leap year only when it divides
    // by 400.
    EXPECT_EQ(lastDayOfMonth(2, 1900), 28);
    EXPECT_EQ(lastDayOfMonth(2, 2000), 29);
    EXPECT_EQ(lastDayOfMonth(12, 2019), 31);
    EXPECT_EQ(lastDayOfMonth(4, 2019), 30);
    // A month outside 1 to 12 gives 0 instead of a day count.
    EXPECT_EQ(lastDayOfMonth(13, 2019), 0);
}

TEST(MonthName, NamesMonthsOneToTwelve) {
    EXPECT_EQ(monthName("1"), "Janeiro");
    EXPECT_EQ(monthName("03"), "Março");
    EXPECT_EQ(monthName("12"), "Dezembro");
    // The string form ignores surrounding spaces. Text that is not a number from 1 to 12 gives
    // empty text, and so does a number too large for an int.
    EXPECT_EQ(monthName(" 9 "), "Setembro");
    EXPECT_EQ(monthName("13"), "");
    EXPECT_EQ(monthName("0"), "");
    EXPECT_EQ(monthName(""), "");
    EXPECT_EQ(monthName("3a"), "");
    EXPECT_EQ(monthName("99999999999999999999"), "");
    EXPECT_EQ(monthName(13), "");
    EXPECT_EQ(monthName(2), "Fevereiro");
}

} // namespace
} // namespace tcerj
