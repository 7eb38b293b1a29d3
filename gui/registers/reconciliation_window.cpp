/*
 * Puts a ReconciliationController behind the month's reconciliation and regularisation grids, the
 * grid of linked rows, the entity and month boxes, the account filter and the buttons. The
 * controller owns the month's rows. Two row models read those rows, and each model is shown
 * through a RegisterGridView that filters and sorts it. The linked grid is refilled from the
 * controller whenever the current regularisation changes. After each mode change the widgets are
 * enabled from controller_->controls(). Whenever the controller's rows change, it calls back
 * refreshRows(). Before confirm, cancel or close consult the controller, any open cell editor is
 * closed so its value reaches the model.
 */
#include "gui/registers/reconciliation_window.h"

#include "app/session.h"
#include "gui/relations/relationship_form_controller.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/grid_title_sort.h"
#include "gui/widgets/qt_text.h"
#include "registers/reconciliation_rules.h"
#include "registers/reconciliation_texts.h"
#include "registers/tce_account.h"
#include "sigfis/generation_run.h"
#include "ui_reconciliation_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace tcerj::gui {

namespace {

// The odd-row colour goes to every RegisterGridView; kSelected becomes each grid's highlight
// colour, with black text over it.
const QColor kOddRow(0xEA, 0xF4, 0xEA);
const QColor kSelected(0xF7, 0xDE, 0x9C);

// The editors of the typed cells take digits only, and a type 1 to 5.
class TypedCellDelegate : public QStyledItemDelegate {
public:
    TypedCellDelegate(int typeColumn, QObject* parent)
        : QStyledItemDelegate(parent), typeColumn_(typeColumn) {}

    // Only line editors get a validator; any other editor comes back untouched. In the type column
    // "[1-5]?" admits nothing or one digit from 1 to 5. Elsewhere up to nine digits are allowed,
    // so typing a tenth digit into "123456789" is refused. The validator is parented to the line
    // edit and goes with it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const bool type = index.column() == typeColumn_;
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(type ? QStringLiteral("[1-5]?") : QStringLiteral("\\d{0,9}")),
                line));
        }
        return editor;
    }

private:
    int typeColumn_;
};

// The grid shows the filtering view, never the row model itself, so indices taken from the grid
// are view indices and need mapping to reach the rows.
void setUpGrid(QTableView* grid, RegisterGridView* view, const QColor& selected) {
    grid->setModel(view);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Highlight, selected);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    grid->setPalette(palette);
}

} // namespace

// register_ is declared before controller_, so the controller is built over a live register and is
// destroyed before it. setupUi must run before anything touches ui_.
ReconciliationWindow::ReconciliationWindow(std::unique_ptr<registers::ReconciliationRegister> reg,
                                           ReconciliationController::ChartSource chart,
                                           DesktopDialogs& dialogs, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ReconciliationWindow>()), register_(std::move(reg)),
      dialogs_(dialogs) {
    ui_->setupUi(this);
    controller_ = std::make_unique<ReconciliationController>(*register_, std::move(chart), dialogs);
    // Every long controller action runs inside this wrapper.
    controller_->setBusyRunner([this](const std::function<void()>& action) {
        // One transaction that may take a while: the cursor says so and the window is
        // painted before it starts.
        ui_->status->setText(QStringLiteral("Aguarde..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Excluding user input lets "Aguarde..." and the wait cursor paint without letting a click
        // start another action meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The destructor also runs when action() throws, so the cursor always comes back and the
        // status text returns to the row count.
        struct Restore {
            ReconciliationWindow* window;
            ~Restore() {
                QApplication::restoreOverrideCursor();
                window->showRowCount();
            }
        } restore{this};
        action();
    });

    const QString hint = messageText(registers::texts::kRelatedOnlyHint);
    ui_->relatedOnlyReconciliation->setToolTip(hint);
    ui_->relatedOnlyRegularisation->setToolTip(hint);
    // Each item carries its month number, 1 to 12, as data; chooseFromBoxes reads it back.
    for (int m = 1; m <= 12; ++m)
        ui_->month->addItem(qs(sigfis::monthItem(m)), m);
    // The caption order matters: applyFilter takes index 1 as the court account field and any
    // other index as the local one.
    for (const char* caption : registers::kAccountFieldCaptions)
        ui_->filterField->addItem(qs(caption));

    reconciliationRows_ = new ReconciliationRowsModel(*controller_, this);
    regularisationRows_ = new RegularisationRowsModel(*controller_, this);
    linkedRows_ = new LinkedRowsModel(this);
    reconciliationView_ =
        new RegisterGridView(reconciliationRows_, kOddRow, palette().color(QPalette::Base), this);
    regularisationView_ = new RegisterGridView(regularisationRows_, kOddRow, Qt::white, this);
    linkedView_ = new RegisterGridView(linkedRows_, kOddRow, Qt::white, this);
    setUpGrid(ui_->reconciliationGrid, reconciliationView_, kSelected);
    setUpGrid(ui_->regularisationGrid, regularisationView_, kSelected);
    setUpGrid(ui_->linkedGrid, linkedView_, kSelected);
    // A type column of -1 matches no column, so every edited cell of this grid takes up to nine
    // digits.
    ui_->reconciliationGrid->setItemDelegate(new TypedCellDelegate(-1, this));
    ui_->regularisationGrid->setItemDelegate(
        new TypedCellDelegate(RegularisationRowsModel::Tipo, this));

    // A title click sorts the reconciliation grid by that column; the regularisation grid
    // turns between ascending and descending.
    auto* header = ui_->reconciliationGrid->horizontalHeader();
    header->setSectionsClickable(true);
    // This sort is always ascending, so clicking the same title twice leaves the order unchanged.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        reconciliationView_->sort(column, Qt::AscendingOrder);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, Qt::AscendingOrder);
    });
    regularisationSort_ = new GridTitleSort(ui_->regularisationGrid);

    // The linked rows depend on which source row sits under the current index. An edit, a reset, a
    // re-sort or a refilter can each change that source row, so all four signals refill the linked
    // grid.
    connect(ui_->regularisationGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { followRegularisation(); });
    connect(regularisationRows_, &QAbstractItemModel::dataChanged, this,
            [this] { followRegularisation(); });
    connect(regularisationView_, &QAbstractItemModel::modelReset, this,
            [this] { followRegularisation(); });
    connect(regularisationView_, &QAbstractItemModel::layoutChanged, this,
            [this] { followRegularisation(); });

    // activated fires only on a user's choice, so the setCurrentIndex calls below do not call
    // choose().
    connect(ui_->entity, &QComboBox::activated, this, [this] { chooseFromBoxes(); });
    connect(ui_->month, &QComboBox::activated, this, [this] { chooseFromBoxes(); });
    connect(ui_->filterText, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(ui_->filterField, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    connect(ui_->generateReconciliation, &QPushButton::clicked, this,
            [this] { generate(RegisterTab::Reconciliation); });
    connect(ui_->generateRegularisation, &QPushButton::clicked, this,
            [this] { generate(RegisterTab::Regularisation); });
    connect(ui_->editReconciliation, &QPushButton::clicked, this,
            [this] { beginEdit(RegisterTab::Reconciliation); });
    connect(ui_->editRegularisation, &QPushButton::clicked, this,
            [this] { beginEdit(RegisterTab::Regularisation); });
    connect(ui_->confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ui_->close, &QPushButton::clicked, this, [this] { closeOrCancel(); });
    connect(ui_->deleteMonth, &QPushButton::clicked, this, [this] { deleteMonth(); });

    // The callback is registered before open(), so any change of rows from then on reaches the
    // grids.
    controller_->setRowsChanged([this] { refreshRows(); });
    controller_->open();
    // Each entity item shows "code - name" and carries the code as data, e.g. code 12 appears as
    // "12 - " followed by the name.
    for (const auto& e : controller_->entities())
        ui_->entity->addItem(qs(std::to_string(e.code) + " - " + e.name), e.code);
    ui_->entity->setCurrentIndex(0);
    ui_->month->setCurrentIndex(0);
    applyControls();
}

// Detaching first means no signal or callback can reach this half-destroyed window through a model
// or the controller.
ReconciliationWindow::~ReconciliationWindow() {
    // The grids and their models are children and go after the controller they read:
    // detach them while it is still there.
    ui_->regularisationGrid->selectionModel()->disconnect(this);
    regularisationRows_->disconnect(this);
    regularisationView_->disconnect(this);
    for (QTableView* grid : {ui_->reconciliationGrid, ui_->regularisationGrid, ui_->linkedGrid})
        grid->setModel(nullptr);
    controller_->setRowsChanged(nullptr);
}

// The chart lambda holds the session by reference, so the session must outlive the window.
// WA_DeleteOnClose makes the window delete itself when it closes, so callers must not keep the
// returned pointer past that point.
ReconciliationWindow* ReconciliationWindow::open(Session& session, DesktopDialogs& dialogs,
                                                 QWidget* parent) {
    auto reg = std::make_unique<registers::ReconciliationRegister>(session.connection(),
                                                                   session.fiscalYear());
    // The chart is read at each generation: a newer one installed meanwhile is used.
    auto chart = [&session] {
        return registers::CourtChart::load(session.dataFolder(), session.fiscalYear());
    };
    auto* window = new ReconciliationWindow(std::move(reg), chart, dialogs, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

QComboBox* ReconciliationWindow::entityBox() const {
    return ui_->entity;
}
QComboBox* ReconciliationWindow::monthBox() const {
    return ui_->month;
}
QLineEdit* ReconciliationWindow::filterText() const {
    return ui_->filterText;
}
QComboBox* ReconciliationWindow::filterField() const {
    return ui_->filterField;
}
QTabWidget* ReconciliationWindow::tabs() const {
    return ui_->tabs;
}
QPushButton* ReconciliationWindow::generateButton(RegisterTab tab) const {
    return tab == RegisterTab::Reconciliation ? ui_->generateReconciliation
                                              : ui_->generateRegularisation;
}
QPushButton* ReconciliationWindow::editButton(RegisterTab tab) const {
    return tab == RegisterTab::Reconciliation ? ui_->editReconciliation : ui_->editRegularisation;
}
QCheckBox* ReconciliationWindow::relatedOnlyBox(RegisterTab tab) const {
    return tab == RegisterTab::Reconciliation ? ui_->relatedOnlyReconciliation
                                              : ui_->relatedOnlyRegularisation;
}
QPushButton* ReconciliationWindow::confirmButton() const {
    return ui_->confirm;
}
QPushButton* ReconciliationWindow::closeButton() const {
    return ui_->close;
}
QPushButton* ReconciliationWindow::deleteButton() const {
    return ui_->deleteMonth;
}
QTableView* ReconciliationWindow::reconciliationGrid() const {
    return ui_->reconciliationGrid;
}
QTableView* ReconciliationWindow::regularisationGrid() const {
    return ui_->regularisationGrid;
}
QTableView* ReconciliationWindow::linkedGrid() const {
    return ui_->linkedGrid;
}
QString ReconciliationWindow::statusText() const {
    return ui_->status->text();
}

// Nothing happens when the boxes still name the shown entity and month; re-choosing March while
// March is shown, for example, reloads nothing.
void ReconciliationWindow::chooseFromBoxes() {
    const int entity = ui_->entity->currentData().toInt();
    const int month = ui_->month->currentData().toInt();
    if (entity == controller_->entity() && month == controller_->month())
        return;
    controller_->choose(entity, month);
}

// The models refresh first. The filter is then rebuilt over the new rows and the first visible
// regularisation becomes current. The linked grid is refilled explicitly, because an unchanged
// current index emits no currentChanged.
void ReconciliationWindow::refreshRows() {
    reconciliationRows_->refresh();
    regularisationRows_->refresh();
    applyFilter();
    if (regularisationView_->rowCount() > 0)
        ui_->regularisationGrid->setCurrentIndex(regularisationView_->index(0, 0));
    followRegularisation();
    showRowCount();
    // A month has a few hundred rows at most: every column as wide as what it shows.
    ui_->reconciliationGrid->resizeColumnsToContents();
    ui_->regularisationGrid->resizeColumnsToContents();
}

// Tab index 0 must be the reconciliation tab and index 1 the regularisation tab. The entity and
// month boxes share the chooseMonth flag.
void ReconciliationWindow::applyControls() {
    const RegisterControls c = controller_->controls();
    ui_->tabs->setTabEnabled(0, c.reconciliationTab);
    ui_->tabs->setTabEnabled(1, c.regularisationTab);
    ui_->generateReconciliation->setEnabled(c.generateReconciliation);
    ui_->editReconciliation->setEnabled(c.editReconciliation);
    ui_->generateRegularisation->setEnabled(c.generateRegularisation);
    ui_->editRegularisation->setEnabled(c.editRegularisation);
    ui_->confirm->setEnabled(c.confirm);
    ui_->entity->setEnabled(c.chooseMonth);
    ui_->month->setEnabled(c.chooseMonth);
    ui_->deleteMonth->setEnabled(c.deleteMonth);
    ui_->close->setText(c.closeCancels ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
}

void ReconciliationWindow::applyFilter() {
    // Index 1 means the court field; any other index, including -1 when the box is empty, means
    // the local one.
    const auto field = ui_->filterField->currentIndex() == 1 ? registers::AccountField::Court
                                                             : registers::AccountField::Local;
    const registers::AccountFilter filter(field, ss(ui_->filterText->text()));
    // An inactive filter removes the row predicate from both views, so every row shows again.
    if (!filter.active()) {
        reconciliationView_->setRowFilter(nullptr);
        regularisationView_->setRowFilter(nullptr);
    } else {
        const auto& rows = controller_->rows();
        // Each predicate gets a source row index and looks it up in the controller's rows, which
        // are held by reference, so the predicate reads the current rows rather than a copy. It
        // also holds its own copy of the filter. at() throws when the row is out of range.
        reconciliationView_->setRowFilter([&rows, filter](int row) {
            return filter.accepts(rows.reconciliation.at(static_cast<std::size_t>(row)));
        });
        regularisationView_->setRowFilter([&rows, filter](int row) {
            return filter.accepts(rows.regularisation.at(static_cast<std::size_t>(row)));
        });
    }
    followRegularisation();
    showRowCount();
}

void ReconciliationWindow::followRegularisation() {
    // A negative source row, which happens when there is no current index, empties the linked
    // grid.
    const int row = regularisationView_->sourceRow(ui_->regularisationGrid->currentIndex());
    linkedRows_->setRows(row < 0 ? std::vector<registers::ReconciliationRow>()
                                 : controller_->linkedRows(static_cast<std::size_t>(row)));
    ui_->linkedGrid->resizeColumnsToContents();
}

// The counts are the views' rows after filtering, e.g. "12 registros de conciliação, 3 de
// regularização".
void ReconciliationWindow::showRowCount() {
    ui_->status->setText(QString::number(reconciliationView_->rowCount()) +
                         QStringLiteral(" registros de conciliação, ") +
                         QString::number(regularisationView_->rowCount()) +
                         QStringLiteral(" de regularização"));
}

void ReconciliationWindow::finishEditing() {
    // A cell being typed in counts as typed: its editor hands the value over when it loses
    // the focus.
    QWidget* editor = QApplication::focusWidget();
    // Focus that sits inside a grid but not on the grid itself belongs to an open cell editor;
    // clearing that focus commits the typed value.
    for (QTableView* grid : {ui_->reconciliationGrid, ui_->regularisationGrid})
        if (editor && editor != grid && grid->isAncestorOf(editor))
            editor->clearFocus();
}

// Each tab passes its own "related only" checkbox.
void ReconciliationWindow::generate(RegisterTab tab) {
    controller_->generate(tab, relatedOnlyBox(tab)->isChecked());
}

// grid->model() is the filtering view, so row 0 here is the first visible row. Focusing the grid
// lets typing start at that row straight away.
void ReconciliationWindow::beginEdit(RegisterTab tab) {
    controller_->beginEdit(tab);
    ui_->tabs->setCurrentIndex(tab == RegisterTab::Reconciliation ? 0 : 1);
    applyControls();
    QTableView* grid =
        tab == RegisterTab::Reconciliation ? ui_->reconciliationGrid : ui_->regularisationGrid;
    QAbstractItemModel* model = grid->model();
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, 0));
    grid->setFocus();
}

// The open editor is committed before the controller saves. The controls are reapplied whether the
// save succeeded or not.
bool ReconciliationWindow::confirm() {
    finishEditing();
    const bool saved = controller_->confirm();
    applyControls();
    return saved;
}

// In view mode the window closes, and closeEvent still asks about pending edits; in any other mode
// the typed values are dropped and the window stays open.
void ReconciliationWindow::closeOrCancel() {
    if (controller_->mode() == RegisterMode::View) {
        close();
        return;
    }
    finishEditing();
    controller_->cancel();
    applyControls();
}

void ReconciliationWindow::deleteMonth() {
    controller_->deleteMonth();
}

// The month row is mapped through the view. A row hidden by the filter, or beyond the model, maps
// to an invalid index; the method then returns false and the selection does not move.
bool ReconciliationWindow::selectRegularisation(std::size_t row) {
    const QModelIndex shown =
        regularisationView_->mapFromSource(regularisationRows_->index(static_cast<int>(row), 0));
    if (!shown.isValid())
        return false;
    ui_->regularisationGrid->setCurrentIndex(shown);
    return true;
}

// Works like selectRegularisation, on the reconciliation grid.
bool ReconciliationWindow::selectReconciliation(std::size_t row) {
    const QModelIndex shown =
        reconciliationView_->mapFromSource(reconciliationRows_->index(static_cast<int>(row), 0));
    if (!shown.isValid())
        return false;
    ui_->reconciliationGrid->setCurrentIndex(shown);
    return true;
}

// Save returns the outcome of confirm, so a refused save keeps the window open. Discard drops the
// edits and lets it go on. Cancel returns false.
bool ReconciliationWindow::settlePendingEdits() {
    finishEditing();
    if (!controller_->hasPendingEdits())
        return true;
    switch (dialogs_.askSaveChanges(
        this, messageText(RelationshipFormController::pendingEditsQuestion()))) {
    case PendingEditsChoice::Save:
        return confirm();
    case PendingEditsChoice::Discard:
        controller_->cancel();
        applyControls();
        return true;
    case PendingEditsChoice::Cancel:
        break;
    }
    return false;
}

// Ignoring the event keeps the window open with its typed values.
void ReconciliationWindow::closeEvent(QCloseEvent* event) {
    if (settlePendingEdits())
        event->accept();
    else
        event->ignore();
}

} // namespace tcerj::gui
