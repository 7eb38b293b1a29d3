/*
 * Checks Retencao.txt, the month's retentions grouped by commitment and day. retain puts one
 * RECEIT row for a commitment, and addRetentions first registers the chart, bank accounts,
 * allocation lines and commitments those rows point at. The test runs once on an empty database
 * and expects no file. It then adds the data, compares the output with the golden file and expects
 * exactly one logged error.
 */
#include "acct_test_support.h"

using namespace tcerj::test::accounting; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// CONTAD is always 1. pkemp can be nullptr, which leaves a retention with no commitment.
void retain(SigfisFixture& fx, db::Param pkemp, const Date& date, const char* conta,
            const char* value) {
    fx.db().execute("INSERT INTO RECEIT (DTLAN, PKEMP, CONTA, CONTAD, VAREC) "
                    "VALUES (?, ?, ?, 1, ?)",
                    {date, pkemp, conta, money(value)});
}

void addRetentions(SigfisFixture& fx) {
    addUnitsAndActions(fx);
    saveCourtChart(fx, {{"2018", "1.1.1.1.1.06.00", "1", 7}});
    addAccount(fx, "111110600", "BANCOS", "1.1.1.1.1.06.00");
    // nullptr leaves this account without a dotted court code, unlike 111110600. Bank account 1002
    // relates to it through balcoTce.
    addAccount(fx, "218810200", "CONSIGNAÇÕES", nullptr);
    // A bank account without agency keeps the rest of its number.
    addBankAccount(fx, {.conta = "1001", .agencia = nullptr});
    addBankAccount(fx, {.conta = "1002",
                        .banco = "104",
                        .agencia = "9-9",
                        .source = "0200",
                        .balcoTce = "218810200"});
    fx.db().execute("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR')");
    addAllocationLine(fx, {.ficha = 10});
    // A longer unit code and a three-digit organ, unlike the defaults of ficha 10.
    addAllocationLine(fx, {.ficha = 11, .codlo = "02002010", .organ = "002"});
    addAllocationLine(fx, {.ficha = 12, .extra = "S"});
    addAllocationLine(fx, {.ficha = 13, .entity = 2});
    addCommitment(fx, {.pkemp = 100, .ficha = 10, .nempg = 45, .datae = day(10, 2)});
    // A ten-digit commitment number dated in 2017.
    addCommitment(fx, {.pkemp = 101,
                       .ficha = 11,
                       .nempg = 1234567890,
                       .datae = day(20, 11, 2017)}); // carried over
    addCommitment(fx, {.pkemp = 102, .ficha = 12, .nempg = 46, .datae = day(10, 2)});
    addCommitment(fx, {.pkemp = 103, .ficha = 13, .nempg = 47, .datae = day(10, 2)});

    // Commitment 100 has two retentions on 5 March and one on 20 March. The two on the same day
    // are the per-commitment-and-day case.
    retain(fx, 100, day(5, 3), "1001", "100");
    retain(fx, 100, day(5, 3), "1001", "50.25");
    retain(fx, 100, day(20, 3), "1001", "10");
    retain(fx, 101, day(6, 3), "1002", "33");
    retain(fx, 102, day(7, 3), "1001", "1");
    retain(fx, 103, day(7, 3), "1001", "1");
    // Dated in February, outside the March month.
    retain(fx, 100, day(28, 2), "1001", "1");
    // This retention belongs to no commitment.
    retain(fx, nullptr, day(5, 3), "1001", "1");
}

TEST(RetencaoTxt, WritesTheMonthsRetentionsPerCommitmentAndDay) {
    SigfisFixture fx;
    fx.select({"Retencao.txt"});
    // Before any data exists, the run returns no text and the file is listed as Empty.
    EXPECT_FALSE(fx.run("Retencao.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addRetentions(fx);
    expectGolden("Retencao.expected", fx.run("Retencao.txt"));
    // Only one logged error is expected, with the id VAZIO, and it puts the file in WithErrors.
    EXPECT_EQ(loggedErrors(fx.frame()),
              (std::vector<std::string>{
                  "3|Retencao.txt|VAZIO|Código do Plano não foi Parametrizado, Verifique! |Menu "
                  "Relacionamento > Plano de Contas",
              }));
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::WithErrors);
}

} // namespace
} // namespace tcerj::test
