// The "Cadastro de Responsáveis" window, opened modally from "Utilitários": the tab " Cadastro "
// edits one person at a time ("&Inserir", "&Alterar", "&Excluir", the moves through the list,
// "&Ok", "Fechar"/"Cancelar"), the tab " Visualizar " lists them with the search and title-click
// sort; a double-click opens a person. Opening it fills the register once from the entity
// register and from the configuration file.
#pragma once

#include "gui/registers/responsible_persons_controller.h"
#include "gui/shell/desktop_dialogs.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace Ui {
class ResponsiblePersonsWindow;
}

namespace tcerj {
class Session;
}

namespace tcerj::gui {

class GridTitleSort;
class PersonsListModel;
class PersonsListView;

class ResponsiblePersonsWindow : public QDialog {
    Q_OBJECT
public:
    // The rows the entity lookup offers.
    using EntitySource = std::function<std::vector<EntityRow>()>;

    ResponsiblePersonsWindow(std::unique_ptr<registers::ResponsiblePersons> persons,
                             EntitySource entities,
                             const ResponsiblePersonsController::IniSource& ini,
                             DesktopDialogs& dialogs, QWidget* parent = nullptr);
    ~ResponsiblePersonsWindow() override;

    // The window over the session's database and configuration file (not yet shown).
    static std::unique_ptr<ResponsiblePersonsWindow>
    create(Session& session, DesktopDialogs& dialogs, QWidget* parent = nullptr);

    ResponsiblePersonsController& controller() { return *controller_; }

    QTabWidget* tabs() const;
    QLineEdit* codeField() const;
    QLineEdit* entityField() const;
    QLabel* entityNameLabel() const;
    QLineEdit* nameField() const;
    QLineEdit* staffNumberField() const;
    QLineEdit* positionField() const;
    QComboBox* signatureKindBox() const;
    QComboBox* responsibilityBox() const;
    QLabel* annexLabel() const;
    QPushButton* insertButton() const;
    QPushButton* changeButton() const;
    QPushButton* removeButton() const;
    QPushButton* okButton() const;
    QPushButton* closeButton() const;
    QPushButton* moveButton(PersonMove where) const;
    QLineEdit* searchField() const;
    QTableView* grid() const;
    PersonsListView* listView() const { return listView_; }
    QLabel* countLabel() const;
    // The field a check points at.
    QWidget* fieldOf(registers::PersonField field) const;

    // What the buttons do, callable by tests.
    void insert();
    void change();
    bool confirm();
    void remove();
    void move(PersonMove where);
    // "Cancelar" while editing, else closes the window.
    void closeOrCancel();
    // The list's double-click on a shown row.
    void openListRow(int shownRow);
    // Leaving the entity field: its name, or the lookup for a code that is not there.
    void entityLeft();
    void lookUpEntity();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPerson();
    void fillResponsibilities();
    void applyControls();
    void refreshList();
    void takeTypedValues();

    std::unique_ptr<Ui::ResponsiblePersonsWindow> ui_;
    std::unique_ptr<registers::ResponsiblePersons> persons_;
    std::unique_ptr<ResponsiblePersonsController> controller_;
    EntitySource entities_;
    DesktopDialogs& dialogs_;
    PersonsListModel* listRows_ = nullptr;
    PersonsListView* listView_ = nullptr;
    GridTitleSort* sort_ = nullptr;
    bool filling_ = false; // the widgets are being set from the controller
    bool inLookup_ = false;
};

} // namespace tcerj::gui
