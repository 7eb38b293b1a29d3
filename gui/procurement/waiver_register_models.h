// The grids of the "Dispensas / Inexigibilidades" window: the list of entries below the tabs
// (shown through a proxy that sorts by a column's value), and the items and certificates of
// the entry shown, editable only while the window edits.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace tcerj::gui {

class WaiverRegisterController;

class WaiverListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Codigo, Numero, Modalidade, Objeto, Valor, ColumnCount };
    static constexpr int SortRole = Qt::UserRole;

    explicit WaiverListModel(const WaiverRegisterController& controller, QObject* parent = nullptr);
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const WaiverRegisterController& controller_;
};

class WaiverListView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit WaiverListView(WaiverListModel* rows, QObject* parent = nullptr);
    int sourceRow(const QModelIndex& index) const;
    int shownRow(int sourceRow) const;
};

// The rows of one of the two grids of the entry.
class WaiverRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { Items, Certificates };

    WaiverRowsModel(WaiverRegisterController& controller, Kind kind, QObject* parent = nullptr);
    // The entry shown changed.
    void refresh();
    // A new empty row at the end (while editing); answers its row.
    int appendRow();
    void removeRowAt(int row);
    // The grid's column of a database column ("CODIF"...), -1 for none.
    int columnOf(const std::string& dbColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    WaiverRegisterController& controller_;
    Kind kind_;
};

} // namespace tcerj::gui
