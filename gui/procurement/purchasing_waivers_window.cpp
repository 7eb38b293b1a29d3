/*
 * Builds the purchasing waivers dialog over a PurchasingWaivers object it owns. The rows are
 * listed once into the model and shown through the filtering proxy. The Inciso column is edited
 * with the legal-basis combo, and each choice is written at once by setLegalBasis. search()
 * rebuilds the predicate from the four fields and moves the cursor to the first shown row. Every
 * change of current row refreshes the description box from the source row. Key presses on the grid
 * are filtered, so only accepted characters can start an edit.
 */
#include "gui/procurement/purchasing_waivers_window.h"

#include "app/session.h"
#include "gui/procurement/purchasing_waivers_models.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/qt_text.h"
#include "ui_purchasing_waivers_window.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tcerj::gui {

PurchasingWaiversWindow::PurchasingWaiversWindow(
    std::unique_ptr<procurement::PurchasingWaivers> waivers, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PurchasingWaiversWindow>()),
      waivers_(std::move(waivers)), dialogs_(dialogs) {
    ui_->setupUi(this);
    setWindowTitle(QString());
    QFont bold = ui_->headingLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    ui_->headingLabel->setFont(bold);
    ui_->numberEdit->setInputMask(QStringLiteral("999999/99"));
    for (const auto& m : procurement::purchasingModalities())
        ui_->modalityBox->addItem(qs(m));
    for (const auto& m : procurement::monthChoices())
        ui_->monthBox->addItem(qs(m.text), qs(m.value));
    // No button is the default or becomes one on focus, so Enter in a field presses no button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // ok starts false, so a write that does not return counts as refused and the model keeps the
    // old value. Every message the outcome carries is shown, whether the write was accepted or
    // refused.
    auto writer = [this](const procurement::PurchasingWaiver& row, const std::string& basis) {
        bool ok = false;
        guarded([&] {
            const auto outcome = waivers_->setLegalBasis(row.numlic, basis);
            ok = outcome.ok;
            for (const auto& m : outcome.messages)
                dialogs_.show(m);
        });
        return ok;
    };
    // The list is read once, and later searches only filter these rows in memory.
    rows_ = new PurchasingWaiversModel(waivers_->list(), writer, this);
    view_ = new PurchasingWaiversView(rows_, this);
    ui_->grid->setModel(view_);
    ui_->grid->setItemDelegateForColumn(PurchasingWaiversModel::Inciso,
                                        new LegalBasisDelegate(this));
    ui_->grid->setSortingEnabled(true);
    // Comp stays in the model and the proxy; it is only hidden in the grid.
    ui_->grid->setColumnHidden(PurchasingWaiversModel::Comp, true);
    ui_->grid->verticalHeader()->hide();
    ui_->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->grid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ui_->grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = ui_->grid->palette();
    palette.setColor(QPalette::Highlight, QColor(255, 182, 108));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->grid->setPalette(palette);
    ui_->grid->installEventFilter(this);
    // A title click sorts ascending by that column.
    connect(ui_->grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ui_->grid->sortByColumn(column, Qt::AscendingOrder); });
    connect(ui_->grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showDescription(); });
    connect(ui_->searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The list as read is ordered by modality, number within it and year.
    ui_->grid->sortByColumn(-1, Qt::AscendingOrder);
    if (view_->rowCount() > 0)
        ui_->grid->setCurrentIndex(view_->index(0, 0));
    showDescription();
}

// The grid is detached from the proxy before ui_ and the child models are torn down.
PurchasingWaiversWindow::~PurchasingWaiversWindow() {
    ui_->grid->setModel(nullptr);
}

void openPurchasingWaivers(Session& session, UserDialogs& dialogs, QWidget* parent) {
    guarded([&] {
        // The window lives only while it is shown modally; guarded covers building it, the first
        // list included, and showing it.
        PurchasingWaiversWindow window(
            std::make_unique<procurement::PurchasingWaivers>(session.connection()), dialogs,
            parent);
        showOverBackdrop(&window);
    });
}

QLineEdit* PurchasingWaiversWindow::numberField() const {
    return ui_->numberEdit;
}
QComboBox* PurchasingWaiversWindow::modalityBox() const {
    return ui_->modalityBox;
}
QLineEdit* PurchasingWaiversWindow::processField() const {
    return ui_->processEdit;
}
QComboBox* PurchasingWaiversWindow::monthBox() const {
    return ui_->monthBox;
}
QPushButton* PurchasingWaiversWindow::searchButton() const {
    return ui_->searchButton;
}
QTableView* PurchasingWaiversWindow::grid() const {
    return ui_->grid;
}
QPlainTextEdit* PurchasingWaiversWindow::descriptionBox() const {
    return ui_->descriptionBox;
}

void PurchasingWaiversWindow::search() {
    procurement::PurchasingSearch s;
    s.licitacao = ss(ui_->numberEdit->text());
    s.modalidade = ss(ui_->modalityBox->currentText());
    // The month is taken from the item's data value, not from its text.
    s.mes = ss(ui_->monthBox->currentData().toString());
    s.numeroModalidade = ss(ui_->processEdit->text());
    view_->setSearch(std::move(s));
    // After the filter changes, the cursor goes to the first shown row if there is one, and the
    // description follows.
    if (view_->rowCount() > 0)
        ui_->grid->setCurrentIndex(view_->index(0, 0));
    showDescription();
}

// shownRow is a row of the proxy as sorted and filtered. The value goes through setData, so the
// writer accepts or refuses it just as for an edit in the grid.
bool PurchasingWaiversWindow::chooseBasis(int shownRow, const std::string& basis) {
    return view_->setData(view_->index(shownRow, PurchasingWaiversModel::Inciso), qs(basis),
                          Qt::EditRole);
}

void PurchasingWaiversWindow::showDescription() {
    // -1 when there is no current row, which clears the description box.
    const int row = view_->sourceRow(ui_->grid->currentIndex());
    ui_->descriptionBox->setPlainText(
        row >= 0 ? qs(rows_->rows().at(static_cast<std::size_t>(row)).discr) : QString());
}

bool PurchasingWaiversWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->grid && event->type() == QEvent::KeyPress) {
        // Typed characters other than digits and the grid's own keys are dropped (Tab still
        // leaves the grid).
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Returning true swallows the key, so it neither starts an edit through AnyKeyPressed nor
        // reaches the grid. Keys with no text, such as the arrows, and Tab are passed on.
        if (!text.isEmpty() && text.at(0) != QLatin1Char('\t') &&
            !procurement::gridKeyAccepted(text.at(0).unicode()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tcerj::gui
