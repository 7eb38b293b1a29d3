/*
 * Sorts a table view's model when a column title is clicked. nextGridSort computes the next column
 * and direction from the stored GridSortState, and click applies that state to the model and the
 * header indicator. setPlainOrder only records that the rows already arrive ordered by a column,
 * so the next click on that column goes straight to descending.
 */
#include "gui/widgets/grid_title_sort.h"

#include <QHeaderView>
#include <QTableView>

namespace tcerj::gui {

GridSortState nextGridSort(const GridSortState& current, int column) {
    // A new column always starts ascending and clears the plain-order mark.
    if (column != current.column)
        return {column, false, false};
    // Plain order counts as ascending already, so the first click turns it to descending.
    if (current.plainOrder)
        return {column, true, false};
    return {column, !current.descending, false};
}

GridTitleSort::GridTitleSort(QTableView* view) : QObject(view), view_(view) {
    view_->horizontalHeader()->setSectionsClickable(true);
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { click(column); });
}

void GridTitleSort::setPlainOrder(int column) {
    state_ = {column, false, true};
}

void GridTitleSort::click(int column) {
    // State advances even without a model, so a later click toggles from it.
    state_ = nextGridSort(state_, column);
    if (auto* model = view_->model()) {
        model->sort(column, state_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        view_->horizontalHeader()->setSortIndicatorShown(true);
        view_->horizontalHeader()->setSortIndicator(column, state_.descending ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder);
        if (model->rowCount() > 0) {
            // Selects row 0 in the sorted column so the view starts at the new first row.
            view_->setCurrentIndex(model->index(0, column));
            view_->scrollToTop();
        }
    }
}

} // namespace tcerj::gui
