// The grid of the purchasing waivers window: the procurements read once, the "Artigo/Inciso"
// column chosen from its list and written at once, and the proxy that shows the rows the
// search lets through (a predicate over the rows, never a statement), sorted by a column
// title and painted in the window's colours by the row shown.
#pragma once

#include "procurement/purchasing_waivers.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

namespace tcerj::gui {

class PurchasingWaiversModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Inciso,
        Proclic,
        Numlic,
        Datae,
        Numpro,
        Anolic,
        Modalidade,
        Comp,
        Empresa,
        ColumnCount
    };
    // Writes a row's legal basis; false when refused (said to the user), and the row keeps
    // its value.
    using Writer = std::function<bool(const procurement::PurchasingWaiver&, const std::string&)>;

    PurchasingWaiversModel(std::vector<procurement::PurchasingWaiver> rows, Writer writer,
                           QObject* parent = nullptr);
    const std::vector<procurement::PurchasingWaiver>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<procurement::PurchasingWaiver> rows_;
    Writer writer_;
};

class PurchasingWaiversView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PurchasingWaiversView(PurchasingWaiversModel* rows, QObject* parent = nullptr);
    void setSearch(procurement::PurchasingSearch search);
    int sourceRow(const QModelIndex& index) const;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    PurchasingWaiversModel* rows_;
    procurement::PurchasingSearch search_;
};

// "Artigo/Inciso" is chosen from the 41 items (or none); the list shows them without their
// tabs.
class LegalBasisDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace tcerj::gui
