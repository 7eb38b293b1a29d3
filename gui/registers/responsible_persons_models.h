// The list of the "Cadastro de Responsáveis" window's second tab: the persons the controller
// listed, and the proxy the grid shows them through, which sorts by a column's values
// (numbers as numbers) and paints the rows alternately in the order shown.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>

namespace tcerj::gui {

class ResponsiblePersonsController;

class PersonsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Empresa, Codigo, Nome, TipoRelat, Cargo, ColumnCount };
    // The value a column sorts by.
    static constexpr int SortRole = Qt::UserRole;

    explicit PersonsListModel(const ResponsiblePersonsController& controller,
                              QObject* parent = nullptr);
    // The controller's list changed.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ResponsiblePersonsController& controller_;
};

class PersonsListView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    PersonsListView(PersonsListModel* rows, QColor oddRow, QColor evenRow,
                    QObject* parent = nullptr);
    // The source row of a shown index; -1 for none.
    int sourceRow(const QModelIndex& index) const;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QColor odd_;
    QColor even_;
};

} // namespace tcerj::gui
