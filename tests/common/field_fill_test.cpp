#include "common/field_fill.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace tcerj {
namespace {

struct FillCase {
    const char* name;
    std::function<std::string()> call;
    std::string expected;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldFill : public testing::TestWithParam<FillCase> {};

TEST_P(FieldFill, GivesExactText) {
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

const FillCase kFillCases[] = {
    {"PadRightFills", [] { return PadRight(5, "ABC"); }, "ABC  "},
    {"PadRightCuts", [] { return PadRight(2, "ABC"); }, "AB"},
    {"PadRightCountsCharacters", [] { return PadRight(4, "Ação"); }, "Ação"},
    {"PadRightCutsCharacters", [] { return PadRight(3, "çãõé"); }, "çãõ"},
    {"PadRightZero", [] { return PadRight(0, "ABC"); }, ""},
    {"PadRightNegative", [] { return PadRight(-3, "ABC"); }, ""},
    {"PadLeftLosesRightEnd", [] { return PadLeft(4, "ABCDEF"); }, "ABCD"},
    {"PadLeftFills", [] { return PadLeft(5, "ção"); }, "  ção"},
    {"PadLeftNegative", [] { return PadLeft(-1, "A"); }, ""},
    // ZeroFill and DigitsPadLeft cut opposite ends.
    {"ZeroFillKeepsLastDigits", [] { return ZeroFill("12345", 4); }, "2345"},
    {"DigitsPadLeftKeepsFirstDigits", [] { return DigitsPadLeft("12345", 4); }, "1234"},
    {"DigitsPadLeftFillsWithSpaces", [] { return DigitsPadLeft("1.2-3", 6); }, "   123"},
    {"DigitsPadLeftNoDigits", [] { return DigitsPadLeft("abc", 3); }, "   "},
    {"ZeroFillEmpty", [] { return ZeroFill("", 3); }, "000"},
    {"ZeroFillDigitFree", [] { return ZeroFill("abc", 2); }, "00"},
    {"ZeroFillDropsNonDigits", [] { return ZeroFill("12.3-4", 6); }, "001234"},
    {"ZeroFillIgnoresAccentedDigitsLookalikes", [] { return ZeroFill("¹2³", 3); }, "002"},
    {"ZeroFillZeroWidth", [] { return ZeroFill("12", 0); }, ""},
    {"SignedZeroFillNegative", [] { return SignedZeroFill("-1.234,56", 10); }, "-000123456"},
    {"SignedZeroFillPositive", [] { return SignedZeroFill("1.234,56", 10); }, "0000123456"},
    {"SignedZeroFillSpacesBeforeMinus", [] { return SignedZeroFill(" -7,50", 6); }, "-00750"},
    {"SignedZeroFillMinusNotFirst", [] { return SignedZeroFill("7-50", 5); }, "00750"},
    {"SignedZeroFillNegativeCut", [] { return SignedZeroFill("-123456", 4); }, "-456"},
    {"IntToZeroStrFills", [] { return IntToZeroStr(42, 5); }, "00042"},
    {"IntToZeroStrMinusCounts", [] { return IntToZeroStr(-5, 4); }, "00-5"},
    {"IntToZeroStrKeepsRight", [] { return IntToZeroStr(123456, 3); }, "456"},
    {"IntToZeroStrMinusCut", [] { return IntToZeroStr(-12, 2); }, "12"},
    {"RightCharsCuts", [] { return RightChars("São Paulo", 5); }, "Paulo"},
    {"RightCharsWhole", [] { return RightChars("ção", 5); }, "ção"},
    {"RightCharsCharacters", [] { return RightChars("ãçé", 2); }, "çé"},
    {"RightCharsZero", [] { return RightChars("abc", 0); }, ""},
    {"SpacePadLeftFills", [] { return SpacePadLeft("é", 3); }, "  é"},
    {"SpacePadLeftCutsLeft", [] { return SpacePadLeft("ABCDEF", 4); }, "CDEF"},
    {"Spaces", [] { return Spaces(3); }, "   "},
    {"SpacesNegative", [] { return Spaces(-2); }, ""},
    {"RepeatChar", [] { return RepeatChar(3, U'='); }, "==="},
    {"RepeatCharNonAscii", [] { return RepeatChar(2, U'º'); }, "ºº"},
    {"RepeatCharZero", [] { return RepeatChar(0, U'x'); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldFill, testing::ValuesIn(kFillCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tcerj
