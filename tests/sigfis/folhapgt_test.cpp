/*
 * Tests the FolhaPgt.txt writer against a trial database. The payment units, payment lines and one
 * supplier are inserted first, and a first run with no commitments must give no output and an
 * Empty entry. Commitments and sub-payments are then added so that the writer meets both the rows
 * it must write and the rows it must leave out. The second run is compared with a golden file, and
 * its list entry is checked for no logged errors, the Written state and the record count. The
 * first run must happen before any commitment is added.
 */
#include "payment_test_support.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Each payment line ties a budget line (the second number) to an expense category. Only some lines
// are personnel lines of the entity under test and belong to the ordinary budget.
TEST(FolhaPgtTxt, WritesTheMonthsPersonnelPaymentsByCommitment) {
    SigfisFixture fx;
    fx.select({"FolhaPgt.txt"});
    addPaymentUnits(fx);
    addPaymentLine(fx, 10, 1, "3.1.90.11.00");
    addPaymentLine(fx, 11, 1, "3.3.90.39.00"); // not personnel
    // Takes the explicit form of the helper with a null second argument, so the writer also meets
    // a payment line whose entity value is absent.
    addPaymentLine(fx, 12, nullptr, "3.1.90.13.00", "02002010", "01", "003");
    addPaymentLine(fx, 13, 2, "3.1.90.11.00");                              // another entity
    addPaymentLine(fx, 14, 1, "3.1.90.11.00", "02001010", "02", "01", "S"); // extra-budgetary
    addSupplier(fx, 1, "FORNECEDOR", "12.345.678/0001-95");

    // With no commitment there is nothing to write: run gives no value and the list entry is
    // marked Empty rather than Written.
    EXPECT_FALSE(fx.run("FolhaPgt.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    // The description holds CR LF, double quotes and accented characters, so the golden file also
    // pins how the writer renders such text in a fixed-width field.
    addCommitment(fx, {.pkemp = 1,
                       .ficha = 10,
                       .nempg = 15,
                       .vadem = money("1000.00"),
                       .produ = "Folha de pagamento\r\nde março – \"servidores\" ação",
                       .catec = "3.1.90.11.00",
                       .subem = 1});
    // A 150-character description (75 'A' then 75 'B') tests how an over-long description is cut
    // or split, and the late-2017 issue date gives a commitment from an earlier year that is paid
    // in this month.
    addCommitment(fx, {.pkemp = 2,
                       .ficha = 12,
                       .nempg = 7,
                       .datae = Date{2017, 12, 20},
                       .vadem = money("1000.00"),
                       .produ = std::string(75, 'A') + std::string(75, 'B'),
                       .catec = "3.1.90.13.00",
                       .subem = 1});
    // Same budget line and commitment number as the first commitment, but issued in an earlier
    // year, so the writer must tell the two apart by more than the number.
    addCommitment(fx, {.pkemp = 3,
                       .ficha = 10,
                       .nempg = 15,
                       .datae = Date{2017, 5, 5},
                       .vadem = money("1000.00"),
                       .produ = "restos",
                       .catec = "3.1.90.11.00",
                       .subem = 1});
    // These three commitments sit on the lines that must be left out: not personnel, another
    // entity and extra-budgetary. Their payments in the month must not reach the file.
    addCommitment(fx, {.pkemp = 4,
                       .ficha = 11,
                       .nempg = 3,
                       .vadem = money("1000.00"),
                       .catec = "3.3.90.39.00",
                       .subem = 1});
    addCommitment(fx, {.pkemp = 5,
                       .ficha = 13,
                       .nempg = 4,
                       .vadem = money("1000.00"),
                       .catec = "3.1.90.11.00",
                       .subem = 1});
    addCommitment(fx, {.pkemp = 6,
                       .ficha = 14,
                       .nempg = 5,
                       .vadem = money("1000.00"),
                       .catec = "3.1.90.11.00",
                       .subem = 1});
    addCommitment(fx, {.pkemp = 7,
                       .ficha = 10,
                       .nempg = 20,
                       .vadem = money("1000.00"),
                       .catec = "3.1.90.11.00",
                       .subem = 1});

    // Sub-payments of the first commitment cover the boundaries: two paid inside the month, one
    // the day before it starts, one the day after it ends, one with no payment date and one of
    // zero.
    addSubPayment(fx, 1, 1, Date{2018, 3, 20}, "1000.50");
    addSubPayment(fx, 1, 2, Date{2018, 3, 5}, "200.00");
    addSubPayment(fx, 1, 3, Date{2018, 2, 28}, "1.00"); // outside the month
    addSubPayment(fx, 1, 4, Date{2018, 4, 1}, "1.00");
    addSubPayment(fx, 1, 5, nullptr, "1.00");       // not paid
    addSubPayment(fx, 1, 6, Date{2018, 3, 6}, "0"); // nothing paid
    addSubPayment(fx, 3, 1, Date{2018, 3, 5}, "50.00");
    // A large amount paid on the last day of the month checks the upper date bound and the width
    // of the money field.
    addSubPayment(fx, 2, 1, Date{2018, 3, 31}, "12345678.99");
    addSubPayment(fx, 4, 1, Date{2018, 3, 5}, "10.00");
    addSubPayment(fx, 5, 1, Date{2018, 3, 5}, "10.00");
    addSubPayment(fx, 6, 1, Date{2018, 3, 5}, "10.00");
    // The smallest non-zero amount must still be written, unlike the zero sub-payment above.
    addSubPayment(fx, 7, 1, Date{2018, 3, 10}, "0.01");

    expectGolden("FolhaPgt.expected", fx.run("FolhaPgt.txt"));
    // A correct month logs nothing; an error row here would turn the entry into WithErrors.
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // The records column is text, so the count is compared as the string "5".
    EXPECT_EQ(fx.frame().report().files.back().records, "5");
}

} // namespace
} // namespace tcerj::test
