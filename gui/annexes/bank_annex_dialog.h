// The reconciliation dialog of Modelo 6 and Modelo 25 ("TCE - RJ"): "Conta:" with the search
// button, "Conta Compl.:", the chosen account's entity, "Conciliação até a data", "Imprimir
// Todas as Contas Bancárias", "&OK" (the annex in the report preview; the dialog stays open)
// and "&Voltar".
#pragma once

#include "gui/annexes/bank_annex_controller.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class BankAnnexDialog;
}

namespace tcerj::gui {

class DesktopDialogs;

class BankAnnexDialog : public QDialog {
public:
    // Without hooks, the real lookup, signature check and report preview.
    BankAnnexDialog(Session& session, DesktopDialogs& dialogs, annexes::ReconciliationModel model,
                    const AnnexSelection& selection, BankAnnexHooks hooks = {},
                    QWidget* parent = nullptr);
    ~BankAnnexDialog() override;

    BankAnnexController& controller() { return *controller_; }

    QLabel* titleLabel() const;
    QLineEdit* accountField() const;
    QLineEdit* numberField() const;
    QPushButton* searchButton() const;
    QLabel* entityLabel() const;
    QDateEdit* dateField() const;
    QCheckBox* allAccountsBox() const;
    QPushButton* okButton() const;
    QPushButton* backButton() const;

    // What leaving the fields, the search button and "&OK" do, callable by tests.
    void leaveAccount();
    void leaveNumber();
    void search();
    BankAnnexOutcome confirm();

private:
    void showAccount();

    std::unique_ptr<Ui::BankAnnexDialog> ui_;
    std::unique_ptr<BankAnnexController> controller_;
};

// The hooks of the real dialog over the session: the lookup over its database, the check
// before the report and the preview, all parented to `parent`.
BankAnnexHooks screenBankAnnexHooks(Session& session, DesktopDialogs& dialogs, QWidget* parent);

} // namespace tcerj::gui
