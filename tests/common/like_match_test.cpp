#include "common/like_match.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

const LikeCase kLikeCases[] = {
    {"1.1.1.1.1.01.00", "%1.01%", true},
    {"1.1.1.1.1.01.00", "1.1%", true},
    {"1.1.1.1.1.01.00", "1.2%", false},
    {"111110100", "1111%", true},
    {"", "%", true},
    {"", "%%", true},
    {"", "_", false},
    {"", "%x%", false},
    {"abc", "ABC", true}, // a-z and A-Z compare equal
    {"ABC", "%b%", true},
    {"ÁGUA", "%á%", false}, // accented letters only equal themselves
    {"ÁGUA", "%Á%", true},
    {"a.b", "a_b", true}, // '_' is any one character
    {"ab", "a_b", false},
    {"aXbXc", "a%c", true}, // backtracking over several candidates of one '%'
    {"aXbXcd", "a%c", false},
    {"mississippi", "%iss%ppi", true},
    {"SANT'ANNA", "%T'A%", true}, // a quote is only a character
    {"1.1", "1.1 %", false},
    {"1.1 ", "1.1 %", true},
};

TEST(LikeMatches, Table) {
    for (const auto& c : kLikeCases)
        EXPECT_EQ(likeMatches(c.text, c.pattern), c.matches) << c.text << " LIKE " << c.pattern;
}

} // namespace
} // namespace tcerj
