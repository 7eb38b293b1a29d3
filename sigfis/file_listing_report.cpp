/*
 * Lays out the import-sequence listing as a report with one detail band per line of text, and
 * splits the text into those lines.
 */
#include "sigfis/file_listing_report.h"

namespace tcerj::sigfis {

using namespace report;

Report fileListingReport(const MunicipalityHeader& header) {
    Report r;
    r.title = "SEQUENCIA DE IMPORTAÇÃO";
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    addMunicipalityValues(r, header);
    r.pageHeader = municipalityPageHeader(
        {"SEQUENCIA DE IMPORTAÇÃO", "LISTA PARA IMPORTAÇÃO SIGFIS"}, false, false);
    // 9 points of fixed pitch fit the listing's 98-character rules within Letter's width.
    r.detail = {Band{{text(0, 0, "{LINHA}", Font{9, false, false, true})}}};
    // Five points of space, then the centered end mark after the last line.
    r.summary = {spacer(5),
                 Band{{text(0, 0, "F I M", Font{10, true, false, true}, Align::Center)}}};
    return r;
}

// Empty text gives no rows. A final LF adds no empty last row, because the loop stops once start
// reaches the size. Example: "a\r\n\nb" gives "a", "", "b". Only a CR right before the line end is
// removed; a CR elsewhere stays in the line.
Table fileListingTable(const std::string& listingText) {
    Table table({"LINHA"});
    std::size_t start = 0;
    while (start < listingText.size()) {
        auto end = listingText.find('\n', start);
        if (end == std::string::npos)
            end = listingText.size();
        std::string line = listingText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        table.addRow({line});
        start = end + 1;
    }
    return table;
}

} // namespace tcerj::sigfis
