/*
 * Shows the court's chart of accounts as an editable, sortable grid and writes it back through the
 * register. CourtCodeRegisterRows is a table model over the window's own codes_, held by
 * reference. A QSortFilterProxyModel sits between it and the grid, so once a title is clicked the
 * visible rows and the register rows differ; currentRow and selectRow translate between the two.
 * Each button first ends any open cell editor so that typed text reaches the register, then acts
 * on codes_ and refreshes the count label. Closing with unsaved changes offers to save, to discard
 * (which rereads the register) or to stay.
 */
#include "gui/relations/court_code_register_window.h"

#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/grid_title_sort.h"
#include "gui/widgets/qt_text.h"
#include "relations/relationship_texts.h"
#include "ui_court_code_register_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace tcerj::gui {
namespace {

using relations::CourtCodeRegister;

// The proxy sorts by this role rather than by the displayed text.
constexpr int kSortRole = Qt::UserRole + 1;

// These columns sort by numeric value, so "10" comes after "9" instead of before it.
bool isNumberColumn(int column) {
    return column == CourtCodeRegister::kSeq || column == CourtCodeRegister::kAtrib;
}

} // namespace

CourtCodeRegisterRows::CourtCodeRegisterRows(CourtCodeRegister& codes, QObject* parent)
    : QAbstractTableModel(parent), codes_(codes) {}

// Tells views that every row may have changed; used after codes_.reload() has replaced the
// register's contents.
void CourtCodeRegisterRows::reset() {
    beginResetModel();
    endResetModel();
}

// The begin/end pair brackets the register change so the proxy and the view learn of the new row
// at that position. A row equal to rowCount appends. The method always reports success.
bool CourtCodeRegisterRows::insertRowAt(int row) {
    beginInsertRows({}, row, row);
    codes_.insertRow(static_cast<std::size_t>(row));
    endInsertRows();
    return true;
}

relations::RegisterSave CourtCodeRegisterRows::removeRowAndSave(std::size_t row) {
    // A failed write puts the row back: the whole list is shown again either way.
    beginResetModel();
    // The outcome is returned unchanged so that the caller can word its message from it.
    relations::RegisterSave outcome = codes_.deleteRowAndSave(row);
    endResetModel();
    return outcome;
}

// The table is flat: only the root has rows and columns.
int CourtCodeRegisterRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(codes_.rowCount());
}

int CourtCodeRegisterRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(CourtCodeRegister::columns().size());
}

QVariant CourtCodeRegisterRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Every role reads the cell's text from the register. An invalid index yields an empty variant
    // before the register is asked.
    const std::string text = codes_.text(static_cast<std::size_t>(index.row()),
                                         static_cast<std::size_t>(index.column()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qs(text);
    case kSortRole:
        // A number column gives a qlonglong for sorting, so "12" gives 12. An empty cell, or any
        // other column, sorts as plain text.
        if (isNumberColumn(index.column()) && !text.empty())
            return QString::fromStdString(text).toLongLong();
        return qs(text);
    default:
        return {};
    }
}

// Only edits are taken. If the register's setText refuses the text, false is returned, no
// dataChanged is emitted and the view keeps the old value.
bool CourtCodeRegisterRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    if (!codes_.setText(static_cast<std::size_t>(index.row()),
                        static_cast<std::size_t>(index.column()), ss(value.toString())))
        return false;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CourtCodeRegisterRows::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell can be edited in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant CourtCodeRegisterRows::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return qs(CourtCodeRegister::columns()[static_cast<std::size_t>(section)].title);
    return section + 1;
}

CourtCodeRegisterWindow::CourtCodeRegisterWindow(CourtCodeRegister codes, DesktopDialogs& dialogs,
                                                 QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::CourtCodeRegisterWindow>()),
      codes_(std::move(codes)), dialogs_(dialogs) {
    // codes_ is moved in from the argument before the body runs, so the model created below binds
    // to the member and not to the constructor's parameter.
    ui_->setupUi(this);
    setWindowTitle(qs(relations::kRegisterCaption));
    ui_->heading->setText(qs(relations::kRegisterHeading));
    ui_->insert->setText(qs(relations::kRegisterInsertCaption));
    ui_->remove->setText(qs(relations::kRegisterDeleteCaption));
    ui_->save->setText(qs(relations::kRegisterSaveCaption));
    ui_->note->setText(qs(relations::kRegisterNote));

    rows_ = new CourtCodeRegisterRows(codes_, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(rows_);
    // Makes clicked titles sort number columns by value through kSortRole.
    sorted_->setSortRole(kSortRole);
    ui_->grid->setModel(sorted_);
    ui_->grid->setAlternatingRowColors(true);
    QPalette palette = ui_->grid->palette();
    palette.setColor(QPalette::Base, QColor(0xEF, 0xEF, 0xE6));
    palette.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xEF));
    palette.setColor(QPalette::Highlight, QColor(0xF7, 0xDE, 0x9C));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->grid->setPalette(palette);
    ui_->grid->horizontalHeader()->setStretchLastSection(true);
    ui_->grid->setColumnWidth(CourtCodeRegister::kDescricao, 320);
    new GridTitleSort(ui_->grid);

    // The line-number label follows the current cell.
    connect(ui_->grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showLineNumber(); });
    connect(ui_->insert, &QPushButton::clicked, this, [this] { insertRow(); });
    connect(ui_->remove, &QPushButton::clicked, this, [this] { deleteCurrentRow(); });
    connect(ui_->save, &QPushButton::clicked, this, [this] { save(); });
    ui_->status1->setText(qs(relations::pickListCountText(codes_.rowCount())));
    // When the register has rows, the first shown row starts current. Otherwise the label shows 0.
    if (sorted_->rowCount() > 0)
        ui_->grid->setCurrentIndex(sorted_->index(0, 0));
    showLineNumber();
}

CourtCodeRegisterWindow::~CourtCodeRegisterWindow() = default;

QTableView* CourtCodeRegisterWindow::grid() const {
    return ui_->grid;
}
QString CourtCodeRegisterWindow::lineNumberText() const {
    return ui_->lineNumber->text();
}

std::optional<std::size_t> CourtCodeRegisterWindow::currentRow() const {
    const QModelIndex current = ui_->grid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // Maps through the proxy, so after a sort the result is the register's row, not the visible
    // position.
    return static_cast<std::size_t>(sorted_->mapToSource(current).row());
}

void CourtCodeRegisterWindow::selectRow(std::size_t row) {
    // An out-of-range row maps to an invalid index and leaves the current cell where it was.
    const QModelIndex shown = sorted_->mapFromSource(rows_->index(static_cast<int>(row), 0));
    if (shown.isValid())
        ui_->grid->setCurrentIndex(shown);
}

void CourtCodeRegisterWindow::showLineNumber() {
    const QModelIndex current = ui_->grid->currentIndex();
    // Unlike currentRow, this uses the visible position: the top row shows 1 whatever register row
    // it holds.
    ui_->lineNumber->setText(qs(relations::registerLineText(
        current.isValid() ? static_cast<std::size_t>(current.row()) + 1 : 0)));
}

void CourtCodeRegisterWindow::finishEditing() {
    // An open cell editor is a focused child of the grid. Taking its focus away makes the delegate
    // commit its text through setData before the action reads the register.
    QWidget* editor = QApplication::focusWidget();
    if (editor && editor != ui_->grid && ui_->grid->isAncestorOf(editor))
        editor->clearFocus();
}

void CourtCodeRegisterWindow::insertRow() {
    finishEditing();
    const auto current = currentRow();
    // The new row goes below the current register row, or at the end when nothing is current. For
    // example, current row 4 inserts at 5, and an empty grid inserts at 0.
    const int at = current ? static_cast<int>(*current) + 1 : static_cast<int>(codes_.rowCount());
    rows_->insertRowAt(at);
    // selectRow maps through the proxy, so the new row becomes current wherever the sort shows it.
    selectRow(static_cast<std::size_t>(at));
    ui_->grid->setFocus();
    ui_->status1->setText(qs(relations::pickListCountText(codes_.rowCount())));
}

void CourtCodeRegisterWindow::deleteCurrentRow() {
    finishEditing();
    const auto row = currentRow();
    if (!row)
        return;
    const UserMessage question{
        relations::kRegisterDeleteTitle,
        relations::registerDeleteQuestion(codes_.text(*row, CourtCodeRegister::kCodigo)),
        MessageIcon::Warning};
    // Declining leaves the register untouched.
    if (!dialogs_.ask(question, false))
        return;
    const relations::RegisterSave outcome = rows_->removeRowAndSave(*row);
    // The result is reported either way, with the error icon only when the write failed.
    dialogs_.show({"Atenção", relations::registerDeleteText(outcome),
                   outcome.ok() ? MessageIcon::Information : MessageIcon::Error});
    ui_->status1->setText(qs(relations::pickListCountText(codes_.rowCount())));
    // After the model reset the old current cell is gone, so the first shown row becomes current.
    if (sorted_->rowCount() > 0)
        ui_->grid->setCurrentIndex(sorted_->index(0, 0));
}

bool CourtCodeRegisterWindow::save() {
    finishEditing();
    const relations::RegisterSave outcome = codes_.save();
    // Information on success, a warning when the file is missing, and an error for any other
    // failure.
    const MessageIcon icon = outcome.ok() ? MessageIcon::Information
                             : outcome.outcome == relations::RegisterSaveOutcome::FileMissing
                                 ? MessageIcon::Warning
                                 : MessageIcon::Error;
    dialogs_.show({"Atenção", relations::registerSaveText(outcome), icon});
    // closeEvent relies on this result to decide whether the window may close.
    return outcome.ok();
}

void CourtCodeRegisterWindow::closeEvent(QCloseEvent* event) {
    finishEditing();
    // With nothing pending the window closes without asking.
    if (!codes_.hasChanges()) {
        event->accept();
        return;
    }
    switch (dialogs_.askSaveChanges(
        this, QStringLiteral("Há alterações não salvas no plano de contas do TCE.\nDeseja "
                             "salvá-las antes de fechar?"))) {
    case PendingEditsChoice::Save:
        // A failed save keeps the window open, so the edits are not lost.
        if (save())
            event->accept();
        else
            event->ignore();
        return;
    case PendingEditsChoice::Discard:
        // The register is reread and the model reset before closing, so rows that were never saved
        // drop out.
        codes_.reload();
        rows_->reset();
        event->accept();
        return;
    case PendingEditsChoice::Cancel:
        event->ignore();
        return;
    }
}

} // namespace tcerj::gui
