// The project's DDL applied to a fresh embedded database.
#include "db/result_set.h"
#include "demo/schema_scripts.h"
#include "demo/trial_database.h"
#include "trial_db_support.h"

#include <gtest/gtest.h>

namespace tcerj::demo {
namespace {

// Runs a query that must return a row and gives its first column as an integer; it serves both
// COUNT(*) queries and single-value lookups below.
std::int64_t count(db::Connection& c, const std::string& sql) {
    auto rs = c.query(sql);
    EXPECT_TRUE(rs.next());
    return *rs.integer(0);
}

TEST(Schema, AppliesCleanlyAndHasEveryObject) {
    test::TempFolder folder;
    auto c = test::createEmptyDatabase(folder.path() / "S.FDB");
    ASSERT_NO_THROW(applySchema(c));
    // RDB$SYSTEM_FLAG = 0 keeps only user objects, and a null RDB$VIEW_BLR marks a table rather
    // than a view, so this counts tables and the next check counts views.
    EXPECT_EQ(82, count(c, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                           "AND RDB$VIEW_BLR IS NULL"));
    EXPECT_EQ(2, count(c, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                          "AND RDB$VIEW_BLR IS NOT NULL"));
    EXPECT_EQ(9, count(c, "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0"));
    EXPECT_EQ(2, count(c, "SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE RDB$SYSTEM_FLAG = 0"));
    // The script number must be at least 8007, the level the startup checks accept; at 8006 they
    // end the program.
    EXPECT_GE(count(c, "SELECT NROSCRIPT FROM VERSAO"), 8007);
    // Trimming "  abc  " must leave three characters, so the call has to work in the freshly built
    // schema.
    EXPECT_EQ(3, count(c, "SELECT STRLEN(TRIM('  abc  ')) FROM RDB$DATABASE"));
    // the database and its text columns are Windows-1252
    auto rs = c.query("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ("WIN1252", *rs.text(0));
}

TEST(Schema, IsSplitBeforeAndAfterTheLoad) {
    const auto before = scriptsBeforeLoad();
    const auto after = scriptsAfterLoad();
    // Every script belongs to exactly one of the two lists, so their sizes add up to the full
    // list.
    EXPECT_EQ(schemaScripts().size(), before.size() + after.size());
    ASSERT_EQ(1u, after.size());
    // Only the index script runs after the data load.
    EXPECT_STREQ("05_indexes.sql", after[0].name);
}

TEST(Schema, ProcedureDatesAcceptBothDayFirstForms) {
    test::TempFolder folder;
    auto c = test::createEmptyDatabase(folder.path() / "S.FDB");
    applySchema(c);
    // All three spellings name 5 March 2018: the dotted and slashed forms put the day first, and
    // the ISO form puts the year first.
    for (const char* text : {"05.03.2018", "05/03/2018", "2018-03-05"}) {
        auto rs = c.query("SELECT DATA_TEXTO(?) FROM RDB$DATABASE", {std::string(text)});
        ASSERT_TRUE(rs.next());
        EXPECT_EQ((Date{2018, 3, 5}), *rs.date(0)) << text;
    }
}

} // namespace
} // namespace tcerj::demo
