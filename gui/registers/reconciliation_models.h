// The three grids of the reconciliation window as table models: the month's reconciliation
// rows (SEQUENCIAL editable in edit mode), the month's regularisations (SEQ_CONCILIA and TIPO
// editable on orphans) and the reconciliation rows a regularisation is linked with. The
// proxy every grid shows filters them in memory (the bank-account filter is a predicate over
// the rows, never an expression), sorts by a column's values (numbers as numbers, dates as
// dates, amounts exactly) and paints the alternating rows.
#pragma once

#include "registers/reconciliation_rows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

namespace tcerj::gui {

class ReconciliationController;

// A grid's rows: their texts, and how two of them order by a column.
class RegisterRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // <0, 0, >0 as row a orders before, with or after row b by the column.
    virtual int compare(int a, int b, int column) const = 0;
    // Everything changed (another month, a reload).
    void refresh();
};

// The month's reconciliation rows; the typed numbers show in bold.
class ReconciliationRowsModel : public RegisterRowsModel {
    Q_OBJECT
public:
    enum Column {
        Sequencial,
        Empresa,
        DataLanc,
        DataConc,
        Conta,
        Cheqn,
        Unidade,
        ContaContabil,
        Tipo,
        ContaCorrente,
        Descricao,
        Valor,
        ColumnCount
    };
    explicit ReconciliationRowsModel(ReconciliationController& controller,
                                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int compare(int a, int b, int column) const override;

private:
    ReconciliationController& controller_;
};

// The reconciliation rows a regularisation is linked with: the grid under the regularisations,
// read-only.
class LinkedRowsModel : public RegisterRowsModel {
    Q_OBJECT
public:
    explicit LinkedRowsModel(QObject* parent = nullptr);
    void setRows(std::vector<registers::ReconciliationRow> rows);
    const std::vector<registers::ReconciliationRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int compare(int a, int b, int column) const override;

private:
    std::vector<registers::ReconciliationRow> rows_;
};

// The month's regularisations; the typed links show in bold.
class RegularisationRowsModel : public RegisterRowsModel {
    Q_OBJECT
public:
    enum Column {
        SeqConcilia,
        Tipo,
        Empresa,
        DataConcilia,
        ContaContabil,
        ContaCorrente,
        Conta,
        ContaReg,
        Cheqn,
        CompetReg,
        DataRegulariza,
        Nome,
        Valor,
        ColumnCount
    };
    explicit RegularisationRowsModel(ReconciliationController& controller,
                                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int compare(int a, int b, int column) const override;

private:
    ReconciliationController& controller_;
};

// What a grid shows of its rows: those the filter accepts, in the order of the last sort,
// odd records (1, 3, 5...) in the odd colour.
class RegisterGridView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using RowFilter = std::function<bool(int sourceRow)>;

    RegisterGridView(RegisterRowsModel* rows, QColor oddRow, QColor evenRow,
                     QObject* parent = nullptr);
    RegisterRowsModel* rows() const { return rows_; }
    // nullptr shows every row.
    void setRowFilter(RowFilter filter);
    // The source row of a shown index; -1 for none.
    int sourceRow(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RegisterRowsModel* rows_;
    QColor odd_;
    QColor even_;
    RowFilter filter_;
};

} // namespace tcerj::gui
