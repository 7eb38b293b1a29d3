// The window "Importador XLS para XML", opened modally from "Utilitários" > "Importar XLS":
// the workbook to read (proposed in the definitions folder), the folder the files go to,
// "Gerar Arquivos XML" with the status line, the progress bar and the status bar, "Sai&r".
#pragma once

#include "gui/workbook/court_workbook_controller.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace Ui {
class CourtWorkbookWindow;
}

namespace tcerj::gui {

class DesktopDialogs;

class CourtWorkbookWindow : public QDialog {
    Q_OBJECT
public:
    CourtWorkbookWindow(CourtWorkbookController controller, DesktopDialogs& dialogs,
                        QWidget* parent = nullptr);
    ~CourtWorkbookWindow() override;

    QLineEdit* workbookPath() const;
    QLineEdit* outputFolder() const;
    QLabel* statusLine() const;
    QProgressBar* progressBar() const;
    QStatusBar* statusBar() const;
    QToolButton* locateButton() const;
    QPushButton* generateButton() const;
    QPushButton* leaveButton() const;

    // "Gerar Arquivos XML"
    void generate();
    // The button beside the workbook's path.
    void locate();

private:
    std::unique_ptr<Ui::CourtWorkbookWindow> ui_;
    CourtWorkbookController controller_;
    DesktopDialogs& dialogs_;
};

} // namespace tcerj::gui
