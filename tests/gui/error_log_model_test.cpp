// The error page's grid: what the filters let through and in which order.
#include "gui/generation/error_log_model.h"
#include "gui/widgets/grid_title_sort.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

// The four rows come in seq order 3, 1, 2, 0, so the unsorted view shows insertion order and any
// sort visibly reorders it. Three rows have status E and one has A. Two rows are EspRec.txt. The
// keys mix number strings with "VAZIO".
std::vector<sigfis::ErrorRow> sampleLog() {
    return {
        {3, "E", "EspRec.txt", "1922990000", "O Código não foi parametrizado.", "Menu B"},
        {1, "E", "Fonte.txt", "0300", "Sem relacionamento", "Menu A"},
        {2, "A", "EspRec.txt", "1121250000", "Código inválido", "Menu C"},
        {0, "E", "PLANO DE CONTAS", "VAZIO", "Plano de Contas sem Parametrização.", "Menu D"},
    };
}

// Reduces the visible rows to their seq values, so a whole filtered and sorted order can be
// checked with one EXPECT_EQ.
std::vector<int> seqs(const ErrorLogModel& model) {
    std::vector<int> out;
    for (const auto& r : model.visibleRows())
        out.push_back(r.seq);
    return out;
}

// One status and file filter setting, the filter expression the model must report for it, and the
// seqs that must then be visible, in that order.
struct FilterCase {
    StatusFilter status;
    std::string file;
    std::string expression;
    std::vector<int> seqs;
};

TEST(ErrorLogModel, FiltersByStatusAndFile) {
    const std::vector<FilterCase> cases = {
        {StatusFilter::All, "TODOS", "", {3, 1, 2, 0}},
        {StatusFilter::Errors, "TODOS", "(STATUS = 'E') ", {3, 1, 0}},
        {StatusFilter::Warnings, "TODOS", "(STATUS = 'A') ", {2}},
        {StatusFilter::All, "EspRec.txt", " (TIPO = 'EspRec.txt') ", {3, 2}},
        {StatusFilter::Errors, "EspRec.txt", "(STATUS = 'E')  and (TIPO = 'EspRec.txt') ", {3}},
        {StatusFilter::Warnings, "Fonte.txt", "(STATUS = 'A')  and (TIPO = 'Fonte.txt') ", {}},
    };
    // One model serves every case, so each case also checks that setting new filters fully
    // replaces the previous case's filters.
    ErrorLogModel model;
    model.setRows(sampleLog());
    for (const auto& c : cases) {
        model.setStatusFilter(c.status);
        model.setFileFilter(c.file);
        // The file name is streamed so a failing case can be told apart from the others in the
        // output.
        EXPECT_EQ(model.filterText(), c.expression) << c.file;
        EXPECT_EQ(seqs(model), c.seqs) << c.expression;
        // rowCount, which a Qt view reads, must agree with the size of visibleRows.
        EXPECT_EQ(model.rowCount(), static_cast<int>(c.seqs.size()));
    }
}

// Sorting reorders the rows, and a filter applied afterwards keeps that order among the rows it
// lets through.
TEST(ErrorLogModel, SortsWithinTheFilter) {
    ErrorLogModel model;
    model.setRows(sampleLog());
    model.sort(ErrorLogModel::Seq, Qt::AscendingOrder);
    EXPECT_EQ(seqs(model), (std::vector<int>{0, 1, 2, 3}));
    // In descending key order, the text key VAZIO (seq 0) comes first, then 1922990000 (3),
    // 1121250000 (2) and 0300 (1).
    model.sort(ErrorLogModel::Chave, Qt::DescendingOrder);
    EXPECT_EQ(seqs(model), (std::vector<int>{0, 3, 2, 1})); // VAZIO, 1922..., 1121..., 0300
    // Of the descending order 0, 3, 2, 1, only the EspRec.txt rows 3 and 2 remain, still in that
    // order.
    model.setFileFilter("EspRec.txt");
    EXPECT_EQ(seqs(model), (std::vector<int>{3, 2}));
}

TEST(ErrorLogModel, GridShowsTheSolutionCutAndTheMemoShowsItWhole) {
    // The solution has 300 'x' followed by non-ASCII characters, so the cut is counted in QString
    // characters and the full text must come back as the same UTF-8 bytes.
    sigfis::ErrorRow row{7, "E", "Orgao.txt", "01", "Erro", std::string(300, 'x') + "ção"};
    ErrorLogModel model;
    model.setRows({row});
    const QModelIndex cell = model.index(0, ErrorLogModel::Solucao);
    // Only the length of the displayed text is checked: it is cut to kSolutionShown characters.
    EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString().size(), ErrorLogModel::kSolutionShown);
    // fullText gives the uncut solution, which is what the memo shows.
    EXPECT_EQ(model.fullText(cell).toStdString(), row.solucao);
    EXPECT_EQ(model.headerData(ErrorLogModel::Chave, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("CHAVE"));
    EXPECT_EQ(model.headerData(ErrorLogModel::Solucao, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("SOLUÇÃO"));
    // The Icon column must supply a decoration for an "E" row.
    EXPECT_FALSE(model.data(model.index(0, ErrorLogModel::Icon), Qt::DecorationRole).isNull());
}

// The column clicked, followed by the column and direction expected after that click.
struct SortStep {
    int click;
    int column;
    bool descending;
};

// Clicking the same column toggles the direction. Clicking another column starts ascending.
// Returning from 4 to 2 starts ascending again, so no direction is kept per column.
TEST(GridTitleSort, ClicksSwitchBetweenAscendingAndDescending) {
    const std::vector<SortStep> steps = {
        {2, 2, false}, {2, 2, true}, {2, 2, false}, {4, 4, false}, {2, 2, false},
    };
    GridSortState state;
    for (const auto& s : steps) {
        state = nextGridSort(state, s.click);
        EXPECT_EQ(state.column, s.column);
        EXPECT_EQ(state.descending, s.descending) << "click on " << s.click;
    }
    // Ordered by a plain field order: the first click on that column goes descending.
    GridSortState plain{3, false, true};
    // With the state already on column 3, clicking 3 goes descending.
    EXPECT_TRUE(nextGridSort(plain, 3).descending);
    // A click on any other column starts ascending.
    EXPECT_FALSE(nextGridSort(plain, 1).descending);
}

// GridTitleSort bound to a view sorts the view's model and moves the current row to the top.
TEST(GridTitleSort, TitleClickSortsTheModelAndGoesToTheFirstRow) {
    ErrorLogModel model;
    model.setRows(sampleLog());
    QTableView view;
    view.setModel(&model);
    GridTitleSort sort(&view);
    // The current row is put at row 3 first, so the move back to row 0 can be observed.
    view.setCurrentIndex(model.index(3, 1));
    sort.click(ErrorLogModel::Seq);
    EXPECT_EQ(seqs(model), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(view.currentIndex().row(), 0);
    // A second click on the same title flips the order to descending.
    sort.click(ErrorLogModel::Seq);
    EXPECT_EQ(seqs(model), (std::vector<int>{3, 2, 1, 0}));
}

} // namespace
} // namespace tcerj::gui
