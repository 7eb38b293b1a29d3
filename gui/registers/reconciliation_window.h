// The "Conciliações Bancárias e Regularizações" window: entity and month, the bank-account
// filter, the tab of the month's reconciliation rows and the tab of its regularisations with
// the rows each one is linked with underneath, "Gerar Dados" and "Alterar" on each tab,
// "Confirmar", "Fechar"/"Cancelar" and "Excluir Registros". Closing it with typed values not
// saved asks whether to save them, drop them or stay.
#pragma once

#include "gui/registers/reconciliation_controller.h"
#include "gui/registers/reconciliation_models.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Ui {
class ReconciliationWindow;
}

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class DesktopDialogs;
class GridTitleSort;

class ReconciliationWindow : public QWidget {
    Q_OBJECT
public:
    ReconciliationWindow(std::unique_ptr<registers::ReconciliationRegister> reg,
                         ReconciliationController::ChartSource chart, DesktopDialogs& dialogs,
                         QWidget* parent = nullptr);
    ~ReconciliationWindow() override;

    // The window over the session's database, showing the first entity's January.
    static ReconciliationWindow* open(Session& session, DesktopDialogs& dialogs,
                                      QWidget* parent = nullptr);

    ReconciliationController& controller() { return *controller_; }

    QComboBox* entityBox() const;
    QComboBox* monthBox() const;
    QLineEdit* filterText() const;
    QComboBox* filterField() const;
    QTabWidget* tabs() const;
    QPushButton* generateButton(RegisterTab tab) const;
    QPushButton* editButton(RegisterTab tab) const;
    QCheckBox* relatedOnlyBox(RegisterTab tab) const;
    QPushButton* confirmButton() const;
    QPushButton* closeButton() const;
    QPushButton* deleteButton() const;
    QTableView* reconciliationGrid() const;
    QTableView* regularisationGrid() const;
    QTableView* linkedGrid() const;
    RegisterGridView* reconciliationView() const { return reconciliationView_; }
    RegisterGridView* regularisationView() const { return regularisationView_; }
    RegisterGridView* linkedView() const { return linkedView_; }
    QString statusText() const;

    // What the buttons do, callable by tests.
    void generate(RegisterTab tab);
    void beginEdit(RegisterTab tab);
    bool confirm();
    // "Cancelar" while editing, else closes the window.
    void closeOrCancel();
    void deleteMonth();
    // Makes the regularisation (a row of the month) the current one; false when not shown.
    bool selectRegularisation(std::size_t row);
    bool selectReconciliation(std::size_t row);
    // Asks about typed values not saved; true when the window may go on.
    bool settlePendingEdits();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseFromBoxes();
    void refreshRows();
    void applyControls();
    void applyFilter();
    void followRegularisation();
    void showRowCount();
    void finishEditing();

    std::unique_ptr<Ui::ReconciliationWindow> ui_;
    std::unique_ptr<registers::ReconciliationRegister> register_;
    std::unique_ptr<ReconciliationController> controller_;
    DesktopDialogs& dialogs_;
    ReconciliationRowsModel* reconciliationRows_ = nullptr;
    RegularisationRowsModel* regularisationRows_ = nullptr;
    LinkedRowsModel* linkedRows_ = nullptr;
    RegisterGridView* reconciliationView_ = nullptr;
    RegisterGridView* regularisationView_ = nullptr;
    RegisterGridView* linkedView_ = nullptr;
    GridTitleSort* regularisationSort_ = nullptr;
};

} // namespace tcerj::gui
