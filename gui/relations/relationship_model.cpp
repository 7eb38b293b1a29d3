/*
 * RelationshipRows exposes a CodeRelationship it does not own. While its pointer is null, it
 * reports no rows or columns, empty data, no flags and refuses edits. RelationshipView owns the
 * rows model as a child and filters it with a predicate over relationship row numbers. It colours
 * each cell from its CellState and its record number as shown. Neither model keeps copies of the
 * data: every call reads the relationship directly.
 */
#include "gui/relations/relationship_model.h"

#include "gui/widgets/qt_text.h"

#include <QFont>

namespace tcerj::gui {

using relations::CellState;

RelationshipRows::RelationshipRows(QObject* parent) : QAbstractTableModel(parent) {}

void RelationshipRows::setRelationship(relations::CodeRelationship* relationship) {
    // The pointer changes inside a model reset, so attached views drop their indexes into the old
    // relationship before it can be freed.
    beginResetModel();
    relationship_ = relationship;
    endResetModel();
}

// Nothing in this model itself changes here. Views simply re-read every row and column after the
// relationship changed wholesale.
void RelationshipRows::reset() {
    beginResetModel();
    endResetModel();
}

void RelationshipRows::rowChanged(int row) {
    // The signal covers every column of the row, so texts, cell states, colours and the bold font
    // are all read again.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RelationshipRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || relationship_ == nullptr
               ? 0
               : static_cast<int>(relationship_->rowCount());
}

int RelationshipRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || relationship_ == nullptr
               ? 0
               : static_cast<int>(relationship_->columns().size());
}

QVariant RelationshipRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || relationship_ == nullptr)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qs(relationship_->text(row, column));
    case StateRole:
        return static_cast<int>(relationship_->state(row, column));
    case Qt::FontRole:
        if (relationship_->isChanged(row)) {
            // Rows edited and not saved yet stand out until the save or a discard.
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

bool RelationshipRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || relationship_ == nullptr || !index.isValid())
        return false;
    // When the relationship rejects the text, the cell keeps its old value and false tells the
    // view the edit was not taken.
    if (!relationship_->setText(static_cast<std::size_t>(index.row()),
                                static_cast<std::size_t>(index.column()), ss(value.toString())))
        return false;
    rowChanged(index.row());
    return true;
}

Qt::ItemFlags RelationshipRows::flags(const QModelIndex& index) const {
    if (!index.isValid() || relationship_ == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    // A cell is editable only when its column is editable and the cell's state is not LockedRow.
    if (relationship_->columns()[column].editable &&
        relationship_->state(row, column) != CellState::LockedRow)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RelationshipRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (relationship_ == nullptr || role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return qs(relationship_->columns()[static_cast<std::size_t>(section)].title);
    // The vertical header shows section plus one, so row 0 is labelled 1.
    return section + 1;
}

RelationshipView::RelationshipView(GridColours colours, QObject* parent)
    : QSortFilterProxyModel(parent), rows_(new RelationshipRows(this)),
      colours_(std::move(colours)) {
    setSourceModel(rows_);
}

void RelationshipView::setRowFilter(RowFilter filter) {
    filter_ = std::move(filter);
    // The filter is re-run over the rows already loaded, without reloading anything from the
    // relationship.
    invalidateRowsFilter();
}

std::vector<std::size_t> RelationshipView::shownRows() const {
    std::vector<std::size_t> shown;
    shown.reserve(static_cast<std::size_t>(rowCount()));
    // Each shown row is mapped back to its relationship row. For example, with rows 0 and 2
    // accepted, the result is {0, 2}.
    for (int r = 0; r < rowCount(); ++r)
        shown.push_back(sourceRow(index(r, 0)));
    return shown;
}

std::size_t RelationshipView::sourceRow(const QModelIndex& index) const {
    return static_cast<std::size_t>(mapToSource(index).row());
}

QVariant RelationshipView::data(const QModelIndex& index, int role) const {
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole)
        return QSortFilterProxyModel::data(index, role);
    const auto state = static_cast<CellState>(index.data(RelationshipRows::StateRole).toInt());
    // The record number is the row's place in the grid as shown, so the rows keep
    // alternating under any filter.
    const CellColours c = colours_.cell(state, index.row() + 1);
    return role == Qt::BackgroundRole ? QVariant(c.background) : QVariant(c.text);
}

bool RelationshipView::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // An empty filter accepts every row.
    return !filter_ || filter_(static_cast<std::size_t>(sourceRow));
}

} // namespace tcerj::gui
