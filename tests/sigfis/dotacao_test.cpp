#include "budget_test_support.h"

namespace tcerj::test {
namespace {

class DotacaoTxt : public ::testing::Test {
protected:
    void SetUp() override {
        fx.select({"Dotacao.txt"});
        addUnitsAndActions(fx);
        // Two lines of one allocation, created in January: one record with their total.
        addAllocationLine(fx, {.ficha = 1,
                               .catec = "3.1.90.11.00",
                               .projativ = "2001",
                               .dotac = money("150000.00"),
                               .created = Date{2018, 1, 1}});
        addAllocationLine(fx, {.ficha = 2,
                               .catec = "3.1.90.11.00",
                               .projativ = "2001",
                               .dotac = money("50000.00"),
                               .created = Date{2018, 1, 31}});
        // No creation date (the budget as approved), no allocation, a unit without its court
        // code (the local code's first four characters stand for it).
        addAllocationLine(fx, {.ficha = 3,
                               .codlo = "02002010",
                               .projativ = "1001",
                               .source = "1001",
                               .function = "10",
                               .subfunction = "301",
                               .programme = "0015",
                               .organ = "002"});
        // Created in March; a project without kind.
        addAllocationLine(fx, {.ficha = 4,
                               .catec = "33903900",
                               .codlo = "02002010",
                               .projativ = "2002",
                               .function = "10",
                               .subfunction = "301",
                               .programme = "0015",
                               .organ = "002",
                               .dotac = money("1234.56"),
                               .created = Date{2018, 3, 10}});
        // On the month's last day, negative, a project of a kind the court does not know.
        addAllocationLine(fx, {.ficha = 5,
                               .catec = "44905200",
                               .projativ = "0001",
                               .dotac = money("-300.00"),
                               .created = Date{2018, 3, 31}});
        // Never sent: extra-budgetary, another entity.
        addAllocationLine(fx, {.ficha = 6, .dotac = money("1"), .extra = "S"});
        addAllocationLine(fx, {.ficha = 7, .entity = 2, .dotac = money("1")});
        // Outside January and March.
        addAllocationLine(fx, {.ficha = 8, .dotac = money("1"), .created = Date{2018, 4, 1}});
        addAllocationLine(fx, {.ficha = 9, .dotac = money("1"), .created = Date{2018, 2, 28}});
    }

    SigfisFixture fx;
};

TEST_F(DotacaoTxt, JanuarySendsTheApprovedBudget) {
    fx.selectMonth(1);
    expectGolden("Dotacao.janeiro.expected", fx.run("Dotacao.txt"));
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
}

TEST_F(DotacaoTxt, LaterMonthsSendOnlyTheAllocationsCreatedInTheMonth) {
    fx.selectMonth(3);
    expectGolden("Dotacao.expected", fx.run("Dotacao.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "2");

    fx.selectMonth(6);
    EXPECT_FALSE(fx.run("Dotacao.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
}

} // namespace
} // namespace tcerj::test
