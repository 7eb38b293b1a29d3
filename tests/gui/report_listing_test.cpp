// "SEQUENCIA DE IMPORTAÇÃO" written to PDF and read back.
#include "gui/report/report_actions.h"
#include "report_pdf_support.h"
#include "sigfis/file_listing_report.h"

#include <gtest/gtest.h>

using namespace tcerj;
using tcerj::test::allPages;
using tcerj::test::pdfInfoField;
using tcerj::test::pdfPages;
using tcerj::test::ReportTempFolder;
using tcerj::test::squeezed;

namespace {

// Only the name of this header is checked on the printed pages; the other fields just fill the
// header that each save is given.
const report::MunicipalityHeader kHeader{"PREFEITURA MUNICIPAL DE CONCEIÇÃO DE MACABU", "RUA X",
                                         "1", "CONCEIÇÃO DE MACABU", "RJ"};

// Right-aligns text in width columns with leading spaces, and returns text that is already that
// wide or wider unchanged, never cut. For example, padLeft("ARQ1.TXT", 20) gives 12 spaces
// followed by the 8 characters.
std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// As the form builds it: banner, then a name and title line and a rule per file.
std::string listing(int files) {
    // The banner and every rule are 98 characters wide and end with CRLF. The readback below looks
    // for plain "\n" after each entry, so it does not depend on how those endings come back.
    std::string text = "====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
                       "========================================\r\n"
                       "=> Local da Geração: C:\\TCE_RJ\\MENSAL (01 - Janeiro)\\\r\n" +
                       std::string(98, '=') + "\r\n\r\n";
    // Entries are numbered from 1, so listing(70) gives ARQ1.TXT through ARQ70.TXT, each on its
    // own line followed by a 98-dash rule.
    for (int i = 1; i <= files; ++i) {
        text += padLeft("ARQ" + std::to_string(i) + ".TXT", 20) + "|ESPECIFICAÇÃO Nº " +
                std::to_string(i) + "\r\n";
        text += std::string(98, '-') + "\r\n";
    }
    return text;
}

} // namespace

TEST(FileListingReport, PrintsEveryLineOnLetterPaperAndEndsWithFim) {
    ReportTempFolder folder;
    const auto file = folder.path() / "lista.pdf";
    // Seventy entries make the listing run past one page, which the check for at least two pages
    // below relies on.
    gui::saveFileListingPdf(file, kHeader, listing(70));

    EXPECT_EQ(pdfInfoField(file, "Page size"), "612 x 792 pts (letter)");
    const auto pages = pdfPages(file);
    ASSERT_GE(pages.size(), 2u);
    // The total page count goes into the expected "Página p de N" footer, so every page must show
    // the same N.
    const std::string count = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Spacing is squeezed first, so each field only has to appear with single spaces between
        // its words.
        const std::string page = squeezed(pages[p]);
        for (const std::string& field : {kHeader.name, std::string("SEQUENCIA DE IMPORTAÇÃO"),
                                         std::string("LISTA PARA IMPORTAÇÃO SIGFIS"),
                                         "Página " + std::to_string(p + 1) + " de " + count})
            EXPECT_NE(page.find(field), std::string::npos) << field << " on page " << p + 1;
    }

    const std::string all = allPages(file);
    // The rules fit on one line: the fixed-pitch text is not wrapped.
    EXPECT_NE(all.find(std::string(98, '=')), std::string::npos);
    // The cursor at starts at the location line and only moves forward, so the entries must appear
    // in order and after it.
    std::size_t at = all.find("=> Local da Geração: C:\\TCE_RJ\\MENSAL (01 - Janeiro)\\");
    ASSERT_NE(at, std::string::npos);
    for (int i = 1; i <= 70; ++i) {
        // The leading padding is left out, so the match can start anywhere after the spaces. The
        // trailing "\n" keeps "Nº 1" from matching inside "Nº 10".
        const std::string line =
            "ARQ" + std::to_string(i) + ".TXT|ESPECIFICAÇÃO Nº " + std::to_string(i) + "\n";
        const auto found = all.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
        const auto rule = all.find(std::string(98, '-'), at);
        ASSERT_NE(rule, std::string::npos);
        // The next entry is searched from the start of this rule, which still lies after the entry
        // just found.
        at = rule;
    }
    // "F I M" must come after the last rule.
    const auto fim = all.find("F I M", at);
    ASSERT_NE(fim, std::string::npos);
    // Five is the length of "F I M". Only blanks, newlines and form feeds may follow it, so it is
    // the last text printed.
    EXPECT_EQ(all.find_first_not_of(" \n\f", fim + 5), std::string::npos);
}

TEST(FileListingReport, FileNamesStayRightAligned) {
    ReportTempFolder folder;
    const auto file = folder.path() / "alinhado.pdf";
    gui::saveFileListingPdf(
        file, kHeader, padLeft("A.TXT", 20) + "|UM\n" + padLeft("CONTRATAMDO.TXT", 20) + "|DOIS\n");
    const std::string all = allPages(file);
    const auto one = all.find("A.TXT|UM");
    const auto two = all.find("CONTRATAMDO.TXT|DOIS");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    // Gives how far the position is from the newline before it, which is the same for two
    // positions only if they sit in the same column.
    auto column = [&](std::size_t at) { return at - all.rfind('\n', at); };
    // The offsets 5 and 15 are the lengths of "A.TXT" and "CONTRATAMDO.TXT", so both positions
    // point at the bar after the name.
    EXPECT_EQ(column(one + 5), column(two + 15)); // the bars line up
}

TEST(FileListingReport, LinesOfTheText) {
    // CRLF and LF both end a line, so "a\r\n\r\nb\nc" gives the rows a, "", b and c. The empty
    // middle line is kept as a row, the last text becomes a row without a newline, and empty input
    // gives no rows.
    const auto table = sigfis::fileListingTable("a\r\n\r\nb\nc");
    ASSERT_EQ(table.rowCount(), 4u);
    EXPECT_EQ(table.value(1, 0), "");
    EXPECT_EQ(table.value(3, 0), "c");
    EXPECT_EQ(sigfis::fileListingTable("").rowCount(), 0u);
}

TEST(FileListingReport, AnEmptyListingSaysThereIsNoData) {
    ReportTempFolder folder;
    const auto file = folder.path() / "vazio.pdf";
    // An empty listing still yields one page, holding the no-data message.
    gui::saveFileListingPdf(file, kHeader, "");
    const auto pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Não há dados para imprimir."), std::string::npos);
}
