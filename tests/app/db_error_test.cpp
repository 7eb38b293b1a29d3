// Failures carry the database's own text and codes, which the error translation relies on.
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

namespace tcerj::db {
namespace {

// Each test gets its own temporary database with a parent table holding row 1 and a child table
// whose foreign key points to it. The cases can then break the primary key, foreign key, not-null
// and length rules.
class DbErrors : public ::testing::Test {
protected:
    void SetUp() override {
        conn().execute("CREATE TABLE PAI (ID INTEGER NOT NULL, NOME VARCHAR(20), "
                       "CONSTRAINT PK_PAI PRIMARY KEY (ID))");
        conn().execute("CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER, "
                       "CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID))");
        conn().execute("INSERT INTO PAI VALUES (1, 'Conceição')");
    }
    Connection& conn() { return db_.connection(); }

    // Runs sql expecting it to fail and returns the database error. If it succeeds, the test is
    // marked failed and layerError("") is returned so the caller still receives a DbError.
    DbError failureOf(const std::string& sql, const Params& params = {}) {
        try {
            conn().execute(sql, params);
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "no failure from " << sql;
        return layerError("");
    }

    test::TempDatabase db_;
};

struct ErrorCase {
    const char* name;
    const char* sql;
    std::vector<const char*> texts; // must all appear in the message, in this order
    int sqlCode;
    std::intptr_t gdsCode;
};

// For each case, the pieces of text must appear in order, dbMessage must equal the full message,
// the SQLCODE and GDS code must match, and the SQLSTATE must have five characters.
TEST_F(DbErrors, DatabaseMessagesAndCodes) {
    const ErrorCase cases[] = {
        {"primary key",
         "INSERT INTO PAI VALUES (1, 'x')",
         {"violation of PRIMARY or UNIQUE KEY constraint \"PK_PAI\" on table \"PAI\"",
          "\n-Problematic key value is (\"ID\" = 1)"},
         -803,
         gds::uniqueKeyViolation},
        {"foreign key",
         "INSERT INTO FILHO VALUES (1, 99)",
         {"violation of FOREIGN KEY constraint \"FK_FILHO_PAI\" on table \"FILHO\""},
         -530,
         gds::foreignKey},
        {"unknown column",
         "UPDATE PAI SET NADA = 1",
         {"Dynamic SQL Error", "\n-Column unknown", "\n-NADA"},
         -206,
         gds::dsqlError},
        {"unknown table",
         "SELECT * FROM NENHUMA",
         {"Dynamic SQL Error", "\n-Table unknown", "\n-NENHUMA"},
         -204,
         gds::dsqlError},
        {"not null",
         "INSERT INTO PAI (ID) VALUES (NULL)",
         {"validation error for column \"PAI\".\"ID\", value \"*** null ***\""},
         -625,
         gds::notValid},
        {"string too long",
         "INSERT INTO PAI VALUES (5, 'um texto bem maior que vinte')",
         {"arithmetic exception, numeric overflow, or string truncation",
          "string right truncation"},
         -802,
         gds::arithExcept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DbError e = failureOf(c.sql);
        const std::string what = e.what();
        std::size_t pos = 0;
        for (const char* text : c.texts) {
            const auto found = what.find(text, pos);
            EXPECT_NE(found, std::string::npos) << "missing: " << text << "\nin: " << what;
            // The search resumes where the last piece was found, which enforces the order. A
            // missing piece leaves pos where it was.
            if (found != std::string::npos)
                pos = found;
        }
        EXPECT_EQ(e.dbMessage(), what);
        EXPECT_EQ(e.sqlCode(), c.sqlCode);
        EXPECT_EQ(e.gdsCode(), c.gdsCode);
        EXPECT_EQ(e.sqlState().size(), 5u);
    }
}

// The duplicate accented key must come back in the message as readable text, not as raw bytes.
TEST_F(DbErrors, AccentedKeyValueInTheMessageComesBackReadable) {
    conn().execute("CREATE TABLE U (NOME VARCHAR(20) NOT NULL PRIMARY KEY)");
    conn().execute("INSERT INTO U VALUES (?)", {"Conceição"});
    const DbError e = failureOf("INSERT INTO U VALUES (?)", {"Conceição"});
    EXPECT_NE(std::string(e.what()).find("\"NOME\" = 'Conceição'"), std::string::npos) << e.what();
}

TEST_F(DbErrors, FailedSaveLeavesNothingBehind) {
    {
        // The first insert succeeds and the second hits the primary key, so only row 1 may remain
        // after the scope.
        auto tx = conn().begin();
        tx.execute("INSERT INTO PAI VALUES (2, 'dois')");
        EXPECT_THROW(tx.execute("INSERT INTO PAI VALUES (1, 'repetido')"), DbError);
        // Leaving the scope without commit: the guard rolls back.
    }
    auto rs = conn().query("SELECT COUNT(*) FROM PAI");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(0), 1);
}

// After rollback the transaction is inactive and refuses both execute and commit. A new
// transaction is needed, and its commit leaves rows 1 and 3.
TEST_F(DbErrors, ExplicitRollbackAndCommit) {
    auto tx = conn().begin();
    tx.execute("INSERT INTO PAI VALUES (2, 'dois')");
    tx.rollback();
    EXPECT_FALSE(tx.isActive());
    EXPECT_THROW(tx.execute("INSERT INTO PAI VALUES (3, 'três')"), DbError);
    EXPECT_THROW(tx.commit(), DbError);

    auto tx2 = conn().begin();
    tx2.execute("INSERT INTO PAI VALUES (3, 'três')");
    tx2.commit();
    auto rs = conn().query("SELECT LIST(ID) FROM (SELECT ID FROM PAI ORDER BY ID)");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(0), "1,3");
}

// The message names the file in Portuguese and carries the system's reason without the password.
// dbMessage holds only the database's own text, without the Portuguese prefix.
TEST_F(DbErrors, OpeningAMissingDatabaseNamesItAndNotThePassword) {
    const std::string missing = (db_.folder() / "NAO_EXISTE.FDB").string();
    try {
        Connection::open({missing, "KWRZEPH8", "senha-secreta", "RoleName"});
        FAIL();
    } catch (const DbError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Não foi possível abrir o banco de dados \"" + missing + "\""),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("No such file or directory"), std::string::npos) << what;
        EXPECT_EQ(what.find("senha-secreta"), std::string::npos);
        EXPECT_EQ(e.dbMessage().find("Não foi possível"), std::string::npos);
    }
}

TEST_F(DbErrors, CreatingOverAnExistingFileIsRefused) {
    // Creating at the existing database's path throws, and the existing data stays readable.
    EXPECT_THROW(Connection::create(db_.params()), DbError);
    auto rs = conn().query("SELECT COUNT(*) FROM PAI");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(0), 1);
}

TEST_F(DbErrors, WrongNumberOfParameters) {
    // Two markers but only one value.
    EXPECT_THROW(conn().execute("INSERT INTO PAI VALUES (?, ?)", {1}), DbError);
}

// Closing the connection ends the open transaction. Both the prepared statement and the connection
// then throw DbError.
TEST_F(DbErrors, ClosedConnectionFailsCleanly) {
    auto stmt = conn().prepare("SELECT ID FROM PAI");
    auto tx = conn().begin();
    conn().close();
    EXPECT_FALSE(conn().isOpen());
    EXPECT_FALSE(tx.isActive());
    EXPECT_THROW(stmt.query(tx), DbError);
    EXPECT_THROW(conn().execute("SELECT 1 FROM RDB$DATABASE"), DbError);
}

} // namespace
} // namespace tcerj::db
