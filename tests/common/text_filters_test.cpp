#include "common/text_filters.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

struct TextCase {
    std::string in;
    std::string out;
};

const TextCase kCleanTextCases[] = {
    // Quote, dash and slash removed, double spaces made single, accents removed,
    // upper-cased, trimmed.
    {" d'Ávila - São  José/RJ ", "DAVILA SAO JOSERJ"},
    // One pass from the left: three spaces leave two, four leave two, five leave three.
    {"A   B", "A  B"},
    {"A    B", "A  B"},
    {"A     B", "A   B"},
    // Spaces brought together by the removals are halved too.
    {"A - B", "A B"},
    {"A -  B", "A  B"},
    {"\"x\"\\y", "XY"},
    // CR is dropped; LF stays inside the text but is trimmed at the ends.
    {"linha1\r\nlinha2", "LINHA1\nLINHA2"},
    {"\n\tabc \x01\n", "ABC"},
    // º and ª are not in the accent table; other non-ASCII letters keep their case.
    {"nº 5, 2ª via", "Nº 5, 2ª VIA"},
    {"straße œ", "STRAßE œ"},
    {"ÿý Ý ñÑ çÇ", "YY Y NN CC"},
    {"", ""},
    {"   ", ""},
};

class CleanTextSteps : public ::testing::TestWithParam<TextCase> {};

// Quote, dash and slash removed, double spaces made single, accents removed, upper-cased,
// trimmed, in that order.
TEST_P(CleanTextSteps, AppliesTheStepsInOrder) {
    EXPECT_EQ(cleanText(GetParam().in), GetParam().out) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(CleanText, CleanTextSteps, ::testing::ValuesIn(kCleanTextCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.in);
                         });

TEST(RemoveAccents, ReplacesOnlyTheTable) {
    EXPECT_EQ(removeAccents("áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ"),
              "aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY");
    EXPECT_EQ(removeAccents("ºª€ØøŸ"), "ºª€ØøŸ");
}

TEST(TextFilters, KeepOrDropTheStatedCharacters) {
    EXPECT_EQ(digitsOnly("12.345.678/0001-9x"), "1234567800019");
    EXPECT_EQ(alnumOnly("Ação nº 12-B!"), "Aon12B");
    EXPECT_EQ(removeSpaces(" a b  c "), "abc");
    EXPECT_EQ(removeSpaces("a\tb"), "a\tb");
    EXPECT_EQ(removeLineBreaks("a\r\nb\rc\nd"), "abcd");
    EXPECT_EQ(upperAscii("arquivo.txt ção"), "ARQUIVO.TXT çãO");
    EXPECT_EQ(trim("\t ab c \r\n"), "ab c");
}

TEST(TextFilters, ControlCharactersAndLineBreaksBecomeSpaces) {
    using namespace std::string_literals;
    EXPECT_EQ(controlCharsAsSpaces("a\x1b[31mb\ac\0d\fe\vf\x7fg\th\r\ni"s),
              "a [31mb c d e f g h\r\ni");
    EXPECT_EQ(controlCharsAsSpaces("Ação €"), "Ação €");
    EXPECT_EQ(lineBreaksAsSpaces("A\r\nB\rC\nD\n\nE"), "A B C D  E");
}

TEST(TextFilters, IsBlankMeansOnlySpaces) {
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    EXPECT_FALSE(isBlank(" \t "));
    EXPECT_FALSE(isBlank(" a "));
}

TEST(TextFilters, IfThenText) {
    EXPECT_EQ(ifThenText(true, "a", "b"), "a");
    EXPECT_EQ(ifThenText(false, "a", "b"), "b");
}

} // namespace
} // namespace tcerj
