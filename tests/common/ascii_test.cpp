/*
 * Checks the ASCII-only helpers. Case mapping and case-blind comparison touch only A–Z and a–z, so
 * UTF-8 bytes and neighbours such as '@', '[' and '`' are left alone. Trimming removes only the
 * characters in the given set, or those a predicate accepts, from the chosen ends.
 */
#include "common/ascii.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

TEST(Ascii, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(lowerAscii("ARQUIVO.TXT ÇÃO"), "arquivo.txt ÇÃo");
    EXPECT_EQ(toUpperAscii('z'), 'Z');
    EXPECT_EQ(toLowerAscii('@'), '@');
    EXPECT_EQ(toLowerAscii('['), '[');
}

TEST(Ascii, EqualsIgnoringCase) {
    EXPECT_TRUE(equalsIgnoringCase("Ano", "ANO"));
    EXPECT_TRUE(equalsIgnoringCase("", ""));
    EXPECT_FALSE(equalsIgnoringCase("Ano", "Anos"));
    EXPECT_FALSE(equalsIgnoringCase("ção", "ÇÃO")); // accented letters compare as bytes
    // '@' and '`' differ only by the case bit 0x20, so flipping that bit without first checking
    // for a letter would wrongly make them equal.
    EXPECT_FALSE(equalsIgnoringCase("@", "`"));     // 0x40 and 0x60 are not letters
}

TEST(Ascii, TrimmedRemovesOnlyTheNamedBlanks) {
    EXPECT_EQ(trimmed(" \tAno = 1\t ", " \t"), "Ano = 1");
    // '\n' is not in the given set, so it stays.
    EXPECT_EQ(trimmed("\nAno\n", " \t"), "\nAno\n");
    EXPECT_EQ(trimmed("   ", " "), "");
    EXPECT_EQ(trimmed("", " "), "");
    EXPECT_EQ(trimmedRight("  a b  ", " "), "  a b");
    EXPECT_EQ(trimmedRight("   ", " "), "");
    EXPECT_EQ(trimmedIf("\x01 x \x1f", [](char c) { return c <= ' '; }), "x");
}

} // namespace
} // namespace tcerj
