#include "execution_test_support.h"

using namespace tcerj::test::execution; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Lines of processed (321101) and unprocessed (321102) carried-over commitments, one without
// entity, and lines that the file must not read.
void addCarriedOverLines(SigfisFixture& fx) {
    addExecutionRegisters(fx);
    addSupplier(fx, 1, "FORNECEDOR", "11.222.333/0001-81");
    addLine(fx, {.ficha = 30, .rproc = "S", .balco = "321101"});
    addLine(fx, {.ficha = 31,
                 .entity = nullptr,
                 .codlo = "020201",
                 .organ = "02",
                 .rproc = "N",
                 .balco = "321102"});
    addLine(fx, {.ficha = 32, .entity = 2, .rproc = "N", .balco = "321102"});
    addLine(fx, {.ficha = 33, .rproc = "S", .balco = "331100"});
}

// Commitments of 2016 and 2017, paid or cancelled in March 2018.
void addCarriedOverMovements(SigfisFixture& fx) {
    // Processed, of 2017, in the unit it had then: two payments of one day are totalled.
    addCommitment(fx, {.pkemp = 100,
                       .ficha = 30,
                       .nempg = 900001,
                       .datae = {2017, 6, 10},
                       .vadem = money("1000"),
                       .codloAnt = "020101"});
    addPayment(fx, 100, 1, Date{2018, 3, 10}, money("80.00"));
    addPayment(fx, 100, 2, Date{2018, 3, 10}, money("20.00"));
    addPayment(fx, 100, 3, Date{2018, 4, 2}, money("5"));
    addPayment(fx, 100, 4, nullptr, money("5")); // not paid yet
    // Its cancellation, in the line's own unit.
    addCommitment(fx, {.pkemp = 101,
                       .ficha = 30,
                       .nempg = 900001,
                       .datae = {2018, 3, 12},
                       .vadem = money("-80.00"),
                       .pkempa = 100});
    addPayment(fx, 101, 1, Date{2018, 3, 12}, money("7")); // a cancellation is never paid
    // Unprocessed, of 2016, in a unit without court code: paid, then partly cancelled in a
    // unit that no longer exists.
    addCommitment(fx, {.pkemp = 110,
                       .ficha = 31,
                       .nempg = 900002,
                       .datae = {2016, 11, 3},
                       .vadem = money("500")});
    addPayment(fx, 110, 1, Date{2018, 3, 15}, money("80.00"));
    addCommitment(fx, {.pkemp = 111,
                       .ficha = 31,
                       .nempg = 900002,
                       .datae = {2018, 3, 20},
                       .vadem = money("-15.50"),
                       .pkempa = 110,
                       .codloAnt = "999901"});
    // A former unit code with an apostrophe, and a unit whose organ is not registered.
    addCommitment(fx, {.pkemp = 112,
                       .ficha = 30,
                       .nempg = 900003,
                       .datae = {2017, 12, 1},
                       .vadem = money("300"),
                       .codloAnt = "0'2010"});
    addPayment(fx, 112, 1, Date{2018, 3, 31}, money("300.00"));
    addCommitment(fx, {.pkemp = 113,
                       .ficha = 30,
                       .nempg = 900004,
                       .datae = {2017, 5, 5},
                       .vadem = money("50"),
                       .codloAnt = "030101"});
    addPayment(fx, 113, 1, Date{2018, 3, 1}, money("50"));
    // Another entity, a line outside 3211 and a cancellation of April.
    addCommitment(
        fx,
        {.pkemp = 120, .ficha = 32, .nempg = 5, .datae = Date{2018, 3, 1}, .vadem = money("-1")});
    addCommitment(
        fx,
        {.pkemp = 121, .ficha = 33, .nempg = 6, .datae = Date{2018, 3, 1}, .vadem = money("-1")});
    addCommitment(
        fx, {.pkemp = 122, .ficha = 30, .nempg = 7, .datae = {2018, 4, 1}, .vadem = money("-1")});
}

TEST(RestosapTxt, WritesPaymentsAndCancellationsOfCarriedOverCommitments) {
    SigfisFixture fx;
    fx.select({"Restosap.txt"});
    addCarriedOverLines(fx);
    addCarriedOverMovements(fx);

    // A database of 2008 or before: not even a list entry, no progress.
    fx.changeMonth([](sigfis::MonthContext& m) { m.fiscalYear = "2008"; });
    const auto progress = fx.progress().overall;
    EXPECT_FALSE(fx.run("Restosap.txt").has_value());
    EXPECT_TRUE(fx.frame().report().files.empty());
    EXPECT_EQ(fx.progress().overall, progress);

    fx.changeMonth([](sigfis::MonthContext& m) { m.fiscalYear = "2009"; });
    expectGolden("Restosap.expected", fx.run("Restosap.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "6");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());

    fx.selectMonth(5);
    EXPECT_FALSE(fx.run("Restosap.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
}

} // namespace
} // namespace tcerj::test
