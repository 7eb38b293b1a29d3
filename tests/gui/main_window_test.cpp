// The main window on a trial installation: its texts, its command bar, the start-up checks
// and the one child window at a time.
#include "db/connection.h"
#include "gui/generation/generation_form.h"
#include "gui/generation/text_editor_path_dialog.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using test::RecordingDialogs;
using test::TrialInstallation;

// Unlike `TrialDesktopTest`, it installs the `Vazia` scale, and its environment points
// `TCERJ_REGISTRO` at a file in the installation folder that each test can write.
class MainWindowTest : public testing::Test {
protected:
    // One installation serves the whole suite, so a test that changes its database must set the
    // value back before it can fail.
    static void SetUpTestSuite() { install_ = new TrialInstallation(demo::Scale::Vazia); }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }
    void SetUp() override {
        tdm_ = install_->open();
        registry_ = install_->folder() / "registro.ini";
        session_.session = tdm_.get();
        session_.dialogs = &dialogs_;
        const auto registry = registry_.string();
        // Only `TCERJ_REGISTRO` gets an answer; every other name gets `nullopt`.
        session_.environment = [registry](std::string_view name) -> std::optional<std::string> {
            if (name == "TCERJ_REGISTRO")
                return registry;
            return std::nullopt;
        };
    }
    // The stream truncates, so each call replaces the file. For example, `("NAO", "1")` writes
    // `[Software\ZEPH8]`, then `MULT=NAO`, then `EMPRESA=1`.
    void writeRegistry(const std::string& mult, const std::string& empresa) {
        std::ofstream out(registry_);
        out << "[Software\\ZEPH8]\nMULT=" << mult << "\nEMPRESA=" << empresa << "\n";
    }

    static TrialInstallation* install_;
    std::unique_ptr<Session> tdm_;
    std::filesystem::path registry_;
    RecordingDialogs dialogs_;
    DesktopSession session_;
};

// The pointer is a plain static member, so it needs this definition outside the class.
TrialInstallation* MainWindowTest::install_ = nullptr;

// No message at all after showing means every start-up check passed on the fresh installation.
TEST_F(MainWindowTest, OpensWithItsTextsAndCommands) {
    writeRegistry("NAO", "1");
    MainWindow window(session_);
    window.show();
    // Lets anything that `show` queued run before the recorded messages are checked.
    test::processEvents();
    // On failure, the text of the unexpected message is printed.
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.lastText();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.startupFailed());
    EXPECT_TRUE(window.windowTitle().startsWith(
        QStringLiteral("Tribunal de Contas do Estado do Rio de Janeiro - Versão: ")));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - SIGFIS VERSÃO 2018")));
    EXPECT_TRUE(window.entityLabel()->text().startsWith(QStringLiteral("1. ")));
    EXPECT_FALSE(window.clientLabel()->text().isEmpty());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Exercicio"))->text(),
              QStringLiteral("EXERC:2018"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Year"))->text(), QStringLiteral("- 2018 "));

    CommandBar* bar = window.commandBar();
    EXPECT_EQ(bar->groups(),
              (QStringList{"SIGFIS", "Relacionamento", "Consultas", "Anexos", "Utilitários"}));
    EXPECT_TRUE(bar->isGroupOpen(QStringLiteral("SIGFIS")));
    EXPECT_FALSE(bar->isGroupOpen(QStringLiteral("Utilitários")));
    EXPECT_TRUE(bar->command(QStringLiteral("Gerar Arquivos"))->isEnabled());
    EXPECT_TRUE(bar->command(QStringLiteral("Caminho do Editor de Texto"))->isEnabled());
    for (const char* relationship :
         {"Entidades Contabeis", "Fontes de Recursos", "Unidades Orçamentárias",
          "Receitas Orçamentárias", "Plano de Contas", "Códigos do TCE", "Despesas", "Receitas",
          "Acertar Envio Dotação Orçam.", "Conciliação e Regularização", "Responsáveis",
          "Impressão dos Anexos", "Importar XLS", "Licitações (Disp/Inexig.)",
          "Disp./Inexig. (COMPRAS)"})
        EXPECT_TRUE(bar->command(QString::fromUtf8(relationship))->isEnabled()) << relationship;
}

// Each case writes its own registry and builds a fresh window after it. The `{MUNICIPALITY}`
// marker is never compared literally. With `MULT=NAO` and `EMPRESA=999`, for example, the expected
// entity text is whatever the window's client label shows.
TEST_F(MainWindowTest, EntityLabelFollowsTheSuiteSettings) {
    struct Case {
        std::string mult, empresa;
        QString label;
    };
    // An entity that is not known names the municipality instead (never "- 2018" alone).
    const QString municipality = QStringLiteral("{MUNICIPALITY}");
    const std::vector<Case> cases = {
        {"SIM", "1", QStringLiteral("...")},
        {"NAO", "999", municipality},
        {"NAO", "abc", municipality},
        {"", "", municipality},
    };
    for (const auto& c : cases) {
        writeRegistry(c.mult, c.empresa);
        MainWindow window(session_);
        // Start-up checks are off, so no dialog or failure can hide the label under test.
        window.setStartupChecksOnShow(false);
        window.show();
        const QString expected = c.label == municipality ? window.clientLabel()->text() : c.label;
        EXPECT_FALSE(window.entityLabel()->text().isEmpty()) << c.mult << " " << c.empresa;
        EXPECT_EQ(window.entityLabel()->text(), expected) << c.mult << " " << c.empresa;
    }
}

// `NROSCRIPT` 8006 makes the definitions check fail: one message is shown, `startupFailed` holds
// and the window is hidden.
TEST_F(MainWindowTest, OutdatedDefinitionsEndTheProgram) {
    tdm_->connection().execute("UPDATE VERSAO SET NROSCRIPT = 8006");
    MainWindow window(session_);
    window.show();
    test::processEvents();
    // The value is put back before the first `ASSERT`, since a failed `ASSERT` returns at once and
    // would leave the shared installation outdated for later tests.
    tdm_->connection().execute("UPDATE VERSAO SET NROSCRIPT = 8007");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(
        dialogs_.shown[0].text.rfind("A Tabela de Definições (TABDEF) está desatualizada!!!", 0),
        0u);
    EXPECT_TRUE(window.startupFailed());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, SairClosesTheChildFirstThenTheProgram) {
    MainWindow window(session_);
    window.setStartupChecksOnShow(false);
    window.show();
    // The first `quit` with a child open closes only the child; the window goes only on the second
    // `quit`.
    window.openGeneration();
    test::processEvents();
    ASSERT_NE(window.child(), nullptr);
    EXPECT_EQ(window.child()->objectName(), QStringLiteral("generationForm"));
    EXPECT_TRUE(window.child()->isVisible());

    // A second command replaces the child.
    QWidget* first = window.child();
    window.openGeneration();
    test::processEvents();
    EXPECT_NE(window.child(), nullptr);
    EXPECT_NE(window.child(), first);

    window.quit();
    test::processEvents();
    EXPECT_EQ(window.child(), nullptr);
    EXPECT_TRUE(window.isVisible());
    window.quit();
    EXPECT_FALSE(window.isVisible());
}

// The cases run in order against one stored path. The two refused cases expect the editor saved by
// the first case to stay. A folder that exists is refused like a missing path. The message and the
// path are separated by `\r`.
TEST_F(MainWindowTest, TextEditorPathIsKeptInZephIniWhenItNamesAProgram) {
    GenerationFormController controller(*tdm_, false);
    const std::string editor = (install_->folder() / "editor").string();
    // Writing the file makes the first case's path name something that exists.
    std::ofstream(editor) << "#!/bin/sh\n";
    struct Case {
        std::string typed;
        std::string message; // a prefix
        std::string kept;    // BLOCO_NOTAS afterwards
    };
    const std::vector<Case> cases = {
        {editor, "Parâmetro Salvo Com Sucesso!", editor},
        // A path that names nothing is refused and the recorded one stays.
        {"/nao/existe/editor", "O Aplicativo informado não foi encontrado:\r/nao/existe/editor",
         editor},
        {install_->folder().string(), "O Aplicativo informado não foi encontrado:", editor},
        // Blank forgets the editor.
        {"  ", "Parâmetro Salvo Com Sucesso!", ""},
    };
    for (const auto& c : cases) {
        // The dialog reads the current path and saves the typed one only through these two lambdas
        // to the controller.
        TextEditorPathDialog dialog(
            dialogs_, {[&] { return controller.editorPath(); },
                       [&](const std::string& path) { controller.saveEditorPath(path); }});
        dialog.pathField()->setText(QString::fromStdString(c.typed));
        // Earlier messages are cleared so that exactly the one produced by this `save` is counted.
        dialogs_.shown.clear();
        dialog.save();
        ASSERT_EQ(dialogs_.shown.size(), 1u) << c.typed;
        EXPECT_EQ(dialogs_.lastText().rfind(c.message, 0), 0u) << dialogs_.lastText();
        EXPECT_EQ(controller.editorPath(), c.kept) << c.typed;
    }
    controller.saveEditorPath(editor);
    TextEditorPathDialog again(
        dialogs_, {[&] { return controller.editorPath(); }, [](const std::string&) {}});
    // A new dialog starts with the saved path in its field; its save lambda does nothing.
    EXPECT_EQ(again.pathField()->text(), QString::fromStdString(editor));
    // The stored path is blanked so later tests on the shared installation find no editor
    // recorded.
    controller.saveEditorPath("");
}

TEST_F(MainWindowTest, SairDuringARunAsksFirst) {
    MainWindow window(session_);
    window.setStartupChecksOnShow(false);
    window.show();
    window.openGeneration();
    test::processEvents();
    auto* form = qobject_cast<GenerationForm*>(window.child());
    ASSERT_NE(form, nullptr);
    // The run gets its own output folder, passed with a trailing `/`.
    const auto out = install_->folder() / "saida-sair";
    std::filesystem::create_directories(out);
    form->findChild<QLineEdit*>(QStringLiteral("responsibleEdit"))->setText("MARIA DA SILVA");
    form->findChild<QLineEdit*>(QStringLiteral("cpfEdit"))->setText("11144477735");
    form->findChild<QComboBox*>(QStringLiteral("monthList"))->setCurrentIndex(2);
    form->findChild<QLineEdit*>(QStringLiteral("outputFolderEdit"))
        ->setText(QString::fromStdString(out.string() + "/"));
    form->findChild<QLineEdit*>(QStringLiteral("entityEdit"))->setText("1");
    form->findChild<QLineEdit*>(QStringLiteral("managingUnitEdit"))->setText("1511");
    form->generate();
    // If the form refused to start, the last message shown tells why.
    ASSERT_TRUE(form->isRunning()) << dialogs_.lastText();

    // "Não": the run goes on and the window stays.
    dialogs_.answer = false;
    window.quit();
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].text.rfind("A geração dos arquivos ainda está em andamento.", 0),
              0u);
    EXPECT_EQ(window.child(), form);
    EXPECT_TRUE(form->isVisible());
    // The run may finish on its own before this check, so either a running form or a recorded
    // outcome is accepted.
    EXPECT_TRUE(form->isRunning() || form->lastOutcome().has_value());

    // "Sim": the run is cancelled and the form closes.
    dialogs_.answer = true;
    window.quit();
    test::processEvents();
    // After the "Sim" answer and the queued events, no run is left, the child is gone, and the
    // main window stays open.
    EXPECT_FALSE(GenerationRunner::anyRunning());
    EXPECT_EQ(window.child(), nullptr);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace tcerj::gui
