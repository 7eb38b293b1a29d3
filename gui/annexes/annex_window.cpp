/*
 * Builds the annex printing window: two date edits, an entity combo, a signatures button and two
 * tabbed lists, one per deliberation, each backed by an AnnexListModel. Any empty hook is filled
 * with a screen version before the hooks go to an AnnexWindowController that the window owns. Row
 * clicks, Enter on a row and clicks below the rows all end in clickRow. clickRow passes the date
 * edits' text to the controller, then has the list's model repaint its marks, because the models
 * read the controller's opened set. The controller must exist before fillEntities and the models,
 * since both call into it.
 */
#include "gui/annexes/annex_window.h"

#include "app/session.h"
#include "common/utf8_path.h"
#include "gui/annexes/bank_annex_dialog.h"
#include "gui/registers/signature_definition_dialog.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/qt_text.h"
#include "gui/widgets/state_icons.h"
#include "ui_annex_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>

namespace tcerj::gui {

using annexes::Deliberation;

namespace {

// Background of odd rows; even rows are white (see data).
const QColor kGreyRow(0xEE, 0xEE, 0xEE);

// Parses text as dd/MM/yyyy; text in any other form gives an invalid QDate.
QDate qdate(const std::string& text) {
    return QDate::fromString(qs(text), QStringLiteral("dd/MM/yyyy"));
}

// Read-only list look: no headers, one whole row selected at a time, no editing, 22-pixel rows,
// the first column as wide as its text and the last one filling the rest.
void setUpList(QTableView* view, QAbstractItemModel* model) {
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
}

} // namespace

// Keeps a reference to the controller, whose opened set decides each row's mark, so the controller
// has to outlive every call into the model.
AnnexListModel::AnnexListModel(Deliberation list, const AnnexWindowController& controller,
                               QObject* parent)
    : QAbstractTableModel(parent), list_(list), controller_(controller) {}

// Only column 0 carries the mark, so only its DecorationRole is signalled; an empty list is
// skipped because index(rowCount() - 1, 0) would then be index(-1, 0).
void AnnexListModel::refreshMarks() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

int AnnexListModel::rowCount(const QModelIndex& parent) const {
    // Flat table: a valid parent has no children, and the row count is the catalogue's row count
    // for this deliberation.
    return parent.isValid() ? 0 : static_cast<int>(annexes::annexRows(list_).size());
}

int AnnexListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant AnnexListModel::data(const QModelIndex& index, int role) const {
    // annexRow gives null for a position outside the list, and such cells answer no data in any
    // role.
    const annexes::AnnexRow* row = annexes::annexRow(list_, index.row());
    if (!index.isValid() || !row)
        return {};
    // Looked up once per call, for both the icon and the tooltip of column 0.
    const bool opened = controller_.isOpened(list_, index.row());
    switch (role) {
    case Qt::DisplayRole:
        return qs(index.column() == 0 ? row->modelo : row->descricao);
    case Qt::DecorationRole:
        // The mark: opened (a check) or not yet.
        return index.column() == 0 ? QVariant(fileStateIcon(opened ? 1 : 3)) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == 0 ? QVariant(opened ? QStringLiteral("Aberto")
                                                     : QStringLiteral("Ainda não aberto"))
                                   : QVariant(qs(row->descricao));
    case Qt::BackgroundRole:
        // Row 0 white, row 1 grey, row 2 white, and so on.
        return index.row() % 2 == 0 ? QVariant(QColor(Qt::white)) : QVariant(kGreyRow);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

// Each hook left empty is replaced by a lambda over this window; the controller keeps the hooks
// and the window owns the controller, so the captured this lives as long as anything that can call
// them.
AnnexWindow::AnnexWindow(Session& session, DesktopDialogs& dialogs, AnnexWindowHooks hooks,
                         QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::AnnexWindow>()), session_(session),
      dialogs_(dialogs) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("AnnexWindow"));
    // After a date message the controller names the start or end field, and focus goes to the
    // matching edit.
    if (!hooks.focusDate)
        hooks.focusDate = [this](annexes::PeriodField field) {
            (field == annexes::PeriodField::Start ? ui_->startDate : ui_->endDate)->setFocus();
        };
    if (!hooks.signaturesReady)
        hooks.signaturesReady = [this](int entity) {
            // The entity code goes to the signature check as text, with this window as the parent
            // of any dialog it shows.
            return signaturesReadyForReport(session_, dialogs_, std::to_string(entity), this);
        };
    if (!hooks.openReconciliation)
        hooks.openReconciliation = [this](annexes::ReconciliationModel model,
                                          const AnnexSelection& selection) {
            // Passed empty hooks, so the dialog falls back on its own screen hooks; it is shown
            // modally over the backdrop.
            BankAnnexDialog dialog(session_, dialogs_, model, selection, {}, this);
            showOverBackdrop(&dialog);
        };
    if (!hooks.openDocument)
        hooks.openDocument = [](const std::filesystem::path& file) {
            // False when the desktop has no program for the file; the controller then shows its
            // own message.
            return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(pathToUtf8(file))));
        };
    // Created before the dates, entities and models below, all of which call into it.
    controller_ = std::make_unique<AnnexWindowController>(session, dialogs, std::move(hooks));

    // Both edits start at the fiscal year's first and last day, parsed from the controller's
    // dd/MM/yyyy text.
    const auto [start, end] = controller_->defaultPeriod();
    ui_->startDate->setDate(qdate(start));
    ui_->endDate->setDate(qdate(end));
    fillEntities();

    // Parented to the window, which deletes them; both read the same controller.
    model200_ = new AnnexListModel(Deliberation::D200_96, *controller_, this);
    model277_ = new AnnexListModel(Deliberation::D277_17, *controller_, this);
    setUpList(ui_->list200, model200_);
    setUpList(ui_->list277, model277_);
    // The 277/17 tab is the one shown first.
    ui_->tabs->setCurrentWidget(ui_->tab277);

    // Keys reach the view and mouse releases reach its viewport, so the filter goes on both;
    // clicked fires only on a row, so a click below the rows has to come through the filter.
    for (const auto list : {Deliberation::D200_96, Deliberation::D277_17}) {
        QTableView* view = this->list(list);
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        connect(view, &QTableView::clicked, this, [this, list](const QModelIndex& index) {
            guarded([this, list, &index] { clickRow(list, index.row()); });
        });
    }
    // Connected only after fillEntities, so the items added there never reach setEntity; from here
    // each choice passes the item's code, not its index.
    connect(ui_->entity, &QComboBox::currentIndexChanged, this,
            [this](int index) { controller_->setEntity(ui_->entity->itemData(index).toInt()); });
    connect(ui_->signatures, &QPushButton::clicked, this,
            [this] { guarded([this] { defineSignatures(); }); });
    connect(ui_->closeButton, &QPushButton::clicked, this, &QWidget::close);
}

AnnexWindow::~AnnexWindow() = default;

// Lists the connection's entity choices with each code as item data, selects the first and sets
// the controller's entity to 0 directly, since the combo's signal is not yet connected.
void AnnexWindow::fillEntities() {
    for (const auto& choice : annexes::entityChoices(session_.connection()))
        ui_->entity->addItem(qs(choice.text), choice.code);
    ui_->entity->setCurrentIndex(0);
    controller_->setEntity(0);
}

QDateEdit* AnnexWindow::startDate() const {
    return ui_->startDate;
}
QDateEdit* AnnexWindow::endDate() const {
    return ui_->endDate;
}
QComboBox* AnnexWindow::entityBox() const {
    return ui_->entity;
}
QPushButton* AnnexWindow::signaturesButton() const {
    return ui_->signatures;
}
QTabWidget* AnnexWindow::tabs() const {
    return ui_->tabs;
}
QTableView* AnnexWindow::list(Deliberation list) const {
    return list == Deliberation::D200_96 ? ui_->list200 : ui_->list277;
}
AnnexListModel* AnnexWindow::listModel(Deliberation list) const {
    return list == Deliberation::D200_96 ? model200_ : model277_;
}

// The controller reads the dates as the edits show them; afterwards the marks are repainted,
// because the click may have added this row to the opened set.
ClickOutcome AnnexWindow::clickRow(Deliberation list, int position) {
    const ClickOutcome outcome =
        controller_->click(list, position, ss(ui_->startDate->text()), ss(ui_->endDate->text()));
    listModel(list)->refreshMarks();
    return outcome;
}

void AnnexWindow::defineSignatures() {
    // The signature dialog is for the entity chosen in the combo, passed as text.
    defineReportSignatures(session_, dialogs_, std::to_string(controller_->entity()), this);
}

// Enter on a current row and a left release below the last row are consumed here; every other
// event goes on to normal handling.
bool AnnexWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the current row does what a click on it does, so the lists work from the keyboard.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (const auto list : {Deliberation::D200_96, Deliberation::D277_17}) {
            QTableView* view = this->list(list);
            if (watched == view && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                view->currentIndex().isValid()) {
                const int row = view->currentIndex().row();
                guarded([this, list, row] { clickRow(list, row); });
                // Returning true keeps the view from handling the key itself.
                return true;
            }
        }
    }
    // A click below the last row hits no row: the list's own answer to that.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (const auto list : {Deliberation::D200_96, Deliberation::D277_17}) {
            QTableView* view = this->list(list);
            // Only a release over no row is taken; a release over a row goes on and produces
            // clicked.
            if (watched == view->viewport() && mouse->button() == Qt::LeftButton &&
                !view->indexAt(mouse->position().toPoint()).isValid()) {
                // Position -1: the controller still checks the dates and records the selection,
                // then finds no row, so 200/96 answers NotAvailable with its message and 277/17
                // answers Nothing.
                guarded([this, list] { clickRow(list, -1); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tcerj::gui
