// Pages laid out one at a time: the sink sees the same pages, in order, as the whole-report
// layout, the first pass counts them without keeping any, and a long report still reads
// "Página n de m" on every page of the PDF.
#include "gui/report_pdf_support.h"
#include "report/paint/report_paint.h"

#include <gtest/gtest.h>

using namespace tcerj;
using namespace tcerj::report;

namespace {

Report groupedReport() {
    Report r;
    r.title = "TESTE";
    r.pageHeader = {
        Band{{text(0, 100, "CABEÇALHO"), text(0, 0, "Página {PAGE} de {PAGES}", {}, Align::Right)}},
        spacer(2)};
    r.groups = {Group{"CONTA", {Band{{text(0, 0, "Conta {CONTA}")}}}, {}, true}};
    r.detail = {Band{{text(0, 0, "{ITEM}")}}};
    r.pageFooter = {Band{{text(0, 0, "rodapé")}}};
    return r;
}

// Accounts of one to sixty lines: short ones fit a page, long ones run over several.
Table accounts(int count) {
    Table t({"CONTA", "ITEM"});
    for (int a = 1; a <= count; ++a)
        for (int i = 1; i <= 1 + (a * 7) % 60; ++i)
            t.addRow({std::to_string(a), "item " + std::to_string(i)});
    return t;
}

std::vector<QString> textsOf(const LaidOutPage& page) {
    std::vector<QString> texts;
    for (const auto& item : page.items)
        texts.push_back(item.text + QString::number(item.rect.top()));
    return texts;
}

} // namespace

TEST(PageStream, HandsOverTheSamePagesOneByOne) {
    const Report r = groupedReport();
    for (const int count : {0, 1, 12, 40}) {
        const Table t = accounts(count);
        const auto whole = layoutReport(r, t);
        std::size_t seen = 0;
        const int pages = layoutReport(r, t, [&](LaidOutPage&& page) {
            ASSERT_LT(seen, whole.size());
            EXPECT_EQ(textsOf(whole[seen]), textsOf(page)) << "página " << seen + 1;
            ++seen;
        });
        EXPECT_EQ(whole.size(), seen) << count;
        EXPECT_EQ(static_cast<int>(whole.size()), pages) << count;
        EXPECT_EQ(pages, countPages(r, t)) << count;
        EXPECT_GE(pages, count) << "one account per page at least";
    }
}

TEST(PageStream, EveryPageOfALongPdfKnowsTheCount) {
    const Report r = groupedReport();
    const Table t = accounts(40);
    const int pages = countPages(r, t);
    test::ReportTempFolder folder;
    const auto file = folder.path() / "longo.pdf";
    writeReportPdf(file, r, t);
    const auto texts = test::pdfPages(file);
    ASSERT_EQ(static_cast<std::size_t>(pages), texts.size());
    for (const int page : {1, pages / 2, pages}) {
        const std::string text = test::squeezed(texts[static_cast<std::size_t>(page - 1)]);
        const std::string expected =
            "Página " + std::to_string(page) + " de " + std::to_string(pages);
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
}
