/*
 * Presents the controller's list of persons as a five-column read-only table, and wraps it in a
 * sorting proxy that colours rows by their shown position. PersonsListModel keeps no rows of its
 * own: every count and cell is read from controller_.list() when Qt asks for it, so refresh() must
 * follow any change to that list. PersonsListView sorts through SortRole, which gives numbers for
 * the two numeric columns and falls back to the display text for the others. It also maps shown
 * rows back to positions in the controller's list.
 */
#include "gui/registers/responsible_persons_models.h"

#include "gui/registers/responsible_persons_controller.h"
#include "gui/widgets/qt_text.h"

namespace tcerj::gui {

PersonsListModel::PersonsListModel(const ResponsiblePersonsController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller) {}

// A bare reset is enough because the rows live in the controller: the proxy and the grid drop
// every index and read rowCount and data again.
void PersonsListModel::refresh() {
    beginResetModel();
    endResetModel();
}

int PersonsListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(controller_.list().size());
}

int PersonsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PersonsListModel::data(const QModelIndex& index, int role) const {
    // Guards against an index held from before the last refresh, when the list may have shrunk
    // since.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& p = controller_.list().at(static_cast<std::size_t>(index.row()));
    if (role == SortRole) {
        switch (index.column()) {
        case Empresa:
            // A missing empresa sorts as -1, below every non-negative number, so blank entities
            // gather at the top of an ascending sort.
            return p.empresa ? QVariant(qlonglong{*p.empresa}) : QVariant(qlonglong{-1});
        case Codigo:
            return qlonglong{p.codigo};
        default:
            break;
        }
        // Text columns sort by what they show; falling through to DisplayRole lets the proxy
        // compare the strings locale-aware.
        role = Qt::DisplayRole;
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Empresa || index.column() == Codigo))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Empresa:
        // A missing empresa shows as a blank cell; only sorting uses the -1.
        return p.empresa ? QString::number(*p.empresa) : QString();
    case Codigo:
        return QString::number(p.codigo);
    case Nome:
        return qs(p.nome);
    case TipoRelat:
        return qs(p.tipoRelat);
    case Cargo:
        return qs(p.cargo);
    default:
        return {};
    }
}

QVariant PersonsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and roles other than display keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Empresa:
        return QStringLiteral("EMP.");
    case Codigo:
        return QStringLiteral("COD.");
    case Nome:
        return QStringLiteral("NOME");
    case TipoRelat:
        return QStringLiteral("TIPO RELAT.");
    case Cargo:
        return QStringLiteral("CARGO");
    default:
        return {};
    }
}

PersonsListView::PersonsListView(PersonsListModel* rows, QColor oddRow, QColor evenRow,
                                 QObject* parent)
    : QSortFilterProxyModel(parent), odd_(oddRow), even_(evenRow) {
    setSourceModel(rows);
    // Without this the proxy would sort by DisplayRole and order codes as text, putting 10 before
    // 9.
    setSortRole(PersonsListModel::SortRole);
    // Text from the DisplayRole fallback is compared by the locale's collation rather than by
    // character code.
    setSortLocaleAware(true);
}

int PersonsListView::sourceRow(const QModelIndex& index) const {
    // Once sorted, shown rows differ from list positions: shown row 0 may be element 4 of
    // controller_.list().
    return index.isValid() ? mapToSource(index).row() : -1;
}

QVariant PersonsListView::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole && index.isValid())
        // Record numbers count from 1 in the order shown: 1, 3, 5... take the odd colour.
        return index.row() % 2 == 0 ? odd_ : even_;
    // Text stays black over both row colours, whatever the platform palette says.
    if (role == Qt::ForegroundRole && index.isValid())
        return QColor(Qt::black);
    return QSortFilterProxyModel::data(index, role);
}

} // namespace tcerj::gui
