// A second connection waits for a row lock held by the first instead of failing.
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"
#include "db_test_support.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace tcerj::db {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(DbLocking, SecondWriterWaitsForTheFirstToCommitThenSucceeds) {
    test::TempDatabase db;
    db.connection().execute("CREATE TABLE SALDO (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
    db.connection().execute("INSERT INTO SALDO VALUES (1, 0)");

    constexpr auto kHold = 800ms;
    std::promise<void> locked;
    std::promise<void> release;
    Clock::time_point committedAt;

    // Thread A changes the row and keeps the transaction open until told to commit.
    std::thread a([&] {
        Connection conn = Connection::open(db.params());
        Transaction tx = conn.begin();
        tx.execute("UPDATE SALDO SET V = V + 1 WHERE ID = 1");
        locked.set_value();
        release.get_future().wait();
        committedAt = Clock::now();
        tx.commit();
    });
    locked.get_future().wait();

    // Thread B's update of the same row must block until A commits.
    auto b = std::async(std::launch::async, [&] {
        Connection conn = Connection::open(db.params());
        Transaction tx = conn.begin();
        const auto start = Clock::now();
        const auto rows = tx.execute("UPDATE SALDO SET V = V + 10 WHERE ID = 1");
        const auto end = Clock::now();
        tx.commit();
        return std::make_tuple(rows, start, end);
    });
    std::this_thread::sleep_for(kHold);
    EXPECT_EQ(b.wait_for(0s), std::future_status::timeout) << "B did not wait for the lock";
    release.set_value();
    a.join();

    const auto [rows, start, end] = b.get(); // rethrows if B failed
    EXPECT_EQ(rows, 1u);
    EXPECT_GE(end - start, kHold - 100ms);
    EXPECT_GE(end, committedAt);

    // B updated the version A committed: both changes are there.
    auto rs = db.connection().query("SELECT V FROM SALDO WHERE ID = 1");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(0), 11);
}

TEST(DbLocking, ReadersSeeOnlyCommittedRowsWithoutWaiting) {
    test::TempDatabase db;
    db.connection().execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))");
    db.connection().execute("INSERT INTO T VALUES (1, 'antes')");
    Connection other = Connection::open(db.params());
    Transaction writer = other.begin();
    writer.execute("UPDATE T SET V = 'depois' WHERE ID = 1");

    const auto start = Clock::now();
    auto rs = db.connection().query("SELECT V FROM T");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(0), "antes");
    rs.close();
    EXPECT_LT(Clock::now() - start, 2s);

    writer.commit();
    auto after = db.connection().query("SELECT V FROM T");
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.text(0), "depois");
}

} // namespace
} // namespace tcerj::db
