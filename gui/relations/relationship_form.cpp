/*
 * Builds the window that edits one code relationship. The grid shows a RelationshipView proxy over
 * RelationshipRows, and RelationshipRows holds a plain pointer to the relationship owned by the
 * controller. Signals from the model keep the description panel and the row-count status line
 * current. Save, close, F2 and Escape all go through the controller and DesktopDialogs. Before
 * anything counts as pending, an editor still open in the grid is made to hand over its value, and
 * closing with pending edits asks whether to save, discard or stay.
 */
#include "gui/relations/relationship_form.h"

#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"
#include "ui_relationship_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace tcerj::gui {

RelationshipForm::RelationshipForm(RelationshipWindowSetup setup,
                                   std::unique_ptr<RelationshipFormController> controller,
                                   DesktopDialogs& dialogs, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::RelationshipForm>()), setup_(std::move(setup)),
      controller_(std::move(controller)), dialogs_(dialogs) {
    ui_->setupUi(this);
    setWindowTitle(setup_.caption);
    ui_->title->setText(setup_.title);
    ui_->hint->setText(setup_.hint);
    ui_->save->setText(setup_.saveText);
    ui_->close->setText(setup_.closeText);

    // view_ is a child of the form, so Qt deletes it with the form. The rows model gets a raw
    // pointer into the controller's relationship, and that pointer must be cleared whenever the
    // relationship goes away.
    view_ = new RelationshipView(setup_.colours, this);
    view_->rows()->setRelationship(&controller_->relationship());
    ui_->grid->setModel(view_);
    ui_->grid->horizontalHeader()->setStretchLastSection(true);
    ui_->grid->verticalHeader()->setDefaultSectionSize(20);
    QPalette palette = ui_->grid->palette();
    palette.setColor(QPalette::Highlight, setup_.colours.selected);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->grid->setPalette(palette);
    // The filter on the grid lets the form see F2 and Escape before the table handles them itself.
    ui_->grid->installEventFilter(this);

    connect(ui_->grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateDescription(); });
    // An edit or a pick can change the current row's court code, so the description is rewritten
    // on dataChanged as well as when the current cell moves.
    connect(view_, &QAbstractItemModel::dataChanged, this, [this] { updateDescription(); });
    // Any reset, insertion, removal or relayout of the shown rows rewrites the "Registro
    // Encontrados" count.
    connect(view_, &QAbstractItemModel::modelReset, this, [this] { showRowCount(); });
    connect(view_, &QAbstractItemModel::rowsInserted, this, [this] { showRowCount(); });
    connect(view_, &QAbstractItemModel::rowsRemoved, this, [this] { showRowCount(); });
    connect(view_, &QAbstractItemModel::layoutChanged, this, [this] { showRowCount(); });
    connect(ui_->save, &QPushButton::clicked, this, [this] { save(); });
    connect(ui_->close, &QPushButton::clicked, this, [this] { close(); });
    showRowCount();
    // The first shown row is made current, so the description panel has a row to describe from the
    // start.
    if (view_->rowCount() > 0)
        ui_->grid->setCurrentIndex(view_->index(0, 0));
}

// The members ui_ and controller_ are destroyed before QWidget deletes its children. Clearing the
// pointer first keeps view_ from holding a pointer to a relationship that has already been freed.
RelationshipForm::~RelationshipForm() {
    // The grid outlives the relationship it shows by a moment (children go last).
    view_->rows()->setRelationship(nullptr);
}

QTableView* RelationshipForm::grid() const {
    return ui_->grid;
}
QWidget* RelationshipForm::toolArea() const {
    return ui_->toolArea;
}
QHBoxLayout* RelationshipForm::legendLayout() const {
    return ui_->legendLayout;
}
QString RelationshipForm::descriptionText() const {
    return ui_->description->text();
}
QString RelationshipForm::statusText() const {
    return ui_->status->text();
}
void RelationshipForm::setStatus(const QString& text) {
    ui_->status->setText(text);
}

// The button belongs to the extraButtons area and its layout. The caller connects its clicked
// signal.
QPushButton* RelationshipForm::addButton(const QString& text) {
    auto* button = new QPushButton(text, ui_->extraButtons);
    ui_->extraButtonLayout->addWidget(button);
    return button;
}

// The grid's current index is mapped through the proxy, so the result is a row of the
// relationship, not the grid's visual row. It is nullopt when no cell is current.
std::optional<std::size_t> RelationshipForm::currentRow() const {
    const QModelIndex current = ui_->grid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return view_->sourceRow(current);
}

// This is the reverse mapping. If the row is filtered out, mapFromSource gives an invalid index
// and the current cell stays where it was.
void RelationshipForm::selectRow(std::size_t row) {
    const QModelIndex source = view_->rows()->index(static_cast<int>(row), 0);
    const QModelIndex shown = view_->mapFromSource(source);
    if (shown.isValid())
        ui_->grid->setCurrentIndex(shown);
}

void RelationshipForm::refreshRow(std::size_t row) {
    view_->rows()->rowChanged(static_cast<int>(row));
}

void RelationshipForm::refreshAll() {
    // A model reset clears the current index, so the current row is remembered first as a
    // relationship row and restored afterwards if it is still shown.
    const auto current = currentRow();
    view_->rows()->reset();
    if (current)
        selectRow(*current);
    showRowCount();
    updateDescription();
}

void RelationshipForm::replaceRelationship(
    std::unique_ptr<relations::CodeRelationship> relationship) {
    // The order matters. The model drops its pointer before the controller frees the old
    // relationship, and only then points at the new one.
    view_->rows()->setRelationship(nullptr);
    controller_->replace(std::move(relationship));
    view_->rows()->setRelationship(&controller_->relationship());
    if (view_->rowCount() > 0)
        ui_->grid->setCurrentIndex(view_->index(0, 0));
    showRowCount();
    updateDescription();
}

bool RelationshipForm::settlePendingEdits() {
    // An editor still open is closed first, so a value still being typed is included in
    // hasChanges.
    finishEditing();
    if (!relationship().hasChanges())
        return true;
    switch (dialogs_.askSaveChanges(
        this, messageText(RelationshipFormController::pendingEditsQuestion()))) {
    case PendingEditsChoice::Save:
        // The result of save() is passed on, so a failed save keeps the window open.
        return save();
    case PendingEditsChoice::Discard:
        relationship().discard();
        refreshAll();
        return true;
    case PendingEditsChoice::Cancel:
        break;
    }
    return false;
}

// The outcome message is shown in every case. The status line keeps refreshAll's row count unless
// the save failed or some rows were kept out; in those cases the outcome's summary replaces it.
bool RelationshipForm::save() {
    finishEditing();
    const auto outcome = controller_->save();
    dialogs_.show(controller_->saveMessage(outcome));
    refreshAll();
    const bool saved = outcome.ok();
    if (!saved || !outcome.keptOut.empty())
        setStatus(qs(outcome.summary()));
    return saved;
}

void RelationshipForm::finishEditing() {
    // A cell being typed in counts as part of what the user wants saved: its editor
    // hands the value over when it loses the focus.
    QWidget* editor = QApplication::focusWidget();
    // When the grid itself has the focus, no cell editor is open and nothing needs handing over.
    if (editor && editor != ui_->grid && ui_->grid->isAncestorOf(editor))
        editor->clearFocus();
}

void RelationshipForm::pickForCurrentRow() {
    const auto row = currentRow();
    if (!row || !setup_.pick)
        return;
    // The pick callback changes the relationship directly, without going through setData, so the
    // row and the description are refreshed here.
    setup_.pick(*this, *row);
    refreshRow(*row);
    updateDescription();
}

void RelationshipForm::updateDescription() {
    const auto row = currentRow();
    ui_->description->setText(row ? qs(relationship().description(*row)) : QString());
}

void RelationshipForm::showRowCount() {
    ui_->status->setText(QString::number(view_->rowCount()) +
                         QStringLiteral(" Registro Encontrados..."));
}

void RelationshipForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // shown_ limits the empty-list message and onFirstShow to the first show of this form.
    if (shown_)
        return;
    shown_ = true;
    // A zero-delay timer runs the message and onFirstShow after control returns to the event loop,
    // once the show has finished.
    QTimer::singleShot(0, this, [this] {
        if (relationship().rowCount() == 0 && !setup_.emptyText.isEmpty())
            dialogs_.show({"Atenção", ss(setup_.emptyText), MessageIcon::Information});
        if (onFirstShow)
            onFirstShow();
    });
}

// An ignored close keeps the window open with its edits.
void RelationshipForm::closeEvent(QCloseEvent* event) {
    if (settlePendingEdits())
        event->accept();
    else
        event->ignore();
}

bool RelationshipForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F2 and Escape are consumed here and never reach the grid.
        if (key == Qt::Key_F2) {
            pickForCurrentRow();
            return true;
        }
        // While a cell is typed in, its editor has the keys: Escape here is the grid's.
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    // Key and mouse releases on the grid still reach the grid, and each one also refreshes the
    // description.
    if (watched == ui_->grid &&
        (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease))
        updateDescription();
    return QWidget::eventFilter(watched, event);
}

} // namespace tcerj::gui
