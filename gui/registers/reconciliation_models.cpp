/*
 * Implements the window's three table models and the proxy each grid is shown through. The
 * reconciliation and regularisation models keep no rows of their own: every count, cell and
 * comparison is read from the controller when asked, so after the controller's rows change,
 * `refresh` has to reset the model before the views look again. The linked-rows model instead
 * keeps its own vector, replaced whole by `setRows`. Edits enter through `setData`, which parses
 * the text with `typedNumber` and hands it to a controller setter; cells that hold a typed value
 * show in bold. `RegisterGridView` sorts by calling the source model's `compare`, which orders
 * `CellKey`s, and filters by a predicate over source rows.
 */
#include "gui/registers/reconciliation_models.h"

#include "gui/registers/reconciliation_controller.h"
#include "gui/widgets/qt_text.h"

#include <QFont>
#include <variant>

namespace tcerj::gui {

using registers::ReconciliationRow;
using registers::RegularisationRow;

namespace {

// A cell's value as it orders: an empty cell first, then by its type's own order.
using CellKey = std::variant<std::monostate, std::int64_t, Date, Decimal, std::string>;

// An absent value becomes `monostate`, the variant's first alternative; `std::variant` compares
// the alternative index first, so an empty cell orders before any filled one.
CellKey key(const std::optional<std::int64_t>& v) {
    return v ? CellKey(*v) : CellKey();
}
CellKey key(const std::optional<Date>& v) {
    return v ? CellKey(*v) : CellKey();
}
CellKey key(const std::optional<Decimal>& v) {
    return v ? CellKey(*v) : CellKey();
}
CellKey key(const std::optional<std::string>& v) {
    return v ? CellKey(*v) : CellKey();
}

// A three-way result built only from `operator<`, so `Date` and `Decimal` need nothing more than
// that operator. For example, `key(3)` against an empty key gives 1, since `monostate` < `int64`;
// `key(3)` against `key(3)` gives 0.
int order(const CellKey& a, const CellKey& b) {
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

// Each `text` overload shows an absent value as an empty cell.
QString text(const std::optional<std::int64_t>& v) {
    return v ? QString::number(*v) : QString();
}
QString text(const std::optional<Date>& v) {
    return v ? qs(v->toBrazilian()) : QString();
}
QString text(const std::optional<Decimal>& v) {
    return v ? qs(v->format(2, ',', '.')) : QString(); // #,##0.00
}
QString text(const std::optional<std::string>& v) {
    return v ? qs(*v) : QString();
}

// The reconciliation columns, shared by the month's grid and the linked rows' grid.
CellKey reconciliationKey(const ReconciliationRow& r, int column) {
    using C = ReconciliationRowsModel;
    // An unknown column gives the empty key, so every row compares equal on it and the sort leaves
    // that column's order to the proxy.
    switch (column) {
    case C::Sequencial:
        return key(r.sequencial);
    case C::Empresa:
        return key(r.empresa);
    case C::DataLanc:
        return key(r.dataLanc);
    case C::DataConc:
        return key(r.dataConc);
    case C::Conta:
        return key(r.conta);
    case C::Cheqn:
        return key(r.cheqn);
    case C::Unidade:
        return key(r.unidade);
    case C::ContaContabil:
        return key(r.contaContabil);
    case C::Tipo:
        return key(r.tipo);
    case C::ContaCorrente:
        return key(r.contaCorrente);
    case C::Descricao:
        return key(r.descricao);
    case C::Valor:
        return key(r.valor);
    default:
        return {};
    }
}

// Uses the same column switch as `reconciliationKey`; a column added to one of the two must be
// added to the other, or it sorts and shows differently.
QString reconciliationText(const ReconciliationRow& r, int column) {
    using C = ReconciliationRowsModel;
    switch (column) {
    case C::Sequencial:
        return text(r.sequencial);
    case C::Empresa:
        return text(r.empresa);
    case C::DataLanc:
        return text(r.dataLanc);
    case C::DataConc:
        return text(r.dataConc);
    case C::Conta:
        return text(r.conta);
    case C::Cheqn:
        return text(r.cheqn);
    case C::Unidade:
        return text(r.unidade);
    case C::ContaContabil:
        return text(r.contaContabil);
    case C::Tipo:
        return text(r.tipo);
    case C::ContaCorrente:
        return text(r.contaCorrente);
    case C::Descricao:
        return text(r.descricao);
    case C::Valor:
        return text(r.valor);
    default:
        return {};
    }
}

// The `linked` flag changes only the `Conta` and `ContaCorrente` titles; every other title is the
// same in both grids.
QVariant reconciliationTitle(int section, bool linked) {
    using C = ReconciliationRowsModel;
    switch (section) {
    case C::Sequencial:
        return QStringLiteral("Sequencial");
    case C::Empresa:
        return QStringLiteral("Empresa");
    case C::DataLanc:
        return QStringLiteral("Data Lançto.");
    case C::DataConc:
        return QStringLiteral("Data Banco");
    case C::Conta:
        return linked ? QStringLiteral("Conta") : QStringLiteral("Conta Bancária ZEPH");
    case C::Cheqn:
        return QStringLiteral("Nº Doc. (CHEQN)");
    case C::Unidade:
        return QStringLiteral("Unidade");
    case C::ContaContabil:
        return QStringLiteral("Conta Contábil");
    case C::Tipo:
        return QStringLiteral("Tipo Conc.");
    case C::ContaCorrente:
        return linked ? QStringLiteral("Conta Corrente") : QStringLiteral("Conta Bancária TCE");
    case C::Descricao:
        return QStringLiteral("Descrição da Conciliação");
    case C::Valor:
        return QStringLiteral("Valor Conciliação");
    default:
        return {};
    }
}

// These columns are right-aligned, in both the month's grid and the linked rows' grid.
bool numericColumn(int column) {
    using C = ReconciliationRowsModel;
    return column == C::Sequencial || column == C::Empresa || column == C::Valor;
}

QVariant alignment(bool numeric) {
    return numeric ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
}

QFont boldFont() {
    QFont font;
    font.setBold(true);
    return font;
}

// A number typed in a cell: digits only; empty is "no number".
std::optional<std::optional<std::int64_t>> typedNumber(const QVariant& value) {
    // Three outcomes: an outer `nullopt` means the text is refused, an empty inner optional means
    // a blank cell, and otherwise the number. For example, " 42 " gives 42 and "" gives blank,
    // while "-3", "12a", "+5" and "3000000000" are refused. `toLongLong` accepts a leading '+',
    // hence the explicit check; 2147483647 is the largest signed 32-bit value.
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return std::optional<std::int64_t>();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0 || n > 2147483647 || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return std::optional<std::int64_t>(n);
}

} // namespace

// Nothing is stored between begin and end because the data lives in the controller; the reset only
// makes the views ask again for counts and cells. It must follow any change of the controller's
// rows, or the views index rows that no longer exist.
void RegisterRowsModel::refresh() {
    beginResetModel();
    endResetModel();
}

// --- the month's reconciliation rows

ReconciliationRowsModel::ReconciliationRowsModel(ReconciliationController& controller,
                                                 QObject* parent)
    : RegisterRowsModel(parent), controller_(controller) {}

int ReconciliationRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children. The count is read from the controller on every
    // call.
    return parent.isValid() ? 0 : static_cast<int>(controller_.rows().reconciliation.size());
}

int ReconciliationRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReconciliationRowsModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the current count, so an index a view still holds after the rows
    // shrank yields nothing rather than reading past the vector.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto& r = controller_.rows().reconciliation[row];
    // Bold applies only to the `Sequencial` cell of a row for which the controller holds a typed
    // number.
    const bool typed = index.column() == Sequencial && controller_.sequenceTyped(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The `Sequencial` text is asked of the controller rather than taken from the row itself;
        // the other columns come straight from the row.
        return index.column() == Sequencial ? text(controller_.sequence(row))
                                            : reconciliationText(r, index.column());
    case Qt::TextAlignmentRole:
        return alignment(numericColumn(index.column()));
    case Qt::FontRole:
        return typed ? QVariant(boldFont()) : QVariant();
    default:
        return {};
    }
}

bool ReconciliationRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only an edit of the `Sequencial` column is taken; every other role or column is refused.
    if (role != Qt::EditRole || index.column() != Sequencial)
        return false;
    // A refused text, a blank, or a number the controller's `setSequence` rejects all return
    // false. The cell then still shows whatever the controller reports, because `data` reads it
    // from there.
    const auto number = typedNumber(value);
    // A reconciliation row always has a number.
    if (!number || !*number ||
        !controller_.setSequence(static_cast<std::size_t>(index.row()), **number))
        return false;
    // Only the edited cell changes, so its new text and bold font repaint.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ReconciliationRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability is asked per cell whenever the view queries flags, so it follows the
    // controller's `canEditSequence` for that row at that moment.
    if (index.column() == Sequencial &&
        controller_.canEditSequence(static_cast<std::size_t>(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ReconciliationRowsModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const {
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return reconciliationTitle(section, false);
}

int ReconciliationRowsModel::compare(int a, int b, int column) const {
    const auto& rows = controller_.rows().reconciliation;
    // `Sequencial` sorts by the controller's `sequence` for each row, the same value the cell
    // shows, not by the row's stored field.
    if (column == Sequencial)
        return order(key(controller_.sequence(static_cast<std::size_t>(a))),
                     key(controller_.sequence(static_cast<std::size_t>(b))));
    // `at` throws on a source row outside the vector rather than reading past it.
    return order(reconciliationKey(rows.at(static_cast<std::size_t>(a)), column),
                 reconciliationKey(rows.at(static_cast<std::size_t>(b)), column));
}

// --- the linked rows

LinkedRowsModel::LinkedRowsModel(QObject* parent) : RegisterRowsModel(parent) {}

// The vector is replaced inside a reset, so views drop every index into the old rows.
void LinkedRowsModel::setRows(std::vector<ReconciliationRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int LinkedRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LinkedRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ReconciliationRowsModel::ColumnCount;
}

// Only display text and alignment are given; there is no `EditRole` and no `flags` override, so
// the base flags leave the cells selectable but not editable.
QVariant LinkedRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return reconciliationText(rows_[static_cast<std::size_t>(index.row())], index.column());
    if (role == Qt::TextAlignmentRole)
        return alignment(numericColumn(index.column()));
    return {};
}

QVariant LinkedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return reconciliationTitle(section, true);
}

// Compares this model's own copy, using the same keys as the month's reconciliation grid.
int LinkedRowsModel::compare(int a, int b, int column) const {
    return order(reconciliationKey(rows_.at(static_cast<std::size_t>(a)), column),
                 reconciliationKey(rows_.at(static_cast<std::size_t>(b)), column));
}

// --- the regularisations

RegularisationRowsModel::RegularisationRowsModel(ReconciliationController& controller,
                                                 QObject* parent)
    : RegisterRowsModel(parent), controller_(controller) {}

int RegularisationRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(controller_.rows().regularisation.size());
}

int RegularisationRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

// The two link columns come from the `TypedLink` the caller passes, not from the row; the other
// columns come from the row.
CellKey regularisationKey(const RegularisationRow& r, const TypedLink& link, int column) {
    using C = RegularisationRowsModel;
    switch (column) {
    case C::SeqConcilia:
        return key(link.seqConcilia);
    case C::Tipo:
        return key(link.tipo);
    case C::Empresa:
        return key(r.empresa);
    case C::DataConcilia:
        return key(r.dataConcilia);
    case C::ContaContabil:
        return key(r.contaContabil);
    case C::ContaCorrente:
        return key(r.contaCorrente);
    case C::Conta:
        return key(r.conta);
    case C::ContaReg:
        return key(r.contaReg);
    case C::Cheqn:
        return key(r.cheqn);
    case C::CompetReg:
        return key(r.competReg);
    case C::DataRegulariza:
        return key(r.dataRegulariza);
    case C::Nome:
        return key(r.nome);
    case C::Valor:
        return key(r.valor);
    default:
        return {};
    }
}

QString regularisationText(const RegularisationRow& r, const TypedLink& link, int column) {
    using C = RegularisationRowsModel;
    switch (column) {
    case C::SeqConcilia:
        return text(link.seqConcilia);
    case C::Tipo:
        return text(link.tipo);
    case C::Empresa:
        return text(r.empresa);
    case C::DataConcilia:
        return text(r.dataConcilia);
    case C::ContaContabil:
        return text(r.contaContabil);
    case C::ContaCorrente:
        return text(r.contaCorrente);
    case C::Conta:
        return text(r.conta);
    case C::ContaReg:
        return text(r.contaReg);
    case C::Cheqn:
        return text(r.cheqn);
    case C::CompetReg:
        return text(r.competReg);
    case C::DataRegulariza:
        return text(r.dataRegulariza);
    case C::Nome:
        return text(r.nome);
    case C::Valor:
        return text(r.valor);
    default:
        return {};
    }
}

} // namespace

QVariant RegularisationRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Only `SeqConcilia` and `Tipo` can be shown in bold.
    const bool linkColumn = index.column() == SeqConcilia || index.column() == Tipo;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit both take the link from the controller's `link(row)`, so the editor
        // opens on the value currently shown.
        return regularisationText(controller_.rows().regularisation[row], controller_.link(row),
                                  index.column());
    case Qt::TextAlignmentRole:
        // Right-aligned columns: `SeqConcilia`, `Empresa` and `Valor`.
        return alignment(index.column() == SeqConcilia || index.column() == Empresa ||
                         index.column() == Valor);
    case Qt::FontRole:
        // Bold marks both link cells of a row once the controller holds a typed link for it.
        return linkColumn && controller_.linkTyped(row) ? QVariant(boldFont()) : QVariant();
    default:
        return {};
    }
}

bool RegularisationRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    bool taken = false;
    if (index.column() == SeqConcilia) {
        const auto number = typedNumber(value);
        // Unlike the reconciliation grid, a blank passes here as an empty optional, so a typed
        // number can be cleared. A refused text leaves `taken` false without calling the
        // controller.
        taken = number && controller_.setLinkNumber(row, *number);
    } else if (index.column() == Tipo) {
        // The type is trimmed, and a blank becomes `nullopt` before it reaches `setLinkType`.
        const QString t = value.toString().trimmed();
        taken = controller_.setLinkType(row, t.isEmpty() ? std::nullopt
                                                         : std::optional<std::string>(ss(t)));
    }
    if (taken)
        emit dataChanged(this->index(index.row(), SeqConcilia), this->index(index.row(), Tipo));
    return taken;
}

Qt::ItemFlags RegularisationRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Both link columns follow the same test, the controller's `canEditLink` for that row.
    if ((index.column() == SeqConcilia || index.column() == Tipo) &&
        controller_.canEditLink(static_cast<std::size_t>(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RegularisationRowsModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case SeqConcilia:
        return QStringLiteral("Cód. Conciliação");
    case Tipo:
        return QStringLiteral("Tipo Conc.");
    case Empresa:
        return QStringLiteral("Empresa");
    case DataConcilia:
        return QStringLiteral("Data Conc.");
    case ContaContabil:
        return QStringLiteral("Conta Contábil");
    case ContaCorrente:
        return QStringLiteral("Conta Corrente TCE");
    case Conta:
        return QStringLiteral("Conta Conciliação");
    case ContaReg:
        return QStringLiteral("Conta Regularização");
    case Cheqn:
        return QStringLiteral("Nº Doc. (CHEQN)");
    case CompetReg:
        return QStringLiteral("Compet. Reg.");
    case DataRegulariza:
        return QStringLiteral("Data Regulariza");
    case Nome:
        return QStringLiteral("Descrição da Regularização");
    case Valor:
        return QStringLiteral("Valor Regularização");
    default:
        return {};
    }
}

int RegularisationRowsModel::compare(int a, int b, int column) const {
    const auto& rows = controller_.rows().regularisation;
    const auto ra = static_cast<std::size_t>(a);
    const auto rb = static_cast<std::size_t>(b);
    // Each row is keyed with its own link from the controller, so the link columns sort by what
    // the cells show.
    return order(regularisationKey(rows.at(ra), controller_.link(ra), column),
                 regularisationKey(rows.at(rb), controller_.link(rb), column));
}

// --- the proxy

RegisterGridView::RegisterGridView(RegisterRowsModel* rows, QColor oddRow, QColor evenRow,
                                   QObject* parent)
    : QSortFilterProxyModel(parent), rows_(rows), odd_(oddRow), even_(evenRow) {
    // The proxy keeps `rows_` both as its source and for `compare`, so the two are always the same
    // model.
    setSourceModel(rows_);
    // Typed values stay where they are until the next sort.
    setDynamicSortFilter(false);
}

void RegisterGridView::setRowFilter(RowFilter filter) {
    filter_ = std::move(filter);
    // Runs `filterAcceptsRow` again over every source row with the new predicate.
    invalidateRowsFilter();
}

// Maps through the proxy's current sort and filter; an invalid index gives -1.
int RegisterGridView::sourceRow(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    return mapToSource(index).row();
}

QVariant RegisterGridView::data(const QModelIndex& index, int role) const {
    // The colour depends on the shown row, not on the source row, so the stripes stay alternating
    // after any sort or filter.
    if (role == Qt::BackgroundRole && index.isValid())
        return index.row() % 2 == 0 ? odd_ : even_; // shown row 0 is record 1
    return QSortFilterProxyModel::data(index, role);
}

// An empty predicate accepts every row.
bool RegisterGridView::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return !filter_ || filter_(sourceRow);
}

bool RegisterGridView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // `left` and `right` are source indexes, so their rows index the source model directly. Only
    // `left`'s column is passed, since both indexes are in the sort column.
    return rows_->compare(left.row(), right.row(), left.column()) < 0;
}

} // namespace tcerj::gui
