/*
 * Checks three document helpers through tables of inputs and expected results. They are validation
 * of CPF and CNPJ numbers, a choice between two codes the caller passes in, made by digit count,
 * and an account kind code taken from an account's leading digits. test::caseName names each
 * generated test from its index and its input text.
 */
#include "common/documents.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

struct ChecksModulusElevenDigitsCase {
    const char* text;
    bool valid;
};

// Punctuated and bare forms are both accepted, so separators are skipped. Valid numbers in the
// table have 11 or 14 digits, and each count that is one digit off fails.
const ChecksModulusElevenDigitsCase kChecksModulusElevenDigitsCases[] = {
    {"111.444.777-35", true},
    {"11144477735", true},
    {"529.982.247-25", true},
    {"111.444.777-36", false},
    {"111.444.777-45", false},
    // A check digit of 10 or 11 becomes 0.
    {"100.000.001-08", true},
    {"100.000.001-18", false},
    // Repeated digits pass: there is no extra rule against them.
    {"111.111.111-11", true},
    {"000.000.000-00", true},
    {"11.222.333/0001-81", true},
    {"11222333000181", true},
    {"04.252.011/0001-10", true},
    {"11.222.333/0001-82", false},
    {"10.000.000/0003-07", true},
    {"10.000.000/0003-17", false},
    // Only 11 or 14 digits are checked.
    {"1114447773", false},
    {"1122233300018", false},
    {"111444777350", false},
    {"", false},
};

class ChecksModulusElevenDigits : public ::testing::TestWithParam<ChecksModulusElevenDigitsCase> {};

TEST_P(ChecksModulusElevenDigits, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(isValidCpfCnpj(c.text), c.valid) << c.text;
}

INSTANTIATE_TEST_SUITE_P(IsValidCpfCnpj, ChecksModulusElevenDigits,
                         ::testing::ValuesIn(kChecksModulusElevenDigitsCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.text);
                         });

// The result is the third argument when the text holds 14 digits, and the second argument in every
// other case shown, including empty text.
TEST(PersonKind, SecondForCnpjFirstOtherwise) {
    EXPECT_EQ(personKind("11.222.333/0001-81", "1", "2"), "2");
    EXPECT_EQ(personKind("111.444.777-35", "1", "2"), "1");
    EXPECT_EQ(personKind("", "1", "2"), "1");
    // Only the count of digits matters, not the check digits.
    EXPECT_EQ(personKind("99999999999999", "F", "J"), "J");
}

struct DependsOnLeadingDigitsCase {
    const char* account;
    const char* kind;
};

const DependsOnLeadingDigitsCase kDependsOnLeadingDigitsCases[] = {
    {"1111101", "3"}, {"3110101", "1"}, {"1211", "2"}, {"2111", "9"},    {"3121", "1"},
    {"3122", "9"},    {"311", "1"},     {"31", "9"},   {"1112", "3"},    {"153", "3"},
    {"1411", "3"},    {"1412", "3"},    {"2211", "3"}, {"2212", "3"},    {"4111", "3"},
    {"4112", "3"},    {"16201", "3"},   {"1630", "2"}, {"151", "2"},     {"1529", "2"},
    {"1113", "9"},    {"154", "9"},     {"", "9"},     {"1.1.1.1", "9"},
};

class DependsOnLeadingDigits : public ::testing::TestWithParam<DependsOnLeadingDigitsCase> {};

TEST_P(DependsOnLeadingDigits, Case) {
    const auto& c = GetParam();
    EXPECT_EQ(accountKindCode(c.account), c.kind) << c.account;
}

INSTANTIATE_TEST_SUITE_P(AccountKindCode, DependsOnLeadingDigits,
                         ::testing::ValuesIn(kDependsOnLeadingDigitsCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.account);
                         });

} // namespace
} // namespace tcerj
