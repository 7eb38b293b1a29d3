// The reconciliation register on a real server, two workstations writing the same entity's
// numbers at the same moment: generations of two months, a renumbering against a generation,
// and two entities side by side. Whatever the order the server gives them, no entity ends with
// a SEQUENCIAL twice, no regularisation points at a row of another entity or at no row, and no
// workstation fails because the other held the entity: it waits for its turn.
#include "db/connection.h"
#include "db/result_set.h"
#include "db/transaction.h"
#include "registers/reconciliation_register.h"
#include "registers/tce_account.h"
#include "tests/support/firebird_server.h"
#include "tests/support/server_installation.h"
#include "tests/support/temp_folder.h"

#include <barrier>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tcerj::test {
namespace {

using namespace std::chrono_literals;
using registers::RegisterOutcome;

[[maybe_unused]] ::testing::Environment* const serverEnvironment =
    ::testing::AddGlobalTestEnvironment(new FirebirdServerEnvironment);

// Two workstations on one trial installation reached through the test server, each with the
// register of its own session, and the chart every generation resolves accounts with.
class ReconciliationRace : public ::testing::Test {
protected:
    void SetUp() override {
        TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
        inst_.emplace(ServerInstallation::make(folder_.path()));
        stations_ = inst_->openSessions(2);
        ASSERT_EQ(stations_.size(), 2u);
        const std::string prefix = FirebirdTestServer::instance().connectionPrefix();
        for (auto& s : stations_) {
            ASSERT_TRUE(s.connection().database().starts_with(prefix));
            registers_.emplace_back(s.connection(), s.fiscalYear());
        }
        chart_.emplace(
            registers::CourtChart::load(stations_[0].dataFolder(), stations_[0].fiscalYear()));
        // Start from no register at all (the trial installation may come with some) and with
        // every month open in the ledgers, so that each month can be generated again.
        for (const char* table : {"REGULARIZACAO_RJ", "CONCILIACAO_RJ"})
            connection(0).execute(std::string("DELETE FROM ") + table);
        connection(0).execute("UPDATE TABEMPRESA SET TRAVADIARIO = NULL");
    }

    db::Connection& connection(int i) {
        return stations_[static_cast<std::size_t>(i)].connection();
    }
    registers::ReconciliationRegister& station(int i) {
        return registers_[static_cast<std::size_t>(i)];
    }
    const registers::CourtChart& chart() const { return *chart_; }

    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        auto rs = connection(0).query(sql, params);
        return rs.next() ? rs.integer(0).value_or(0) : 0;
    }

    // "entity/number x count" for every number (> 0) an entity holds more than once.
    std::vector<std::string> duplicateNumbers() {
        std::vector<std::string> found;
        auto rs = connection(0).query(
            "SELECT EMPRESA, SEQUENCIAL, COUNT(*) FROM CONCILIACAO_RJ WHERE SEQUENCIAL > 0 "
            "GROUP BY EMPRESA, SEQUENCIAL HAVING COUNT(*) > 1");
        while (rs.next())
            found.push_back(std::to_string(rs.integer(0).value_or(0)) + "/" +
                            std::to_string(rs.integer(1).value_or(0)) + " x" +
                            std::to_string(rs.integer(2).value_or(0)));
        return found;
    }

    // Regularisations linked to a number no reconciliation row of their own entity holds:
    // "entity origin/record -> number (month)".
    std::vector<std::string> brokenLinks() {
        std::vector<std::string> found;
        auto rs = connection(0).query(
            "SELECT R.EMPRESA, R.ORIGEM, R.REG_ORIGEM, R.SEQ_CONCILIA, "
            "EXTRACT(MONTH FROM R.DATAREF) FROM REGULARIZACAO_RJ R "
            "WHERE R.SEQ_CONCILIA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CONCILIACAO_RJ C "
            "WHERE C.EMPRESA = R.EMPRESA AND C.SEQUENCIAL = R.SEQ_CONCILIA)");
        while (rs.next())
            found.push_back(std::to_string(rs.integer(0).value_or(0)) + " " +
                            rs.textTrimmed(1).value_or("") + "/" +
                            std::to_string(rs.integer(2).value_or(0)) + " -> " +
                            std::to_string(rs.integer(3).value_or(0)) + " (mes " +
                            std::to_string(rs.integer(4).value_or(0)) + ")");
        return found;
    }

    std::int64_t linkedRegularisations(int entity) {
        return count("SELECT COUNT(*) FROM REGULARIZACAO_RJ WHERE EMPRESA = ? AND SEQ_CONCILIA "
                     "IS NOT NULL",
                     {entity});
    }

    void generateBoth(int s, int entity, int month) {
        const auto rec = station(s).generateReconciliation(chart(), entity, month, false);
        ASSERT_TRUE(rec.ok) << rec.fullText();
        const auto reg = station(s).generateRegularisation(chart(), entity, month, false);
        ASSERT_TRUE(reg.ok) << reg.fullText();
    }

    TempFolder folder_{"tcerj-servidor-conciliacao-"};
    std::optional<ServerInstallation> inst_;
    std::vector<Session> stations_;
    std::vector<registers::ReconciliationRegister> registers_;
    std::optional<registers::CourtChart> chart_;
};

// Runs the two jobs on two threads released together, and answers what each gave.
template <class A, class B> auto atTheSameTime(A first, B second) {
    std::barrier start(2);
    auto a = std::async(std::launch::async, [&] {
        start.arrive_and_wait();
        return first();
    });
    auto b = std::async(std::launch::async, [&] {
        start.arrive_and_wait();
        return second();
    });
    // A job that never ends is a deadlock: fail instead of hanging the suite.
    EXPECT_EQ(a.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(b.wait_for(60s), std::future_status::ready);
    return std::pair(a.get(), b.get());
}

TEST_F(ReconciliationRace, TwoWorkstationsGeneratingMonthsOfOneEntityNeverShareANumber) {
    // Months the trial data gives items for, so that every generation hands out numbers;
    // entity 0 is "every entity", which takes entity 1's turn as well.
    const struct {
        int firstEntity;
        int firstMonth;
        int secondEntity;
        int secondMonth;
    } rounds[] = {{1, 2, 1, 3}, {1, 3, 1, 2}, {1, 2, 1, 2}, {1, 1, 1, 3}, {0, 3, 1, 2}};
    for (const auto& round : rounds) {
        SCOPED_TRACE("entidade " + std::to_string(round.firstEntity) + " mês " +
                     std::to_string(round.firstMonth) + ", entidade " +
                     std::to_string(round.secondEntity) + " mês " +
                     std::to_string(round.secondMonth));
        const auto [a, b] = atTheSameTime(
            [&] {
                return station(0).generateReconciliation(chart(), round.firstEntity,
                                                         round.firstMonth, false);
            },
            [&] {
                return station(1).generateReconciliation(chart(), round.secondEntity,
                                                         round.secondMonth, false);
            });
        // Both went through: one waited for the other, none failed on the other's lock.
        EXPECT_TRUE(a.ok) << a.fullText();
        EXPECT_TRUE(b.ok) << b.fullText();
        EXPECT_GT(a.rows, 0u);
        EXPECT_GT(b.rows, 0u);
        EXPECT_EQ(duplicateNumbers(), std::vector<std::string>{});
    }
    EXPECT_GT(count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 1 AND SEQUENCIAL > 0"), 0);
}

TEST_F(ReconciliationRace, ARenumberingRacingAGenerationKeepsNumbersAndLinksInTheirEntity) {
    for (const int month : {2, 3})
        generateBoth(0, 1, month);
    generateBoth(0, 2, 2);
    ASSERT_GT(linkedRegularisations(1), 0) << "nothing to follow the renumbering";
    ASSERT_EQ(brokenLinks(), std::vector<std::string>{});

    // Each round: the second workstation moves February's numbers of entity 1 far up while
    // the first regenerates March (both tabs) or February's regularisations, which link to the
    // numbers being moved.
    const struct {
        int month;
        std::int64_t offset;
    } rounds[] = {{3, 1000}, {2, 2000}, {3, 3000}};
    for (const auto& round : rounds) {
        SCOPED_TRACE("mes " + std::to_string(round.month));
        const auto february = station(1).load(1, 2);
        std::vector<registers::Renumbering> moves;
        for (const auto& r : february.reconciliation)
            if (r.sequencial.value_or(0) > 0)
                moves.push_back({r, *r.sequencial + round.offset});
        ASSERT_FALSE(moves.empty());
        const auto [renumbering, generation] = atTheSameTime(
            [&] { return station(1).saveEdits(1, 2, moves, {}); },
            [&] {
                std::vector<RegisterOutcome> outcomes;
                if (round.month != 2)
                    outcomes.push_back(
                        station(0).generateReconciliation(chart(), 1, round.month, false));
                outcomes.push_back(
                    station(0).generateRegularisation(chart(), 1, round.month, false));
                return outcomes;
            });
        EXPECT_TRUE(renumbering.ok) << renumbering.fullText();
        for (const auto& g : generation)
            EXPECT_TRUE(g.ok) << g.fullText();
        EXPECT_EQ(duplicateNumbers(), std::vector<std::string>{});
        EXPECT_EQ(brokenLinks(), std::vector<std::string>{});
        // February holds exactly the moved numbers; the other entity's rows did not move.
        std::multiset<std::int64_t> expected;
        for (const auto& m : moves)
            expected.insert(m.sequencial);
        std::multiset<std::int64_t> after;
        for (const auto& r : station(0).load(1, 2).reconciliation)
            if (r.sequencial.value_or(0) > 0)
                after.insert(*r.sequencial);
        EXPECT_EQ(after, expected);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 2 AND SEQUENCIAL > "
                        "1000"),
                  0);
    }
    EXPECT_GT(linkedRegularisations(1), 0);
}

TEST_F(ReconciliationRace, TwoEntitiesGenerateSideBySide) {
    // While one workstation holds entity 1 (as a generation of it does), entity 2 is not kept
    // waiting.
    {
        db::Transaction holding = connection(0).begin();
        {
            auto rs = holding.query("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = 1 WITH LOCK");
            ASSERT_TRUE(rs.next());
        }
        auto other = std::async(std::launch::async, [&] {
            return station(1).generateReconciliation(chart(), 2, 3, false);
        });
        ASSERT_EQ(other.wait_for(15s), std::future_status::ready)
            << "entity 2 waited for the workstation holding entity 1";
        const auto outcome = other.get();
        EXPECT_TRUE(outcome.ok) << outcome.fullText();
        EXPECT_GT(outcome.rows, 0u);
        holding.commit();
    }
    // Both at once, each tab in turn.
    const auto [first, second] = atTheSameTime(
        [&] {
            return std::pair(station(0).generateReconciliation(chart(), 1, 3, false),
                             station(0).generateRegularisation(chart(), 1, 3, false));
        },
        [&] {
            return std::pair(station(1).generateReconciliation(chart(), 2, 2, false),
                             station(1).generateRegularisation(chart(), 2, 2, false));
        });
    for (const auto* o : {&first.first, &first.second, &second.first, &second.second})
        EXPECT_TRUE(o->ok) << o->fullText();
    EXPECT_GT(first.first.rows, 0u);
    EXPECT_GT(second.first.rows, 0u);
    EXPECT_EQ(duplicateNumbers(), std::vector<std::string>{});
    EXPECT_EQ(brokenLinks(), std::vector<std::string>{});

    // "Every entity" takes each entity's turn in the same order as everyone else, so it and a
    // generation of one entity never wait for each other in a circle. Both replace March of
    // entity 2: whichever goes last, its regularisations follow its own numbers.
    const auto [all, one] = atTheSameTime(
        [&] {
            return std::pair(station(0).generateReconciliation(chart(), 0, 3, false),
                             station(0).generateRegularisation(chart(), 0, 3, false));
        },
        [&] {
            return std::pair(station(1).generateReconciliation(chart(), 2, 3, false),
                             station(1).generateRegularisation(chart(), 2, 3, false));
        });
    for (const auto* o : {&all.first, &all.second, &one.first, &one.second})
        EXPECT_TRUE(o->ok) << o->fullText();
    EXPECT_EQ(duplicateNumbers(), std::vector<std::string>{});
    EXPECT_EQ(brokenLinks(), std::vector<std::string>{});
}

} // namespace
} // namespace tcerj::test
