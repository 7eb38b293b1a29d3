/*
 * Table-driven checks of the fixed-width text helpers. Each FillCase pairs a readable name with a
 * lambda that calls one helper and the exact string it must return. The single parameterized test
 * runs each lambda and compares whole strings, so width, padding side and cutting side are all
 * pinned at once. Widths count characters, not bytes: "Ação" already fills a width of 4, and a cut
 * of "çãõé" to 3 keeps three whole characters.
 */
#include "common/field_fill.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace tcerj {
namespace {

// The helper call is wrapped in a lambda so that it runs inside the test body rather than while
// the static table is being built.
struct FillCase {
    const char* name;
    std::function<std::string()> call;
    std::string expected;
};

// gtest prints a failing parameter through this overload; printing only the name keeps the
// std::function member out of the message.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldFill : public testing::TestWithParam<FillCase> {};

TEST_P(FieldFill, GivesExactText) {
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// intToZeroStr treats the minus as an ordinary character: -5 at width 4 becomes "00-5", and -12
// cut to width 2 keeps only the rightmost "12". signedZeroFill instead puts the minus first and
// lets it take one position, so "-123456" at width 4 keeps only the three digits "456".
const FillCase kFillCases[] = {
    {"PadRightFills", [] { return padRight(5, "ABC"); }, "ABC  "},
    {"PadRightCuts", [] { return padRight(2, "ABC"); }, "AB"},
    {"PadRightCountsCharacters", [] { return padRight(4, "Ação"); }, "Ação"},
    {"PadRightCutsCharacters", [] { return padRight(3, "çãõé"); }, "çãõ"},
    {"PadRightZero", [] { return padRight(0, "ABC"); }, ""},
    {"PadRightNegative", [] { return padRight(-3, "ABC"); }, ""},
    {"PadLeftLosesRightEnd", [] { return padLeft(4, "ABCDEF"); }, "ABCD"},
    {"PadLeftFills", [] { return padLeft(5, "ção"); }, "  ção"},
    {"PadLeftNegative", [] { return padLeft(-1, "A"); }, ""},
    // ZeroFill and DigitsPadLeft cut opposite ends.
    {"ZeroFillKeepsLastDigits", [] { return zeroFill("12345", 4); }, "2345"},
    {"DigitsPadLeftKeepsFirstDigits", [] { return digitsPadLeft("12345", 4); }, "1234"},
    {"DigitsPadLeftFillsWithSpaces", [] { return digitsPadLeft("1.2-3", 6); }, "   123"},
    {"DigitsPadLeftNoDigits", [] { return digitsPadLeft("abc", 3); }, "   "},
    {"ZeroFillEmpty", [] { return zeroFill("", 3); }, "000"},
    {"ZeroFillDigitFree", [] { return zeroFill("abc", 2); }, "00"},
    {"ZeroFillDropsNonDigits", [] { return zeroFill("12.3-4", 6); }, "001234"},
    {"ZeroFillIgnoresAccentedDigitsLookalikes", [] { return zeroFill("¹2³", 3); }, "002"},
    {"ZeroFillZeroWidth", [] { return zeroFill("12", 0); }, ""},
    {"SignedZeroFillNegative", [] { return signedZeroFill("-1.234,56", 10); }, "-000123456"},
    {"SignedZeroFillPositive", [] { return signedZeroFill("1.234,56", 10); }, "0000123456"},
    {"SignedZeroFillSpacesBeforeMinus", [] { return signedZeroFill(" -7,50", 6); }, "-00750"},
    {"SignedZeroFillMinusNotFirst", [] { return signedZeroFill("7-50", 5); }, "00750"},
    {"SignedZeroFillNegativeCut", [] { return signedZeroFill("-123456", 4); }, "-456"},
    {"IntToZeroStrFills", [] { return intToZeroStr(42, 5); }, "00042"},
    {"IntToZeroStrMinusCounts", [] { return intToZeroStr(-5, 4); }, "00-5"},
    {"IntToZeroStrKeepsRight", [] { return intToZeroStr(123456, 3); }, "456"},
    {"IntToZeroStrMinusCut", [] { return intToZeroStr(-12, 2); }, "12"},
    {"RightCharsCuts", [] { return rightChars("São Paulo", 5); }, "Paulo"},
    {"RightCharsWhole", [] { return rightChars("ção", 5); }, "ção"},
    {"RightCharsCharacters", [] { return rightChars("ãçé", 2); }, "çé"},
    {"RightCharsZero", [] { return rightChars("abc", 0); }, ""},
    {"SpacePadLeftFills", [] { return spacePadLeft("é", 3); }, "  é"},
    {"SpacePadLeftCutsLeft", [] { return spacePadLeft("ABCDEF", 4); }, "CDEF"},
    {"Spaces", [] { return spaces(3); }, "   "},
    {"SpacesNegative", [] { return spaces(-2); }, ""},
    {"RepeatChar", [] { return repeatChar(3, U'='); }, "==="},
    {"RepeatCharNonAscii", [] { return repeatChar(2, U'º'); }, "ºº"},
    {"RepeatCharZero", [] { return repeatChar(0, U'x'); }, ""},
};

// Each case is reported under its own name, for example
// Cases/FieldFill.GivesExactText/PadRightFills. gtest requires these names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FieldFill, testing::ValuesIn(kFillCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tcerj
