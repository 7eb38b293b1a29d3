/*
 * Exercises statements against a fresh embedded database per test: prepared statements run many
 * times, parameters are bound, rows stream back, and result sets count rows read ahead. SetUp
 * creates the ITEM table through the TempDatabase's connection before each test body runs. Inserts
 * go either through Connection::execute or through a prepared statement run inside a transaction
 * from begin(). Data written in a transaction is read back with conn().query only after commit().
 * Every ResultSet accessor is used only after next() has returned true.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/script.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

namespace tcerj::db {
namespace {

// Each test gets its own TempDatabase, so the ITEM table is always created in an empty file.
class DbStatements : public ::testing::Test {
protected:
    // OBS is a text blob, so long values go through blob handling rather than the 30-character
    // VARCHAR limit that NOME has.
    void SetUp() override {
        conn().execute("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), "
                       "VALOR NUMERIC(15,2), OBS BLOB SUB_TYPE TEXT)");
    }
    Connection& conn() { return db_.connection(); }
    test::TempDatabase db_;
};

TEST_F(DbStatements, PreparedOnceExecutedManyTimes) {
    auto insert = conn().prepare("INSERT INTO ITEM (ID, NOME, VALOR, OBS) VALUES (?, ?, ?, ?)");
    EXPECT_EQ(insert.paramCount(), 4u);
    // All 2000 inserts share one transaction, and none of them can be seen by the later
    // conn().query until commit() runs.
    auto tx = conn().begin();
    for (int i = 1; i <= 2000; ++i) {
        // Texts of growing length and NULLs between values exercise the message layout.
        const std::string name = "Item nº " + std::string(static_cast<std::size_t>(i % 20), 'x');
        // NOME is NULL when i is a multiple of 7 and OBS is NULL when i is a multiple of 3. VALOR
        // in cents runs from 101 - 50000 = -49899 (-498.99) at i = 1 up to 202000 - 50000 = 152000
        // (1520.00) at i = 2000. OBS grows to 2000 characters.
        insert.execute(
            tx, {i, i % 7 == 0 ? Param() : Param(name), Decimal::fromScaled(i * 101 - 50000, 2),
                 i % 3 == 0 ? Param() : Param(std::string(static_cast<std::size_t>(i), 'm'))});
    }
    tx.commit();

    // COUNT(NOME) skips the NULL names, which is why it differs from COUNT(*).
    auto sum = conn().query("SELECT COUNT(*), SUM(VALOR), COUNT(NOME), SUM(CHAR_LENGTH(OBS)) "
                            "FROM ITEM");
    ASSERT_TRUE(sum.next());
    EXPECT_EQ(sum.integer(0), 2000);
    // sum of (101 i - 50000) cents for i = 1..2000
    EXPECT_EQ(*sum.decimal(1), Decimal::fromScaled(101LL * 2000 * 2001 / 2 - 50000LL * 2000, 2));
    // 2000 / 7 = 285 rows have a NULL name, so 1715 names are counted.
    EXPECT_EQ(sum.integer(2), 2000 - 2000 / 7);
}

// The same prepared SELECT is queried with different parameters, in two separate read-only
// transactions.
TEST_F(DbStatements, QueryStatementReusedWithOtherParametersAndTransactions) {
    for (int i = 1; i <= 5; ++i)
        conn().execute("INSERT INTO ITEM (ID, NOME) VALUES (?, ?)", {i, "n" + std::to_string(i)});
    auto byId = conn().prepare("SELECT NOME FROM ITEM WHERE ID = ?");
    // Column descriptions are available right after prepare, before any execution.
    ASSERT_EQ(byId.columns().size(), 1u);
    EXPECT_EQ(byId.columns()[0].alias, "NOME");
    for (int round = 0; round < 2; ++round) {
        auto tx = conn().begin(TransactionMode::ReadOnly);
        for (int i = 5; i >= 1; --i) {
            auto rs = byId.query(tx, {i});
            ASSERT_TRUE(rs.next());
            EXPECT_EQ(rs.text(0), "n" + std::to_string(i));
            // A second next() returning false shows that each execution yields only its own single
            // row, with nothing carried over from the previous cursor on the same statement.
            EXPECT_FALSE(rs.next());
        }
        // The commit ends this round's transaction, so the next round starts a new one and reuses
        // the same prepared statement.
        tx.commit();
    }
}

TEST_F(DbStatements, RowsStreamOneAtATime) {
    auto tx = conn().begin();
    auto insert = conn().prepare("INSERT INTO ITEM (ID) VALUES (?)");
    for (int i = 1; i <= 5000; ++i)
        insert.execute(tx, {i});
    tx.commit();
    auto rs = conn().query("SELECT ID FROM ITEM ORDER BY ID");
    // Each row must be exactly one greater than the last, which proves that ORDER BY ID comes back
    // complete and in sequence.
    std::int64_t expected = 0;
    while (rs.next())
        ASSERT_EQ(rs.integer(0), ++expected);
    EXPECT_EQ(expected, 5000);
    // Calling next() again after the end stays false rather than throwing.
    EXPECT_FALSE(rs.next());
}

// Reading ahead counts a query that fits the budget and loses nothing when it does not: every
// row, its NULLs and its blob come back in order either way.
TEST_F(DbStatements, RowsReadAheadAreCountedAndStillReturnedInOrder) {
    auto tx = conn().begin();
    auto insert = conn().prepare("INSERT INTO ITEM (ID, NOME, OBS) VALUES (?, ?, ?)");
    for (int i = 1; i <= 300; ++i)
        insert.execute(tx, {i, i % 2 ? Param("n" + std::to_string(i)) : Param(),
                            Param(std::string(static_cast<std::size_t>(i), 'b'))});
    tx.commit();
    const std::string sql = "SELECT ID, NOME, OBS FROM ITEM WHERE ID <= ? ORDER BY ID";
    // The lambda checks rows firstId through count. NOME must be NULL on even ids, and OBS must be
    // id copies of 'b'. Past the last row, next() must return false twice.
    auto expectAll = [](ResultSet& rs, int count, int firstId) {
        for (int id = firstId; id <= count; ++id) {
            ASSERT_TRUE(rs.next()) << id;
            ASSERT_EQ(rs.integer(0), id);
            ASSERT_EQ(rs.text(1),
                      id % 2 ? std::optional<std::string>("n" + std::to_string(id)) : std::nullopt);
            ASSERT_EQ(rs.text(2), std::string(static_cast<std::size_t>(id), 'b'));
        }
        EXPECT_FALSE(rs.next());
        EXPECT_FALSE(rs.next());
    };
    {
        auto rs = conn().query(sql, {300});
        // With a budget of 1 << 20 = 1,048,576, all 300 rows fit, so the exact count is returned.
        EXPECT_EQ(rs.rowsLeftWithin(std::size_t{1} << 20), 300u);
        expectAll(rs, 300, 1);
    }
    {
        auto rs = conn().query(sql, {300});
        // Even when the count does not fit the budget, the rows that were read ahead must still be
        // handed out afterwards.
        EXPECT_EQ(rs.rowsLeftWithin(2000), std::nullopt); // a few rows only
        expectAll(rs, 300, 1);
    }
    {
        auto rs = conn().query(sql, {300});
        ASSERT_TRUE(rs.next());
        ASSERT_TRUE(rs.next());
        // Row 1 has been passed and row 2 is current, so 300 - 1 = 299 rows remain, counting row
        // 2.
        EXPECT_EQ(rs.rowsLeftWithin(std::size_t{1} << 20), 299u); // the current row counts
        EXPECT_EQ(rs.integer(0), 2);
        expectAll(rs, 300, 3);
    }
    // A parameter of 0 matches no row, so the count is 0 even before next() is called.
    auto none = conn().query(sql, {0});
    EXPECT_EQ(none.rowsLeftWithin(std::size_t{1} << 20), 0u);
    EXPECT_FALSE(none.next());
}

TEST_F(DbStatements, ResultSetLeftOpenCommitsItsOwnTransaction) {
    conn().execute("INSERT INTO ITEM (ID) VALUES (1)");
    conn().execute("INSERT INTO ITEM (ID) VALUES (2)");
    {
        // A query without a transaction runs in one of its own; leaving this scope with rows
        // unread must still end it.
        auto rs = conn().query("SELECT ID FROM ITEM");
        ASSERT_TRUE(rs.next()); // abandoned after one row
    }
    // Nothing is left pending: a DDL change needs no other transaction using the table.
    conn().execute("ALTER TABLE ITEM ADD EXTRA INTEGER");
    // EXTRA is NULL in both existing rows, so COUNT(EXTRA) is 0.
    auto rs = conn().query("SELECT COUNT(EXTRA) FROM ITEM");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(0), 0);
}

TEST_F(DbStatements, ReturningAndExecuteProcedureGiveOneRow) {
    // SET TERM switches the terminator to ^ so that the ; inside the procedure body does not end
    // the CREATE PROCEDURE statement early.
    runScript(conn(), "CREATE GENERATOR G;\n"
                      "SET TERM ^ ;\n"
                      "CREATE PROCEDURE DOBRO (X NUMERIC(15,2)) RETURNS (Y NUMERIC(15,2)) AS\n"
                      "BEGIN Y = X * 2; END^\n"
                      "SET TERM ; ^\n");
    auto tx = conn().begin();
    // GEN_ID on the just-created generator G returns 1, which the ID check below expects.
    // RETURNING makes the INSERT produce a single row.
    auto ret = tx.query("INSERT INTO ITEM (ID, NOME) VALUES (GEN_ID(G, 1), ?) RETURNING ID, NOME",
                        {"Ação"});
    ASSERT_TRUE(ret.next());
    EXPECT_EQ(ret.integer("ID"), 1);
    EXPECT_EQ(ret.text("NOME"), "Ação");
    EXPECT_FALSE(ret.next());

    // -123.45 doubled by DOBRO gives -246.90, which is -24690 at scale 2.
    auto proc = tx.query("EXECUTE PROCEDURE DOBRO(?)", {Decimal::fromScaled(-12345, 2)});
    ASSERT_TRUE(proc.next());
    EXPECT_EQ(*proc.decimal("Y"), Decimal::fromScaled(-24690, 2));
    EXPECT_FALSE(proc.next());

    // A statement that returns nothing still gives a result set, and that result set simply has no
    // rows.
    auto none = tx.query("UPDATE ITEM SET NOME = 'x' WHERE ID = 1");
    EXPECT_FALSE(none.next());
    tx.commit();
}

TEST_F(DbStatements, AffectedRowCounts) {
    // Rows 1 to 4 get VALOR equal to their ID.
    for (int i = 1; i <= 4; ++i)
        conn().execute("INSERT INTO ITEM (ID, VALOR) VALUES (?, ?)", {i, i});
    // Only IDs 3 and 4 are greater than 2, so 2 rows are updated, each by 0.5.
    EXPECT_EQ(conn().execute("UPDATE ITEM SET VALOR = VALOR + ? WHERE ID > ?",
                             {Decimal::fromScaled(5, 1), 2}),
              2u);
    // Deleting an ID that does not exist reports 0 rows, not an error.
    EXPECT_EQ(conn().execute("DELETE FROM ITEM WHERE ID = ?", {99}), 0u);
}

// Firebird needs a CAST where an expression alone cannot tell a parameter's type.
TEST_F(DbStatements, ParametersInExpressions) {
    conn().execute("INSERT INTO ITEM (ID, NOME, VALOR) VALUES (1, 'abc', 10)");
    // The four parameters are bound in order. The text is appended to 'abc'. VALOR 10 is
    // multiplied by 1.5. The date passes through COALESCE unchanged. 'a%' selects the one row.
    auto rs = conn().query("SELECT NOME || CAST(? AS VARCHAR(10)) AS JUNTO, "
                           "VALOR * CAST(? AS NUMERIC(9,1)) AS VEZES, "
                           "COALESCE(NULL, CAST(? AS DATE)) AS DATA_ FROM ITEM WHERE NOME LIKE ?",
                           {"-ção", Decimal::fromScaled(15, 1), Date{2018, 3, 31}, "a%"});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text("JUNTO"), "abc-ção");
    // 10 * 1.5 = 15. The expected value is written at scale 3, the sum of the operand scales 2 and
    // 1.
    EXPECT_EQ(*rs.decimal("VEZES"), Decimal::fromScaled(15000, 3));
    EXPECT_EQ(rs.date("DATA_"), (Date{2018, 3, 31}));
}

TEST_F(DbStatements, TooLongTextIsRefusedWithItsRealLength) {
    try {
        // NOME is VARCHAR(30), so 31 characters must be refused; FAIL() is reached only if nothing
        // is thrown.
        conn().execute("INSERT INTO ITEM (ID, NOME) VALUES (1, ?)", {std::string(31, 'a')});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasGdsCode(gds::stringTruncation)) << e.what();
        EXPECT_NE(std::string(e.what()).find("expected length 30, actual 31"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace tcerj::db
