// Choosing the month an account is sent in, seen in Dotacao.txt: the date saved through the
// budget accounts' list moves the account from January's file to the chosen month's.
#include "budget_test_support.h"
#include "relations/allocation_send.h"

namespace tcerj::test {
namespace {

// Whether a record of the file carries the allocation (its DOTAC field, in hundredths).
bool sends(const std::optional<std::string>& file, const std::string& dotac) {
    if (!file)
        return false;
    for (const auto& line : splitLines(*file))
        if (line.find(dotac) != std::string::npos)
            return true;
    return false;
}

TEST(AllocationSendInDotacao, TheChosenMonthSendsTheAccountAndJanuaryNoLonger) {
    SigfisFixture fx;
    fx.select({"Dotacao.txt"});
    addUnitsAndActions(fx);
    // Two accounts of the budget as approved (no date): January sends both.
    addAllocationLine(fx, {.ficha = 1, .catec = "33903000", .dotac = money("111.11")});
    addAllocationLine(fx, {.ficha = 2, .catec = "33903900", .dotac = money("222.22")});
    const std::string first = "0000000000011111";
    const std::string second = "0000000000022222";

    fx.selectMonth(1);
    auto january = fx.run("Dotacao.txt");
    EXPECT_TRUE(sends(january, first));
    EXPECT_TRUE(sends(january, second));
    fx.selectMonth(3);
    EXPECT_FALSE(fx.run("Dotacao.txt").has_value());

    auto list = relations::AllocationSend::load(fx.db());
    ASSERT_EQ(list.rowCount(), 2u);
    ASSERT_EQ(list.text(1, 0), "2");
    ASSERT_TRUE(list.setText(1, relations::AllocationSend::kDateColumn, "10/03/2018"));
    ASSERT_TRUE(list.save(fx.db()).result.committed);

    fx.selectMonth(3);
    auto march = fx.run("Dotacao.txt");
    EXPECT_FALSE(sends(march, first));
    EXPECT_TRUE(sends(march, second));
    fx.selectMonth(1);
    january = fx.run("Dotacao.txt");
    EXPECT_TRUE(sends(january, first));
    EXPECT_FALSE(sends(january, second));

    // "Alterar Todas" with a day of February: both go in February, none in January.
    ASSERT_TRUE(list.setAllDates(std::string_view("28/02/2018")));
    ASSERT_TRUE(list.save(fx.db()).result.committed);
    fx.selectMonth(2);
    auto february = fx.run("Dotacao.txt");
    EXPECT_TRUE(sends(february, first));
    EXPECT_TRUE(sends(february, second));
    fx.selectMonth(1);
    EXPECT_FALSE(fx.run("Dotacao.txt").has_value());
}

} // namespace
} // namespace tcerj::test
