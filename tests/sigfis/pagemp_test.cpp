/*
 * Tests the PagEmp.txt writer, which writes each payment with up to three of its bank accounts,
 * each traced to the court's chart. The test fixture's SetUp saves a two-row court chart, then
 * adds payment units, payment lines, suppliers, court-account relationships and bank accounts;
 * addPayments then adds the commitments and their apportionments. The test first runs with no
 * payments, then with them, and then once more after resetting the month with only related
 * accounts exported. The second and third runs must write the same bytes; only the logged check
 * differs.
 */
#include "app/session.h"
#include "payment_test_support.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// The court's chart of the year with the two bank accounts' codes.
void saveChart(const std::filesystem::path& file) {
    // Only the columns the writer reads; every row is of year 2018 and TIPO "1", the kind of row
    // the chart filter keeps, as the parameter table tests show.
    DataPacket table(std::vector<FieldDef>{stringField("ANO", 4), stringField("CODIGO", 30),
                                           stringField("DESCRICAO", 255), integerField("SEQ"),
                                           stringField("FONCODIGO2", 5), stringField("TIPO", 1)});
    // The two codes are those that the court accounts 111110201 and 111110301 point at in SetUp;
    // 12 and 13 are their chart sequences.
    const std::pair<const char*, int> rows[] = {{"1.1.1.1.1.02.01", 12}, {"1.1.1.1.1.03.01", 13}};
    for (const auto& [code, seq] : rows) {
        const std::size_t i = table.appendRow();
        table.setValue(i, "ANO", Cell(std::string("2018")));
        table.setValue(i, "CODIGO", Cell(std::string(code)));
        table.setValue(i, "DESCRICAO", Cell(std::string("BANCOS")));
        table.setValue(i, "SEQ", Cell(std::int64_t{seq}));
        // An empty FONCODIGO2 ties a row to no source, so an account matches it whatever source it
        // is checked with.
        table.setValue(i, "FONCODIGO2", Cell(std::string()));
        table.setValue(i, "TIPO", Cell(std::string("1")));
    }
    // SetUp saves it as the data folder's ArqPlanoXML, which must exist before the first run.
    saveDataPacketFile(table, file);
}

// Relates a ledger account (BALCO) to a court code; a blank code is the case that gets logged.
void addCourtAccount(SigfisFixture& fx, const char* balco, const char* code) {
    fx.db().execute("INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE, TIPO) VALUES (?, ?, ?, 'A')",
                    {balco, "BANCO", code});
}

// Links a commitment's sub-payment to a paid payment order and gives the order one cheque of the
// given value on account 0001; the three inserts share the order number.
void addOrder(SigfisFixture& fx, int pkemp, int numsub, const char* order, const Date& paid,
              const char* chequeValue) {
    fx.db().execute("INSERT INTO ORDPAG (ORDPG, DTPAG, COMP) VALUES (?, ?, 'S')", {order, paid});
    fx.db().execute("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (?, ?, ?)",
                    {pkemp, numsub, order});
    // money() turns the text into the stored value, so "0" gives an order with a zero cheque.
    fx.db().execute("INSERT INTO CHEQORD (ORDPG, VALOR, CHEQN, CONTA) VALUES (?, ?, '000000', "
                    "'0001')",
                    {order, money(chequeValue)});
}

class PagEmpTxt : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so the data of one test never reaches another.
    void SetUp() override {
        fx.select({"PagEmp.txt"});
        saveChart(fx.dataFolder() / ArqPlanoXML);
        addPaymentUnits(fx);
        addPaymentLine(fx, 10, 1, "3.3.90.39.00");
        addPaymentLine(fx, 12, nullptr, "3.3.90.39.00", "02002010", "01", "003");
        addPaymentLine(fx, 13, 2, "3.3.90.39.00");
        addPaymentLine(fx, 14, 1, "3.3.90.39.00", "02001010", "02", "01", "S");
        addSupplier(fx, 1, "FORNECEDOR", "12.345.678/0001-95");
        addSupplier(fx, 2, "PESSOA", "111.444.777-35");
        addSupplier(fx, 4, "DOCUMENTO VAZIO", "");
        // The first two court codes are in the saved chart, the third is not, and the fourth is
        // blank; only the blank one is logged.
        addCourtAccount(fx, "111110201", "1.1.1.1.1.02.01");
        addCourtAccount(fx, "111110301", "1.1.1.1.1.03.01");
        addCourtAccount(fx, "111110501", "1.1.1.1.1.99.99"); // not in the court's chart
        addCourtAccount(fx, "111110401", "");                // no relationship
        // Each bank account points at a ledger account; 0005 points at 999999, which has no court
        // relationship.
        addBankAccount(fx, "0001", "001", "1234-5", "111110201", "MOVIMENTO");
        // A null agency: the record is still expected, with no agency.
        addBankAccount(fx, "0002", "104", nullptr, "111110301", "FUNDEB"); // no agency
        addBankAccount(fx, "0003", "237", "0001", "111110501", "SAUDE");
        addBankAccount(fx, "0004", "341", "9", "111110401", "SEM RELACAO");
        addBankAccount(fx, "0005", "001", "1", "999999", "FORA DO PLANO");
    }

    // Seven commitments; the comments above each group say which of them are expected to count and
    // why.
    void addPayments() {
        // Paid on one day from three accounts; a retention moved on another day through a
        // fourth account: it is checked (a blank court code) but has no slot.
        addCommitment(fx, {.pkemp = 1,
                           .ficha = 10,
                           .codif = 1,
                           .nempg = 15,
                           .vadem = money("5000.00"),
                           .subem = 1});
        addApportionment(fx,
                         {.pkemp = 1, .nempg = 15, .dtlan = Date{2018, 3, 5}, .valor = "100.00"});
        addApportionment(fx, {.pkemp = 1,
                              .nempg = 15,
                              .dtlan = Date{2018, 3, 5},
                              .valor = "50.00",
                              .cheqn = "000002",
                              .conta = "0002"});
        addApportionment(fx, {.pkemp = 1,
                              .nempg = 15,
                              .dtlan = Date{2018, 3, 5},
                              .valor = "30.00",
                              .cheqn = "000003",
                              .conta = "0003"});
        // Account 0004 leads to the blank court code added in SetUp, which gives the one logged
        // error the test expects.
        addApportionment(fx, {.pkemp = 1,
                              .nempg = 15,
                              .dtlan = Date{2018, 3, 20},
                              .valor = "11.00",
                              .cheqn = "DESCONTO",
                              .conta = "0004"});
        addApportionment(fx, {.pkemp = 1, .nempg = 15, .dtlan = Date{2018, 4, 1}, .valor = "5.00"});
        // A payment from an account the court's chart does not know: no accounts.
        addCommitment(fx, {.pkemp = 2,
                           .ficha = 12,
                           .codif = 2,
                           .nempg = 7,
                           .datae = Date{2017, 11, 3},
                           .vadem = money("1000.00"),
                           .subem = 1});
        // Account 0005 reaches no court code, so this payment is expected to carry no accounts.
        addApportionment(fx, {.pkemp = 2,
                              .nempg = 7,
                              .dtlan = Date{2018, 3, 31},
                              .valor = "70.00",
                              .conta = "0005"});
        // A liquidation paid only by retentions: a zero-valued record.
        addCommitment(fx, {.pkemp = 3,
                           .ficha = 10,
                           .codif = 1,
                           .nempg = 9,
                           .datae = Date{2018, 2, 1},
                           .vadem = money("1000.00"),
                           .subem = 1});
        // Liquidation, sub-payment, order with a zero cheque and a DESCONTO apportionment of the
        // full 1000.00 together make a payment settled only by retentions.
        addLiquidation(fx, 3, 1, Date{2018, 2, 15}, "1000.00");
        addSubPayment(fx, 3, 1, Date{2018, 3, 12}, "1000.00", "1000.00");
        addOrder(fx, 3, 1, "OP-9", Date{2018, 3, 12}, "0");
        addApportionment(fx, {.pkemp = 3,
                              .nempg = 9,
                              .dtlan = Date{2018, 3, 12},
                              .valor = "1000.00",
                              .cheqn = "DESCONTO"});
        // A negative commitment of kind DA counts; other negative ones do not.
        addCommitment(fx, {.pkemp = 4,
                           .ficha = 10,
                           .codif = 4,
                           .nempg = 11,
                           .vadem = money("-200.00"),
                           .tpem = "DA",
                           .subem = 1});
        // A negative DA commitment with a matching negative apportionment on account 0002.
        addApportionment(fx, {.pkemp = 4,
                              .nempg = 11,
                              .dtlan = Date{2018, 3, 15},
                              .valor = "-200.00",
                              .conta = "0002"});
        // Negative too, but of the default kind, so it is expected not to count.
        addCommitment(fx, {.pkemp = 5,
                           .ficha = 10,
                           .codif = 1,
                           .nempg = 12,
                           .vadem = money("-10.00"),
                           .subem = 1});
        addApportionment(fx,
                         {.pkemp = 5, .nempg = 12, .dtlan = Date{2018, 3, 15}, .valor = "1.00"});
        addCommitment(fx, {.pkemp = 6,
                           .ficha = 13,
                           .codif = 1,
                           .nempg = 13,
                           .vadem = money("1000.00"),
                           .subem = 1});
        addApportionment(fx,
                         {.pkemp = 6, .nempg = 13, .dtlan = Date{2018, 3, 15}, .valor = "1.00"});
        addCommitment(fx, {.pkemp = 7,
                           .ficha = 14,
                           .codif = 1,
                           .nempg = 14,
                           .vadem = money("1000.00"),
                           .subem = 1});
        addApportionment(fx,
                         {.pkemp = 7, .nempg = 14, .dtlan = Date{2018, 3, 15}, .valor = "1.00"});
    }

    // Owned by each test object; SetUp and addPayments both fill this one fixture.
    SigfisFixture fx;
};

TEST_F(PagEmpTxt, WritesEachPaymentWithUpToThreeOfItsBankAccounts) {
    // Before addPayments no payment exists: the run gives no bytes and the file is Empty.
    EXPECT_FALSE(fx.run("PagEmp.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addPayments();
    expectGolden("PagEmp.expected", fx.run("PagEmp.txt"));
    // The only logged row is the check of the blank court code, number 3, tied to PagEmp.txt.
    EXPECT_EQ(loggedErrors(fx.frame()),
              std::vector<std::string>{"3|PagEmp.txt|VAZIO|Código do Plano não foi Parametrizado, "
                                       "Verifique! |Menu Relacionamento > Plano de Contas"});
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
    // The records count is kept as text, as the report shows it.
    EXPECT_EQ(fx.frame().report().files.back().records, "4");

    // Exporting only related accounts leaves the unrelated one out of the check.
    fx.frame().resetMonth();
    fx.changeRequest([](sigfis::GenerationRequest& r) { r.options.relatedAccountsOnly = true; });
    // The same golden file: leaving the unrelated account out changes the check, not the written
    // bytes.
    expectGolden("PagEmp.expected", fx.run("PagEmp.txt"));
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
}

} // namespace
} // namespace tcerj::test
