// The pick lists' tree and the category mask, without a database.
#include "relations/lookup_queries.h"
#include "relations/lookup_tree.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

// Each row is (group code, group name, code, code name). A group's text is its code, three spaces
// and its name. A code's text is the group code, a space, the code, three spaces and the code
// name. The field row is the index of the input row, which is why TERCEIRO has row 2.
TEST(LookupTree, GroupsFollowTheRowsAndEveryCodeKeepsItsOwnKey) {
    // Group codes of any width: the key never comes from cutting the node's text.
    const auto tree = LookupTree::build({{"1", "GRUPO UM", "01", "PRIMEIRO"},
                                         {"1", "GRUPO UM", "02", "SEGUNDO"},
                                         {"0002", "GRUPO DOIS", "3", "TERCEIRO"},
                                         {"1", "GRUPO UM", "003", "QUARTO"}});
    // Groups are cut at each change of group code between neighbouring rows. So the fourth row,
    // back under "1" after "0002", opens a third group instead of joining the first.
    ASSERT_EQ(tree.groups().size(), 3u); // a group that comes back after another is new
    EXPECT_EQ(tree.groups()[0].text, "1   GRUPO UM");
    ASSERT_EQ(tree.groups()[0].codes.size(), 2u);
    EXPECT_EQ(tree.groups()[0].codes[1].text, "1 02   SEGUNDO");
    EXPECT_EQ(tree.groups()[1].text, "0002   GRUPO DOIS");
    EXPECT_EQ(tree.groups()[1].codes[0].text, "0002 3   TERCEIRO");
    EXPECT_EQ(tree.groups()[1].codes[0].row, 2u);

    // A node is a group index plus an optional code index. find is only checked on code nodes,
    // because a group-only node resolves to its first code's key, and find maps that key back to
    // the code node.
    struct Case {
        LookupPosition node;
        LookupKey chosen;
    };
    for (const Case& c : {Case{{0, 1}, {"1", "02"}},
                          Case{{0, std::nullopt}, {"1", "01"}}, // a group chooses its first code
                          Case{{1, 0}, {"0002", "3"}}, Case{{1, std::nullopt}, {"0002", "3"}},
                          Case{{2, 0}, {"1", "003"}}}) {
        EXPECT_EQ(tree.keyAt(c.node), c.chosen) << c.chosen.group << "/" << c.chosen.code;
        if (c.node.code) {
            EXPECT_EQ(tree.find(c.chosen), c.node);
        }
    }
    // Group "1" has codes "01", "02" and "003", but not "3". Keys compare as text, so "3" does not
    // match "003" even though the numbers are equal.
    EXPECT_EQ(tree.find({"1", "3"}), std::nullopt);
}

// Building from no rows gives an empty tree.
TEST(LookupTree, NoRowsNoNodes) {
    EXPECT_TRUE(LookupTree::build({}).empty());
}

// Digits fill the mask places 9.9.99.99.99 from left to right, and each unfilled place becomes
// '_'. A typed space holds its place, so "3 90" gives "3._.90.__.__". Extra digits are dropped:
// "3190110099" yields "3.1.90.11.00". Input with no digit, including "%", gives no pattern. A '%'
// after a digit counts as an unfilled place.
TEST(CategoryPattern, EveryUnfilledPlaceOfTheMaskMatchesAnyOneCharacter) {
    struct Case {
        const char* typed;
        std::optional<std::string> pattern;
    };
    for (const Case& c :
         {Case{"3.1.  .  .  ", "3.1.__.__.__"}, Case{"31", "3.1.__.__.__"},
          Case{"3.1.90.11.00", "3.1.90.11.00"}, Case{"3. .90.  .  ", "3._.90.__.__"},
          Case{"3 90", "3._.90.__.__"}, Case{"3190110099", "3.1.90.11.00"},
          Case{"  .  .  .  ", std::nullopt}, Case{". .  .  .  ", std::nullopt},
          Case{"", std::nullopt}, Case{"%", std::nullopt}, Case{"3%", "3._.__.__.__"}})
        EXPECT_EQ(categoryPattern(c.typed), c.pattern) << '"' << c.typed << '"';
}

} // namespace
} // namespace tcerj::relations
