// The "Dispensas / Inexigibilidades" window, opened modally from "Utilitários": the tabs
// "Cadastro", "Itens/Participantes" and "Certidões" show and edit the current entry of the
// list below them; "&Incluir", "&Alterar", "&Excluir", "&Confirmar" and "Fecha&r"/"Cancela&r"
// as described by the controller. F2 (suppliers), F3 (products) and F4 (kinds of certificate)
// work in the grids while editing; leaving "Convênio" with a number CADCONV does not hold
// opens its lookup.
#pragma once

#include "gui/procurement/waiver_lookups.h"
#include "gui/procurement/waiver_register_controller.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Ui {
class WaiverRegisterWindow;
}

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class DesktopDialogs;
class WaiverListModel;
class WaiverListView;
class WaiverRowsModel;

class WaiverRegisterWindow : public QDialog {
    Q_OBJECT
public:
    WaiverRegisterWindow(std::unique_ptr<procurement::WaiverRegister> reg, WaiverLookups lookups,
                         UserDialogs& dialogs, QWidget* parent = nullptr);
    ~WaiverRegisterWindow() override;

    // The window over the session's database, with the search windows (not yet shown).
    static std::unique_ptr<WaiverRegisterWindow> create(Session& session, UserDialogs& dialogs,
                                                        QWidget* parent = nullptr);

    WaiverRegisterController& controller() { return *controller_; }

    QTabWidget* tabs() const;
    QLineEdit* codeField() const;
    QLineEdit* numberField() const;
    QComboBox* modalityBox() const;
    QComboBox* foundationBox() const;
    QComboBox* legalBasisBox() const;
    QLineEdit* objectField() const;
    QLineEdit* valueField() const;
    QLineEdit* startDateField() const;
    QLineEdit* agreementField() const;
    QComboBox* entityBox() const;
    QCheckBox* cancelledBox() const;
    QTableView* itemsGrid() const;
    QTableView* certificatesGrid() const;
    QTableView* entriesGrid() const;
    WaiverListView* listView() const { return listView_; }
    WaiverRowsModel* itemsModel() const { return items_; }
    WaiverRowsModel* certificatesModel() const { return certificates_; }
    QPushButton* insertButton() const;
    QPushButton* changeButton() const;
    QPushButton* removeButton() const;
    QPushButton* confirmButton() const;
    QPushButton* closeButton() const;
    // The widget a check points at.
    QWidget* fieldOf(procurement::WaiverField field) const;

    // What the buttons and keys do, callable by tests.
    void insert();
    void change();
    bool confirm();
    void remove();
    void closeOrCancel();
    // The list's row (as shown) becomes current.
    void showListRow(int shownRow);
    void agreementLeft();
    void lookUpAgreement();
    // F2, F3, F4 in a grid (nothing while browsing).
    void gridKey(QTableView* grid, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showEntry();
    void applyControls();
    void takeTypedValues();
    void refreshList();
    QList<QWidget*> fieldOrder() const;
    void focusProblem(const procurement::WaiverProblem& problem);

    std::unique_ptr<Ui::WaiverRegisterWindow> ui_;
    std::unique_ptr<procurement::WaiverRegister> register_;
    std::unique_ptr<WaiverRegisterController> controller_;
    WaiverLookups lookups_;
    UserDialogs& dialogs_;
    WaiverListModel* listRows_ = nullptr;
    WaiverListView* listView_ = nullptr;
    WaiverRowsModel* items_ = nullptr;
    WaiverRowsModel* certificates_ = nullptr;
    bool filling_ = false;
    bool inLookup_ = false;
};

// "Utilitários" > "Licitações (Disp/Inexig.)": the window, modal over the backdrop.
void openWaiverRegister(Session& session, UserDialogs& dialogs, QWidget* parent);

} // namespace tcerj::gui
