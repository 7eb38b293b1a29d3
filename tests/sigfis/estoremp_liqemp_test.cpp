#include "execution_test_support.h"

using namespace tcerj::test::execution; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Two commitments (one on a line without entity, of a unit without court code), their
// reversals and liquidations, and rows that neither file may carry.
void addMovements(SigfisFixture& fx) {
    addExecutionRegisters(fx);
    addSupplier(fx, 1, "FORNECEDOR", "11.222.333/0001-81");
    addLine(fx, {.ficha = 10});
    addLine(fx, {.ficha = 11, .entity = nullptr, .codlo = "020201", .organ = "02"});
    addLine(fx, {.ficha = 14, .entity = 2});
    addLine(fx, {.ficha = 15, .extra = "S"});
    addCommitment(
        fx,
        {.pkemp = 20, .ficha = 10, .nempg = 201, .datae = {2018, 2, 10}, .vadem = money("1000")});
    addCommitment(
        fx, {.pkemp = 21, .ficha = 11, .nempg = 202, .datae = {2018, 3, 2}, .vadem = money("500")});
    addCommitment(
        fx, {.pkemp = 22, .ficha = 10, .nempg = 203, .datae = {2018, 3, 2}, .vadem = money("80")});
    addCommitment(
        fx,
        {.pkemp = 40, .ficha = 14, .nempg = 900, .datae = Date{2018, 3, 1}, .vadem = money("5")});
    addCommitment(
        fx,
        {.pkemp = 41, .ficha = 15, .nempg = 901, .datae = Date{2018, 3, 1}, .vadem = money("5")});
}

void addReversals(SigfisFixture& fx) {
    // The query keeps the text's first 120 characters as stored; cleaning then shortens it.
    addCommitment(fx, {.pkemp = 30,
                       .ficha = 10,
                       .nempg = 201,
                       .datae = {2018, 3, 5},
                       .vadem = money("-250.00"),
                       .produ = "Anulação parcial do \"empenho\"\r\nn. 201 - saldo não utilizado " +
                                std::string(120, 'X'),
                       .pkempa = 20,
                       .dtliq = Date{2018, 3, 5}});
    // No commitment reversed, no liquidation date: the number is blank, the flag "2".
    addCommitment(fx, {.pkemp = 31, .ficha = 11, .datae = {2018, 3, 31}, .vadem = money("-0.01")});
    // The zero date is no liquidation date either.
    addCommitment(fx, {.pkemp = 32,
                       .ficha = 10,
                       .nempg = 202,
                       .datae = {2018, 3, 6},
                       .vadem = money("-1234567.89"),
                       .produ = "Estorno",
                       .pkempa = 21,
                       .dtliq = Date{1899, 12, 30}});
    // A key wider than its six-digit field is not cut (two reversals would share a number):
    // the reversal is logged and left out.
    addCommitment(fx, {.pkemp = 1234567,
                       .ficha = 10,
                       .datae = {2018, 3, 7},
                       .vadem = money("-10"),
                       .pkempa = 20});
    addCommitment(
        fx,
        {.pkemp = 33, .ficha = 14, .datae = Date{2018, 3, 1}, .vadem = money("-1"), .pkempa = 40});
    addCommitment(
        fx,
        {.pkemp = 34, .ficha = 15, .datae = Date{2018, 3, 1}, .vadem = money("-1"), .pkempa = 41});
    addCommitment(
        fx, {.pkemp = 35, .ficha = 10, .datae = {2018, 4, 1}, .vadem = money("-1"), .pkempa = 20});
    addCommitment(
        fx, {.pkemp = 36, .ficha = 10, .datae = {2018, 2, 28}, .vadem = money("-1"), .pkempa = 20});
}

void addLiquidations(SigfisFixture& fx) {
    addLiquidation(fx, 20, 1, {2018, 3, 5}, money("100.00")); // one day: totalled
    addLiquidation(fx, 20, 2, {2018, 3, 5}, money("50.50"));
    addLiquidation(fx, 20, 3, {2018, 3, 20}, money("-30.00")); // annulled: negative
    addLiquidation(fx, 21, 1, {2018, 3, 2}, money("500"));
    addLiquidation(fx, 21, 2, {2018, 4, 2}, money("1"));
    addLiquidation(fx, 21, 3, {2018, 2, 28}, money("1"));
    addLiquidation(fx, 22, 1, {2018, 3, 25}, nullptr);
    addLiquidation(fx, 40, 1, {2018, 3, 10}, money("5"));
    addLiquidation(fx, 41, 1, {2018, 3, 10}, money("5"));
}

TEST(EstorEmpAndLiqEmpTxt, WriteTheMonthsReversalsAndLiquidations) {
    SigfisFixture fx;
    fx.select({"EstorEmp.txt", "LiqEmp.txt"});
    addMovements(fx);

    EXPECT_FALSE(fx.run("EstorEmp.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);
    EXPECT_FALSE(fx.run("LiqEmp.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addReversals(fx);
    addLiquidations(fx);
    expectGolden("EstorEmp.expected", fx.run("EstorEmp.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    EXPECT_EQ(fx.frame().report().files.back().records, "3");
    const auto& log = fx.frame().report().log.rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].tipo, "EstorEmp.txt");
    EXPECT_EQ(log[0].id, "1234567");
    EXPECT_EQ(log[0].erro, "ESTORNO 1234567 NAO ENVIADO: NUMERO COM MAIS DE 6 DIGITOS");
    expectGolden("LiqEmp.expected", fx.run("LiqEmp.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "4");
    EXPECT_EQ(fx.frame().report().log.rows().size(), 1u);
}

} // namespace
} // namespace tcerj::test
