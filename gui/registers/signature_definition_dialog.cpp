/*
 * Shows and edits an entity's three report signature blocks, with every change forwarded to a
 * SignatureDefinitionController that loads, holds and confirms the data. The constructor maps each
 * side's five widgets into blocks_, fills each role list from signatureRoles() and wires the
 * user-edit signals to the controller. It then loads the controller and copies its blocks back
 * into the widgets through showSide. Only user-driven signals reach the controller, so refilling
 * the widgets from the controller never writes back into it. The free functions open the dialog
 * for a session, either directly or when the pre-report check finds no signature.
 */
#include "gui/registers/signature_definition_dialog.h"

#include "app/session.h"
#include "app/signature_roles.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"
#include "ui_signature_definition_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tcerj::gui {

SignatureDefinitionDialog::SignatureDefinitionDialog(db::Connection& connection,
                                                     std::filesystem::path dataFolder,
                                                     std::string_view entityCode,
                                                     UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SignatureDefinitionDialog>()),
      controller_(std::make_unique<SignatureDefinitionController>(connection, std::move(dataFolder),
                                                                  entityCode, dialogs)) {
    ui_->setupUi(this);
    // blocks_ is indexed by the side's value, the same index blockOf uses, so each side's widgets
    // must be stored under that side here.
    blocks_[Left] = {ui_->leftShow, ui_->leftRole, ui_->leftName, ui_->leftPosition, ui_->leftCpf};
    blocks_[Centre] = {ui_->centreShow, ui_->centreRole, ui_->centreName, ui_->centrePosition,
                       ui_->centreCpf};
    blocks_[Right] = {ui_->rightShow, ui_->rightRole, ui_->rightName, ui_->rightPosition,
                      ui_->rightCpf};
    for (const SignatureSide side : {Left, Centre, Right}) {
        const Block& b = blockOf(side);
        // The combo's item order is signatureRoles() order, so an item index is the role number
        // handed to chooseRole and compared with block.tipo in showSide.
        for (const auto& role : signatureRoles())
            b.role->addItem(qs(role));
        connect(b.show, &QCheckBox::toggled, this,
                [this, side](bool on) { controller_->setShow(side, on); });
        // textEdited fires only on typing, not on setText, so showSide can refill the field
        // without sending the text back to the controller.
        connect(b.name, &QLineEdit::textEdited, this,
                [this, side](const QString& t) { controller_->setName(side, ss(t)); });
        connect(b.position, &QLineEdit::textEdited, this,
                [this, side](const QString& t) { controller_->setPosition(side, ss(t)); });
        connect(b.cpf, &QLineEdit::textEdited, this,
                [this, side](const QString& t) { controller_->setCpf(side, ss(t)); });
        // activated fires only when the user picks an item, so the setCurrentIndex calls in
        // showSide and chooseRole do not re-enter chooseRole.
        connect(b.role, &QComboBox::activated, this,
                [this, side](int role) { chooseRole(side, role); });
    }
    connect(ui_->confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ui_->closeButton, &QPushButton::clicked, this, [this] { close(); });

    ui_->entityCaption->setText(qs(controller_->caption()));
    // The caption is set before load; the widgets are only filled after load, from the loaded
    // blocks.
    controller_->load();
    for (const SignatureSide side : {Left, Centre, Right})
        showSide(side, true);
}

SignatureDefinitionDialog::~SignatureDefinitionDialog() = default;

std::unique_ptr<SignatureDefinitionDialog>
SignatureDefinitionDialog::create(Session& session, UserDialogs& dialogs,
                                  std::string_view entityCode, QWidget* parent) {
    return std::make_unique<SignatureDefinitionDialog>(session.connection(), session.dataFolder(),
                                                       entityCode, dialogs, parent);
}

const SignatureDefinitionDialog::Block&
SignatureDefinitionDialog::blockOf(SignatureSide side) const {
    return blocks_[static_cast<std::size_t>(side)];
}

QLabel* SignatureDefinitionDialog::entityCaption() const {
    return ui_->entityCaption;
}
QCheckBox* SignatureDefinitionDialog::showBox(SignatureSide side) const {
    return blockOf(side).show;
}
QComboBox* SignatureDefinitionDialog::roleBox(SignatureSide side) const {
    return blockOf(side).role;
}
QLineEdit* SignatureDefinitionDialog::nameField(SignatureSide side) const {
    return blockOf(side).name;
}
QLineEdit* SignatureDefinitionDialog::positionField(SignatureSide side) const {
    return blockOf(side).position;
}
QLineEdit* SignatureDefinitionDialog::cpfField(SignatureSide side) const {
    return blockOf(side).cpf;
}
QPushButton* SignatureDefinitionDialog::confirmButton() const {
    return ui_->confirmButton;
}
QPushButton* SignatureDefinitionDialog::closeButton() const {
    return ui_->closeButton;
}

void SignatureDefinitionDialog::showSide(SignatureSide side, bool withRole) {
    const Block& b = blockOf(side);
    const SignatureBlock& block = controller_->block(side);
    // setChecked would emit toggled and call controller_->setShow with the value just read from
    // it; the blocker keeps that from happening while the box is refilled.
    const QSignalBlocker quiet(b.show);
    b.show->setChecked(block.show);
    b.name->setText(qs(block.nome));
    b.position->setText(qs(block.cargo));
    b.cpf->setText(qs(block.cpf));
    // A role outside the combo's range falls back to the first item; for example tipo -1, or tipo
    // 5 with three roles, shows item 0.
    if (withRole)
        b.role->setCurrentIndex(block.tipo >= 0 && block.tipo < b.role->count() ? block.tipo : 0);
}

// The controller applies the role to the side's block, then the text fields are refreshed from it
// without touching the role index, so the item just chosen stays selected.
void SignatureDefinitionDialog::chooseRole(SignatureSide side, int role) {
    blockOf(side).role->setCurrentIndex(role);
    controller_->chooseRole(side, role);
    showSide(side, false);
}

bool SignatureDefinitionDialog::confirm() {
    return controller_->confirm();
}

void defineReportSignatures(Session& session, DesktopDialogs& dialogs, std::string_view entityCode,
                            QWidget* parent) {
    // The dialog is owned here and destroyed when this function returns, so it lives only while
    // showOverBackdrop runs.
    const auto dialog = SignatureDefinitionDialog::create(session, dialogs, entityCode, parent);
    showOverBackdrop(dialog.get());
}

bool signaturesReadyForReport(Session& session, DesktopDialogs& dialogs,
                              std::string_view entityCode, QWidget* parent) {
    // When hasSignature reports false, the dialog is shown and false is returned so the caller
    // does not start the report.
    if (hasSignature(session.dataFolder(), entityCode, dialogs))
        return true;
    defineReportSignatures(session, dialogs, entityCode, parent);
    return false;
}

} // namespace tcerj::gui
