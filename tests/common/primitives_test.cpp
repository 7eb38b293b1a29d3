/*
 * Checks the shared text, number and date helpers against fixed examples. It covers UTF-8 length,
 * validity and repair of bad bytes, conversion between UTF-8 and CP1252, exact decimal parsing,
 * rounding and formatting, and date day serials and Brazilian date parsing.
 */
#include "common/cp1252.h"
#include "common/date.h"
#include "common/decimal.h"
#include "common/utf8.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

TEST(Utf8, CountsCodePointsAndReplacesMalformedBytes) {
    EXPECT_EQ(utf8::length("São"), 3u);
    // The literal is split in two because "\xFFb" would be read as a single hex escape; the
    // invalid byte still counts as one code point, so the length is 3.
    EXPECT_EQ(utf8::length("a\xFF"
                           "b"),
              3u);
    // A lone lead byte with no continuation decodes to the replacement character, which encodes as
    // these three bytes.
    EXPECT_EQ(utf8::encode(utf8::decode("\xC3")), "\xEF\xBF\xBD");
    EXPECT_FALSE(utf8::isValid("\xC0\xAF")); // overlong '/'
    EXPECT_TRUE(utf8::isValid("€ ação"));
}

TEST(Cp1252, EncodesOneQuestionMarkPerMissingCharacter) {
    EXPECT_EQ(cp1252::fromUtf8("Conciliação € “q” – 中😀ő"),
              "Concilia\xE7\xE3o \x80 \x93q\x94 \x96 ???");
}

// All 256 byte values must survive toUtf8 followed by fromUtf8 unchanged, so no byte may map to a
// character that fromUtf8 turns into '?'.
TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
}

struct DecimalFormatCase {
    const char* in;
    int decimals;
    const char* out;
};

// Rounding is half away from zero on the exact decimal. 2.675 gives 2,68, and -2.5 at zero places
// gives -3. -0.004 rounds to zero and prints with no minus sign. The 18-digit value needs more
// precision than a double holds. Input with a decimal comma is accepted, and output uses a comma.
const DecimalFormatCase kDecimalFormatCases[] = {
    {"1234.5", 2, "1234,50"},
    {"0.005", 2, "0,01"},
    {"-0.005", 2, "-0,01"},
    {"-0.004", 2, "0,00"},
    {"2.675", 2, "2,68"},
    {"-2.5", 0, "-3"},
    {"123456789012345678.99", 1, "123456789012345679,0"},
    {"0,1", 3, "0,100"},
};

class DecimalFormat : public ::testing::TestWithParam<DecimalFormatCase> {};

TEST_P(DecimalFormat, ParsesRoundsAndFormatsExactly) {
    const auto& c = GetParam();
    const auto d = Decimal::parse(c.in);
    ASSERT_TRUE(d) << c.in;
    EXPECT_EQ(d->format(c.decimals), c.out) << c.in;
}

INSTANTIATE_TEST_SUITE_P(Decimal, DecimalFormat, ::testing::ValuesIn(kDecimalFormatCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.in);
                         });

TEST(Decimal, RejectsMalformedTextAndComputesExactly) {
    EXPECT_FALSE(Decimal::parse("1e5"));
    EXPECT_FALSE(Decimal::parse("1.2.3"));
    EXPECT_FALSE(Decimal::parse(""));
    // The second and third arguments set the decimal and thousands separators; format(n) alone
    // prints no grouping.
    EXPECT_EQ(Decimal::parseBrazilian("-1.234,56")->format(2, ',', '.'), "-1.234,56");
    EXPECT_EQ(Decimal::fromScaled(-12345, 2).toPlainString(), "-123.45");
    EXPECT_EQ((Decimal::fromScaled(10, 1) + Decimal::fromScaled(5, 2)).format(2), "1,05");
    EXPECT_EQ(Decimal::fromScaled(100, 2), Decimal(1));
}

TEST(Date, SerialMatchesTheSuitesDayCount) {
    EXPECT_EQ(Date::zero().serial(), 0);
    EXPECT_EQ((Date{1900, 1, 1}).serial(), 2);
    EXPECT_EQ((Date{2002, 12, 3}).serial(), 731187 - 693594);
    EXPECT_EQ(Date::fromSerial(Date{2020, 2, 29}.serial()), (Date{2020, 2, 29}));
    EXPECT_FALSE(Date::parseBrazilian("31/02/2020"));
    EXPECT_EQ(Date::parseBrazilian("29/02/2020")->toIso(), "2020-02-29");
}

} // namespace
} // namespace tcerj
