#include "payment_test_support.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

void addInvoice(SigfisFixture& fx, int pkemp, db::Param number, db::Param series, const Date& date,
                db::Param value) {
    fx.db().execute("INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
                    {pkemp, number, series, date, value});
}

TEST(NotaFiscalTxt, WritesTheInvoicesOfTheMonthsPaymentsAndLogsAMissingValue) {
    SigfisFixture fx;
    fx.select({"NotaFiscal.txt"});
    addPaymentUnits(fx);
    addPaymentLine(fx, 10, 1, "3.3.90.30.00");
    addPaymentLine(fx, 12, nullptr, "3.3.90.30.00", "02002010", "01", "003");
    addPaymentLine(fx, 13, 2, "3.3.90.30.00");
    addPaymentLine(fx, 14, 1, "3.3.90.30.00", "02001010", "02", "01", "S");
    addSupplier(fx, 1, "Papelaria São João Ltda.", "12.345.678/0001-95");
    addSupplier(fx, 2, "Maria \"Mariazinha\" D'Ávila", "111.444.777-35");
    addSupplier(fx, 3, "SEM DOCUMENTO", nullptr);

    EXPECT_FALSE(fx.run("NotaFiscal.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addCommitment(
        fx,
        {.pkemp = 1, .ficha = 10, .codif = 1, .nempg = 15, .vadem = money("1000.00"), .subem = 1});
    addCommitment(
        fx,
        {.pkemp = 2, .ficha = 12, .codif = 2, .nempg = 7, .vadem = money("1000.00"), .subem = 1});
    addCommitment(
        fx,
        {.pkemp = 3, .ficha = 10, .codif = 3, .nempg = 30, .vadem = money("1000.00"), .subem = 1});
    addCommitment(
        fx,
        {.pkemp = 4, .ficha = 13, .codif = 1, .nempg = 31, .vadem = money("1000.00"), .subem = 1});
    addCommitment(
        fx,
        {.pkemp = 5, .ficha = 14, .codif = 1, .nempg = 32, .vadem = money("1000.00"), .subem = 1});
    addSubPayment(fx, 1, 1, Date{2018, 3, 10}, "1500.00");
    addSubPayment(fx, 2, 1, Date{2018, 3, 1}, "50.00");
    addSubPayment(fx, 2, 2, Date{2018, 3, 31}, "49.90");
    addSubPayment(fx, 3, 1, Date{2018, 2, 20}, "10.00"); // paid before the month
    addSubPayment(fx, 4, 1, Date{2018, 3, 10}, "10.00");
    addSubPayment(fx, 5, 1, Date{2018, 3, 10}, "10.00");

    addInvoice(fx, 1, "000000012345", "A", Date{2018, 3, 5}, money("1500.00"));
    // Dated in the month before its payment: sent with the payment. Without a value: logged.
    addInvoice(fx, 1, "123456789012345", "1-B", Date{2018, 2, 27}, nullptr);
    addInvoice(fx, 1, "000000000000", "A", Date{2018, 3, 5}, money("1.00")); // never sent
    addInvoice(fx, 1, "000000099999", "A", Date{2018, 4, 2}, money("1.00")); // not yet issued
    // One invoice, two payments in the month: one record per payment.
    addInvoice(fx, 2, "NF-12/345678", "ção", Date{2018, 3, 1}, money("-99.90"));
    addInvoice(fx, 3, "000000000777", "A", Date{2018, 3, 2}, money("10.00"));
    addInvoice(fx, 4, "000000000888", "A", Date{2018, 3, 2}, money("10.00"));
    addInvoice(fx, 5, "000000000999", "A", Date{2018, 3, 2}, money("10.00"));

    expectGolden("NotaFiscal.expected", fx.run("NotaFiscal.txt"));
    EXPECT_EQ(
        loggedErrors(fx.frame()),
        std::vector<std::string>{
            "37|NotaFiscal.txt|15|O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO "
            "\"15\"|INFORME NO MODULO CONTAS MENU \"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\""});
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    EXPECT_EQ(fx.frame().report().files.back().records, "4");
    EXPECT_EQ(fx.frame().report().files.back().errors, "1 REGISTROS COM ERROS!");
}

} // namespace
} // namespace tcerj::test
