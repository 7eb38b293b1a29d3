// The local accounts the generation would log as unrelated.
#include "chart_db_support.h"
#include "relations/chart_pending.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

// ATIVO is a local synthetic account with no code and CAIXA holds a valid analytic code; neither
// is listed. A null code and a code of one space are both reported as missing. An unknown code and
// a synthetic court code each quote the code in the message.
TEST(PendingAccounts, NoCodeUnknownCodeAndSyntheticCode) {
    test::ChartDatabase db({{"100000000", "ATIVO", std::nullopt, "S"},
                            {"111110100", "CAIXA", std::string("1.1.1.1.1.01.00"), "A"},
                            {"111110200", "BANCOS", std::nullopt, "A"},
                            {"111110300", "APLICAÇÕES", std::string(" "), "A"},
                            {"111110400", "OUTRA", std::string("9.9.9"), "A"},
                            {"111110500", "GRUPO NO TCE", std::string("1.1.1.1.1.00.00"), "A"}});
    const CourtTable chart = test::courtChart(
        {{"2018", "1.1.1.1.1.00.00", "GRUPO", "0"}, {"2018", "1.1.1.1.1.01.00", "CAIXA", "1"}});
    const auto pending = pendingAccounts(db.connection(), chart);
    ASSERT_EQ(pending.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"111110200", "SEM CÓDIGO DO TCE"},
        {"111110300", "SEM CÓDIGO DO TCE"},
        {"111110400", "CÓDIGO INEXISTENTE NO PLANO DO TCE: 9.9.9"},
        {"111110500", "CÓDIGO SINTÉTICO NO PLANO DO TCE: 1.1.1.1.1.00.00"}};
    // The four pending accounts come back in BALCO order, each of kind CONTA.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        EXPECT_EQ(pending[i].kind, "CONTA");
        EXPECT_EQ(pending[i].key, expected[i].first);
        EXPECT_EQ(pending[i].problem, expected[i].second);
    }
    // The description carries the local account's title.
    EXPECT_EQ(pending[0].description, "BANCOS");
}

} // namespace
} // namespace tcerj::relations
