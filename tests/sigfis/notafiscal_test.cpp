#include "common/text_filters.h"
#include "payment_test_support.h"

#include <optional>
#include <string>
#include <vector>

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
    const std::vector<std::string> expectedErrors = {
        // Paid in February, invoiced in March: logged, not lost.
        "37|NotaFiscal.txt|30 - NF 000000000777|NOTA FISCAL \"000000000777\" DO EMPENHO "
        "\"30\" DATADA DEPOIS DO ULTIMO PAGAMENTO (20/02/2018)|A NOTA SERA ENVIADA COM O "
        "PROXIMO PAGAMENTO DO EMPENHO. CONFIRA NO MODULO CONTAS MENU \"DESPESA\", "
        "\"EMPENHOS\", NA ABA \"NOTA\" A DATA DA NOTA",
        "37|NotaFiscal.txt|15|O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO "
        "\"15\"|INFORME NO MODULO CONTAS MENU \"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\""};
    EXPECT_EQ(loggedErrors(fx.frame()), expectedErrors);
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    EXPECT_EQ(fx.frame().report().files.back().records, "4");
    EXPECT_EQ(fx.frame().report().files.back().errors, "2 REGISTROS COM ERROS!");
}

// NEMPG, payment date and invoice number of each record: what tells one sending from another.
std::vector<std::string> sentInvoices(const std::optional<std::string>& bytes) {
    std::vector<std::string> sent;
    if (!bytes)
        return sent;
    std::size_t start = 0;
    while (start < bytes->size()) {
        const std::size_t end = bytes->find("\r\n", start);
        const std::string line = bytes->substr(start, end - start);
        sent.push_back(trim(line.substr(8, 10)) + " " + line.substr(18, 8) + " " +
                       trim(line.substr(26, 10)));
        start = end + 2;
    }
    return sent;
}

// Across the months of a year, each invoice goes out once: with the payments of the first
// month, from its own month on, in which its commitment is paid.
TEST(NotaFiscalTxt, SendsEachInvoiceOnceAcrossTheMonths) {
    SigfisFixture fx;
    fx.select({"NotaFiscal.txt"});
    addPaymentUnits(fx);
    addPaymentLine(fx, 10, 1, "3.3.90.30.00");
    addSupplier(fx, 1, "Papelaria São João Ltda.", "12.345.678/0001-95");
    for (int pkemp = 1; pkemp <= 4; ++pkemp)
        addCommitment(fx, {.pkemp = pkemp,
                           .ficha = 10,
                           .codif = 1,
                           .nempg = 10 + pkemp,
                           .vadem = money("1200.00"),
                           .subem = 1});
    // Paid in two instalments, March and April; invoiced once, in March.
    addSubPayment(fx, 1, 1, Date{2018, 3, 10}, "600.00");
    addSubPayment(fx, 1, 2, Date{2018, 4, 10}, "600.00");
    addInvoice(fx, 1, "000000000101", "A", Date{2018, 3, 5}, money("1200.00"));
    // A monthly contract: an invoice and a payment every month.
    for (int month = 1; month <= 4; ++month) {
        addSubPayment(fx, 2, month, Date{2018, month, 15}, "100.00");
        addInvoice(fx, 2, "00000000020" + std::to_string(month), "A", Date{2018, month, 10},
                   money("100.00"));
    }
    // Invoiced in February, paid in March.
    addSubPayment(fx, 3, 1, Date{2018, 3, 10}, "50.00");
    addInvoice(fx, 3, "000000000301", "A", Date{2018, 2, 27}, money("50.00"));
    // Paid in February, invoiced in March: no payment carries it yet.
    addSubPayment(fx, 4, 1, Date{2018, 2, 20}, "70.00");
    addInvoice(fx, 4, "000000000401", "A", Date{2018, 3, 2}, money("70.00"));

    const std::vector<std::vector<std::string>> expected = {
        {"12 15012018 0000000201"},
        {"12 15022018 0000000202"},
        {"11 10032018 0000000101", "12 15032018 0000000203", "13 10032018 0000000301"},
        {"12 15042018 0000000204"},
    };
    for (int month = 1; month <= 4; ++month) {
        fx.selectMonth(month);
        fx.frame().resetMonth();
        EXPECT_EQ(sentInvoices(fx.run("NotaFiscal.txt")),
                  expected[static_cast<std::size_t>(month - 1)])
            << "month " << month;
        const auto errors = loggedErrors(fx.frame());
        if (month == 3) {
            const std::vector<std::string> logged = {
                "37|NotaFiscal.txt|14 - NF 000000000401|NOTA FISCAL "
                "\"000000000401\" DO EMPENHO \"14\" DATADA DEPOIS DO ULTIMO "
                "PAGAMENTO (20/02/2018)|A NOTA SERA ENVIADA COM O PROXIMO "
                "PAGAMENTO DO EMPENHO. CONFIRA NO MODULO CONTAS MENU "
                "\"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\" A DATA DA NOTA"};
            EXPECT_EQ(errors, logged);
        } else {
            EXPECT_TRUE(errors.empty()) << "month " << month << ": " << errors.front();
        }
    }
}

} // namespace
} // namespace tcerj::test
