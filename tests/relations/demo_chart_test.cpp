// The trial installation's chart carries every case the chart relationship deals with, and
// the automatic relationship followed by the installation's exchange file settles them all.
#include "demo/generator/chart_data.h"
#include "demo/parameter_files.h"
#include "params/datapacket.h"
#include "relations/automatic_relationship.h"
#include "relations/chart_codes.h"
#include "relations/chart_pending.h"

#include <gtest/gtest.h>
#include <map>

namespace tcerj::relations {
namespace {

namespace account = demo::account;

std::vector<LocalAccount> demoAccounts() {
    std::vector<LocalAccount> accounts;
    for (const auto& a : demo::chartAccounts()) {
        std::optional<std::string> code;
        if (!a.courtCode.empty() || a.balco == account::kTemporary)
            code = a.courtCode;
        accounts.push_back({a.balco, a.title, code, a.analytic ? "A" : "S"});
    }
    return accounts;
}

std::map<std::string, std::string> problems(const std::vector<PendingCode>& pending) {
    std::map<std::string, std::string> out;
    for (const auto& p : pending)
        out[p.key] = p.problem;
    return out;
}

TEST(DemoChart, HasEveryRelationshipCaseAndTheToolsSettleThem) {
    const DataPacket packet = demo::courtChartTable(2018);
    const CourtTable chart = CourtTable::fromPacket(packet, "2018");
    auto accounts = demoAccounts();

    EXPECT_EQ(
        problems(pendingAccounts(accounts, chart)),
        (std::map<std::string, std::string>{
            {account::kJudicialDeposits, "SEM CÓDIGO DO TCE"},
            {account::kAppealDeposits, "SEM CÓDIGO DO TCE"},
            {account::kAllowanceAdvances, "CÓDIGO INEXISTENTE NO PLANO DO TCE: 1.1.3.8.1.03.00"},
            {account::kBonusAdvances, "SEM CÓDIGO DO TCE"},
            {account::kTemporary, "SEM CÓDIGO DO TCE"},
            {account::kComputers, "CÓDIGO SINTÉTICO NO PLANO DO TCE: 1.2.3.1.1.00.00"},
            {account::kRetentionIrrf, "SEM CÓDIGO DO TCE"}}));

    // The court's table repeats its undetailed deposits account.
    std::size_t repeated = 0;
    for (std::size_t r = 0; r < packet.rowCount(); ++r)
        repeated +=
            packet.text(r, "ANO") == "2018" && packet.text(r, "CODIGO") == "1.1.3.5.1.00.00";
    EXPECT_EQ(repeated, 2u);

    // The automatic relationship: one candidate, or several all the undetailed account; the
    // advances under the detailed group are left for the user.
    const auto plan = planAutomaticRelationship(accounts, chart);
    std::map<std::string, std::string> planned;
    for (const auto& change : plan)
        planned[change.balco] = change.newCode;
    EXPECT_EQ(planned,
              (std::map<std::string, std::string>{{account::kJudicialDeposits, "1.1.3.5.1.00.00"},
                                                  {account::kAppealDeposits, "1.1.3.5.1.00.00"},
                                                  {account::kTemporary, "1.1.4.1.1.01.00"},
                                                  {account::kComputers, "1.2.3.1.1.02.00"},
                                                  {account::kRetentionIrrf, "2.1.8.8.1.02.00"}}));
    for (auto& a : accounts)
        if (planned.count(a.balco))
            a.code = planned[a.balco];
    EXPECT_EQ(problems(pendingAccounts(accounts, chart)).size(), 2u);

    // The installation's exchange file settles the rest with codes of the chart.
    const DataPacket exchange = demo::chartExchangeTable();
    ASSERT_EQ(exchange.rowCount(), 2u);
    for (std::size_t r = 0; r < exchange.rowCount(); ++r)
        for (auto& a : accounts)
            if (a.balco == exchange.text(r, "BALCO"))
                a.code = exchange.text(r, "SIGFIS");
    EXPECT_TRUE(pendingAccounts(accounts, chart).empty());

    // The standard model relates every account to a code the save writes.
    const DataPacket standard = demo::standardChartTable();
    for (std::size_t r = 0; r < standard.rowCount(); ++r)
        EXPECT_TRUE(isWritableTceCode(chart, standard.text(r, "SIGFIS")))
            << standard.text(r, "BALCO");
}

} // namespace
} // namespace tcerj::relations
