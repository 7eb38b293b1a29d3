/*
 * Checks the Bilhete.txt writer against a golden file. The test first runs with payment lines but
 * no commitments and expects no bytes and an Empty file. It then adds commitments, their
 * sub-payments and tickets in DESPESAD, and expects three records, no logged errors and a Written
 * file. Most rows differ from the first ticket in one respect, such as its type, its date, its
 * commitment's payment or the entity of its payment line. The golden file fixes which of them
 * reach the output.
 */
#include "payment_test_support.h"

using namespace tcerj::test::payment; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

// One DESPESAD row. Each field left at nullptr is bound as nullptr by addTicket, and tipo defaults
// to "V".
struct Ticket {
    int pkemp = 0;
    const char* tipo = "V";
    db::Param databilh = nullptr;
    db::Param numbilh = nullptr;
    db::Param cnpjemi = nullptr;
    db::Param nomeemi = nullptr;
    db::Param motivo = nullptr;
    db::Param destino = nullptr;
    db::Param datasai = nullptr;
    db::Param horasai = nullptr;
    db::Param datache = nullptr;
    db::Param horache = nullptr;
    db::Param matricula = nullptr;
    db::Param nomeserv = nullptr;
    db::Param valorbilh = nullptr;
};

// The values follow the column list one for one, so a column added to the insert needs its field
// at the same place in the braces.
void addTicket(SigfisFixture& fx, const Ticket& t) {
    fx.db().execute("INSERT INTO DESPESAD (PKEMP, TIPO, DATABILH, NUMBILH, CNPJEMI, NOMEEMI, "
                    "MOTIVO, DESTINO, DATASAI, HORASAI, DATACHE, HORACHE, MATRICULA, NOMESERV, "
                    "VALORBILH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {t.pkemp, t.tipo, t.databilh, t.numbilh, t.cnpjemi, t.nomeemi, t.motivo,
                     t.destino, t.datasai, t.horasai, t.datache, t.horache, t.matricula, t.nomeserv,
                     t.valorbilh});
}

TEST(BilheteTxt, WritesTheMonthsTicketsWithTheIssuersDocumentAsDigits) {
    SigfisFixture fx;
    fx.select({"Bilhete.txt"});
    addPaymentUnits(fx);
    addPaymentLine(fx, 10, 1, "3.3.90.33.00");
    addPaymentLine(fx, 12, 1, "3.3.90.33.00", "02002010", "01", "003");
    addPaymentLine(fx, 13, nullptr, "3.3.90.33.00"); // only the entity's own lines
    addSupplier(fx, 1, "AGENCIA DE VIAGENS", "12.345.678/0001-95");

    // With payment lines but no commitment, the run gives no bytes at all, and the report marks
    // the file Empty rather than Written.
    EXPECT_FALSE(fx.run("Bilhete.txt").has_value());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Empty);

    addCommitment(fx,
                  {.pkemp = 1, .ficha = 10, .nempg = 33, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx,
                  {.pkemp = 2, .ficha = 12, .nempg = 34, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx,
                  {.pkemp = 3, .ficha = 13, .nempg = 35, .vadem = money("1000.00"), .subem = 1});
    addCommitment(fx,
                  {.pkemp = 4, .ficha = 10, .nempg = 36, .vadem = money("1000.00"), .subem = 1});
    // A ticket whose commitment was paid twice is written once per payment.
    addSubPayment(fx, 1, 1, Date{2018, 3, 15}, "600.00");
    // This second payment of commitment 1 falls in February, while the first falls in March.
    addSubPayment(fx, 1, 2, Date{2018, 2, 15}, "634.56");
    addSubPayment(fx, 2, 1, Date{2018, 4, 5}, "10.00");
    addSubPayment(fx, 3, 1, Date{2018, 3, 5}, "10.00");
    addSubPayment(fx, 4, 1, nullptr, "10.00"); // not paid: no ticket

    // The issuer's CPF typed with its dots fills the whole column: only its digits are sent.
    addTicket(fx, {.pkemp = 1,
                   .databilh = Date{2018, 3, 10},
                   .numbilh = "957-1234567890",
                   .cnpjemi = "111.444.777-35",
                   .nomeemi = "Viação Aérea São Paulo S/A",
                   .motivo = "Reunião na\r\nSecretaria",
                   .destino = "Brasília\n- DF",
                   .datasai = Date{2018, 3, 12},
                   .horasai = "07:30",
                   .datache = Date{2018, 3, 13},
                   .horache = "19:45",
                   .matricula = "12345",
                   .nomeserv = "Maria D'Ajuda",
                   .valorbilh = money("1234.56")});
    // An issuer document already given as bare digits.
    addTicket(fx, {.pkemp = 2, .databilh = Date{2018, 3, 31}, .cnpjemi = "12345678000195"});
    // Same commitment and date as the first ticket; only its type differs.
    addTicket(fx, {.pkemp = 1, .tipo = "D", .databilh = Date{2018, 3, 10}});
    // Ticket dates just before and just after March, the month the fixture generates.
    addTicket(fx, {.pkemp = 1, .databilh = Date{2018, 2, 28}});
    addTicket(fx, {.pkemp = 1, .databilh = Date{2018, 4, 1}});
    addTicket(fx, {.pkemp = 3, .databilh = Date{2018, 3, 10}});
    addTicket(fx, {.pkemp = 4, .databilh = Date{2018, 3, 10}});

    expectGolden("Bilhete.expected", fx.run("Bilhete.txt"));
    EXPECT_TRUE(fx.frame().report().log.rows().empty());
    EXPECT_EQ(fx.frame().report().files.back().state, sigfis::FileState::Written);
    // The report keeps the record count as text, so it is compared with the string "3".
    EXPECT_EQ(fx.frame().report().files.back().records, "3");
}

} // namespace
} // namespace tcerj::test
