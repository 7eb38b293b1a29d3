#include "contracts_test_support.h"

using namespace tcerj::test::contracts; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

struct Contract {
    const char* code;
    db::Param entity = 1;
    db::Param proclic = nullptr;
    db::Param object = nullptr;
    int supplier = 1;
    db::Param legalReview = nullptr; // CPFLEG
    db::Param signedOn = nullptr;
    db::Param validUntil = nullptr;
    db::Param vehicle = nullptr;
    db::Param published = nullptr;
    db::Param value = nullptr;
    db::Param validFrom = nullptr;
    db::Param kind = nullptr; // TIPOCO
    db::Param legalBasis = nullptr;
};

void addContract(SigfisFixture& fx, const Contract& c) {
    fx.db().execute("INSERT INTO CONTRATOS (CODIGO, EMPRESA, PROCLIC, OBJETO, CODIF, CPFLEG, "
                    "DTASSI, VIGENF, VEICPUB, DTPUBL, VALCON, VIGENI, TIPOCO, FLEGAL) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {c.code, c.entity, c.proclic, c.object, c.supplier, c.legalReview, c.signedOn,
                     c.validUntil, c.vehicle, c.published, c.value, c.validFrom, c.kind,
                     c.legalBasis});
}

void addAmendment(SigfisFixture& fx, const char* contract, const char* term, db::Param text,
                  const Date& dated, db::Param closes, db::Param value) {
    fx.db().execute("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DESCRICAO, DTLAN, "
                    "DATAENCERRAMENTO, VALOR) VALUES (?, ?, ?, ?, ?, ?)",
                    {contract, term, text, dated, closes, value});
}

class ContractFiles : public SharedSigfisFixture {
protected:
    static void SetUpTestSuite() {
        createFixture();
        auto& f = fx();
        f.select({"Contrato.txt", "AdCont.txt"});
        addBudgetLines(f);
        addSupplier(f, 1,
                    "CONSTRUTORA ÁGUA LIMPA E SERVIÇOS DE ENGENHARIA LIMITADA - FILIAL "
                    "NITERÓI",
                    "12.345.678/0001-95");
        addSupplier(f, 2, "JOÃO D'ÁVILA", "123.456.789-09");
        addSupplier(f, 3, nullptr, nullptr);

        // Reviewed by the legal office, signed by a company, two commitments: the
        // classification is the one of the commitment with the lowest key (ficha 1).
        addContract(f, {.code = "001/2018",
                        .proclic = "12/2018",
                        .object = "EXECUÇÃO DE OBRAS \"DE\" PAVIMENTAÇÃO;\r\nCONFORME EDITAL",
                        .legalReview = "111.444.777-35",
                        .signedOn = Date{2018, 3, 5},
                        .validUntil = Date{2019, 3, 4},
                        .vehicle = "DIÁRIO OFICIAL",
                        .published = Date{2018, 3, 6},
                        .value = money("150000.50"),
                        .validFrom = Date{2018, 3, 5},
                        .kind = "1",
                        .legalBasis = "LEI 8.666/93, ART. 57"});
        addCommitment(f, {.pkemp = 10,
                          .ficha = 2,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .contrato = "001/2018"});
        addCommitment(f, {.pkemp = 5,
                          .ficha = 1,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .contrato = "001/2018"});
        addCommitment(f, {.pkemp = 30,
                          .ficha = 3,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .contrato = "001/2018"}); // entity 2
        // An apostrophe in the code, no entity, a person, a blank review, a negative value,
        // on the month's last day; its commitment is in a unit without court code.
        addContract(f, {.code = "O'BRIEN-02",
                        .entity = nullptr,
                        .supplier = 2,
                        .legalReview = "   ",
                        .signedOn = Date{2018, 3, 31},
                        .value = money("-10.5"),
                        .kind = "8"});
        addCommitment(f, {.pkemp = 20,
                          .ficha = 2,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .contrato = "O'BRIEN-02"});
        // No commitment at all, a supplier without name or document, a kind outside the table.
        addContract(f, {.code = "003/2018",
                        .object = "LOCAÇÃO",
                        .supplier = 3,
                        .signedOn = Date{2018, 3, 1},
                        .kind = "5"});
        // The other kinds of the court's table, and none at all.
        addContract(f, {.code = "004/2018", .signedOn = Date{2018, 3, 2}, .kind = "2"});
        addContract(f, {.code = "005/2018", .signedOn = Date{2018, 3, 2}, .kind = "3"});
        addContract(f, {.code = "006/2018", .signedOn = Date{2018, 3, 2}, .kind = "4"});
        addContract(f, {.code = "007/2018", .signedOn = Date{2018, 3, 2}, .kind = "6"});
        addContract(f, {.code = "008/2018", .signedOn = Date{2018, 3, 2}});
        // Never sent: another entity, outside the month, a supplier the register lacks.
        addContract(f, {.code = "100/2018", .entity = 2, .signedOn = Date{2018, 3, 10}});
        addContract(f, {.code = "101/2018", .signedOn = Date{2018, 4, 1}});
        addContract(f, {.code = "102/2018", .signedOn = Date{2018, 2, 28}});
        addContract(f, {.code = "103/2018", .supplier = 99, .signedOn = Date{2018, 3, 10}});

        // Amendments: one without value over two budget lines (two records), one of the
        // contract with an apostrophe, closing nowhere; never sent: an amendment of a
        // contract without commitments, one of April.
        addAmendment(f, "001/2018", "01/2018",
                     "ACRÉSCIMO DE 25% NO QUANTITATIVO;\r\nPRORROGAÇÃO DA VIGÊNCIA POR MAIS DOZE "
                     "MESES.",
                     Date{2018, 3, 10}, Date{2019, 3, 10}, nullptr);
        addAmendment(f, "O'BRIEN-02", "01-A/2018", "SUPRESSÃO", Date{2018, 3, 31}, nullptr,
                     money("2500"));
        addAmendment(f, "003/2018", "01/2018", "SEM EMPENHO", Date{2018, 3, 15}, nullptr,
                     money("1"));
        addAmendment(f, "001/2018", "02/2018", "ABRIL", Date{2018, 4, 2}, nullptr, money("1"));
    }
};

TEST_F(ContractFiles, ContratoTxt) {
    expectGolden("Contrato.expected", fx().run("Contrato.txt"));
    EXPECT_TRUE(fx().frame().report().log.rows().empty());
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
    EXPECT_EQ(lastEntry().records, "8");
}

TEST_F(ContractFiles, AdContTxt) {
    expectGolden("AdCont.expected", fx().run("AdCont.txt"));
    EXPECT_TRUE(fx().frame().report().log.rows().empty());
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(ContractFiles, AMonthWithoutContractsLeavesNoFiles) {
    fx().selectMonth(5);
    for (const char* file : {"Contrato.txt", "AdCont.txt"}) {
        EXPECT_FALSE(fx().run(file).has_value()) << file;
        EXPECT_EQ(lastEntry().state, sigfis::FileState::Empty) << file;
    }
    fx().selectMonth(3);
}

} // namespace
} // namespace tcerj::test
