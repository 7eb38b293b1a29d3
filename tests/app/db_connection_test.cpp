/*
 * Checks that a fresh temporary database uses SQL dialect 3 with the WIN1252 character set, and
 * that the client attachment is on WIN1252 too, by reading the monitoring and system tables.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

namespace tcerj::db {
namespace {

TEST(DbConnection, CreatesWin1252DialectThreeDatabase) {
    test::TempDatabase db;
    auto rs = db.connection().query(
        "SELECT MON$SQL_DIALECT, TRIM(CS.RDB$CHARACTER_SET_NAME) AS CS, "
        "(SELECT MON$CHARACTER_SET_ID FROM MON$ATTACHMENTS "
        " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION) AS CLIENT "
        "FROM MON$DATABASE CROSS JOIN RDB$DATABASE D "
        "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_NAME = D.RDB$CHARACTER_SET_NAME");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(0), 3);
    EXPECT_EQ(rs.text("cs"), "WIN1252");
    EXPECT_EQ(rs.integer("CLIENT"), 53); // WIN1252
    // The query yields exactly one row.
    EXPECT_FALSE(rs.next());
}

} // namespace
} // namespace tcerj::db
