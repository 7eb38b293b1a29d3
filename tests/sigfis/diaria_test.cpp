/*
 * Tests the writer of Diaria.txt under both values of the client's OBRIG_DIARIA_LIQ setting. With
 * "N" it reads DESPESAD rows of type D rendered in the month; with "S" it reads TCMCE_DIARIA rows
 * of liquidations paid in the month. The fixture adds rows that each setting must skip: another
 * month, another type, another entity. Each run's bytes are compared with a golden file.
 */
#include "payment_test_support.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// Updates every CADCLI row, so the setting holds whichever client is read.
void setAllowancesWithLiquidation(SigfisFixture& fx, db::Param flag) {
    fx.db().execute("UPDATE CADCLI SET OBRIG_DIARIA_LIQ = ?", {flag});
}

// Departure and arrival are fixed to 1 and 3 March; only the rendering date varies.
void addDetailAllowance(SigfisFixture& fx, int pkemp, const char* tipo, const Date& rendered,
                        db::Param matricula, db::Param name, db::Param motive) {
    fx.db().execute(
        "INSERT INTO DESPESAD (PKEMP, TIPO, DTPRESTACAO, MATRICULA, NOMESERV, MOTIVO, "
        "DATASAI, DATACHE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {pkemp, tipo, rendered, matricula, name, motive, Date{2018, 3, 1}, Date{2018, 3, 3}});
}

// The arrival date stays NULL, so the writer meets a missing date.
void addLiquidationAllowance(SigfisFixture& fx, int pkemp, int numsub, db::Param matricula,
                             db::Param name, db::Param motive) {
    fx.db().execute("INSERT INTO TCMCE_DIARIA (PKEMP, NUMSUB, MATRICULA, NOME, MOTIVO, DT_SAIDA, "
                    "DT_CHEGADA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {pkemp, numsub, matricula, name, motive, Date{2018, 2, 26}, nullptr});
}

// A CRLF in the middle and 25 appended stages make the motive long enough to test cutting to the
// field's size.
std::string longMotive() {
    std::string text = "Curso de capacitação\r\nem Niterói";
    for (int i = 0; i < 25; ++i)
        text += " etapa " + std::to_string(i);
    return text;
}

TEST(DiariaTxt, WritesTheAllowancesOfTheRegisterTheClientSettingNames) {
    SigfisFixture fx;
    fx.select({"Diaria.txt"});
    addPaymentUnits(fx);
    addPaymentLine(fx, 10, 1, "3.3.90.14.00");
    addPaymentLine(fx, 12, 1, "3.3.90.14.00", "02002010", "01", "003");
    addPaymentLine(fx, 13, nullptr, "3.3.90.14.00"); // only the entity's own lines
    addSupplier(fx, 1, "SERVIDOR", "111.444.777-35");
    setAllowancesWithLiquidation(fx, "N");

    // Allowance rows are not yet added, so the first run writes nothing and the file is Empty.
    EXPECT_FALSE(fx.run("Diaria.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addCommitment(fx,
                  {.pkemp = 1, .ficha = 10, .nempg = 40, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx,
                  {.pkemp = 2, .ficha = 12, .nempg = 41, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx,
                  {.pkemp = 3, .ficha = 13, .nempg = 42, .vadem = money("1000.00"), .subem = 1});
    addLiquidation(fx, 1, 1, Date{2018, 3, 2}, "300.00");
    addLiquidation(fx, 1, 2, Date{2018, 3, 2}, "150.00");
    // Commitment 2 is liquidated and paid in February, so the liquidation register must skip it.
    addLiquidation(fx, 2, 1, Date{2018, 2, 2}, "80.00");
    addLiquidation(fx, 3, 1, Date{2018, 3, 2}, "10.00");
    addSubPayment(fx, 1, 1, Date{2018, 3, 5}, "300.00");
    addSubPayment(fx, 1, 2, Date{2018, 3, 5}, "150.00");
    addSubPayment(fx, 2, 1, Date{2018, 2, 20}, "80.00");
    addSubPayment(fx, 3, 1, Date{2018, 3, 5}, "10.00");

    // The expense detail register, by the date the allowance was accounted for.
    addDetailAllowance(fx, 1, "D", Date{2018, 3, 12}, "A-123", "João da Silva", nullptr);
    // Rendered on 31 March, the period's last day, with the long motive.
    addDetailAllowance(fx, 2, "D", Date{2018, 3, 31}, "B/7", "Ana", longMotive().c_str());
    // Rendered on 1 April, outside the period.
    addDetailAllowance(fx, 1, "D", Date{2018, 4, 1}, "C", "FORA DO MES", nullptr);
    // Type V rather than D, so it is not an allowance.
    addDetailAllowance(fx, 1, "V", Date{2018, 3, 12}, "D", "PASSAGEM", nullptr);
    addDetailAllowance(fx, 3, "D", Date{2018, 3, 12}, "E", "OUTRA ENTIDADE", nullptr);
    // The liquidation's register, by payment date.
    addLiquidationAllowance(fx, 1, 1, "777", "Ana Lúcia", "Visita técnica");
    addLiquidationAllowance(fx, 1, 2, "777", "Ana Lúcia", nullptr);
    addLiquidationAllowance(fx, 2, 1, "888", "PAGA EM FEVEREIRO", nullptr);
    addLiquidationAllowance(fx, 3, 1, "999", "OUTRA ENTIDADE", nullptr);

    expectGolden("Diaria.expected", fx.run("Diaria.txt"));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // Two records under "N": the in-month D rows of entity 1 and 2.
    EXPECT_EQ(fx.frame().report().files.back().records, "2");

    setAllowancesWithLiquidation(fx, "S");
    expectGolden("Diaria.liquidacao.expected", fx.run("Diaria.txt"));
    // Two records under "S" too, and no log rows from the second run.
    EXPECT_EQ(fx.frame().report().files.back().records, "2");
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
}

} // namespace
} // namespace tcerj::test
