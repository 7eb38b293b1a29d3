// Title-click sorting of a grid: the first click on a column sorts it ascending, each
// further click on the same column switches between descending and ascending; after every
// click the grid goes to its first row.
#pragma once

#include <QObject>

class QTableView;

namespace tcerj::gui {

struct GridSortState {
    int column = -1;
    bool descending = false;
    // The order came from a plain field-name order rather than a title click: the first
    // click on that column then selects descending.
    bool plainOrder = false;
};

// The state after a click on the column's title.
GridSortState nextGridSort(const GridSortState& current, int column);

// Sorts the view's model (QAbstractItemModel::sort) on title clicks.
class GridTitleSort : public QObject {
    Q_OBJECT
public:
    explicit GridTitleSort(QTableView* view);
    const GridSortState& state() const { return state_; }
    // The model came already ordered by this column by its query.
    void setPlainOrder(int column);
    void click(int column);

private:
    QTableView* view_;
    GridSortState state_;
};

} // namespace tcerj::gui
