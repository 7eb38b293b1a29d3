// The main window on a trial installation: its texts, its command bar, the start-up checks
// and the one child window at a time.
#include "db/connection.h"
#include "gui/generation/generation_form.h"
#include "gui/generation/text_editor_path_dialog.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using test::RecordingDialogs;
using test::TrialInstallation;

class MainWindowTest : public testing::Test {
protected:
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
        session_.environment = [registry](std::string_view name) -> std::optional<std::string> {
            if (name == "TCERJ_REGISTRO")
                return registry;
            return std::nullopt;
        };
    }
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

TrialInstallation* MainWindowTest::install_ = nullptr;

TEST_F(MainWindowTest, OpensWithItsTextsAndCommands) {
    writeRegistry("NAO", "1");
    MainWindow window(session_);
    window.show();
    test::processEvents();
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
    for (const char* later : {"Entidades Contabeis", "Plano de Contas", "Códigos do TCE",
                              "Despesas", "Impressão dos Anexos", "Importar XLS"}) {
        ASSERT_NE(bar->command(QString::fromUtf8(later)), nullptr) << later;
        EXPECT_FALSE(bar->command(QString::fromUtf8(later))->isEnabled()) << later;
    }
}

TEST_F(MainWindowTest, EntityLabelFollowsTheSuiteSettings) {
    struct Case {
        std::string mult, empresa;
        QString label;
    };
    const std::vector<Case> cases = {
        {"SIM", "1", QStringLiteral("...")},
        {"NAO", "999", QString()},
        {"NAO", "abc", QString()},
    };
    for (const auto& c : cases) {
        writeRegistry(c.mult, c.empresa);
        MainWindow window(session_);
        window.setStartupChecksOnShow(false);
        window.show();
        EXPECT_EQ(window.entityLabel()->text(), c.label) << c.mult << " " << c.empresa;
    }
}

TEST_F(MainWindowTest, OutdatedDefinitionsEndTheProgram) {
    tdm_->connection().execute("UPDATE VERSAO SET NROSCRIPT = 8006");
    MainWindow window(session_);
    window.show();
    test::processEvents();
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

TEST_F(MainWindowTest, TextEditorPathIsKeptInZephIni) {
    GenerationFormController controller(*tdm_, false);
    TextEditorPathDialog dialog(
        dialogs_, {[&] { return controller.editorPath(); },
                   [&](const std::string& path) { controller.saveEditorPath(path); }});
    dialog.pathField()->setText(QStringLiteral("/usr/bin/editor"));
    dialog.save();
    EXPECT_EQ(dialogs_.lastText(), "Parâmetro Salvo Com Sucesso!");
    EXPECT_EQ(controller.editorPath(), "/usr/bin/editor");
    TextEditorPathDialog again(
        dialogs_, {[&] { return controller.editorPath(); }, [](const std::string&) {}});
    EXPECT_EQ(again.pathField()->text(), QStringLiteral("/usr/bin/editor"));
    controller.saveEditorPath("");
}

} // namespace
} // namespace tcerj::gui
