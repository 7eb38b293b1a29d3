/*
 * Builds two units, four budget lines, three suppliers and a single bank account, then checks the
 * payment-process file against a golden file. A first run with no commitments must write nothing
 * and report the file as Empty. Six commitments then each get apportioned payments that vary the
 * day, order, value sign and account. The final run must log nothing and report four records.
 */
#include "payment_test_support.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

TEST(ProcessoTxt, WritesTheMonthsApportionedPaymentsPerOrderAndDay) {
    SigfisFixture fx;
    fx.select({"Processo.txt"});
    addPaymentUnits(fx);
    addPaymentLine(fx, 10, 1, "3.3.90.39.00");
    // A line with no entity, on the unit without a court code and with another power and organ.
    addPaymentLine(fx, 12, nullptr, "3.3.90.30.00", "02002010", "01", "003");
    // A line of the second entity.
    addPaymentLine(fx, 13, 2, "3.3.90.39.00");
    // A line marked extra-budgetary.
    addPaymentLine(fx, 14, 1, "3.3.90.39.00", "02001010", "02", "01", "S");
    addSupplier(fx, 1, "Construtora Alfa Ltda.", "12.345.678/0001-95");
    addSupplier(fx, 2, "José D'Ávila", "111.444.777-35");
    // A supplier without a document.
    addSupplier(fx, 3, "SEM DOCUMENTO", nullptr);
    // The only bank account, "0001", which is also the default account of every apportioned
    // payment.
    addBankAccount(fx, "0001", "001", "1234", "111110201", "MOVIMENTO");

    EXPECT_FALSE(fx.run("Processo.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addCommitment(
        fx,
        {.pkemp = 1, .ficha = 10, .codif = 1, .nempg = 15, .vadem = money("1000.00"), .subem = 1});
    // A commitment dated 2017, paid in March 2018.
    addCommitment(fx, {.pkemp = 2,
                       .ficha = 12,
                       .codif = 2,
                       .nempg = 7,
                       .datae = Date{2017, 6, 1},
                       .vadem = money("1000.00"),
                       .subem = 1});
    addCommitment(
        fx,
        {.pkemp = 3, .ficha = 10, .codif = 3, .nempg = 30, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx, {.pkemp = 4,
                       .ficha = 10,
                       .codif = 1,
                       .nempg = 31,
                       .vadem = money("-50.00"),
                       .tpem = "DA",
                       .subem = 1}); // only positive commitments
    // This commitment and the next give no supplier.
    addCommitment(fx,
                  {.pkemp = 5, .ficha = 13, .nempg = 32, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx,
                  {.pkemp = 6, .ficha = 14, .nempg = 33, .vadem = money("1000.00"), .subem = 1});

    // The net payment and its retention, one order and day: one record of their sum.
    addApportionment(fx, {.pkemp = 1, .nempg = 15, .dtlan = Date{2018, 3, 5}, .valor = "900.00"});
    addApportionment(fx, {.pkemp = 1,
                          .nempg = 15,
                          .dtlan = Date{2018, 3, 5},
                          .valor = "100.00",
                          .cheqn = "DESCONTO"});
    // Same commitment, but another day, order and sub-commitment.
    addApportionment(fx, {.pkemp = 1,
                          .nempg = 15,
                          .dtlan = Date{2018, 3, 1},
                          .valor = "10.10",
                          .ordpg = "OP-0002/2018",
                          .numsub = 2});
    // A negative payment whose order number holds quotes and a CRLF.
    addApportionment(fx, {.pkemp = 2,
                          .nempg = 7,
                          .dtlan = Date{2018, 3, 31},
                          .valor = "-30.00",
                          .ordpg = "\"OP\" 7\r\n/2018"});
    addApportionment(fx, {.pkemp = 3, .nempg = 30, .dtlan = Date{2018, 3, 15}, .valor = "1.00"});
    // The other rows of this commitment fall in March 2018; this one and the next lie just after
    // and just before it.
    addApportionment(fx, {.pkemp = 3, .nempg = 30, .dtlan = Date{2018, 4, 1}, .valor = "1.00"});
    addApportionment(fx, {.pkemp = 3, .nempg = 30, .dtlan = Date{2018, 2, 28}, .valor = "1.00"});
    // Same order and day as the first row of this commitment, but on an account that DESCON lacks.
    addApportionment(fx, {.pkemp = 3,
                          .nempg = 30,
                          .dtlan = Date{2018, 3, 15},
                          .valor = "5.00",
                          .conta = "9999"}); // no such bank account
    addApportionment(fx, {.pkemp = 4, .nempg = 31, .dtlan = Date{2018, 3, 15}, .valor = "-50.00"});
    addApportionment(fx, {.pkemp = 5, .nempg = 32, .dtlan = Date{2018, 3, 15}, .valor = "1.00"});
    addApportionment(fx, {.pkemp = 6, .nempg = 33, .dtlan = Date{2018, 3, 15}, .valor = "1.00"});

    expectGolden("Processo.expected", fx.run("Processo.txt"));
    // None of the unusual rows above, such as the missing entity, missing document or unknown
    // account, may add a log row.
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    EXPECT_EQ(fx.frame().report().files.back().records, "4");
}

} // namespace
} // namespace tcerj::test
