// Two workstations on one database file: generations of one entity take turns on the
// entity's row, so no number is handed out twice.
#include "db/result_set.h"
#include "db/transaction.h"
#include "register_db_support.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace tcerj::test {
namespace {

using namespace std::chrono_literals;

// The second connection holds entity 1's TABEMPRESA row WITH LOCK inside an open transaction, so
// the generation thread must block on it.
TEST(RegisterWorkstations, AGenerationWaitsForTheWorkstationHoldingTheEntity) {
    RegisterDatabase d;
    auto other = d.openOther();
    auto holding = other.begin();
    {
        auto rs = holding.query("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = 1 WITH LOCK");
        ASSERT_TRUE(rs.next());
    }
    std::atomic<bool> finished = false;
    auto generation = std::async(std::launch::async, [&] {
        auto outcome = d.reg().generateReconciliation(d.chart(), 1, 3, false);
        finished = true;
        return outcome;
    });
    // After 700 ms the generation must still be waiting, not finished.
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(finished.load());
    // What the other workstation wrote before letting go is seen by the waiting one.
    holding.execute("INSERT INTO CONCILIACAO_RJ (SEQUENCIAL, EMPRESA, TIPO, DATAREF) VALUES "
                    "(50, 1, '1', ?)",
                    {day(30, 4)});
    holding.commit();
    const auto outcome = generation.get();
    EXPECT_TRUE(outcome.ok) << outcome.fullText();
    EXPECT_EQ(d.sequences(1, "AND DATAREF = '2018-03-31'").front(), 51);
}

// Two registers on separate connections generate entity 1 at the same time, four rounds each, and
// stop at the first failure.
TEST(RegisterWorkstations, TwoWorkstationsGeneratingOneEntityNeverShareANumber) {
    RegisterDatabase d;
    auto second = d.openOther();
    registers::ReconciliationRegister secondRegister(second, "2018");
    const auto chart = RegisterDatabase::testChart();
    auto run = [&](registers::ReconciliationRegister& reg, std::vector<int> months) {
        for (int round = 0; round < 4; ++round)
            for (const int month : months)
                if (!reg.generateReconciliation(chart, 1, month, false).ok)
                    return false;
        return true;
    };
    auto a = std::async(std::launch::async, [&] { return run(d.reg(), {2, 3}); });
    auto b = std::async(std::launch::async, [&] { return run(secondRegister, {3, 2, 1}); });
    EXPECT_TRUE(a.get());
    EXPECT_TRUE(b.get());
    const auto numbers = d.sequences(1);
    EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), numbers.size());
    // A regeneration replaces its month's rows instead of adding to them. The total is therefore
    // one March (7), one February (3) and one January (2), whatever the interleaving.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 1"), 7 + 3 + 2);
}

TEST(RegisterWorkstations, ARenumberingAndAGenerationTakeTurns) {
    RegisterDatabase d;
    ASSERT_TRUE(d.reg().generateReconciliation(d.chart(), 1, 2, false).ok);
    auto second = d.openOther();
    registers::ReconciliationRegister secondRegister(second, "2018");
    const auto february = secondRegister.load(1, 2);
    // Every February item with a nonzero number is moved up by 100. The balance row, and any row
    // without a number, stays as it is.
    std::vector<registers::Renumbering> moves;
    for (const auto& r : february.reconciliation)
        if (r.sequencial.value_or(0) != 0)
            moves.push_back({r, *r.sequencial + 100});
    // The renumbering through saveEdits runs on the second connection while March is generated on
    // the first. Both must succeed and leave no number repeated.
    auto renumbering =
        std::async(std::launch::async, [&] { return secondRegister.saveEdits(1, 2, moves, {}); });
    auto generation = std::async(
        std::launch::async, [&] { return d.reg().generateReconciliation(d.chart(), 1, 3, false); });
    EXPECT_TRUE(renumbering.get().ok);
    EXPECT_TRUE(generation.get().ok);
    const auto numbers = d.sequences(1);
    EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), numbers.size());
}

} // namespace
} // namespace tcerj::test
