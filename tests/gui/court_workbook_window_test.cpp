// The window "Importador XLS para XML" over two temporary folders: what it proposes, the
// file chooser, a run with its progress and message, and a broken workbook.
#include "app/session.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui/workbook/court_workbook_window.h"
#include "gui_test_support.h"
#include "params/datapacket_io.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// Absolute path of a test workbook, as text for the path field.
QString workbook(const char* name) {
    return QString::fromStdString((fs::path(TCERJ_TEST_DATA_DIR) / "workbooks" / name).string());
}

// Each test gets a temporary root holding a definitions folder "TABDEF" and a data folder
// "ARQ2018".
class CourtWorkbookWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Both folders must exist: the window proposes paths in them, and
        // std::filesystem::is_empty throws on a missing path.
        fs::create_directories(folders_.definitions);
        fs::create_directories(folders_.data);
    }
    TempFolder root_{"tcerj-importador-"};
    CourtWorkbookFolders folders_{root_.path() / "TABDEF", root_.path() / "ARQ2018"};
    RecordingDialogs dialogs_;
};

TEST_F(CourtWorkbookWindowTest, ProposesTheWorkbookOfTheDefinitionsFolder) {
    gui::CourtWorkbookWindow window(gui::CourtWorkbookController(folders_), dialogs_);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Importador XLS para XML"));
    // The proposed workbook is a fixed name in the definitions folder. The output folder shows the
    // definitions folder and cannot be edited.
    EXPECT_EQ(window.workbookPath()->text().toStdString(),
              (folders_.definitions / "Plano_de_Contas_PCASP_RJ.xls").string());
    EXPECT_EQ(window.outputFolder()->text().toStdString(), folders_.definitions.string());
    EXPECT_TRUE(window.outputFolder()->isReadOnly());
    EXPECT_EQ(window.generateButton()->text(), QStringLiteral("Gerar Arquivos XML"));
    EXPECT_EQ(window.leaveButton()->text(), QStringLiteral("Sai&r"));

    dialogs_.fileAnswer = workbook("bom.xls");
    window.locate();
    EXPECT_EQ(window.workbookPath()->text(), workbook("bom.xls"));
    // A chooser that returns nothing, as when the user cancels it, leaves the path as it was.
    dialogs_.fileAnswer.reset();
    window.locate();
    EXPECT_EQ(window.workbookPath()->text(), workbook("bom.xls"));
}

TEST_F(CourtWorkbookWindowTest, GeneratesTheFilesAndSaysSo) {
    gui::CourtWorkbookWindow window(gui::CourtWorkbookController(folders_), dialogs_);
    window.workbookPath()->setText(workbook("bom.xls"));
    window.generate();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // rfind with position 0 checks that the message starts with the success text. The message also
    // names column D.
    EXPECT_EQ(dialogs_.lastText().rfind("Arquivos Gerados Com Sucesso!", 0), 0u)
        << dialogs_.lastText();
    EXPECT_NE(dialogs_.lastText().find("coluna D (TIPO)"), std::string::npos);
    EXPECT_TRUE(window.statusLine()->text().isEmpty());
    // The bar ends on the account list: its four rows.
    EXPECT_EQ(window.progressBar()->maximum(), 4);
    EXPECT_EQ(window.progressBar()->value(), 4);
    EXPECT_EQ(loadDataPacketFile(folders_.data / ArqPlanoXML).rowCount(), 4u);
    EXPECT_TRUE(window.generateButton()->isEnabled());
}

TEST_F(CourtWorkbookWindowTest, ABrokenWorkbookIsNamedAndNothingIsWritten) {
    gui::CourtWorkbookWindow window(gui::CourtWorkbookController(folders_), dialogs_);
    window.workbookPath()->setText(workbook("ano_invalido.xls"));
    window.generate();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // An error message names the sheet, the status line stays on the sheet that failed, and both
    // folders stay empty.
    EXPECT_EQ(dialogs_.shown[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs_.lastText().find("Aba 2"), std::string::npos) << dialogs_.lastText();
    // The status line stays on the sheet that failed.
    EXPECT_EQ(window.statusLine()->text(), QStringLiteral("Inicio da ESPECIFICAÇÃO DA DESPESAS"));
    EXPECT_TRUE(fs::is_empty(folders_.definitions));
    EXPECT_TRUE(fs::is_empty(folders_.data));

    // A path that does not exist cancels the import with its own message.
    window.workbookPath()->setText(QString::fromStdString((root_.path() / "nada.xls").string()));
    window.generate();
    EXPECT_EQ(dialogs_.lastText(), "Arquivo Não Localizado, Importação Cancelada!!!");
}

using MainWindowImportTest = TrialDesktopTest<>;

TEST_F(MainWindowImportTest, TheMainWindowOpensItModally) {
    gui::MainWindow main(desktop_);
    main.setStartupChecksOnShow(false);
    main.show();
    processEvents();
    QToolButton* command = main.commandBar()->command(QStringLiteral("Importar XLS"));
    ASSERT_TRUE(command && command->isEnabled());
    QString title;
    QString proposed;
    bool modal = false;
    QTimer poll;
    // The window opens modally, so click() does not return while it is open. The timer reads the
    // window's title, proposed path and modality, then presses Sair to close it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<gui::CourtWorkbookWindow*>(w);
            if (window && window->isVisible()) {
                title = window->windowTitle();
                proposed = window->workbookPath()->text();
                modal = window->isModal();
                window->leaveButton()->click();
            }
        }
    });
    poll.start(20);
    command->click();
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Importador XLS para XML"));
    EXPECT_TRUE(modal);
    // From the main window, the workbook is proposed in the session's definitions folder.
    EXPECT_EQ(proposed.toStdString(),
              (session_->definitionsFolder() / "Plano_de_Contas_PCASP_RJ.xls").string());
}

} // namespace
} // namespace tcerj::test
