// Reports painted without any widget: the command-line program links only the core and the
// painting library, so a report must reach a PDF with Qt Gui alone on the offscreen platform.
#include "gui/report_pdf_support.h"
#include "report/paint/report_paint.h"
#include "sigfis/error_report.h"

#include <gtest/gtest.h>

using namespace tcerj;

TEST(HeadlessReport, TheErrorReportReachesAPdfWithoutWidgets) {
    const report::MunicipalityHeader header{"PREFEITURA MUNICIPAL DE TESTE", "RUA A, 1",
                                            "12.345.678/0001-95", "TESTE", "RJ"};
    const std::vector<sigfis::ErrorRow> rows = {
        {1, "E", "EMPENHO.TXT", "0001", "CPF/CNPJ INVALIDO", "INFORME O DOCUMENTO"}};
    test::ReportTempFolder folder;
    const auto file = folder.path() / "erros.pdf";
    report::writeReportPdf(file, sigfis::errorReport(header, "2018"),
                           sigfis::errorReportTable(rows));
    const std::string text = test::squeezed(test::allPages(file));
    EXPECT_NE(text.find("CPF/CNPJ INVALIDO"), std::string::npos) << text;
    EXPECT_NE(text.find("PREFEITURA MUNICIPAL DE TESTE"), std::string::npos) << text;
}
