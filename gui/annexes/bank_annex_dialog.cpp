/*
 * Connects the reconciliation dialog's widgets to a BankAnnexController and supplies the screen
 * versions of its hooks. Each field or button handler passes the current texts to the controller.
 * For the account steps it then writes conta, contac and the entity caption back from the
 * controller, so a taken account replaces what was typed. OK only builds and previews; the dialog
 * stays open until the back button rejects it.
 */
#include "gui/annexes/bank_annex_dialog.h"

#include "app/session.h"
#include "gui/annexes/account_lookup_dialog.h"
#include "gui/registers/signature_definition_dialog.h"
#include "gui/report/report_preview.h"
#include "gui/shell/backdrop.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/qt_text.h"
#include "ui_bank_annex_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tcerj::gui {

// The lambdas hold the session and dialogs by reference and parent as a pointer, so the hooks work
// only while those live.
BankAnnexHooks screenBankAnnexHooks(Session& session, DesktopDialogs& dialogs, QWidget* parent) {
    BankAnnexHooks hooks;
    // The lookup opens with the typed texts and the shared lookup memory; only an accepted dialog
    // returns its current row, otherwise none.
    hooks.lookup = [&session, parent](const AccountLookupRequest& request) {
        AccountLookupDialog lookup(session.connection(), accountLookupMemory(), request.conta,
                                   request.contac, parent);
        std::optional<annexes::BankAccountRow> row;
        if (showOverBackdrop(&lookup) == QDialog::Accepted)
            row = lookup.current();
        return row;
    };
    hooks.signaturesReady = [&session, &dialogs, parent](int entity) {
        return signaturesReadyForReport(session, dialogs, std::to_string(entity), parent);
    };
    // The report and table are moved out of the annex into the preview; the PDF file name is the
    // report title plus ".pdf".
    hooks.show = [&dialogs, parent](annexes::BankAnnex& annex) {
        report::PreviewOptions options;
        options.dialogs = &dialogs;
        options.pdfFile = qs(annex.report.title) + QStringLiteral(".pdf");
        report::showReportPreview(parent, std::move(annex.report), std::move(annex.table), options);
    };
    // Restore's destructor puts the cursor back, so it is restored even when action throws.
    hooks.busy = [](const std::function<void()>& action) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        action();
    };
    return hooks;
}

BankAnnexDialog::BankAnnexDialog(Session& session, DesktopDialogs& dialogs,
                                 annexes::ReconciliationModel model,
                                 const AnnexSelection& selection, BankAnnexHooks hooks,
                                 QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::BankAnnexDialog>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("BankAnnexDialog"));
    // Built with this dialog as parent; each of its hooks is used only where the caller left that
    // hook empty.
    const BankAnnexHooks screen = screenBankAnnexHooks(session, dialogs, this);
    if (!hooks.lookup)
        hooks.lookup = screen.lookup;
    if (!hooks.signaturesReady)
        hooks.signaturesReady = screen.signaturesReady;
    if (!hooks.show)
        hooks.show = screen.show;
    if (!hooks.busy)
        hooks.busy = screen.busy;
    // Focus is always the dialog's own, whatever the caller passed.
    hooks.focus = [this](BankAnnexField field) {
        switch (field) {
        case BankAnnexField::Account:
            ui_->account->setFocus();
            break;
        case BankAnnexField::Search:
            ui_->search->setFocus();
            break;
        case BankAnnexField::Date:
            ui_->date->setFocus();
            break;
        }
    };
    // The controller takes the filled hooks; the focus lambda captures this, and the dialog owns
    // the controller, so the two live together.
    controller_ =
        std::make_unique<BankAnnexController>(session, dialogs, model, selection, std::move(hooks));

    // The lookup's entity filter follows the window's entity, unless it is the consolidated.
    if (selection.entity != 0)
        accountLookupMemory().entityFilter = std::to_string(selection.entity);

    ui_->title->setText(qs(controller_->title()));
    ui_->search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The date starts at the window's period end, built from its day, month and year fields.
    ui_->date->setDate(
        QDate(selection.period.end.year, selection.period.end.month, selection.period.end.day));
    // Fills the fields from the controller's empty starting state.
    showAccount();

    // editingFinished fires on Enter or when the field loses focus, and that is when the
    // controller looks the account up.
    connect(ui_->account, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { leaveAccount(); }); });
    connect(ui_->number, &QLineEdit::editingFinished, this,
            [this] { guarded([this] { leaveNumber(); }); });
    connect(ui_->search, &QPushButton::clicked, this, [this] { guarded([this] { search(); }); });
    connect(ui_->ok, &QPushButton::clicked, this, [this] { guarded([this] { confirm(); }); });
    // Back closes the dialog by rejecting it; OK never closes it.
    connect(ui_->back, &QPushButton::clicked, this, &QDialog::reject);
}

BankAnnexDialog::~BankAnnexDialog() = default;

QLabel* BankAnnexDialog::titleLabel() const {
    return ui_->title;
}
QLineEdit* BankAnnexDialog::accountField() const {
    return ui_->account;
}
QLineEdit* BankAnnexDialog::numberField() const {
    return ui_->number;
}
QPushButton* BankAnnexDialog::searchButton() const {
    return ui_->search;
}
QLabel* BankAnnexDialog::entityLabel() const {
    return ui_->entity;
}
QDateEdit* BankAnnexDialog::dateField() const {
    return ui_->date;
}
QCheckBox* BankAnnexDialog::allAccountsBox() const {
    return ui_->allAccounts;
}
QPushButton* BankAnnexDialog::okButton() const {
    return ui_->ok;
}
QPushButton* BankAnnexDialog::backButton() const {
    return ui_->back;
}

// Rewrites all three from the controller, so a taken account replaces the typed texts and the
// caption appears.
void BankAnnexDialog::showAccount() {
    ui_->account->setText(qs(controller_->conta()));
    ui_->number->setText(qs(controller_->contac()));
    ui_->entity->setText(qs(controller_->entityCaption()));
}

void BankAnnexDialog::leaveAccount() {
    controller_->leaveAccount(ss(ui_->account->text()), ss(ui_->number->text()));
    showAccount();
}

void BankAnnexDialog::leaveNumber() {
    controller_->leaveNumber(ss(ui_->account->text()), ss(ui_->number->text()));
    showAccount();
}

void BankAnnexDialog::search() {
    controller_->search();
    showAccount();
}

BankAnnexOutcome BankAnnexDialog::confirm() {
    // The date goes as the edit's text, so the controller's missing and invalid checks apply to
    // what the edit shows.
    return controller_->confirm(ss(ui_->account->text()), ss(ui_->date->text()),
                                ui_->allAccounts->isChecked());
}

} // namespace tcerj::gui
