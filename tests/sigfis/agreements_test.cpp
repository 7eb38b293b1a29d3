#include "contracts_test_support.h"

using namespace tcerj::test::contracts; // NOLINT: the fixture helpers of these tests

namespace tcerj::test {
namespace {

struct Agreement {
    int convenio = 0;
    db::Param entity = 1;
    db::Param number = nullptr; // NUMCONV
    db::Param object = nullptr;
    db::Param dated = nullptr;
    db::Param expires = nullptr;
    db::Param law = nullptr;
    db::Param value = nullptr;
    db::Param published = nullptr;
    int partner = 1;
    const char* vingrupo = "001";
    const char* vincodigo = "001";
    db::Param role = nullptr; // NOME
    db::Param source = nullptr;
};

void addAgreement(SigfisFixture& fx, const Agreement& a) {
    fx.db().execute("INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ESPECIF, DATA, DTVENC, "
                    "LEGISLACAONUM, VALOR, DTPUB, CODIF, VINGRUPO, VINCODIGO, NOME, FONCODIGO) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {a.convenio, a.entity, a.number, a.object, a.dated, a.expires, a.law, a.value,
                     a.published, a.partner, a.vingrupo, a.vincodigo, a.role, a.source});
}

void addRevenueLine(SigfisFixture& fx, int ficha, int entity, const char* vingrupo,
                    const char* vincodigo) {
    fx.db().execute("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO) "
                    "VALUES (?, '1112.02.00', ?, ?, ?)",
                    {ficha, entity, vingrupo, vincodigo});
}

void addAmendment(SigfisFixture& fx, int convenio, const char* term, db::Param text,
                  const Date& dated, db::Param closes, db::Param value) {
    fx.db().execute("INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DESCRICAO, DTLAN, "
                    "DATAENCERRAMENTO, VALOR) VALUES (?, ?, ?, ?, ?, ?)",
                    {convenio, term, text, dated, closes, value});
}

class AgreementFiles : public SharedSigfisFixture {
protected:
    static void SetUpTestSuite() {
        createFixture();
        auto& f = fx();
        f.select({"Convenio.txt", "PartConv.txt", "AdConv.txt"});
        addBudgetLines(f);
        addSupplier(f, 1, "ESTADO DO RIO DE JANEIRO", "12.345.678/0001-95");
        addSupplier(f, 2, "MARIA DAS GRAÇAS", "123.456.789-09");

        // Two commitments: the classification is the one of the lowest key (ficha 2). The
        // object's line break is removed, joining its words.
        addAgreement(f, {.convenio = 1,
                         .number = "001/2018",
                         .object = "IMPLANTAÇÃO DO PROGRAMA\r\nSAÚDE DA FAMÍLIA",
                         .dated = Date{2018, 3, 5},
                         .expires = Date{2019, 3, 5},
                         .law = "LEI MUNICIPAL Nº 1.234/2018 E DECRETO ESTADUAL",
                         .value = money("250000"),
                         .published = Date{2018, 3, 8},
                         .role = "CONCEDENTE",
                         .source = "1001"});
        addCommitment(f, {.pkemp = 41,
                          .ficha = 1,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .convenio = 1,
                          .vingrupo = "001",
                          .vincodigo = "001"});
        addCommitment(f, {.pkemp = 40,
                          .ficha = 2,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .convenio = 1,
                          .vingrupo = "001",
                          .vincodigo = "001"});
        addCommitment(f, {.pkemp = 42,
                          .ficha = 3,
                          .vadem = money("100"),
                          .tpem = nullptr,
                          .vingrupo = "001",
                          .vincodigo = "001"});
        // No entity, nothing but its key and dates, a person as partner, no commitment.
        addAgreement(f, {.convenio = 2,
                         .entity = nullptr,
                         .number = "002/2018",
                         .dated = Date{2018, 3, 31},
                         .partner = 2,
                         .vingrupo = "002"});
        // Another entity's agreement: not an agreement of this entity, but its grant link
        // is on this entity's revenue lines, so its partner is sent.
        addAgreement(f, {.convenio = 3,
                         .entity = 2,
                         .number = "003/2018",
                         .dated = Date{2018, 3, 20},
                         .value = money("-1.99"),
                         .role = "INTERVENIENTE 'ÓRGÃO' - EXECUTOR DO PLANO DE TRABALHO ANUAL"});
        // Never sent: April, a partner the register lacks.
        addAgreement(f, {.convenio = 4, .number = "004/2018", .dated = Date{2018, 4, 2}});
        addAgreement(
            f, {.convenio = 5, .number = "005/2018", .dated = Date{2018, 3, 9}, .partner = 99});
        // Two revenue lines of the entity on the first link, one on the second, and one of
        // another entity.
        addRevenueLine(f, 1, 1, "001", "001");
        addRevenueLine(f, 2, 1, "001", "001");
        addRevenueLine(f, 3, 2, "002", "001");
        addRevenueLine(f, 4, 1, "002", "001");

        // Amendments of the first agreement: one closing in the next year (the fiscal year
        // replaces it) over two budget lines, one without closing date nor value. Never
        // sent: one of an agreement whose link no commitment has, one of April.
        addAmendment(f, 1, "01/2018",
                     "PRORROGAÇÃO DE PRAZO E SUPLEMENTAÇÃO DE VALOR;\r\nJUSTIFICATIVA NO "
                     "PROCESSO.",
                     Date{2018, 3, 10}, Date{2019, 3, 15}, money("1000"));
        addAmendment(f, 1, "02/2018", nullptr, Date{2018, 3, 20}, nullptr, nullptr);
        addAmendment(f, 2, "01/2018", "SEM EMPENHO", Date{2018, 3, 20}, nullptr, money("1"));
        addAmendment(f, 1, "03/2018", "ABRIL", Date{2018, 4, 1}, nullptr, money("1"));
    }
};

TEST_F(AgreementFiles, ConvenioTxt) {
    expectGolden("Convenio.expected", fx().run("Convenio.txt"));
    EXPECT_TRUE(fx().frame().report().log.rows().empty());
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(AgreementFiles, PartConvTxt) {
    expectGolden("PartConv.expected", fx().run("PartConv.txt"));
    EXPECT_TRUE(fx().frame().report().log.rows().empty());
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(AgreementFiles, AdConvTxt) {
    expectGolden("AdConv.expected", fx().run("AdConv.txt"));
    EXPECT_TRUE(fx().frame().report().log.rows().empty());
    EXPECT_EQ(lastEntry().state, sigfis::FileState::Written);
}

TEST_F(AgreementFiles, AMonthWithoutAgreementsLeavesNoFiles) {
    fx().selectMonth(5);
    for (const char* file : {"Convenio.txt", "PartConv.txt", "AdConv.txt"}) {
        EXPECT_FALSE(fx().run(file).has_value()) << file;
        EXPECT_EQ(lastEntry().state, sigfis::FileState::Empty) << file;
    }
    fx().selectMonth(3);
}

} // namespace
} // namespace tcerj::test
