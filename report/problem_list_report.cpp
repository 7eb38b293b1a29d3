/*
 * Declares a problem list as data: portrait A4, the municipality's values plus EXERCICIO, an outer
 * group on TIPO and an inner one on the layout's record field, then two labelled texts per row.
 */
#include "report/problem_list_report.h"

namespace tcerj::report {

namespace {

// Where a record's header starts, how wide a value (but the last) is and the space after it.
constexpr double kRecordX = 5;
constexpr double kValueWidth = 50;
constexpr double kGap = 3;

Band recordHeader(const std::vector<RecordLabel>& labels, const Font& font) {
    Band band;
    // Labels and values take turns from kRecordX. With two labels of width 8, the first sits at 5
    // and its value at 13 (50 wide). The second label sits at 66, and its value at 74 takes width
    // 0, which reaches the right margin.
    double x = kRecordX;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        band.elements.push_back(text(x, labels[i].labelWidth, labels[i].label, font));
        x += labels[i].labelWidth;
        const bool last = i + 1 == labels.size();
        band.elements.push_back(text(x, last ? 0 : kValueWidth, "{" + labels[i].field + "}", font));
        x += kValueWidth + kGap;
    }
    return band;
}

} // namespace

Report problemListReport(const MunicipalityHeader& header, const std::string& exercicio,
                         const ProblemListLayout& layout) {
    Report r;
    r.title = layout.title;
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    addMunicipalityValues(r, header);
    r.values["EXERCICIO"] = exercicio;
    r.pageHeader = municipalityPageHeader({r.title}, true);

    const Font label{9, true};
    const Font body{9};

    Group byTipo;
    byTipo.field = "TIPO";
    byTipo.header = {spacer(1.5), Band{{text(0, 12, "Tipo:", Font{10, true}),
                                        text(12, 0, "{TIPO}", Font{10, true})}}};
    Group byRecord;
    byRecord.field = layout.recordField;
    byRecord.header = {recordHeader(layout.recordLabels, label)};
    r.groups = {byTipo, byRecord};

    // The values start at 27 with width 0, so long error and solution texts wrap over the rest of
    // the line.
    r.detail = {Band{{text(10, 17, "Erro:", label), text(27, 0, "{ERRO}", body)}},
                Band{{text(10, 17, "Solução:", label), text(27, 0, "{SOLUCAO}", body)}},
                spacer(1.5)};
    return r;
}

} // namespace tcerj::report
