// The budget units' problem list painted without widgets and read back from the PDF.
#include "gui/report_pdf_support.h"
#include "relations/unit_problem_report.h"
#include "report/paint/report_paint.h"

#include <gtest/gtest.h>

using namespace tcerj;

TEST(UnitProblemReport, PrintsEachCommitmentWithItsUnitErrorAndSolution) {
    const report::MunicipalityHeader header{"PREFEITURA MUNICIPAL DE TESTE", "RUA A, 1",
                                            "12.345.678/0001-95", "TESTE", "RJ"};
    const std::string erro = "CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL";
    const std::string solucao =
        "ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE";
    // Both problems share the type, error and solution and differ only in ID and field. The second
    // field keeps an apostrophe that must come through unchanged.
    const std::vector<relations::UnitProblem> problems = {
        {"1", "EMPENHO", "900002", "999901", erro, solucao},
        {"2", "EMPENHO", "900005", "0'0199", erro, solucao}};

    test::ReportTempFolder folder;
    const auto file = folder.path() / "problemas.pdf";
    report::writeReportPdf(file, relations::unitProblemReport(header, "2018"),
                           relations::unitProblemTable(problems));
    const auto pages = test::pdfPages(file);
    // A single page is required, which is also why "Página 1 de 1" is among the expected phrases.
    ASSERT_EQ(pages.size(), 1u);
    const std::string text = test::squeezed(pages[0]);
    // The loop proves "Tipo:" occurs at least once. The final check that find equals rfind then
    // makes it exactly once, so both commitments are grouped under one type heading.
    for (const std::string& expected :
         {std::string("PREFEITURA MUNICIPAL DE TESTE"), std::string("12.345.678/0001-95"),
          std::string("Exercício: 2018"), std::string("Página 1 de 1"),
          std::string("RELAÇÃO DE PROBLEMAS ENCONTRADOS"), std::string("Tipo: EMPENHO"),
          std::string("ID: 900002"), std::string("CAMPO: 999901"), std::string("ID: 900005"),
          std::string("CAMPO: 0'0199"), "Erro: " + erro, "Solução: " + solucao})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // One "Tipo:" for both commitments, one record each.
    EXPECT_EQ(text.find("Tipo:"), text.rfind("Tipo:")) << text;
}
