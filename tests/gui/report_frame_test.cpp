// The report frame on reports declared here: grouping, sums, page numbers, wrapping, the
// no-data page, paper, and saving. Output is read back with poppler's tools.
#include "common/error.h"
#include "gui/report/report_preview.h"
#include "report/paint/report_paint.h"
#include "report/report_template.h"
#include "report_pdf_support.h"

#include <QBuffer>
#include <QImage>
#include <QPrintPreviewWidget>
#include <fstream>
#include <gtest/gtest.h>

using namespace tcerj;
using namespace tcerj::report;
using tcerj::test::allPages;
using tcerj::test::pdfInfoField;
using tcerj::test::pdfPages;
using tcerj::test::ReportTempFolder;
using tcerj::test::squeezed;

namespace {

// Each page gets a header band with a right-aligned page counter; the detail band prints ITEM once
// per row.
Report plainReport() {
    Report r;
    r.title = "TESTE";
    r.pageHeader = {
        Band{{text(0, 100, "CABEÇALHO"), text(0, 0, "Página {PAGE} de {PAGES}", {}, Align::Right)}},
        spacer(2)};
    r.detail = {Band{{text(0, 0, "{ITEM}")}}};
    return r;
}

// "linha i fim" keeps rows distinct: "linha 1 fim" is not found inside "linha 10 fim".
Table items(int count) {
    Table t({"ITEM"});
    for (int i = 1; i <= count; ++i)
        t.addRow({"linha " + std::to_string(i) + " fim"});
    return t;
}

// Each output goes into the test's folder; a second render in the same folder needs its own name.
std::filesystem::path render(const ReportTempFolder& folder, const Report& r, const Table& t,
                             const std::string& name = "r.pdf") {
    const auto file = folder.path() / name;
    writeReportPdf(file, r, t);
    return file;
}

} // namespace

TEST(ReportTemplate, ExpandsValuesFieldsAndFormats) {
    Report r;
    r.values["NOME"] = "Ação {x}";
    r.sums = {{"v", "VALOR"}};
    Table t({"VALOR", "TEXTO"});
    t.addRow({"-1234.5", "{NOME}"});
    const std::vector<Decimal> sums{*Decimal::parse("1234567.891")};
    // From the cases below, this context reads row 0 of t, gives {PAGE} as 3 and {COUNT} as 7, and
    // pairs sums with r.sums by position, so {SUM:v} is 1234567.891.
    TemplateContext c{&r, &t, 0, 3, &sums, 7};

    struct Case {
        std::string text;
        NumberFormat format;
        std::string expected;
    };
    const NumberFormat kAsIs;
    // NumberFormat is decimals, parentheses for negatives and prefix; numbers print with "."
    // between thousands and "," before decimals, e.g. 1234567.891 at 2 decimals prints
    // "1.234.567,89".
    const std::vector<Case> cases = {
        {"{NOME}", kAsIs, "Ação {x}"},
        {"{TEXTO}", kAsIs, "{NOME}"}, // data is printed, never read as a template
        {"{{literal}}", kAsIs, "{literal}"},
        {"{PAGE}/{COUNT}", kAsIs, "3/7"},
        {"{PAGES}", kAsIs, kPageCountMarker},
        {"{VALOR}", kAsIs, "-1234.5"},
        {"{VALOR}", {2, false, ""}, "-1.234,50"},
        {"{VALOR}", {2, true, ""}, "(1.234,50)"},
        {"{VALOR}", {2, false, "R$ "}, "-R$ 1.234,50"},
        {"{SUM:v}", {2, false, ""}, "1.234.567,89"},
        {"{SUM:v}", {3, false, ""}, "1.234.567,891"},
        {"{TEXTO}", {2, false, ""}, "{NOME}"}, // not a number: as it is
    };
    for (const auto& k : cases)
        EXPECT_EQ(expandTemplate(k.text, c, k.format), k.expected) << k.text;

    // An unknown field, an unknown sum and an unclosed brace each throw.
    EXPECT_THROW(expandTemplate("{NADA}", c, {}), std::invalid_argument);
    EXPECT_THROW(expandTemplate("{SUM:nada}", c, {}), std::invalid_argument);
    EXPECT_THROW(expandTemplate("{NOME", c, {}), std::invalid_argument);
}

TEST(ReportFrame, PageNumbersCountAllPagesAndEveryRowPrintsOnceInOrder) {
    ReportTempFolder folder;
    const auto file = render(folder, plainReport(), items(300));
    const auto pages = pdfPages(file);
    // 300 rows take at least three pages, so the page counter has to cover more than one page.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pdfInfoField(file, "Pages"), std::to_string(pages.size()));
    const std::string total = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(pages[p].find("CABEÇALHO"), std::string::npos) << p;
        EXPECT_NE(squeezed(pages[p]).find("Página " + std::to_string(p + 1) + " de " + total),
                  std::string::npos)
            << p;
    }
    const std::string all = allPages(file);
    std::size_t at = 0;
    // Each row is searched after the end of the previous one, so rows must print in table order.
    for (int i = 1; i <= 300; ++i) {
        const std::string row = "linha " + std::to_string(i) + " fim";
        const auto found = all.find(row, at);
        ASSERT_NE(found, std::string::npos) << row;
        at = found + row.size();
    }
}

TEST(ReportFrame, GroupsSumsAndCountsPerGroupAndInTotal) {
    Report r = plainReport();
    r.sums = {{"valor", "VALOR"}};
    Group outer;
    outer.field = "G";
    outer.header = {Band{{text(0, 0, "Grupo {G}")}}};
    outer.footer = {Band{{text(0, 0, "Total {G}: {SUM:valor} em {COUNT}")}}};
    Group inner;
    inner.field = "H";
    inner.header = {Band{{text(5, 0, "Sub {H}")}}};
    inner.footer = {Band{{text(5, 0, "Subtotal {H}: {SUM:valor}")}}};
    r.groups = {outer, inner};
    r.detail = {Band{{text(10, 0, "{ITEM} {VALOR}")}}};
    r.summary = {Band{{text(0, 0, "Total geral: {SUM:valor} em {COUNT}")}}};
    // Decimals are set on the first element of each footer and summary band; the detail line
    // prints VALOR as given.
    for (auto* bands : {&r.groups[0].footer, &r.groups[1].footer, &r.summary})
        bands->front().elements.front().number.decimals = 2;

    Table t({"G", "H", "ITEM", "VALOR"});
    t.addRow({"A", "x", "a1", "1000.10"});
    t.addRow({"A", "x", "a2", "234.40"});
    t.addRow({"A", "y", "a3", "-0.50"});
    t.addRow({"B", "y", "b1", "5"});
    ReportTempFolder folder;
    const std::string all = squeezed(allPages(render(folder, r, t)));

    // Traced: x = 1000.10 + 234.40 = 1234.50; A adds -0.50 for 1234.00 over 3 rows; grand total
    // 1239.00 over 4. The inner group y opens again under B because the outer group changed.
    const std::vector<std::string> expected = {"Grupo A",
                                               "Sub x",
                                               "a1 1000.10",
                                               "a2 234.40",
                                               "Subtotal x: 1.234,50",
                                               "Sub y",
                                               "a3 -0.50",
                                               "Subtotal y: -0,50",
                                               "Total A: 1.234,00 em 3",
                                               "Grupo B",
                                               "Sub y",
                                               "b1 5",
                                               "Subtotal y: 5,00",
                                               "Total B: 5,00 em 1",
                                               "Total geral: 1.239,00 em 4"};
    std::size_t at = 0;
    for (const auto& piece : expected) {
        const auto found = all.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << all;
        at = found + piece.size();
    }
}

TEST(ReportFrame, LongTextWrapsAndATooTallRowContinuesOnTheNextPages) {
    // 3000 words make one row taller than a page, so it must continue over the following pages.
    std::string longText;
    for (int i = 1; i <= 3000; ++i)
        longText += "p" + std::to_string(i) + " ";
    Report r = plainReport();
    r.detail = {Band{{text(0, 20, "Texto:"), text(20, 0, "{ITEM}")}}};
    Table t({"ITEM"});
    t.addRow({longText});
    t.addRow({"depois"});
    ReportTempFolder folder;
    const auto file = render(folder, r, t);
    const auto pages = pdfPages(file);
    EXPECT_GE(pages.size(), 2u);
    const std::string all = allPages(file);
    std::vector<std::string> words;
    const std::regex word("\\bp[0-9]+\\b");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), word); it != std::sregex_iterator();
         ++it)
        words.push_back(it->str());
    // Every word is collected across all pages; there must be exactly 3000 of them, in order, with
    // "depois" after the last.
    ASSERT_EQ(words.size(), 3000u);
    for (int i = 1; i <= 3000; ++i)
        ASSERT_EQ(words[static_cast<std::size_t>(i - 1)], "p" + std::to_string(i));
    const auto at = all.find("p3000");
    EXPECT_NE(all.find("depois", at), std::string::npos);
}

TEST(ReportFrame, NoRowsGiveThePageThatSaysSo) {
    Report r = plainReport();
    r.summary = {Band{{text(0, 0, "RESUMO")}}};
    ReportTempFolder folder;
    const auto file = render(folder, r, items(0));
    const auto pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("CABEÇALHO"), std::string::npos);
    EXPECT_NE(pages[0].find("Não há dados para imprimir."), std::string::npos);
    // With no rows the no-data page replaces the summary.
    EXPECT_EQ(pages[0].find("RESUMO"), std::string::npos);

    // printWhenEmpty reverses this: the summary prints and the no-data message does not.
    r.printWhenEmpty = true;
    const auto blank = pdfPages(render(folder, r, items(0), "blank.pdf"));
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(blank[0].find("Não há dados"), std::string::npos);
    EXPECT_NE(blank[0].find("RESUMO"), std::string::npos);
}

TEST(ReportFrame, PaperAndOrientationReachThePdf) {
    struct Case {
        Paper paper;
        Orientation orientation;
        std::string size;
    };
    // Sizes are PDF points; landscape swaps width and height.
    const std::vector<Case> cases = {
        {Paper::A4, Orientation::Portrait, "595 x 842 pts (A4)"},
        {Paper::A4, Orientation::Landscape, "842 x 595 pts (A4)"},
        {Paper::Letter, Orientation::Portrait, "612 x 792 pts (letter)"},
    };
    ReportTempFolder folder;
    for (const auto& k : cases) {
        Report r = plainReport();
        r.page.paper = k.paper;
        r.page.orientation = k.orientation;
        EXPECT_EQ(pdfInfoField(render(folder, r, items(3)), "Page size"), k.size);
    }
}

TEST(ReportFrame, PageFooterShowsTheRunningSumOfItsPage) {
    Report r = plainReport();
    r.sums = {{"n", "N"}};
    r.detail = {Band{{text(0, 0, "{ITEM}")}}};
    r.pageFooter = {Band{{text(0, 0, "A TRANSPORTAR: {SUM:n}")}}};
    r.pageFooter[0].elements[0].number.decimals = 0;
    Table t({"ITEM", "N"});
    for (int i = 1; i <= 200; ++i)
        t.addRow({"item " + std::to_string(i) + ";", "1"});
    ReportTempFolder folder;
    const auto pages = pdfPages(render(folder, r, t));
    ASSERT_GE(pages.size(), 2u);
    int printed = 0;
    // printed is not reset between pages, so each footer is compared with the running total up to
    // its page.
    for (const auto& page : pages) {
        for (std::size_t at = page.find("item "); at != std::string::npos;
             at = page.find("item ", at + 1))
            ++printed;
        EXPECT_NE(page.find("A TRANSPORTAR: " + std::to_string(printed)), std::string::npos)
            << page;
    }
    EXPECT_EQ(printed, 200);
}

TEST(ReportFrame, ImagesLinesAndBoxesPrint) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    Report r = plainReport();
    // The PNG bytes are stored as a report value; the first image takes its data through "{LOGO}".
    r.values["LOGO"] = std::string(png.constData(), static_cast<std::size_t>(png.size()));
    Element fromValue = image(0, 0, 20, 10, {});
    fromValue.text = "{LOGO}";
    r.reportHeader = {Band{
        {fromValue, image(30, 0, 20, 10, "não é imagem"), box(60, 0, 30, 10), line(0, 12, 0)}}};
    ReportTempFolder folder;
    const auto file = render(folder, r, items(2));
    const std::string list = tcerj::test::commandOutput("pdfimages -list '" + file.string() + "'");
    EXPECT_NE(list.find("image"), std::string::npos) << list;
    EXPECT_NE(allPages(file).find("linha 2 fim"), std::string::npos);
}

TEST(ReportFrame, AFailedSaveLeavesTheOldFileAlone) {
    ReportTempFolder folder;
    const auto file = folder.path() / "velho.pdf";
    std::ofstream(file) << "conteúdo antigo";
    Report bad = plainReport();
    bad.detail = {Band{{text(0, 0, "{CAMPO_INEXISTENTE}")}}};
    // The bad field throws before anything replaces the file; the old content stays and the folder
    // still has one entry, so no partial file is left.
    EXPECT_THROW(writeReportPdf(file, bad, items(1)), std::invalid_argument);
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "conteúdo antigo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);

    // A missing directory gives UserError, not invalid_argument.
    EXPECT_THROW(writeReportPdf(folder.path() / "nao" / "existe.pdf", plainReport(), items(1)),
                 UserError);

    // A valid write then replaces the old file.
    writeReportPdf(file, plainReport(), items(1));
    EXPECT_NE(allPages(file).find("linha 1 fim"), std::string::npos);
}

TEST(ReportPreview, ShowsThePagesThatPrint) {
    ReportPreviewDialog dialog(plainReport(), items(300));
    dialog.preview()->updatePreview();
    ReportTempFolder folder;
    const auto file = folder.path() / "visto.pdf";
    // The preview's page count must match the page count of the same report saved to PDF.
    dialog.saveTo(file);
    EXPECT_GE(dialog.pageCount(), 3);
    EXPECT_EQ(std::to_string(dialog.pageCount()), pdfInfoField(file, "Pages"));
}
