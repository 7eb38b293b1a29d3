/*
 * Checks splitSqlScript against a table of cases, each a script and the statements it must yield,
 * without their terminators. Semicolons inside comments or quoted text do not split, SET TERM
 * changes the terminator and is itself dropped, SET SQL DIALECT and COMMIT lines are dropped too,
 * and a final statement without a terminator still counts.
 */
#include "db/sql_script.h"

#include <gtest/gtest.h>

namespace tcerj::demo {
namespace {

struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
};

// Parameterised fixture; each SplitCase becomes one test.
class SplitSqlScript : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSqlScript, GivesTheStatements) {
    EXPECT_EQ(splitSqlScript(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSqlScript,
    testing::Values(
        SplitCase{"plain",
                  "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);",
                  {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        SplitCase{"comments",
                  "-- a; b\nSELECT 1 FROM X; /* c; d */ SELECT 2 FROM X;",
                  {"SELECT 1 FROM X", "SELECT 2 FROM X"}},
        SplitCase{"quotes",
                  "INSERT INTO A VALUES ('a;b', '--c');",
                  {"INSERT INTO A VALUES ('a;b', '--c')"}},
        SplitCase{"set term",
                  "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^\nSELECT 1 "
                  "FROM Y;",
                  {"CREATE PROCEDURE P AS BEGIN X = 1; END", "SELECT 1 FROM Y"}},
        SplitCase{"commit and dialect dropped", "SET SQL DIALECT 3;\nCOMMIT;\nCOMMIT WORK;", {}},
        SplitCase{"last without terminator", "SELECT 1 FROM Z", {"SELECT 1 FROM Z"}}),
    [](const auto& param) {
        // Googletest names may hold only letters, digits and underscores, so spaces in the case
        // names are replaced; "set term" becomes "set_term".
        std::string n = param.param.name;
        for (auto& c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

} // namespace
} // namespace tcerj::demo
