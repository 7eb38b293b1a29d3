/*
 * Builds the responsible-persons dialog around a ResponsiblePersonsController that holds the
 * state, and keeps the widgets in step with it. Each action goes to the controller first, and the
 * window then redraws through the same steps: showPerson() copies the shown person into the
 * fields, refreshList() resets the list model and the count, and applyControls() enables widgets
 * for the controller's mode. Typed text reaches the controller only through the combo handlers,
 * entityLeft(), and takeTypedValues() before confirm(). The filling_ flag keeps the combo signals
 * from echoing values back while the window sets them, and inLookup_ keeps the entity field from
 * starting a second lookup.
 */
#include "gui/registers/responsible_persons_window.h"

#include "app/session.h"
#include "common/ini_file.h"
#include "gui/generation/generation_form_controller.h"
#include "gui/registers/responsible_persons_models.h"
#include "gui/widgets/grid_title_sort.h"
#include "gui/widgets/qt_text.h"
#include "registers/responsible_kinds.h"
#include "ui_responsible_persons_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace tcerj::gui {

namespace {

// Row and selection colours, handed to the list proxy and to the grid's palette.
const QColor kOddRow(0xDA, 0xDA, 0xC5);
const QColor kEvenRow(0xF9, 0xF9, 0xF7);
const QColor kSelected(0xFF, 0xB6, 0x6C);

} // namespace

ResponsiblePersonsWindow::ResponsiblePersonsWindow(
    std::unique_ptr<registers::ResponsiblePersons> persons, EntitySource entities,
    const ResponsiblePersonsController::IniSource& ini, DesktopDialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ResponsiblePersonsWindow>()),
      persons_(std::move(persons)), entities_(std::move(entities)), dialogs_(dialogs) {
    ui_->setupUi(this);
    // Made once persons_ is owned, since it gets a reference to it; persons_ is declared before
    // controller_, so it is also destroyed after it.
    controller_ = std::make_unique<ResponsiblePersonsController>(*persons_, dialogs);
    // Enter moves between the fields; no button takes it.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Only these line edits get the Return and arrow-key focus moves of eventFilter; the search
    // field keeps normal keys.
    for (QLineEdit* edit :
         {ui_->codeEdit, ui_->entityEdit, ui_->nameEdit, ui_->staffNumberEdit, ui_->positionEdit})
        edit->installEventFilter(this);
    // The code is never typed; showPerson() fills it from controller_->codeText().
    ui_->codeEdit->setEnabled(false);
    // Zero to nine digits, so the entity can be cleared or given as a number, but letters cannot
    // be typed.
    ui_->entityEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    // A blank first item lets the user pick no kind; showPerson() shows an empty tipoRelat as no
    // selection (-1) instead.
    ui_->signatureKindBox->addItem(QString());
    for (const auto& kind : registers::signatureKinds())
        ui_->signatureKindBox->addItem(qs(kind));

    // The list model reads the controller, so it can only be made after controller_.
    listRows_ = new PersonsListModel(*controller_, this);
    listView_ = new PersonsListView(listRows_, kOddRow, kEvenRow, this);
    ui_->personsGrid->setModel(listView_);
    ui_->personsGrid->verticalHeader()->setDefaultSectionSize(20);
    ui_->personsGrid->verticalHeader()->hide();
    // The name takes the room left; the other columns as wide as what they show.
    auto* header = ui_->personsGrid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(PersonsListModel::Nome, QHeaderView::Stretch);
    QPalette palette = ui_->personsGrid->palette();
    palette.setColor(QPalette::Highlight, kSelected);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    ui_->personsGrid->setPalette(palette);
    // The sort object is parented to the grid and lives as long as it does.
    sort_ = new GridTitleSort(ui_->personsGrid);
    sort_->setPlainOrder(PersonsListModel::Empresa);

    connect(ui_->insertButton, &QPushButton::clicked, this, [this] { insert(); });
    connect(ui_->changeButton, &QPushButton::clicked, this, [this] { change(); });
    connect(ui_->removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(ui_->okButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ui_->closeButton, &QPushButton::clicked, this, [this] { closeOrCancel(); });
    connect(ui_->firstButton, &QPushButton::clicked, this, [this] { move(PersonMove::First); });
    connect(ui_->priorButton, &QPushButton::clicked, this, [this] { move(PersonMove::Prior); });
    connect(ui_->nextButton, &QPushButton::clicked, this, [this] { move(PersonMove::Next); });
    connect(ui_->lastButton, &QPushButton::clicked, this, [this] { move(PersonMove::Last); });
    connect(ui_->entityLookupButton, &QToolButton::clicked, this, [this] { lookUpEntity(); });
    connect(ui_->entityEdit, &QLineEdit::editingFinished, this, [this] { entityLeft(); });
    // While showPerson() or fillResponsibilities() sets the box, filling_ keeps this from writing
    // the value back into the controller.
    connect(ui_->signatureKindBox, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        controller_->setSignatureKind(ss(ui_->signatureKindBox->currentText()));
        // A new kind changes which responsibilities are offered, so the second box is rebuilt.
        fillResponsibilities();
    });
    connect(ui_->responsibilityBox, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        controller_->setResponsibility(ss(ui_->responsibilityBox->currentText()));
        ui_->annexLabel->setText(qs(controller_->annexText()));
    });
    // Each keystroke filters again; the list model is reset so the grid reads the controller's new
    // list.
    connect(ui_->searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        controller_->setSearch(ss(text));
        refreshList();
    });
    // index.row() is a shown row; openListRow maps it through the proxy to the controller's list.
    connect(ui_->personsGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openListRow(index.row()); });

    // The register is filled before the first draw, which then follows the same order as every
    // later redraw.
    controller_->open(ini);
    refreshList();
    showPerson();
    applyControls();
    ui_->tabs->setCurrentIndex(0);
}

ResponsiblePersonsWindow::~ResponsiblePersonsWindow() {
    // The grid and its models go after the controller they read: detach them first.
    ui_->personsGrid->setModel(nullptr);
}

std::unique_ptr<ResponsiblePersonsWindow>
ResponsiblePersonsWindow::create(Session& session, DesktopDialogs& dialogs, QWidget* parent) {
    // The register works on the session's database connection.
    auto persons = std::make_unique<registers::ResponsiblePersons>(session.connection());
    // The entity lookup offers what the generation form's offers.
    auto entities = [&session] { return GenerationFormController(session, false).entities(); };
    // The configuration is loaded only when this is called, not when the window is created.
    auto ini = [&session] { return session.ini().load(); };
    return std::make_unique<ResponsiblePersonsWindow>(std::move(persons), entities, ini, dialogs,
                                                      parent);
}

QTabWidget* ResponsiblePersonsWindow::tabs() const {
    return ui_->tabs;
}
QLineEdit* ResponsiblePersonsWindow::codeField() const {
    return ui_->codeEdit;
}
QLineEdit* ResponsiblePersonsWindow::entityField() const {
    return ui_->entityEdit;
}
QLabel* ResponsiblePersonsWindow::entityNameLabel() const {
    return ui_->entityNameLabel;
}
QLineEdit* ResponsiblePersonsWindow::nameField() const {
    return ui_->nameEdit;
}
QLineEdit* ResponsiblePersonsWindow::staffNumberField() const {
    return ui_->staffNumberEdit;
}
QLineEdit* ResponsiblePersonsWindow::positionField() const {
    return ui_->positionEdit;
}
QComboBox* ResponsiblePersonsWindow::signatureKindBox() const {
    return ui_->signatureKindBox;
}
QComboBox* ResponsiblePersonsWindow::responsibilityBox() const {
    return ui_->responsibilityBox;
}
QLabel* ResponsiblePersonsWindow::annexLabel() const {
    return ui_->annexLabel;
}
QPushButton* ResponsiblePersonsWindow::insertButton() const {
    return ui_->insertButton;
}
QPushButton* ResponsiblePersonsWindow::changeButton() const {
    return ui_->changeButton;
}
QPushButton* ResponsiblePersonsWindow::removeButton() const {
    return ui_->removeButton;
}
QPushButton* ResponsiblePersonsWindow::okButton() const {
    return ui_->okButton;
}
QPushButton* ResponsiblePersonsWindow::closeButton() const {
    return ui_->closeButton;
}
// Last is also the fallback for any value outside the listed cases, so a button is always
// returned.
QPushButton* ResponsiblePersonsWindow::moveButton(PersonMove where) const {
    switch (where) {
    case PersonMove::First:
        return ui_->firstButton;
    case PersonMove::Prior:
        return ui_->priorButton;
    case PersonMove::Next:
        return ui_->nextButton;
    case PersonMove::Last:
        break;
    }
    return ui_->lastButton;
}
QLineEdit* ResponsiblePersonsWindow::searchField() const {
    return ui_->searchEdit;
}
QTableView* ResponsiblePersonsWindow::grid() const {
    return ui_->personsGrid;
}
QLabel* ResponsiblePersonsWindow::countLabel() const {
    return ui_->countLabel;
}

// Position and any value outside the listed cases go to positionEdit.
QWidget* ResponsiblePersonsWindow::fieldOf(registers::PersonField field) const {
    switch (field) {
    case registers::PersonField::Entity:
        return ui_->entityEdit;
    case registers::PersonField::Name:
        return ui_->nameEdit;
    case registers::PersonField::SignatureKind:
        return ui_->signatureKindBox;
    case registers::PersonField::Position:
        break;
    }
    return ui_->positionEdit;
}

void ResponsiblePersonsWindow::showPerson() {
    // Setting the kind box below would otherwise fire its handler and send the shown kind back to
    // the controller.
    filling_ = true;
    const auto& p = controller_->shown();
    ui_->codeEdit->setText(qs(controller_->codeText()));
    ui_->entityEdit->setText(p.empresa ? QString::number(*p.empresa) : QString());
    ui_->entityNameLabel->setText(qs(controller_->entityName()));
    ui_->nameEdit->setText(qs(p.nome));
    ui_->staffNumberEdit->setText(qs(p.matricula));
    ui_->positionEdit->setText(qs(p.cargo));
    // A kind outside the list (the entity register's officers) shows no choice.
    const int kind = p.tipoRelat.empty() ? -1 : ui_->signatureKindBox->findText(qs(p.tipoRelat));
    ui_->signatureKindBox->setCurrentIndex(kind);
    filling_ = false;
    // Called after filling_ is cleared, since it sets and clears the flag itself; the
    // responsibilities depend on the kind just shown.
    fillResponsibilities();
}

void ResponsiblePersonsWindow::fillResponsibilities() {
    filling_ = true;
    // clear() and addItem() emit currentIndexChanged; filling_ keeps the handler from storing
    // these passing values.
    ui_->responsibilityBox->clear();
    for (const auto& item : controller_->responsibilityItems())
        ui_->responsibilityBox->addItem(qs(item));
    const std::string selected = controller_->selectedResponsibility();
    // An empty selection, or one missing from the items, gives -1, which shows the box empty.
    ui_->responsibilityBox->setCurrentIndex(
        selected.empty() ? -1 : ui_->responsibilityBox->findText(qs(selected)));
    ui_->annexLabel->setText(qs(controller_->annexText()));
    filling_ = false;
}

void ResponsiblePersonsWindow::applyControls() {
    const PersonsControls c = controller_->controls();
    // One flag covers the typed fields and the lookup button, so no lookup can start while the
    // fields are locked.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->entityEdit, ui_->entityLookupButton, ui_->nameEdit,
                                         ui_->staffNumberEdit, ui_->positionEdit})
        w->setEnabled(c.fields);
    ui_->signatureKindBox->setEnabled(c.lists);
    ui_->responsibilityBox->setEnabled(c.lists);
    ui_->insertButton->setEnabled(c.insert);
    ui_->changeButton->setEnabled(c.change);
    ui_->removeButton->setEnabled(c.remove);
    for (QPushButton* b : {ui_->firstButton, ui_->priorButton, ui_->nextButton, ui_->lastButton})
        b->setEnabled(c.navigate);
    ui_->okButton->setEnabled(c.confirm);
    // The caption only mirrors the mode; closeOrCancel() decides by mode, not by this text.
    ui_->closeButton->setText(c.closeCancels ? QStringLiteral("Cancelar")
                                             : QStringLiteral("Fechar"));
}

void ResponsiblePersonsWindow::refreshList() {
    listRows_->refresh();
    ui_->countLabel->setText(qs(controller_->countText()));
}

void ResponsiblePersonsWindow::takeTypedValues() {
    // The entity is entered again only when the text differs from what is stored. Example: empresa
    // 7 shown and "7" in the field does nothing; "8" runs entityLeft(), which may open the lookup
    // dialog.
    const QString entity = ui_->entityEdit->text().trimmed();
    const auto& shown = controller_->shown();
    const QString shownEntity = shown.empresa ? QString::number(*shown.empresa) : QString();
    if (entity != shownEntity)
        entityLeft();
    // Name, staff number and position reach the controller only here, just before confirm().
    controller_->setName(ss(ui_->nameEdit->text()));
    controller_->setStaffNumber(ss(ui_->staffNumberEdit->text()));
    controller_->setPosition(ss(ui_->positionEdit->text()));
}

void ResponsiblePersonsWindow::insert() {
    // A refused insert leaves the fields and buttons as they were.
    if (!controller_->beginInsert())
        return;
    showPerson();
    applyControls();
    ui_->tabs->setCurrentIndex(0);
    ui_->entityEdit->setFocus();
}

void ResponsiblePersonsWindow::change() {
    // No showPerson(): the fields already show the person being changed; only their enabled state
    // changes.
    if (!controller_->beginChange())
        return;
    applyControls();
    ui_->tabs->setCurrentIndex(0);
    ui_->nameEdit->setFocus();
}

bool ResponsiblePersonsWindow::confirm() {
    // Ok outside editing reports nothing saved and touches nothing.
    if (controller_->mode() == PersonsMode::Browsing)
        return false;
    takeTypedValues();
    const auto outcome = controller_->confirm();
    // A check that fails names a field; the editing tab is brought up first so the focused widget
    // can be seen.
    if (outcome.focus) {
        ui_->tabs->setCurrentIndex(0);
        fieldOf(*outcome.focus)->setFocus();
    }
    // An unsaved confirm keeps the edit mode and the typed values on screen.
    if (!outcome.saved)
        return false;
    showPerson();
    refreshList();
    applyControls();
    return true;
}

void ResponsiblePersonsWindow::remove() {
    // remove() returns nothing, so the fields, list and buttons are redrawn whatever it did.
    controller_->remove();
    showPerson();
    refreshList();
    applyControls();
}

void ResponsiblePersonsWindow::move(PersonMove where) {
    // The moves follow the list as the grid shows it, sorted by the last title click.
    std::vector<std::size_t> order;
    // Example: sorted by name, shown rows 0, 1, 2 may map to positions 2, 0, 1; that vector is
    // what the controller steps through.
    for (int row = 0; row < listView_->rowCount(); ++row)
        order.push_back(static_cast<std::size_t>(listView_->sourceRow(listView_->index(row, 0))));
    // The fields are redrawn only when the controller reports a move; the list and buttons are
    // redrawn either way.
    if (controller_->move(where, order))
        showPerson();
    refreshList();
    applyControls();
}

void ResponsiblePersonsWindow::closeOrCancel() {
    if (controller_->mode() == PersonsMode::Browsing) {
        close();
        return;
    }
    // Drops the edit; the fields go back to the controller's shown person.
    controller_->cancel();
    showPerson();
    applyControls();
}

void ResponsiblePersonsWindow::openListRow(int shownRow) {
    // A double-click during an edit is ignored, so unsaved values are not replaced.
    if (controller_->mode() != PersonsMode::Browsing)
        return;
    const int row = listView_->sourceRow(listView_->index(shownRow, 0));
    // -1 when shownRow is past the proxy's end, as index() then gives an invalid index.
    if (row < 0)
        return;
    const auto& p = controller_->list().at(static_cast<std::size_t>(row));
    // A row without an empresa cannot be opened, since openPerson needs both empresa and codigo.
    if (!p.empresa || !controller_->openPerson(*p.empresa, p.codigo))
        return;
    showPerson();
    applyControls();
    ui_->tabs->setCurrentIndex(0);
}

void ResponsiblePersonsWindow::entityLeft() {
    // The lookup dialog takes focus from the field, which fires editingFinished again; inLookup_
    // keeps that from starting a second lookup.
    if (inLookup_ || controller_->mode() == PersonsMode::Browsing)
        return;
    switch (controller_->enterEntity(ss(ui_->entityEdit->text()))) {
    case EntityEntry::Blank:
    case EntityEntry::Found:
        ui_->entityNameLabel->setText(qs(controller_->entityName()));
        break;
    case EntityEntry::Unknown:
        // An unknown code opens the picker, which then rewrites the field and the name.
        lookUpEntity();
        break;
    }
}

void ResponsiblePersonsWindow::lookUpEntity() {
    if (controller_->mode() == PersonsMode::Browsing)
        return;
    inLookup_ = true;
    // Clears inLookup_ on every way out, including an exception from the dialog or the controller.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inLookup_};
    // entities_() runs on each lookup, so the offered rows are read fresh each time.
    if (auto row = dialogs_.pickEntity(this, entities_())) {
        try {
            // std::stoll throws for a non-numeric or too large empresa, and the catch then drops
            // the choice; it also catches any std::exception from chooseEntity. Example: "0042"
            // chooses 42.
            controller_->chooseEntity(std::stoll(row->empresa), row->nome);
        } catch (const std::exception&) {
            // a row without a number chooses nothing
        }
    }
    // The field and label are rewritten from the controller even after a cancelled pick, replacing
    // an unknown typed code with the stored entity.
    const auto& shown = controller_->shown();
    ui_->entityEdit->setText(shown.empresa ? QString::number(*shown.empresa) : QString());
    ui_->entityNameLabel->setText(qs(controller_->entityName()));
    if (ui_->entityEdit->isEnabled())
        ui_->entityEdit->setFocus();
}

bool ResponsiblePersonsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the line edits registered in the constructor are handled here.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            focusNextChild();
            // Returning true consumes the key, so the line edit never receives it.
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ResponsiblePersonsWindow::reject() {
    // Esc while editing drops the typed values and keeps the window.
    if (controller_->mode() != PersonsMode::Browsing) {
        closeOrCancel();
        return;
    }
    // While browsing, Esc closes the dialog as usual.
    QDialog::reject();
}

void ResponsiblePersonsWindow::closeEvent(QCloseEvent* event) {
    // Closing during an edit drops the typed values through cancel() first, as "Cancelar" does.
    if (controller_->mode() != PersonsMode::Browsing) {
        controller_->cancel();
        showPerson();
        applyControls();
    }
    QDialog::closeEvent(event);
}

} // namespace tcerj::gui
