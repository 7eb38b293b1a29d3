// The print of the court item list painted without widgets and read back from the PDF.
#include "gui/report_pdf_support.h"
#include "params/datapacket.h"
#include "relations/court_item_report.h"
#include "report/paint/report_paint.h"

#include <gtest/gtest.h>

using namespace tcerj;

namespace {

// Builds an expense list from three fixed rows plus `items` generated ones, all for year 2018.
// Items are coded 44905210 onward, so 80 items end at 44905289, "EQUIPAMENTO NÚMERO 79". The fixed
// 31900000 row carries TIPO "0", and the rest carry "1".
relations::CourtItemList expenseList(int items) {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), stringField("TIPO", 1)});
    const auto add = [&](const std::string& codigo, const std::string& descricao,
                         const std::string& tipo) {
        const auto row = packet.appendRow();
        packet.setValue(row, "ANO", Cell(std::string("2018")));
        packet.setValue(row, "CODIGO", Cell(codigo));
        packet.setValue(row, "DESCRICAO", Cell(descricao));
        packet.setValue(row, "TIPO", Cell(tipo));
    };
    add("31900000", "APLICAÇÕES DIRETAS", "0");
    add("33903900", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", "1");
    add("33903600", "SERVIÇOS DE PESSOA FÍSICA D'ÁGUA", "1");
    for (int i = 0; i < items; ++i)
        add("449052" + std::to_string(10 + i), "EQUIPAMENTO NÚMERO " + std::to_string(i), "1");
    return relations::CourtItemList(relations::CourtItemKind::Expense,
                                    relations::CourtTable::fromPacket(packet, "2018"));
}

} // namespace

TEST(CourtItemReport, PrintsOnlyTheRowsFoundUnderTheTitleAndColumnLabels) {
    auto list = expenseList(0);
    // The lowercase term must match the two uppercase "SERVIÇOS" descriptions and skip "APLICAÇÕES
    // DIRETAS", which the assertion of 2 shown rows pins down.
    list.search("serviços");
    ASSERT_EQ(list.shownCount(), 2u);

    test::ReportTempFolder folder;
    const auto file = folder.path() / "especificacao.pdf";
    // The printed table is built from the list after the search, so only the shown rows reach the
    // PDF. The hidden 31900000 row is checked absent below.
    report::writeReportPdf(file, relations::courtItemReport(list.kind()),
                           relations::courtItemTable(list));
    EXPECT_EQ(test::pdfInfoField(file, "Pages"), "1");
    EXPECT_NE(test::pdfInfoField(file, "Page size").find("595"), std::string::npos); // A4

    const auto pages = test::pdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    // The expected phrases put single spaces between the title words and the cells, so they are
    // matched against the squeezed page text, not the raw extraction.
    const std::string text = test::squeezed(pages[0]);
    for (const std::string expected :
         {"TABELA DA ESPECIFICAÇÃO DA DESPESA - TCE - RJ", "CÓDIGO DESCRIÇÃO LANÇ.",
          "33903600 SERVIÇOS DE PESSOA FÍSICA D'ÁGUA 1",
          "33903900 OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("31900000"), std::string::npos) << text;
    // The title is chosen by the list's kind, so an expense list must print no revenue heading.
    EXPECT_EQ(text.find("RECEITA"), std::string::npos) << text;
}

TEST(CourtItemReport, RepeatsTheHeaderOnEveryPageOfALongList) {
    // 80 items plus the three fixed rows make 83 rows, which the test expects to spill past one
    // page.
    const auto list = expenseList(80);
    test::ReportTempFolder folder;
    const auto file = folder.path() / "especificacao.pdf";
    report::writeReportPdf(file, relations::courtItemReport(list.kind()),
                           relations::courtItemTable(list));
    const auto pages = test::pdfPages(file);
    ASSERT_GE(pages.size(), 2u);
    for (const auto& page : pages) {
        const std::string text = test::squeezed(page);
        EXPECT_NE(text.find("TABELA DA ESPECIFICAÇÃO DA DESPESA - TCE - RJ"), std::string::npos);
        EXPECT_NE(text.find("CÓDIGO DESCRIÇÃO LANÇ."), std::string::npos);
    }
    // Rows are searched across all pages joined, since the first and last rows land on different
    // pages.
    const std::string all = test::squeezed(test::allPages(file));
    EXPECT_NE(all.find("31900000 APLICAÇÕES DIRETAS 0"), std::string::npos);
    EXPECT_NE(all.find("44905289 EQUIPAMENTO NÚMERO 79 1"), std::string::npos);
}
