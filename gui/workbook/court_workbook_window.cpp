/*
 * Builds the "Importador XLS para XML" dialog from its designer form and wires its buttons to the
 * controller. locate lets the user pick the workbook through DesktopDialogs; generate runs the
 * import synchronously on the GUI thread. WindowProgress bridges the import's progress callbacks
 * to the status line, progress bar and status bar, pumping paint events while the run blocks. The
 * accessors hand out the designer's widgets.
 */
#include "gui/workbook/court_workbook_window.h"

#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"
#include "ui_court_workbook_window.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace tcerj::gui {
namespace {

// The widgets follow the run; the run blocks the window, so paint events are let through
// while it works, and nothing the user does reaches the window meanwhile.
class WindowProgress : public CourtWorkbookProgress {
public:
    WindowProgress(QLabel* status, QProgressBar* bar, QStatusBar* statusBar)
        : status_(status), bar_(bar), statusBar_(statusBar) {}

    // A new phase repaints at once so its text is visible before the phase's work starts.
    void phase(const std::string& text) override {
        status_->setText(qs(text));
        repaint();
    }
    void rowsStarted(std::size_t total) override {
        // The bar's maximum is the row total, and each rowTaken adds one to reach it.
        bar_->setRange(0, static_cast<int>(total));
        bar_->setValue(0);
        repaint();
    }
    void rowTaken(const std::string& description) override {
        bar_->setValue(bar_->value() + 1);
        statusBar_->showMessage(qs(description));
        // Pumping events costs time, so rows repaint only every 50th call; phase and rowsStarted
        // repaint immediately.
        if (++sinceRepaint_ >= 50)
            repaint();
    }
    void rowsEnded() override { statusBar_->clearMessage(); }

private:
    void repaint() {
        sinceRepaint_ = 0;
        // User input is excluded, so clicks made during the run are not delivered to the window
        // while the import works.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    QLabel* status_;
    QProgressBar* bar_;
    QStatusBar* statusBar_;
    int sinceRepaint_ = 0;
};

} // namespace

CourtWorkbookWindow::CourtWorkbookWindow(CourtWorkbookController controller,
                                         DesktopDialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CourtWorkbookWindow>()),
      controller_(std::move(controller)), dialogs_(dialogs) {
    // setupUi must run before any ui_ widget is touched below.
    ui_->setupUi(this);
    setWindowTitle(qs(kCourtWorkbookTitle));
    ui_->instructions->setText(qs(kCourtWorkbookInstructions));
    ui_->workbookPath->setText(qs(controller_.initialWorkbookPath()));
    ui_->outputFolder->setText(qs(controller_.outputFolder()));
    ui_->statusLine->clear();
    connect(ui_->locate, &QToolButton::clicked, this, [this] { locate(); });
    connect(ui_->generate, &QPushButton::clicked, this, [this] { generate(); });
    // Leaving closes the dialog as rejected.
    connect(ui_->leave, &QPushButton::clicked, this, &QDialog::reject);
}

CourtWorkbookWindow::~CourtWorkbookWindow() = default;

QLineEdit* CourtWorkbookWindow::workbookPath() const {
    return ui_->workbookPath;
}
QLineEdit* CourtWorkbookWindow::outputFolder() const {
    return ui_->outputFolder;
}
QLabel* CourtWorkbookWindow::statusLine() const {
    return ui_->statusLine;
}
QProgressBar* CourtWorkbookWindow::progressBar() const {
    return ui_->progress;
}
QStatusBar* CourtWorkbookWindow::statusBar() const {
    return ui_->statusBar;
}
QToolButton* CourtWorkbookWindow::locateButton() const {
    return ui_->locate;
}
QPushButton* CourtWorkbookWindow::generateButton() const {
    return ui_->generate;
}
QPushButton* CourtWorkbookWindow::leaveButton() const {
    return ui_->leave;
}

void CourtWorkbookWindow::locate() {
    // The file chooser opens at the current path; a cancelled choice leaves the path unchanged.
    if (auto file = dialogs_.chooseFile(this, ui_->workbookPath->text(),
                                        QString::fromUtf8(kCourtWorkbookFilter)))
        ui_->workbookPath->setText(*file);
}

void CourtWorkbookWindow::generate() {
    // Both buttons are disabled for the whole run and re-enabled before the message appears.
    ui_->generate->setEnabled(false);
    ui_->leave->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WindowProgress progress(ui_->statusLine, ui_->progress, ui_->statusBar);
    const auto outcome = controller_.run(ss(ui_->workbookPath->text()), progress);
    // Restored before the message box so it is not shown with a wait cursor.
    QApplication::restoreOverrideCursor();
    ui_->generate->setEnabled(true);
    ui_->leave->setEnabled(true);
    dialogs_.show(outcome.message);
    // Only a successful run clears the status line; after a failure the last phase text stays
    // visible.
    if (outcome.written)
        ui_->statusLine->clear();
}

} // namespace tcerj::gui
