// A code relationship as the grid shows it: RelationshipRows adapts the core's rows (texts,
// edits, cell states, pending rows in bold) and RelationshipView is the proxy the grid
// shows, which filters them in memory with the form's predicate and paints them. Filtering
// never reloads anything, so typed edits and imported codes survive every filter and search.
#pragma once

#include "gui/relations/grid_colours.h"
#include "relations/code_relationship.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <functional>

namespace tcerj::gui {

class RelationshipRows : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that carries the cell's relations::CellState (as int).
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit RelationshipRows(QObject* parent = nullptr);

    // The model does not own the relationship; reset() after it changes wholesale.
    void setRelationship(relations::CodeRelationship* relationship);
    relations::CodeRelationship* relationship() const { return relationship_; }
    void reset();
    // After the core changed a row by itself (a pick, an import).
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    relations::CodeRelationship* relationship_ = nullptr;
};

class RelationshipView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using RowFilter = std::function<bool(std::size_t row)>;

    RelationshipView(GridColours colours, QObject* parent = nullptr);

    RelationshipRows* rows() const { return rows_; }
    // nullptr shows every row.
    void setRowFilter(RowFilter filter);
    // The rows shown, as rows of the relationship, in the grid's order.
    std::vector<std::size_t> shownRows() const;
    std::size_t sourceRow(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    RelationshipRows* rows_;
    GridColours colours_;
    RowFilter filter_;
};

} // namespace tcerj::gui
