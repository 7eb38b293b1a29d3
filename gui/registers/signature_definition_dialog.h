// "Definições de Assinaturas para os Relatórios": the entity's three signature blocks (left,
// centre, right), each with "Mostrar Assinatura no Relatorio", the role list "Redefinir para:"
// and the name, position and CPF printed; "Confirmar" stores them and the dialog stays open.
// The annex window opens it for an entity, directly or when the check before a report finds
// no signatures and the user wants to define them.
#pragma once

#include "gui/registers/signature_definition_controller.h"

#include <QDialog>
#include <memory>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class SignatureDefinitionDialog;
}

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class DesktopDialogs;

class SignatureDefinitionDialog : public QDialog {
    Q_OBJECT
public:
    SignatureDefinitionDialog(db::Connection& connection, std::filesystem::path dataFolder,
                              std::string_view entityCode, UserDialogs& dialogs,
                              QWidget* parent = nullptr);
    ~SignatureDefinitionDialog() override;

    // The dialog for the entity over the session's database and year data folder.
    static std::unique_ptr<SignatureDefinitionDialog> create(Session& session, UserDialogs& dialogs,
                                                             std::string_view entityCode,
                                                             QWidget* parent = nullptr);

    SignatureDefinitionController& controller() { return *controller_; }

    QLabel* entityCaption() const;
    QCheckBox* showBox(SignatureSide side) const;
    QComboBox* roleBox(SignatureSide side) const;
    QLineEdit* nameField(SignatureSide side) const;
    QLineEdit* positionField(SignatureSide side) const;
    QLineEdit* cpfField(SignatureSide side) const;
    QPushButton* confirmButton() const;
    QPushButton* closeButton() const;

    // What the controls do, callable by tests: a role chosen in a block's list, "Confirmar".
    void chooseRole(SignatureSide side, int role);
    bool confirm();

private:
    struct Block {
        QCheckBox* show;
        QComboBox* role;
        QLineEdit* name;
        QLineEdit* position;
        QLineEdit* cpf;
    };
    const Block& blockOf(SignatureSide side) const;
    void showSide(SignatureSide side, bool withRole);

    std::unique_ptr<Ui::SignatureDefinitionDialog> ui_;
    std::unique_ptr<SignatureDefinitionController> controller_;
    std::array<Block, 3> blocks_{};
};

// Shows the dialog modally for the entity (the annex window's "Assinaturas").
void defineReportSignatures(Session& session, DesktopDialogs& dialogs, std::string_view entityCode,
                            QWidget* parent = nullptr);

// The check before an annex report of the entity: true to print it now (with its signatures,
// or without when the user said so); false when the user chose to define them first, in
// which case the dialog has been shown and the report is not started.
bool signaturesReadyForReport(Session& session, DesktopDialogs& dialogs,
                              std::string_view entityCode, QWidget* parent = nullptr);

} // namespace tcerj::gui
