/*
 * Tests the script splitter and runner. splitScript cuts text into statements at the terminator,
 * ignoring it inside quoted text, quoted names, comments and q-strings. It also follows SET TERM
 * changes and records the line each statement starts on. runScript executes the statements on a
 * temporary database. Unfinished input and failing statements surface as DbScriptError carrying
 * the line and the statement text.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/script.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

namespace tcerj::db {
namespace {

// Keeps only the SQL text of each statement, dropping the line numbers.
std::vector<std::string> sqlOf(std::string_view script) {
    std::vector<std::string> out;
    for (const auto& s : splitScript(script))
        out.push_back(s.sql);
    return out;
}

struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
};

TEST(DbScriptSplit, Cases) {
    // The terminator, surrounding whitespace, empty statements, leading comments and the SET TERM
    // commands themselves are dropped. Comments inside a statement stay.
    const SplitCase cases[] = {
        {"plain", "A;B;\n  C ;", {"A", "B", "C"}},
        {"empty statements", ";; A;;", {"A"}},
        {"semicolon in text", "INSERT INTO T VALUES ('a;b');", {"INSERT INTO T VALUES ('a;b')"}},
        {"doubled quote", "X 'it''s; ok';Y;", {"X 'it''s; ok'", "Y"}},
        {"double-quoted name", "SELECT \"a;b\" FROM T;", {"SELECT \"a;b\" FROM T"}},
        {"line comment", "-- first; not a statement\nA; -- tail;\nB;", {"A", "B"}},
        {"comment inside", "A -- x;\n + 1;", {"A -- x;\n + 1"}},
        {"block comment", "/* a; b */ A /* ; */ ;", {"A /* ; */"}},
        {"quote inside comment", "-- it's\nA;", {"A"}},
        {"q-string", "X q'{a;'b}';Y;", {"X q'{a;'b}'", "Y"}},
        {"set term",
         "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X; Y; END^\nSET TERM ; ^\nZ;",
         {"CREATE PROCEDURE P AS BEGIN X; Y; END", "Z"}},
        {"set term lower case, two chars",
         "set term !! ;\nA; B!!\nset term ;!!\nC;",
         {"A; B", "C"}},
        {"terminator in text under set term", "SET TERM ^;\nA '^' ^ SET TERM ;^", {"A '^'"}},
        {"trailing comment only", "A;\n-- end\n/* done */\n", {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sqlOf(c.script), c.expected);
    }
}

TEST(DbScriptSplit, LinesPointAtTheStatementStart) {
    const auto s = splitScript("-- header\n\nA;\n/* x\n y */ B\n;\nSET TERM ^;\n\nC^");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].line, 5);
    EXPECT_EQ(s[2].line, 9);
}

TEST(DbScriptSplit, UnfinishedInputIsReportedWithItsLine) {
    const char* const broken[] = {"A;\nB", "A;\n'open", "A; /* open", "SET TERM ;"};
    for (const char* script : broken) {
        SCOPED_TRACE(script);
        EXPECT_THROW(splitScript(script), DbScriptError);
    }
    try {
        splitScript("A;\n\nB");
        FAIL();
    } catch (const DbScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.statement(), "B");
    }
}

TEST(DbScript, RunsSchemaWithSelectableProcedureAndData) {
    test::TempDatabase db;
    // The script mixes client commands, DDL, an insert whose text holds an escaped quote and a
    // semicolon, COMMIT, a selectable procedure under SET TERM and a final SELECT. The procedure's
    // running balance is 10.50, then 10.50 + (−3.25) = 7.25.
    runScript(db.connection(), R"sql(
SET SQL DIALECT 3;
SET NAMES WIN1252;
SET AUTODDL ON;
/* Lançamentos; com comentário */
CREATE TABLE LANC (
  ID INTEGER NOT NULL PRIMARY KEY,
  HIST VARCHAR(60), -- histórico; livre
  VALOR NUMERIC(15,2) NOT NULL
);
CREATE GENERATOR GEN_LANC;
INSERT INTO LANC VALUES (GEN_ID(GEN_LANC, 1), 'Conciliação; ''março''', 10.50);
INSERT INTO LANC VALUES (GEN_ID(GEN_LANC, 1), 'Outro', -3.25);
COMMIT;

SET TERM ^ ;
CREATE PROCEDURE SALDOS (MINIMO NUMERIC(15,2))
RETURNS (ID INTEGER, HIST VARCHAR(60), SALDO NUMERIC(15,2))
AS
DECLARE VARIABLE S NUMERIC(15,2) = 0;
BEGIN
  FOR SELECT ID, HIST, VALOR FROM LANC WHERE VALOR >= :MINIMO - 100 ORDER BY ID
      INTO :ID, :HIST, :S DO
  BEGIN
    SALDO = COALESCE(SALDO, 0) + S; -- acumula; ';' no comentário
    SUSPEND;
  END
END^
SET TERM ; ^

SELECT * FROM LANC;
)sql");
    auto rs = db.connection().query("SELECT ID, HIST, SALDO FROM SALDOS(?)", {0});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer("ID"), 1);
    EXPECT_EQ(rs.text("HIST"), "Conciliação; 'março'");
    EXPECT_EQ(*rs.decimal("SALDO"), *Decimal::parse("10.50"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(*rs.decimal("SALDO"), *Decimal::parse("7.25"));
    EXPECT_FALSE(rs.next());
}

// The error carries the failing statement's line, which counts the blank line, and its text. The
// table created by the first statement survives.
TEST(DbScript, AFailingStatementNamesItsLineAndKeepsEarlierDdl) {
    test::TempDatabase db;
    try {
        runScript(db.connection(), "CREATE TABLE A (X INTEGER);\n"
                                   "INSERT INTO A VALUES (1);\n"
                                   "\n"
                                   "INSERT INTO NADA VALUES (1);\n");
        FAIL() << "the script should fail";
    } catch (const DbScriptError& e) {
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.statement(), "INSERT INTO NADA VALUES (1)");
        EXPECT_NE(std::string(e.what()).find("Table unknown"), std::string::npos) << e.what();
        EXPECT_NE(e.dbMessage().find("NADA"), std::string::npos);
    }
    auto rs = db.connection().query("SELECT COUNT(*) FROM A");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(0), 0); // the insert before the failure was rolled back
}

// Creating a database and switching to dialect 1 are refused, while dialect 3 is accepted, as the
// schema test shows.
TEST(DbScript, RefusesCommandsThatNeedIsqlItself) {
    test::TempDatabase db;
    EXPECT_THROW(runScript(db.connection(), "CREATE DATABASE 'x.fdb';"), DbScriptError);
    EXPECT_THROW(runScript(db.connection(), "SET SQL DIALECT 1;"), DbScriptError);
}

} // namespace
} // namespace tcerj::db
