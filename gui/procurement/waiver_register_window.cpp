/*
 * Binds the generated form to a WaiverRegisterController. The constructor sets masks, validators
 * and length caps, fills the fixed combo lists, and builds the sorted list model and the two row
 * models over the controller. Data moves in steps: showEntry copies the controller's shown entry
 * into the widgets; takeTypedValues copies the widgets into the controller's edited entry just
 * before confirm; applyControls enables widgets from the controller's controls. filling_ is set
 * while code writes widgets, so that the combo and selection signals this raises are not passed on
 * as user choices. Actions then redraw the list, the entry and the controls, in that order.
 */
#include "gui/procurement/waiver_register_window.h"

#include "app/session.h"
#include "common/text_filters.h"
#include "gui/procurement/waiver_register_models.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/qt_text.h"
#include "procurement/waiver_lists.h"
#include "ui_waiver_register_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace tcerj::gui {

using procurement::WaiverField;

namespace {

// Highlight colour for selected rows, set in the palette shared by the list and both grids.
const QColor kSelected(0xFF, 0xB6, 0x6C);

// A masked date: nothing when no digit was typed or the date does not exist.
std::optional<Date> dateOf(const QLineEdit* edit) {
    return Date::parseBrazilian(trim(ss(edit->text())));
}

// No date gives an empty string, so the masked field shows only its separators.
QString dateText(const std::optional<Date>& d) {
    return d ? qs(d->toBrazilian()) : QString();
}

// QComboBox reports -1 for no current item, which becomes nullopt. Any other index is a position
// in the list filled from the procurement item lists, in their order.
std::optional<std::size_t> chosen(const QComboBox* box) {
    return box->currentIndex() >= 0 ? std::optional<std::size_t>(box->currentIndex())
                                    : std::nullopt;
}

// The inverse of chosen: nullopt clears the selection by setting index -1.
void setChoice(QComboBox* box, std::optional<std::size_t> item) {
    box->setCurrentIndex(item ? static_cast<int>(*item) : -1);
}

} // namespace

WaiverRegisterWindow::WaiverRegisterWindow(std::unique_ptr<procurement::WaiverRegister> reg,
                                           WaiverLookups lookups, UserDialogs& dialogs,
                                           QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::WaiverRegisterWindow>()), register_(std::move(reg)),
      lookups_(std::move(lookups)), dialogs_(dialogs) {
    // setupUi builds every ui_ widget used below, so it runs first. controller_ is declared after
    // register_, so it is destroyed before the register it references.
    ui_->setupUi(this);
    controller_ = std::make_unique<WaiverRegisterController>(*register_, dialogs);
    // Without auto-default buttons, Enter in a field does not press a button. eventFilter uses
    // Enter to move to the next field instead.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    ui_->codeEdit->setReadOnly(true);
    // In a Qt mask, 9 requires a digit; untyped positions are blanks, which takeTypedValues trims
    // from the end of the number.
    ui_->numberEdit->setInputMask(QStringLiteral("9999/99"));
    for (QLineEdit* date : {ui_->startDateEdit, ui_->publicationDateEdit, ui_->ratificationDateEdit,
                            ui_->cancelPublicationEdit})
        date->setInputMask(QStringLiteral("99/99/9999"));
    // At most nine digits, so std::stoll in takeTypedValues always fits std::int64_t.
    ui_->agreementEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    // Accepts an optional minus sign, up to 18 digits or dots, then an optional comma and up to
    // two decimals, e.g. "-1.234,56". Decimal::parseBrazilian reads this text.
    ui_->valueEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[\\d.]{0,18}(,\\d{0,2})?")), this));
    ui_->objectEdit->setMaxLength(255);
    ui_->commissionEdit->setMaxLength(12);
    ui_->vehicleEdit->setMaxLength(120);
    ui_->cpfEdit->setMaxLength(14);
    ui_->responsibleNameEdit->setMaxLength(100);
    ui_->positionEdit->setMaxLength(120);
    ui_->trainingEdit->setMaxLength(120);
    ui_->cancelReasonEdit->setMaxLength(255);
    // The combos keep the order of these lists, because chosen and setChoice exchange positions in
    // them with the controller.
    for (const auto& item : procurement::modalityItems())
        ui_->modalityBox->addItem(qs(item));
    for (const auto& item : procurement::foundationItems())
        ui_->foundationBox->addItem(qs(item));
    for (const auto& item : procurement::legalBasisItems())
        ui_->legalBasisBox->addItem(qs(item));
    // Each navigable field sends its key presses to eventFilter, which moves focus on Enter and
    // the arrows.
    for (QWidget* w : fieldOrder())
        w->installEventFilter(this);

    // The entries grid shows the proxy, not the model. Its row numbers are shown rows and go
    // through sourceRow and shownRow to reach the controller's rows.
    listRows_ = new WaiverListModel(*controller_, this);
    listView_ = new WaiverListView(listRows_, this);
    ui_->entriesGrid->setModel(listView_);
    ui_->entriesGrid->setSortingEnabled(true);
    ui_->entriesGrid->sortByColumn(WaiverListModel::Codigo, Qt::AscendingOrder);
    ui_->entriesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->entriesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is read-only; entries are edited in the tabs.
    ui_->entriesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->entriesGrid->verticalHeader()->hide();
    ui_->entriesGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its contents except Objeto, which takes the remaining width.
    ui_->entriesGrid->horizontalHeader()->setSectionResizeMode(WaiverListModel::Objeto,
                                                               QHeaderView::Stretch);
    QPalette palette = ui_->entriesGrid->palette();
    palette.setColor(QPalette::Highlight, kSelected);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->entriesGrid->setPalette(palette);

    items_ = new WaiverRowsModel(*controller_, WaiverRowsModel::Kind::Items, this);
    certificates_ = new WaiverRowsModel(*controller_, WaiverRowsModel::Kind::Certificates, this);
    ui_->itemsGrid->setModel(items_);
    ui_->certificatesGrid->setModel(certificates_);
    // The grids are filtered for F2-F4, Insert, Down and Ctrl+Delete (see eventFilter).
    for (QTableView* grid : {ui_->itemsGrid, ui_->certificatesGrid}) {
        grid->installEventFilter(this);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setPalette(palette);
    }

    connect(ui_->insertButton, &QPushButton::clicked, this, [this] { insert(); });
    connect(ui_->changeButton, &QPushButton::clicked, this, [this] { change(); });
    connect(ui_->removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(ui_->confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ui_->closeButton, &QPushButton::clicked, this, [this] { closeOrCancel(); });
    connect(ui_->agreementButton, &QToolButton::clicked, this, [this] { lookUpAgreement(); });
    connect(ui_->agreementEdit, &QLineEdit::editingFinished, this, [this] { agreementLeft(); });
    // showEntry sets these combos under filling_. Without the check, showing an entry would send
    // its values back to the controller as new choices.
    connect(ui_->modalityBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            controller_->chooseModality(chosen(ui_->modalityBox));
    });
    connect(ui_->foundationBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            controller_->chooseFoundation(chosen(ui_->foundationBox));
    });
    connect(ui_->legalBasisBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            controller_->chooseLegalBasis(chosen(ui_->legalBasisBox));
    });
    // The index is a row of the proxy. refreshList moves the current row under filling_, so that
    // move does not select the entry again.
    connect(ui_->entriesGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (!filling_ && index.isValid())
                    showListRow(index.row());
            });
    // Outside browsing a double-click does nothing. While browsing it shows the row, goes to the
    // first tab and starts a change.
    connect(ui_->entriesGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (controller_->mode() != WaiverMode::Browsing)
            return;
        showListRow(index.row());
        ui_->tabs->setCurrentIndex(0);
        change();
    });

    // open runs before the controller's entities, rows and shown entry are read below.
    controller_->open();
    // Each entity's empresa code is the item data. showEntry finds the item by this data and
    // takeTypedValues reads it back.
    for (const auto& e : controller_->entities())
        ui_->entityBox->addItem(qs(e.nome), QVariant::fromValue(static_cast<qlonglong>(e.empresa)));
    refreshList();
    showEntry();
    applyControls();
    ui_->tabs->setCurrentIndex(0);
}

WaiverRegisterWindow::~WaiverRegisterWindow() {
    // The grids and their models go after the controller they read: detach them first.
    ui_->entriesGrid->setModel(nullptr);
    ui_->itemsGrid->setModel(nullptr);
    ui_->certificatesGrid->setModel(nullptr);
}

std::unique_ptr<WaiverRegisterWindow>
WaiverRegisterWindow::create(Session& session, UserDialogs& dialogs, QWidget* parent) {
    // The window owns the register; the lookups are built over it before both are moved in. The
    // returned window is not shown.
    auto reg = std::make_unique<procurement::WaiverRegister>(session.connection());
    auto lookups = WaiverLookups::onScreen(*reg);
    return std::make_unique<WaiverRegisterWindow>(std::move(reg), std::move(lookups), dialogs,
                                                  parent);
}

void openWaiverRegister(Session& session, UserDialogs& dialogs, QWidget* parent) {
    // guarded also covers building the window. The window is a local unique_ptr, so it is
    // destroyed when showOverBackdrop returns.
    guarded([&] {
        const auto window = WaiverRegisterWindow::create(session, dialogs, parent);
        showOverBackdrop(window.get());
    });
}

QTabWidget* WaiverRegisterWindow::tabs() const {
    return ui_->tabs;
}
QLineEdit* WaiverRegisterWindow::codeField() const {
    return ui_->codeEdit;
}
QLineEdit* WaiverRegisterWindow::numberField() const {
    return ui_->numberEdit;
}
QComboBox* WaiverRegisterWindow::modalityBox() const {
    return ui_->modalityBox;
}
QComboBox* WaiverRegisterWindow::foundationBox() const {
    return ui_->foundationBox;
}
QComboBox* WaiverRegisterWindow::legalBasisBox() const {
    return ui_->legalBasisBox;
}
QLineEdit* WaiverRegisterWindow::objectField() const {
    return ui_->objectEdit;
}
QLineEdit* WaiverRegisterWindow::valueField() const {
    return ui_->valueEdit;
}
QLineEdit* WaiverRegisterWindow::startDateField() const {
    return ui_->startDateEdit;
}
QLineEdit* WaiverRegisterWindow::agreementField() const {
    return ui_->agreementEdit;
}
QComboBox* WaiverRegisterWindow::entityBox() const {
    return ui_->entityBox;
}
QCheckBox* WaiverRegisterWindow::cancelledBox() const {
    return ui_->cancelledCheck;
}
QTableView* WaiverRegisterWindow::itemsGrid() const {
    return ui_->itemsGrid;
}
QTableView* WaiverRegisterWindow::certificatesGrid() const {
    return ui_->certificatesGrid;
}
QTableView* WaiverRegisterWindow::entriesGrid() const {
    return ui_->entriesGrid;
}
QPushButton* WaiverRegisterWindow::insertButton() const {
    return ui_->insertButton;
}
QPushButton* WaiverRegisterWindow::changeButton() const {
    return ui_->changeButton;
}
QPushButton* WaiverRegisterWindow::removeButton() const {
    return ui_->removeButton;
}
QPushButton* WaiverRegisterWindow::confirmButton() const {
    return ui_->confirmButton;
}
QPushButton* WaiverRegisterWindow::closeButton() const {
    return ui_->closeButton;
}

// focusProblem relies on Items and Certificates mapping to the grids. An enum value outside the
// cases gives nullptr.
QWidget* WaiverRegisterWindow::fieldOf(WaiverField field) const {
    switch (field) {
    case WaiverField::Number:
        return ui_->numberEdit;
    case WaiverField::Modality:
        return ui_->modalityBox;
    case WaiverField::Foundation:
        return ui_->foundationBox;
    case WaiverField::LegalBasis:
        return ui_->legalBasisBox;
    case WaiverField::Object:
        return ui_->objectEdit;
    case WaiverField::Value:
        return ui_->valueEdit;
    case WaiverField::StartDate:
        return ui_->startDateEdit;
    case WaiverField::Items:
        return ui_->itemsGrid;
    case WaiverField::Certificates:
        return ui_->certificatesGrid;
    }
    return nullptr;
}

// Order of Enter/arrow navigation. It is also the set of widgets that applyControls enables and
// eventFilter watches; the code field and the grids are not in it.
QList<QWidget*> WaiverRegisterWindow::fieldOrder() const {
    return {ui_->numberEdit,          ui_->modalityBox,
            ui_->foundationBox,       ui_->commissionEdit,
            ui_->startDateEdit,       ui_->objectEdit,
            ui_->legalBasisBox,       ui_->valueEdit,
            ui_->publicationDateEdit, ui_->vehicleEdit,
            ui_->agreementEdit,       ui_->cpfEdit,
            ui_->responsibleNameEdit, ui_->positionEdit,
            ui_->trainingEdit,        ui_->ratificationDateEdit,
            ui_->entityBox,           ui_->cancelledCheck,
            ui_->cancelReasonEdit,    ui_->cancelPublicationEdit};
}

// current() is a row of the source model, so it is mapped to its shown row in the sorted proxy
// before being selected.
void WaiverRegisterWindow::refreshList() {
    filling_ = true;
    listRows_->refresh();
    if (const auto current = controller_->current()) {
        const int row = listView_->shownRow(static_cast<int>(*current));
        ui_->entriesGrid->setCurrentIndex(listView_->index(row, 0));
        ui_->entriesGrid->selectRow(row);
    }
    filling_ = false;
}

void WaiverRegisterWindow::showEntry() {
    filling_ = true;
    const auto& e = controller_->shown();
    // A codigo of 0 shows as an empty field.
    ui_->codeEdit->setText(e.codigo ? QString::number(e.codigo) : QString());
    ui_->numberEdit->setText(qs(e.numdisp));
    setChoice(ui_->modalityBox, controller_->modalityItem());
    setChoice(ui_->foundationBox, controller_->foundationItem());
    setChoice(ui_->legalBasisBox, controller_->legalBasisItem());
    ui_->commissionEdit->setText(qs(e.numComissao));
    ui_->startDateEdit->setText(dateText(e.dtInicio));
    ui_->objectEdit->setText(qs(e.objeto));
    ui_->valueEdit->setText(e.valor ? qs(e.valor->format(2, ',', '.')) : QString());
    ui_->publicationDateEdit->setText(dateText(e.dtPubl));
    ui_->vehicleEdit->setText(qs(e.veicPubl));
    ui_->agreementEdit->setText(e.numconv ? QString::number(*e.numconv) : QString());
    ui_->cpfEdit->setText(qs(e.cpfResp));
    ui_->responsibleNameEdit->setText(qs(e.nomeResp));
    ui_->positionEdit->setText(qs(e.cargoResp));
    ui_->trainingEdit->setText(qs(e.descrResp));
    ui_->ratificationDateEdit->setText(dateText(e.dtRetif));
    // findData returns -1 when no item holds the code, which clears the box, as a missing empresa
    // does.
    ui_->entityBox->setCurrentIndex(e.empresa ? ui_->entityBox->findData(QVariant::fromValue(
                                                    static_cast<qlonglong>(*e.empresa)))
                                              : -1);
    // Only "S" checks the box; any other stored value shows unchecked.
    ui_->cancelledCheck->setChecked(e.cancelado == "S");
    ui_->cancelReasonEdit->setText(qs(e.motCanc));
    ui_->cancelPublicationEdit->setText(dateText(e.dtPublCanc));
    items_->refresh();
    certificates_->refresh();
    filling_ = false;
}

// Writes into the controller's edited entry. It is called only by confirm, after the date checks.
void WaiverRegisterWindow::takeTypedValues() {
    auto& e = controller_->edited();
    // A number with empty trimmed text is stored empty. Otherwise the untrimmed text is kept,
    // minus its trailing blanks.
    e.numdisp =
        trim(ss(ui_->numberEdit->text())).empty() ? std::string() : ss(ui_->numberEdit->text());
    while (!e.numdisp.empty() && e.numdisp.back() == ' ')
        e.numdisp.pop_back();
    e.numComissao = ss(ui_->commissionEdit->text());
    e.dtInicio = dateOf(ui_->startDateEdit);
    e.objeto = ss(ui_->objectEdit->text());
    const std::string value = trim(ss(ui_->valueEdit->text()));
    // Empty text means no value; other text is whatever parseBrazilian makes of it.
    e.valor = value.empty() ? std::nullopt : Decimal::parseBrazilian(value);
    e.dtPubl = dateOf(ui_->publicationDateEdit);
    e.veicPubl = ss(ui_->vehicleEdit->text());
    const std::string agreement = trim(ss(ui_->agreementEdit->text()));
    e.numconv =
        agreement.empty() ? std::nullopt : std::optional<std::int64_t>(std::stoll(agreement));
    e.cpfResp = ss(ui_->cpfEdit->text());
    e.nomeResp = ss(ui_->responsibleNameEdit->text());
    e.cargoResp = ss(ui_->positionEdit->text());
    e.descrResp = ss(ui_->trainingEdit->text());
    e.dtRetif = dateOf(ui_->ratificationDateEdit);
    e.empresa = ui_->entityBox->currentIndex() >= 0
                    ? std::optional<std::int64_t>(ui_->entityBox->currentData().toLongLong())
                    : std::nullopt;
    // Stored as "S" or "N", matching the test in showEntry.
    e.cancelado = std::string(ui_->cancelledCheck->isChecked() ? "S" : "N");
    e.motCanc = ss(ui_->cancelReasonEdit->text());
    e.dtPublCanc = dateOf(ui_->cancelPublicationEdit);
}

// Fields and grid editing follow c.fields. The list is disabled while fields are editable, so the
// current entry cannot change under typed values. The code field stays disabled in every mode.
void WaiverRegisterWindow::applyControls() {
    const WaiverControls c = controller_->controls();
    for (QWidget* w : fieldOrder())
        w->setEnabled(c.fields);
    ui_->agreementButton->setEnabled(c.fields);
    ui_->codeEdit->setEnabled(false);
    for (QTableView* grid : {ui_->itemsGrid, ui_->certificatesGrid})
        grid->setEditTriggers(c.fields ? QAbstractItemView::AllEditTriggers
                                       : QAbstractItemView::NoEditTriggers);
    ui_->insertButton->setEnabled(c.insert);
    ui_->changeButton->setEnabled(c.change);
    ui_->removeButton->setEnabled(c.remove);
    ui_->confirmButton->setEnabled(c.confirm);
    ui_->entriesGrid->setEnabled(!c.fields);
    // The & gives both labels the same mnemonic, R.
    ui_->closeButton->setText(c.closeCancels ? QStringLiteral("Cancela&r")
                                             : QStringLiteral("Fecha&r"));
}

void WaiverRegisterWindow::showListRow(int shownRow) {
    // A negative source row, or a row the controller declines to select, leaves the shown entry
    // unchanged.
    const int row = listView_->sourceRow(listView_->index(shownRow, 0));
    guarded([&] {
        if (row >= 0 && controller_->select(static_cast<std::size_t>(row)))
            showEntry();
    });
}

// Ignored outside browsing. The entry shown after beginInsert is the new one, with focus on its
// first field.
void WaiverRegisterWindow::insert() {
    if (controller_->mode() != WaiverMode::Browsing)
        return;
    controller_->beginInsert();
    showEntry();
    applyControls();
    ui_->tabs->setCurrentIndex(0);
    ui_->numberEdit->setFocus();
}

void WaiverRegisterWindow::change() {
    if (controller_->mode() != WaiverMode::Browsing)
        return;
    guarded([&] {
        // When the change cannot begin, the list and the entry are reloaded from the controller,
        // and the controls stay as they were.
        if (!controller_->beginChange()) {
            refreshList();
            showEntry();
            return;
        }
        showEntry();
        applyControls();
        ui_->tabs->setCurrentIndex(0);
        ui_->numberEdit->setFocus();
    });
}

// A grid problem switches to the tab page holding the grid and puts the cursor on the problem's
// row and column. An unknown column (-1) falls back to column 0. Every other field is on the first
// tab.
void WaiverRegisterWindow::focusProblem(const procurement::WaiverProblem& problem) {
    QWidget* field = fieldOf(problem.field);
    if (problem.field == WaiverField::Items || problem.field == WaiverField::Certificates) {
        auto* grid = static_cast<QTableView*>(field);
        auto* model = problem.field == WaiverField::Items ? items_ : certificates_;
        ui_->tabs->setCurrentWidget(grid->parentWidget());
        grid->setCurrentIndex(model->index(static_cast<int>(problem.row),
                                           std::max(0, model->columnOf(problem.column))));
    } else {
        ui_->tabs->setCurrentIndex(0);
    }
    field->setFocus();
}

bool WaiverRegisterWindow::confirm() {
    // Only editing can be confirmed; false means nothing was saved.
    if (controller_->mode() != WaiverMode::Editing)
        return false;
    // A cell still being typed in a grid is taken with the entry: its editor commits when it
    // loses the focus.
    if (QWidget* focus = QApplication::focusWidget();
        focus &&
        (ui_->itemsGrid->isAncestorOf(focus) || ui_->certificatesGrid->isAncestorOf(focus)))
        focus->clearFocus();
    // A date with digits that is no date is said, not dropped as if blank ("Data Dispensa"
    // has its own check).
    for (auto [edit, label] : {std::pair{ui_->publicationDateEdit, "Data Public."},
                               std::pair{ui_->ratificationDateEdit, "Dt.Ratif.Ord."},
                               std::pair{ui_->cancelPublicationEdit, "Data Public."}}) {
        // Blank fields pass, and so does a full valid date. Digits that form no date, such as day
        // 31 in a 30-day month, stop the save with a warning and focus the field.
        if (!digitsOnly(ss(edit->text())).empty() && !dateOf(edit)) {
            dialogs_.show(
                {"Atenção", std::string("Campo ") + label + " Inválido!", MessageIcon::Warning});
            ui_->tabs->setCurrentIndex(0);
            edit->setFocus();
            return false;
        }
    }
    takeTypedValues();
    bool saved = false;
    // saved is taken before the problem check. When a problem is reported, the window only moves
    // focus and does not redraw.
    guarded([&] {
        const auto outcome = controller_->confirm();
        saved = outcome.saved;
        if (outcome.problem) {
            focusProblem(*outcome.problem);
            return;
        }
        if (saved) {
            refreshList();
            showEntry();
            applyControls();
        }
    });
    return saved;
}

// The window redraws from the controller even when the removal failed or was declined.
void WaiverRegisterWindow::remove() {
    guarded([&] { controller_->remove(); });
    refreshList();
    showEntry();
    applyControls();
}

// While editing, the button cancels and redraws; otherwise it closes the dialog as rejected.
void WaiverRegisterWindow::closeOrCancel() {
    if (controller_->mode() == WaiverMode::Editing) {
        guarded([&] { controller_->cancel(); });
        refreshList();
        showEntry();
        applyControls();
        return;
    }
    done(QDialog::Rejected);
}

// QDialog calls reject on Escape, so Escape cancels an edit before it can close the window.
void WaiverRegisterWindow::reject() {
    closeOrCancel();
}

void WaiverRegisterWindow::closeEvent(QCloseEvent* event) {
    // Closing the window while editing abandons the entry, as "Cancela&r" would.
    if (controller_->mode() == WaiverMode::Editing)
        guarded([&] { controller_->cancel(); });
    event->accept();
}

void WaiverRegisterWindow::agreementLeft() {
    // Skipped while a lookup is open, since moving focus to the lookup window ends editing here
    // again, and while code fills the fields.
    if (controller_->mode() != WaiverMode::Editing || inLookup_ || filling_)
        return;
    bool exists = true;
    // If the check throws, exists stays true, so no lookup opens.
    guarded([&] { exists = register_->agreementExists(ss(ui_->agreementEdit->text())); });
    if (!exists)
        lookUpAgreement();
}

// inLookup_ blocks agreementLeft for the whole lookup. A lookup that returns nothing leaves the
// typed text as it was.
void WaiverRegisterWindow::lookUpAgreement() {
    if (controller_->mode() != WaiverMode::Editing || !lookups_.agreement)
        return;
    inLookup_ = true;
    guarded([&] {
        if (const auto code = lookups_.agreement(this))
            ui_->agreementEdit->setText(QString::number(*code));
    });
    inLookup_ = false;
    ui_->agreementEdit->setFocus();
}

// F2 puts a supplier into CODIF in either grid, F3 a product into CADPRO of the items grid only,
// and F4 a certificate kind into TIPO of the certificates grid only. Nothing is written if the
// lookup gives nothing or the column is unknown.
void WaiverRegisterWindow::gridKey(QTableView* grid, int key) {
    if (controller_->mode() != WaiverMode::Editing)
        return;
    auto* model = grid == ui_->itemsGrid ? items_ : certificates_;
    const bool items = grid == ui_->itemsGrid;
    std::optional<QString> value;
    int column = -1;
    guarded([&] {
        if (key == Qt::Key_F2 && lookups_.supplier) {
            if (const auto code = lookups_.supplier(this)) {
                value = QString::number(*code);
                column = model->columnOf("CODIF");
            }
        } else if (key == Qt::Key_F3 && items && lookups_.product) {
            if (const auto code = lookups_.product(this)) {
                value = qs(*code);
                column = model->columnOf("CADPRO");
            }
        } else if (key == Qt::Key_F4 && !items && lookups_.certificateKind) {
            if (const auto kind = lookups_.certificateKind(this)) {
                value = qs(*kind);
                column = model->columnOf("TIPO");
            }
        }
    });
    if (!value || column < 0)
        return;
    // With no row yet, the value starts one.
    int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    // Without a valid current row, the value goes to row 0 if rows exist. In an empty grid,
    // appendRow creates row 0 first.
    if (row < 0 || row >= model->rowCount())
        row = model->rowCount() > 0 ? 0 : model->appendRow();
    const QModelIndex index = model->index(row, column);
    model->setData(index, *value, Qt::EditRole);
    grid->setCurrentIndex(index);
}

// Only key presses are handled. In the grids, F2-F4 are always consumed, even while browsing, when
// gridKey does nothing.
bool WaiverRegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ui_->itemsGrid || watched == ui_->certificatesGrid) {
        auto* grid = static_cast<QTableView*>(watched);
        auto* model = grid == ui_->itemsGrid ? items_ : certificates_;
        const int k = key->key();
        if (k == Qt::Key_F2 || k == Qt::Key_F3 || k == Qt::Key_F4) {
            gridKey(grid, k);
            return true;
        }
        if (controller_->mode() != WaiverMode::Editing)
            return QDialog::eventFilter(watched, event);
        const int row = grid->currentIndex().row();
        // Insert, or Down on the last row (or in an empty grid), appends a row and moves to its
        // first cell.
        if (k == Qt::Key_Insert ||
            (k == Qt::Key_Down && (model->rowCount() == 0 || row == model->rowCount() - 1))) {
            const int added = model->appendRow();
            grid->setCurrentIndex(model->index(added, 0));
            return true;
        }
        if (k == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            model->removeRowAt(row);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // In the fields, Enter and the down arrow go to the next field, the up arrow back (the
    // lists keep their arrows for their items).
    const bool list = qobject_cast<QComboBox*>(watched) != nullptr;
    const bool forward = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                         (!list && key->key() == Qt::Key_Down);
    const bool back = !list && key->key() == Qt::Key_Up;
    if (forward || back) {
        const auto order = fieldOrder();
        const auto at = order.indexOf(static_cast<QWidget*>(watched));
        if (at >= 0) {
            // At either end, focus stays where it is but the key is still consumed. For example,
            // Up in numberEdit gives -1 and nothing moves.
            const auto next = at + (forward ? 1 : -1);
            if (next >= 0 && next < order.size())
                order[next]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tcerj::gui
