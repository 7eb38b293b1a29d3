// The generation form's file list, built from the catalogue: every listed file once, by
// name with the dot not counted (AREA.TXT first, ITEMLIC.TXT before INDPROG.TXT), payroll
// and works files marked and never available.
#include "gui/generation/generation_form_controller.h"

#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

// The dot is not counted, which puts OBRACONTRATO.TXT before OBRA.TXT and PROGRAMAPPA.TXT before
// PROGRAMA.TXT: after "OBRA", C comes before T. A plain comparison would rank the '.' below the
// letters. The list has 64 entries.
TEST(FileItems, ListEveryOfferedFileInTheFormsOrder) {
    const std::vector<std::string> expected{
        "AREA.TXT (FOLHA PAGTO)",
        "ADCONT.TXT",
        "ADCONV.TXT",
        "ALTORC.TXT",
        "APREVREC.TXT",
        "BENEFPEN.TXT (FOLHA PAGTO)",
        "BILHETE.TXT",
        "BOLSA.TXT (FOLHA PAGTO)",
        "CARGO.TXT (FOLHA PAGTO)",
        "CERTADITIVO.TXT",
        "CERTCONT.TXT",
        "CONCILIA.TXT",
        "CONCURSO.TXT (FOLHA PAGTO)",
        "CONTACONT.TXT",
        "CONTRATAMDO.TXT",
        "CONTRATO.TXT",
        "CONVENIO.TXT",
        "CONVLICT.TXT",
        "COTACAO.TXT",
        "CPARTLIC.TXT",
        "DIARIA.TXT",
        "DISPENSA.TXT",
        "DIVFUNDA.TXT",
        "DOCDIVER.TXT",
        "DOTACAO.TXT",
        "EMPENHO.TXT",
        "ESPDESP.TXT",
        "ESPREC.TXT",
        "ESTOREMP.TXT",
        "FISCAL.TXT",
        "FOLHAPGT.TXT",
        "FONTE.TXT",
        "ITEMLIC.TXT",
        "INDPROG.TXT",
        "LICITACA.TXT",
        "LIQEMP.TXT",
        "MAOOBRA.TXT (FOLHA PAGTO)",
        "MOVCONTA.TXT",
        "MOVDIVID.TXT",
        "NOTAFISCAL.TXT",
        "OBRACONTRATO.TXT (VETADO)",
        "OBRAFIS.TXT (VETADO)",
        "OBRAMED.TXT (VETADO)",
        "OBRA.TXT (VETADO)",
        "ORGAO.TXT",
        "PAGEMP.TXT",
        "PARTCONV.TXT",
        "PARTLIC.TXT",
        "PESSOAL.TXT (FOLHA PAGTO)",
        "PREVREC.TXT",
        "PROCESSO.TXT",
        "PROGRAMAPPA.TXT",
        "PROGRAMA.TXT",
        "PROJATV.TXT",
        "PRORROGPARC.TXT",
        "PROVAPO.TXT (FOLHA PAGTO)",
        "PUBLIC.TXT",
        "RECLANC.TXT",
        "REGULARIZA.TXT",
        "RESCONC.TXT (FOLHA PAGTO)",
        "RESTOSAP.TXT",
        "RETENCAO.TXT",
        "TERMOPARC.TXT",
        "UNIDORCA.TXT",
    };
    // Only the texts are compared, as an ordered vector, so both a missing or doubled file and a
    // misplaced one fail.
    std::vector<std::string> texts;
    for (const auto& item : GenerationFormController::fileItems())
        texts.push_back(item.text);
    EXPECT_EQ(texts, expected);
}

// The flags follow from the suffix alone. fixedOff and available are exact opposites for every
// item.
TEST(FileItems, PayrollAndWorksFilesAreFixedOffTheOthersAvailable) {
    for (const auto& item : GenerationFormController::fileItems()) {
        const bool marked =
            item.text.ends_with(" (FOLHA PAGTO)") || item.text.ends_with(" (VETADO)");
        EXPECT_EQ(item.fixedOff, marked) << item.text;
        EXPECT_EQ(item.available, !marked) << item.text;
    }
}

} // namespace
} // namespace tcerj::gui
