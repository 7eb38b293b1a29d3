/*
 * Builds the print layout for a court item list and the table of values that fills it.
 * courtItemReport describes the page: a centred title, the three column labels and a rule as the
 * page header, and one detail band. The detail band's "{CODIGO}", "{DESCRICAO}" and "{TIPO}"
 * placeholders name the columns that courtItemTable creates, so the two functions must keep the
 * same three names.
 */
#include "relations/court_item_report.h"

namespace tcerj::relations {

namespace {

// Columns, in millimetres from the left margin of an A4 page (197 mm wide between margins).
constexpr double kCodeX = 0;
constexpr double kCodeWidth = 38;
constexpr double kDescriptionX = 40;
constexpr double kDescriptionWidth = 138;
constexpr double kTypeX = 180;
// The type column ends at 180 + 17 = 197 mm, the full width between margins. Each column starts 2
// mm after the previous one ends (38 to 40, 178 to 180).
constexpr double kTypeWidth = 17;

} // namespace

report::Report courtItemReport(CourtItemKind kind) {
    using namespace report;
    Report r;
    // Only the title depends on the kind; both kinds share the same columns and bands.
    r.title = courtItemTexts(kind).printTitle;
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;

    const Font label{9, true};
    r.pageHeader = {Band{{text(0, 0, r.title, Font{12, true}, Align::Center)}}, spacer(3),
                    Band{{text(kCodeX, kCodeWidth, kCourtItemCodeTitle, label),
                          text(kDescriptionX, kDescriptionWidth, kCourtItemDescriptionTitle, label),
                          text(kTypeX, kTypeWidth, kCourtItemTypeTitle, label, Align::Center)}},
                    Band{{line(0, 0.8, 0, 0.4)}, 2}};

    const Font body{9};
    r.detail = {Band{{text(kCodeX, kCodeWidth, "{CODIGO}", body),
                      text(kDescriptionX, kDescriptionWidth, "{DESCRICAO}", body),
                      text(kTypeX, kTypeWidth, "{TIPO}", body, Align::Center)}}};
    return r;
}

report::Table courtItemTable(const CourtItemList& list) {
    report::Table table({"CODIGO", "DESCRICAO", "TIPO"});
    // Only the rows the list currently shows are printed, so the pick filter also decides what the
    // print holds.
    for (std::size_t row = 0; row < list.shownCount(); ++row) {
        const CourtCode& item = list.shown(row);
        table.addRow({item.codigo, item.descricao, item.tipo});
    }
    return table;
}

} // namespace tcerj::relations
