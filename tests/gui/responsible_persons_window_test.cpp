// The "Cadastro de Responsáveis" window over a trial installation (its register already holds
// each entity's signatories): a new person gets its number only when saved, the checks stop
// at the first missing field and put the focus on it, the kind of signature decides which
// responsibility stays, the list searches and sorts, a person deleted meanwhile is told and
// stays shown, a refused save stays in editing, and the main window opens it.
#include "common/ini_file.h"
#include "db/connection.h"
#include "db/result_set.h"
#include "gui/registers/responsible_persons_models.h"
#include "gui/registers/responsible_persons_window.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using registers::PersonField;

class ResponsiblePersonsWindowTest : public test::TrialDesktopTest<> {
protected:
    void SetUp() override { TrialDesktopTest::SetUp(); }
    void TearDown() override {
        // The window is destroyed first, because its ResponsiblePersons was built on the session's
        // connection.
        window_.reset();
        session_.reset();
    }

    // By default the configuration comes from the session's ini file. Any entity lookup list
    // offers only entity 2, CAMARA. Showing, activating and processing events lets the focus
    // checks below see real focus.
    void openWindow(ResponsiblePersonsController::IniSource ini = {}) {
        if (!ini)
            ini = [this] { return session_->ini().load(); };
        window_ = std::make_unique<ResponsiblePersonsWindow>(
            std::make_unique<registers::ResponsiblePersons>(session_->connection()),
            [] {
                return std::vector<EntityRow>{{"2", "CAMARA", "", "", ""}};
            },
            ini, dialogs_);
        window_->show();
        window_->activateWindow();
        test::processEvents();
    }
    // Reads through a second connection to the fiscal year's database file, so it sees what was
    // written and committed, not the window's own state. It gives the first column trimmed, "" for
    // NULL and "<nenhuma linha>" when no row comes back.
    std::string committed(const std::string& sql, const db::Params& params = {}) {
        auto other = db::Connection::open(
            connectionParams(session_->ini(), "B", databaseFileName(session_->fiscalYear())));
        auto rs = other.query(sql, params);
        return rs.next() ? rs.textTrimmed(0).value_or("") : "<nenhuma linha>";
    }
    // findText gives -1 for text the box lacks, which would leave the box with no choice.
    void chooseKind(const QString& kind) {
        window_->signatureKindBox()->setCurrentIndex(window_->signatureKindBox()->findText(kind));
    }
    void chooseResponsibility(const QString& item) {
        window_->responsibilityBox()->setCurrentIndex(window_->responsibilityBox()->findText(item));
    }
    // Shows the person through the list's double-click.
    void openFromList(std::int64_t empresa, std::int64_t codigo) {
        // The shown row is mapped to its place in the controller's list through sourceRow, because
        // searching and sorting reorder the view. FAIL only marks the test failed and returns from
        // the helper.
        auto* view = window_->listView();
        for (int row = 0; row < view->rowCount(); ++row) {
            const auto& p = window_->controller().list().at(
                static_cast<std::size_t>(view->sourceRow(view->index(row, 0))));
            if (p.empresa == empresa && p.codigo == codigo) {
                window_->openListRow(row);
                return;
            }
        }
        FAIL() << "not listed: " << empresa << "/" << codigo;
    }
    // Builds the label text the window should show, using a count taken from the database with the
    // same filter.
    QString countText(const std::string& where = "1 = 1") {
        return QStringLiteral(".: %1 Registros encontrados.")
            .arg(QString::fromStdString(
                committed("SELECT COUNT(*) FROM RESPONSAVEIS WHERE " + where)));
    }

    std::unique_ptr<ResponsiblePersonsWindow> window_;
};

TEST_F(ResponsiblePersonsWindowTest, ANewPersonIsNumberedWhenSavedAndTheNumberIsShown) {
    openWindow();
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.lastText();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Cadastro de Responsáveis"));
    EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral(" Cadastro "));
    EXPECT_EQ(window_->tabs()->tabText(1), QStringLiteral(" Visualizar "));
    EXPECT_EQ(window_->countLabel()->text(), countText());
    // Browsing with nobody shown: only "&Inserir" and the moves.
    EXPECT_FALSE(window_->nameField()->isEnabled());
    EXPECT_FALSE(window_->signatureKindBox()->isEnabled());
    EXPECT_FALSE(window_->changeButton()->isEnabled());
    EXPECT_FALSE(window_->removeButton()->isEnabled());
    EXPECT_FALSE(window_->okButton()->isEnabled());

    // The number the save should assign is taken before inserting, as the next value after the
    // current highest.
    const std::string next = committed("SELECT MAX(CODIGO) + 1 FROM RESPONSAVEIS");
    window_->insert();
    EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(window_->okButton()->isEnabled());
    EXPECT_FALSE(window_->insertButton()->isEnabled());
    EXPECT_FALSE(window_->codeField()->isEnabled());
    EXPECT_TRUE(window_->codeField()->text().isEmpty()) << "no number before the save";
    EXPECT_TRUE(window_->entityField()->hasFocus());

    window_->entityField()->setText(QStringLiteral("1"));
    // Stands in for the focus leaving the entity field, which fills the entity name.
    window_->entityLeft();
    EXPECT_EQ(window_->entityNameLabel()->text().toStdString(),
              committed("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1"));
    window_->nameField()->setText(QStringLiteral("ANA D'ÁVILA"));
    window_->staffNumberField()->setText(QStringLiteral("77"));
    window_->positionField()->setText(QStringLiteral("PREFEITA"));
    chooseKind(QStringLiteral("VISTO"));
    // The kind VISTO offers exactly two responsibilities.
    EXPECT_EQ(window_->responsibilityBox()->count(), 2);
    chooseResponsibility(QStringLiteral("PREFEITO MUNICIPAL"));
    EXPECT_EQ(window_->annexLabel()->text(), QStringLiteral("Aplica-se aos Anexos 2,5 e IX"));

    ASSERT_TRUE(window_->confirm()) << dialogs_.lastText();
    EXPECT_EQ(window_->codeField()->text().toStdString(), next);
    EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Fechar"));
    EXPECT_FALSE(window_->nameField()->isEnabled());
    EXPECT_TRUE(window_->changeButton()->isEnabled());
    // The saved columns are joined into one string, so a single comparison covers all five.
    EXPECT_EQ(committed("SELECT NOME || '|' || CARGO || '|' || MATRICULA || '|' || TIPO_RELAT || "
                        "'|' || TIPO_RESP FROM RESPONSAVEIS WHERE EMPRESA = 1 AND CODIGO = ?",
                        {std::stoll(next)}),
              "ANA D'ÁVILA|PREFEITA|77|VISTO|PREFEITO MUNICIPAL");
    EXPECT_EQ(window_->countLabel()->text(), countText());
}

TEST_F(ResponsiblePersonsWindowTest, ChecksStopAtTheFirstMissingFieldAndFocusIt) {
    openWindow();
    window_->insert();
    struct Step {
        std::function<void()> fill; // what is typed before "&Ok"
        PersonField field;
        const char* message;
    };
    // The fills build on each other. After each one the next check in the order Entity, Name,
    // SignatureKind, Position is the one that fails.
    const std::vector<Step> steps = {
        {[] {}, PersonField::Entity, "Código da Empresa do Responsável precisa ser Informado!"},
        {[this] { window_->entityField()->setText(QStringLiteral("1")); }, PersonField::Name,
         "O Nome do Responsável precisa ser Informado!"},
        {[this] { window_->nameField()->setText(QStringLiteral("BETO")); },
         PersonField::SignatureKind, "O Tipo de Assinatura precisa ser informado!"},
        {[this] { chooseKind(QStringLiteral("ELABORADO")); }, PersonField::Position,
         "O Cargo precisa ser informado!"},
    };
    for (const auto& step : steps) {
        step.fill();
        // Cleared each time, so exactly one message per refused confirm can be counted.
        dialogs_.shown.clear();
        window_->positionField()->setFocus(); // somewhere else than where it must go
        window_->nameField()->setFocus();
        EXPECT_FALSE(window_->confirm()) << step.message;
        ASSERT_EQ(dialogs_.shown.size(), 1u) << step.message;
        EXPECT_EQ(dialogs_.lastText(), step.message);
        EXPECT_TRUE(window_->fieldOf(step.field)->hasFocus()) << step.message;
        // A refused confirm leaves the window inserting, with what was typed kept.
        EXPECT_EQ(window_->controller().mode(), PersonsMode::Inserting);
    }

    // A code no entity has opens the entity lookup; its choice fills the field and the name.
    window_->entityField()->setText(QStringLiteral("999"));
    // The fake dialog returns this row when the unknown code opens the lookup.
    dialogs_.entityAnswer = EntityRow{"2", "CAMARA", "", "", ""};
    window_->entityLeft();
    EXPECT_EQ(dialogs_.entityLookups, 1);
    EXPECT_EQ(window_->entityField()->text(), QStringLiteral("2"));
    EXPECT_EQ(window_->entityNameLabel()->text(), QStringLiteral("CAMARA"));

    // Cancelling discards the insert, so BETO never reaches the table.
    window_->closeOrCancel();
    EXPECT_EQ(window_->controller().mode(), PersonsMode::Browsing);
    EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Fechar"));
    EXPECT_TRUE(window_->nameField()->text().isEmpty());
    EXPECT_EQ(committed("SELECT COUNT(*) FROM RESPONSAVEIS WHERE NOME = 'BETO'"), "0");
}

TEST_F(ResponsiblePersonsWindowTest, TheSignatureKindKeepsOnlyAResponsibilityItOffers) {
    // Written through the session's connection before the window opens, so the first list load
    // includes it.
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT, TIPO_RESP) "
        "VALUES (1, 9001, 'CARLA', 'CONTADORA', 'ELABORADO', 'CONTADOR')");
    // Older data: a responsibility the kind does not offer.
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT, TIPO_RESP) "
        "VALUES (1, 9002, 'DANI', 'TESOUREIRA', 'CONFERIDO', 'TESOUREIRO')");
    openWindow();
    openFromList(1, 9001);
    EXPECT_EQ(window_->tabs()->currentIndex(), 0);
    EXPECT_EQ(window_->codeField()->text(), QStringLiteral("9001"));
    EXPECT_EQ(window_->responsibilityBox()->currentText(), QStringLiteral("CONTADOR"));
    // The annex text follows the shown responsibility, here CONTADOR under ELABORADO.
    EXPECT_EQ(window_->annexLabel()->text(), QStringLiteral("Aplica-se aos Anexos 2,5,6 e IX"));
    EXPECT_FALSE(window_->responsibilityBox()->isEnabled());

    window_->change();
    EXPECT_TRUE(window_->nameField()->hasFocus());
    EXPECT_TRUE(window_->responsibilityBox()->isEnabled());
    chooseKind(QStringLiteral("VISTO"));
    // CONTADOR is not among VISTO's choices, so both the choice and the annex are cleared.
    EXPECT_EQ(window_->responsibilityBox()->currentIndex(), -1);
    EXPECT_TRUE(window_->annexLabel()->text().isEmpty());
    chooseKind(QStringLiteral("ELABORADO"));
    EXPECT_EQ(window_->responsibilityBox()->currentIndex(), -1) << "cleared, not remembered";
    chooseResponsibility(QStringLiteral("RESPONSÁVEL PELOS BENS"));
    // Picking the kind that is already chosen does not clear the responsibility.
    chooseKind(QStringLiteral("ELABORADO")); // the same kind again keeps it
    EXPECT_EQ(window_->responsibilityBox()->currentText(),
              QStringLiteral("RESPONSÁVEL PELOS BENS"));
    EXPECT_EQ(window_->annexLabel()->text(), QStringLiteral("Aplica-se aos Anexos 11,12 e 17"));
    ASSERT_TRUE(window_->confirm());
    EXPECT_EQ(committed("SELECT TIPO_RESP FROM RESPONSAVEIS WHERE CODIGO = 9001"),
              "RESPONSÁVEL PELOS BENS");

    // Not offered: no choice shown, no annex, and the value stays when only the name changes.
    openFromList(1, 9002);
    EXPECT_EQ(window_->signatureKindBox()->currentText(), QStringLiteral("CONFERIDO"));
    // TESOUREIRO is not offered under CONFERIDO, so nothing is shown. The save below still writes
    // the stored value back unchanged.
    EXPECT_EQ(window_->responsibilityBox()->currentIndex(), -1);
    EXPECT_TRUE(window_->annexLabel()->text().isEmpty());
    window_->change();
    window_->nameField()->setText(QStringLiteral("DANIELA"));
    ASSERT_TRUE(window_->confirm());
    EXPECT_EQ(committed("SELECT NOME || '|' || TIPO_RESP FROM RESPONSAVEIS WHERE CODIGO = 9002"),
              "DANIELA|TESOUREIRO");
}

TEST_F(ResponsiblePersonsWindowTest, TheListSearchesSortsAndMovesThroughThePersons) {
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT) "
        "VALUES (2, 8120, 'EDU', 'X', 'VISTO')");
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT) "
        "VALUES (1, 8001, 'fabio 12', 'X', 'VISTO')");
    openWindow();
    auto* grid = window_->grid();
    ASSERT_EQ(grid->model()->columnCount(), 5);
    QStringList heads;
    for (int c = 0; c < 5; ++c)
        heads << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, (QStringList{"EMP.", "COD.", "NOME", "TIPO RELAT.", "CARGO"}));

    // "12" finds numbers holding it and names holding it, whatever their case.
    window_->searchField()->setText(QStringLiteral("12"));
    EXPECT_EQ(window_->countLabel()->text(),
              countText("CAST(CODIGO AS VARCHAR(12)) LIKE '%12%' OR UPPER(NOME) LIKE '%12%'"));
    QStringList names;
    for (int r = 0; r < window_->listView()->rowCount(); ++r)
        names << window_->listView()->index(r, PersonsListModel::Nome).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("EDU"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("fabio 12"))) << names.join(',').toStdString();

    // A title click sorts by the numbers' values; rows alternate from the first shown.
    window_->searchField()->clear();
    // Emitting the header signal directly stands for a click on the COD. title.
    grid->horizontalHeader()->sectionClicked(PersonsListModel::Codigo);
    auto* view = window_->listView();
    ASSERT_GT(view->rowCount(), 2);
    // SortRole values are compared as integers, so 8001 sorts before 8120. Compared as text, "10"
    // would wrongly come before "9".
    for (int r = 1; r < view->rowCount(); ++r)
        EXPECT_LE(view->index(r - 1, 1).data(PersonsListModel::SortRole).toLongLong(),
                  view->index(r, 1).data(PersonsListModel::SortRole).toLongLong());
    // Shown row 0 gets the first colour and row 1 the second, counted over the rows as shown.
    EXPECT_EQ(view->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xDADAC5));
    EXPECT_EQ(view->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xF9F9F7));
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(0xFFB66C));

    // The moves follow the list as shown, sorted by number now.
    const auto shownCell = [view](int row, int column) {
        return view->index(row, column).data().toString();
    };
    const int last = view->rowCount() - 1;
    // Because the list is now sorted ascending by code, the last shown row is also the highest
    // code in the table.
    window_->move(PersonMove::Last);
    EXPECT_EQ(window_->codeField()->text(), shownCell(last, PersonsListModel::Codigo));
    EXPECT_EQ(window_->codeField()->text().toStdString(),
              committed("SELECT MAX(CODIGO) FROM RESPONSAVEIS"));
    window_->move(PersonMove::First);
    EXPECT_EQ(window_->codeField()->text(), shownCell(0, PersonsListModel::Codigo));
    window_->move(PersonMove::Next);
    EXPECT_EQ(window_->codeField()->text(), shownCell(1, PersonsListModel::Codigo));
    EXPECT_EQ(window_->entityField()->text(), shownCell(1, PersonsListModel::Empresa));
    window_->move(PersonMove::Prior);
    EXPECT_EQ(window_->codeField()->text(), shownCell(0, PersonsListModel::Codigo));
    EXPECT_EQ(window_->entityField()->text(), shownCell(0, PersonsListModel::Empresa));
}

TEST_F(ResponsiblePersonsWindowTest, RefusedDeletesAndSavesAreToldAndTheWindowStays) {
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT) "
        "VALUES (1, 7001, 'GIL', 'X', 'VISTO')");
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT) "
        "VALUES (1, 7002, 'HELIO', 'X', 'VISTO')");
    openWindow();

    // Deleted at another workstation while shown here.
    openFromList(1, 7001);
    // Deleted through the session's connection while the window still shows the person, as another
    // workstation would do.
    session_->connection().execute("DELETE FROM RESPONSAVEIS WHERE CODIGO = 7001");
    window_->remove();
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().title, "Erro");
    EXPECT_EQ(dialogs_.shown.back().icon, MessageIcon::Error);
    // The message starts with this fixed text and a "\r", and further text may follow.
    EXPECT_TRUE(dialogs_.lastText().starts_with("Erro ao Excluir o Registro!\r"))
        << dialogs_.lastText();
    EXPECT_EQ(window_->codeField()->text(), QStringLiteral("7001")) << "still shown";
    EXPECT_EQ(window_->nameField()->text(), QStringLiteral("GIL"));

    // A change of a person deleted meanwhile: said so, still editing with what was typed.
    openFromList(1, 7002);
    window_->change();
    window_->nameField()->setText(QStringLiteral("HELIO NETO"));
    // The row disappears after editing began, so only the save finds it missing.
    session_->connection().execute("DELETE FROM RESPONSAVEIS WHERE CODIGO = 7002");
    dialogs_.shown.clear();
    EXPECT_FALSE(window_->confirm());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_TRUE(dialogs_.lastText().starts_with("O Responsável não foi gravado.\r"))
        << dialogs_.lastText();
    // The refused save leaves the window changing, with the close button still cancelling and the
    // typed name kept.
    EXPECT_EQ(window_->controller().mode(), PersonsMode::Changing);
    EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(window_->nameField()->text(), QStringLiteral("HELIO NETO"));
    // Leaves the editing mode before the next step.
    window_->closeOrCancel();

    // An ordinary delete.
    session_->connection().execute(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, TIPO_RELAT) "
        "VALUES (1, 7003, 'IVO', 'X', 'VISTO')");
    // The search narrows the list to 7003, which is why the count shows 0 once it is deleted.
    window_->searchField()->setText(QStringLiteral("7003"));
    openFromList(1, 7003);
    window_->remove();
    EXPECT_EQ(dialogs_.lastText(), "Exclusão efetuada com Sucesso!");
    EXPECT_TRUE(window_->codeField()->text().isEmpty());
    EXPECT_FALSE(window_->removeButton()->isEnabled());
    EXPECT_EQ(window_->countLabel()->text(), QStringLiteral(".: 0 Registros encontrados."));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM RESPONSAVEIS WHERE CODIGO = 7003"), "0");
}

TEST_F(ResponsiblePersonsWindowTest,
       OpeningTakesInTheConfigurationSignatoriesOnceAndTellsAFailure) {
    {
        // Scoped so the edited ini is saved before the window loads it.
        IniFile ini = session_->ini().load();
        ini.setValue("TCERJ", "CONT_RESP", "JUCA CONTADOR");
        ini.setValue("TCERJ", "CONT_CARGO", "CONTADOR GERAL");
        ini.save();
    }
    openWindow();
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.lastText();
    // Opening turns CONT_RESP and CONT_CARGO into an ELABORADO/CONTADOR person, then drops the
    // TCERJ section, so a later open has nothing left to bring in.
    EXPECT_EQ(committed("SELECT TIPO_RELAT || '|' || TIPO_RESP FROM RESPONSAVEIS WHERE NOME = "
                        "'JUCA CONTADOR'"),
              "ELABORADO|CONTADOR");
    EXPECT_FALSE(session_->ini().load().hasSection("TCERJ"));
    window_.reset();

    // The configuration file cannot be read: told once, and the window still opens.
    openWindow([]() -> IniFile { throw std::runtime_error("arquivo ilegível"); });
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown.front().title, "Erro");
    EXPECT_NE(dialogs_.lastText().find("arquivo ilegível"), std::string::npos);
    EXPECT_EQ(window_->countLabel()->text(), countText());
    // Still exactly one JUCA row, so the second open added none.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM RESPONSAVEIS WHERE NOME = 'JUCA CONTADOR'"), "1");
}

TEST_F(ResponsiblePersonsWindowTest, TheMainWindowOpensItModally) {
    MainWindow main(desktop_);
    main.setStartupChecksOnShow(false);
    main.show();
    test::processEvents();
    QToolButton* command = main.commandBar()->command(QStringLiteral("Responsáveis"));
    ASSERT_TRUE(command && command->isEnabled());
    QString title;
    QString count;
    bool modal = false;
    // The modal window blocks click() until it closes. The timer fires inside that modal loop,
    // records the window's state and closes it, which lets click() return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<ResponsiblePersonsWindow*>(w);
            if (window && window->isVisible()) {
                title = window->windowTitle();
                count = window->countLabel()->text();
                modal = window->isModal();
                window->closeOrCancel();
            }
        }
    });
    poll.start(20);
    command->click();
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Cadastro de Responsáveis"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(count, countText());
}

} // namespace
} // namespace tcerj::gui
