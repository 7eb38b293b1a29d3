/*
 * Holds the procurement rows as a table model whose only editable column, Inciso, is written
 * through the Writer before the row changes. A proxy filters those rows with the current search
 * and paints them in alternating colours, and a combo delegate offers the legal bases. Display
 * text and sort keys differ: the proxy sorts by Qt::UserRole, where numbers and the edital date
 * come as values and the other columns fall back to their display text. The delegate reads and
 * writes the raw basis in EditRole, while the grid and the combo show it with tabs turned into
 * spaces.
 */
#include "gui/procurement/purchasing_waivers_models.h"

#include "gui/widgets/qt_text.h"
#include "procurement/waiver_lists.h"

#include <QColor>
#include <QComboBox>

namespace tcerj::gui {
namespace {

// A text with its tabs as the grid and the list can show it.
QString withoutTabs(const std::string& text) {
    // Tabs become spaces and the ends are trimmed, so "a\tb " is shown as "a b".
    QString s = qs(text);
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s.trimmed();
}

// The first column and the other columns each get their own pair of tints, chosen by whether the
// shown row is even or odd.
const QColor kFirstEven(Qt::white);
const QColor kFirstOdd(234, 244, 234);
const QColor kOtherEven(152, 203, 203);
const QColor kOtherOdd(107, 182, 182);

} // namespace

PurchasingWaiversModel::PurchasingWaiversModel(std::vector<procurement::PurchasingWaiver> rows,
                                               Writer writer, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), writer_(std::move(writer)) {}

int PurchasingWaiversModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PurchasingWaiversModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PurchasingWaiversModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // at() throws on a row outside the list rather than reading past it.
    const auto& r = rows_.at(static_cast<std::size_t>(index.row()));
    if (role == Qt::EditRole && index.column() == Inciso)
        return qs(r.incisoTce);
    if (role == Qt::UserRole) { // sorting: numbers and dates by value
        switch (index.column()) {
        case Numlic:
            return QVariant::fromValue(static_cast<qlonglong>(r.numlic));
        case Numpro:
            // A missing number sorts as 0, together with any real 0.
            return QVariant::fromValue(static_cast<qlonglong>(r.numpro.value_or(0)));
        case Datae:
            // ISO text sorts in date order, and a missing date gives an empty string, which sorts
            // first in ascending order.
            return r.datae ? qs(r.datae->date.toIso()) : QString();
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Inciso:
        return withoutTabs(r.incisoTce);
    case Proclic:
        return qs(r.proclic);
    case Numlic:
        return QString::number(r.numlic);
    case Datae:
        return r.datae ? qs(r.datae->date.toBrazilian()) : QString();
    case Numpro:
        return r.numpro ? QString::number(*r.numpro) : QString();
    case Anolic:
        return qs(r.anolic);
    case Modalidade:
        return qs(r.modalidade);
    case Comp:
        return qs(r.comp);
    case Empresa:
        return r.empresa ? QString::number(*r.empresa) : QString();
    default:
        return {};
    }
}

bool PurchasingWaiversModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Inciso || role != Qt::EditRole)
        return false;
    auto& r = rows_.at(static_cast<std::size_t>(index.row()));
    const std::string basis = ss(value.toString());
    // An unchanged value succeeds without calling the writer.
    if (basis == r.incisoTce)
        return true;
    // A refusing writer leaves the row as it was and emits nothing. With no writer, the value is
    // changed in memory only.
    if (writer_ && !writer_(r, basis))
        return false;
    r.incisoTce = basis;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PurchasingWaiversModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Inciso)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant PurchasingWaiversModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const heads[] = {"Artigo/Inciso", "Num. Licit.",      "Cód.Licit.",
                                        "Data Edital",   "Núm. Modalidade",  "Ano Licit.",
                                        "Modalidade",    "Status Licitação", "Empresa"};
    // The titles follow the order of the Column enum, and any section outside it has no title.
    return section >= 0 && section < ColumnCount ? qs(heads[section]) : QVariant();
}

PurchasingWaiversView::PurchasingWaiversView(PurchasingWaiversModel* rows, QObject* parent)
    : QSortFilterProxyModel(parent), rows_(rows) {
    setSourceModel(rows);
    setSortRole(Qt::UserRole);
}

void PurchasingWaiversView::setSearch(procurement::PurchasingSearch search) {
    search_ = std::move(search);
    invalidateFilter();
}

int PurchasingWaiversView::sourceRow(const QModelIndex& index) const {
    return index.isValid() ? mapToSource(index).row() : -1;
}

bool PurchasingWaiversView::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // sourceRow indexes the model's rows, so the predicate always sees the unsorted row.
    return search_.matches(rows_->rows().at(static_cast<std::size_t>(sourceRow)));
}

QVariant PurchasingWaiversView::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole && index.isValid()) {
        // Rows are counted from 1 as shown: the first is odd.
        const bool even = (index.row() + 1) % 2 == 0;
        if (index.column() == 0)
            return even ? kFirstEven : kFirstOdd;
        return even ? kOtherEven : kOtherOdd;
    }
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    return QSortFilterProxyModel::data(index, role);
}

QWidget* LegalBasisDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    // The first item is empty, with empty data. A basis found in no item selects it, and accepting
    // it writes an empty basis.
    box->addItem(QString(), QString());
    for (const auto& item : procurement::purchasingLegalBasisItems())
        box->addItem(withoutTabs(item), qs(item));
    return box;
}

void LegalBasisDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // Matched against the raw basis held as item data, not against the tab-free text the combo
    // shows.
    const int at = box->findData(index.data(Qt::EditRole).toString());
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void LegalBasisDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // model is the proxy the grid uses, so the value reaches PurchasingWaiversModel::setData and
    // its writer.
    model->setData(index, box->currentData(), Qt::EditRole);
}

} // namespace tcerj::gui
