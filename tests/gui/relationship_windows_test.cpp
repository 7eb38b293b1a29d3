// The "Relacionamento" windows over a trial installation: each opens from its command, saves
// only what the user changed, says which rows another workstation changed meanwhile, keeps
// typed codes through the chart's filters, and asks before a window with edits is replaced.
#include "db/connection.h"
#include "db/result_set.h"
#include "gui/relations/chart_relationship_form.h"
#include "gui/relations/lookup_tree_dialog.h"
#include "gui/relations/relationship_windows.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"
#include "relations/chart_exchange.h"
#include "relations/chart_relationship.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using relations::CellState;

class RelationshipWindows : public test::TrialDesktopTest<> {
protected:
    // Only forwards to the base setup; session_, dialogs_, desktop_ and install_, used throughout,
    // are not declared in this class.
    void SetUp() override { TrialDesktopTest::SetUp(); }

    // Another workstation's connection to the same database.
    db::Connection otherWorkstation() {
        // The parameters come from the session's own ini and the database file of its fiscal year,
        // so both connections reach the same data; only the "B" argument sets this one apart.
        return db::Connection::open(
            connectionParams(session_->ini(), "B", databaseFileName(session_->fiscalYear())));
    }
    // A value as another workstation reads it (what was committed).
    std::string committed(const std::string& sql, const db::Params& params) {
        // A new connection on each call, dropped on return, so a read made after a save reflects
        // the data as it stands at that moment rather than anything the form holds.
        auto other = otherWorkstation();
        auto rs = other.query(sql, params);
        // Only the first column of the first row is read, trimmed; an empty optional becomes "",
        // and no row at all gives the "<nenhuma linha>" marker, so an assertion can tell a missing
        // row from an empty value.
        return rs.next() ? rs.textTrimmed(0).value_or("") : "<nenhuma linha>";
    }
};

// Scans rows from the top and returns the first whose cell in the given column has the given
// state, or nullopt; tests use it to find a row in a known state without fixing its index.
std::optional<std::size_t> firstRow(const relations::CodeRelationship& r, std::size_t column,
                                    CellState state) {
    for (std::size_t row = 0; row < r.rowCount(); ++row)
        if (r.state(row, column) == state)
            return row;
    return std::nullopt;
}

// Returns a pointer into chart.rows() for the first row with the given tipo, valid only while that
// table lives; nullptr when no row has that tipo.
const relations::CourtCode* firstCourtAccount(const relations::CourtTable& chart,
                                              const std::string& tipo) {
    for (const auto& row : chart.rows())
        if (row.tipo == tipo)
            return &row;
    return nullptr;
}

TEST_F(RelationshipWindows, ChartPicksWithF2KeepsEditsThroughFiltersAndSavesOnlyThem) {
    std::unique_ptr<ChartRelationshipForm> form(ChartRelationshipForm::open(*session_, dialogs_));
    ASSERT_TRUE(form);
    // With delete-on-close left on, close() would delete a widget the unique_ptr still owns and
    // deletes again at scope end.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    test::processEvents();
    auto& chart = form->chart();
    const std::size_t code = relations::ChartRelationship::kCode;
    // A Missing cell is an account with no court code yet, so a successful pick is visible as a
    // change from "".
    const auto row = firstRow(chart, code, CellState::Missing);
    ASSERT_TRUE(row) << "the trial chart has an account without a court code";
    const auto* analytic = firstCourtAccount(chart.chart(), "1");
    const auto* synthetic = firstCourtAccount(chart.chart(), "0");
    ASSERT_TRUE(analytic && synthetic);

    // A synthetic court account is refused; an analytic one is taken.
    form->selectRow(*row);
    // courtCodeAnswer is what the recorded pick dialog hands back; a tipo "0" account is answered
    // first, so the refusal message and the still empty code can both be checked.
    dialogs_.courtCodeAnswer = *synthetic;
    form->pickForCurrentRow();
    EXPECT_EQ(dialogs_.lastText(), "CONTAS do Tipo \"0\" não podem Receber Lançamento.!");
    EXPECT_EQ(chart.code(*row), "");
    dialogs_.courtCodeAnswer = *analytic;
    form->pickForCurrentRow();
    ASSERT_EQ(chart.code(*row), analytic->codigo);
    // The pick request carries a heading made of the row's balco and title joined by " - ".
    EXPECT_EQ(dialogs_.courtPicks.back().heading,
              QString::fromStdString(chart.balco(*row) + " - " + chart.title(*row)));

    // Every box and the search filter in memory: the edit is still there afterwards.
    form->unrelatedOnlyBox()->setChecked(true);
    // The edit lives in chart(), not in the view: a search that matches nothing empties the view,
    // yet after both filters are cleared the code is unchanged.
    form->searchBox()->setText(QStringLiteral("ZZZ-NADA"));
    EXPECT_EQ(form->view()->rowCount(), 0);
    form->searchBox()->clear();
    form->unrelatedOnlyBox()->setChecked(false);
    EXPECT_EQ(chart.code(*row), analytic->codigo);

    // Read before saving; it is the key used to look up the committed code through the other
    // connection.
    const std::string balco = chart.balco(*row);
    ASSERT_TRUE(form->save());
    EXPECT_EQ(dialogs_.lastText(), "Alteração Salva Com Sucesso!");
    EXPECT_EQ(committed("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = ?", {balco}),
              analytic->codigo);
    // Save left nothing pending, so close succeeds without a save question, which the empty
    // saveQuestions confirms.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs_.saveQuestions.empty());
}

TEST_F(RelationshipWindows, AnEntityChangedElsewhereIsReportedAndNotOverwritten) {
    std::unique_ptr<RelationshipForm> form(openEntityRelationship(*session_, dialogs_));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    test::processEvents();
    auto& entities = form->relationship();
    ASSERT_GT(entities.rowCount(), 0u);
    // Column 0 holds the company key as text; it is converted with stoll for the integer SQL
    // parameter.
    const std::string empresa = entities.text(0, 0);
    ASSERT_TRUE(entities.setText(0, 2, "4321"));
    // Column 2 takes digits only: "12a" is refused, so the cell keeps "4321", as checked again
    // after the failed save.
    EXPECT_FALSE(entities.setText(0, 2, "12a"));

    {
        // The scope ends this connection before the form saves; the update touches the same row
        // the form edited, so the save meets a row changed since it was read.
        auto other = otherWorkstation();
        other.execute("UPDATE TABEMPRESA SET CODAUDESP = 777 WHERE EMPRESA = ?",
                      {std::stoll(empresa)});
    }
    // Save fails, and its message counts the conflicting row instead of reporting success.
    EXPECT_FALSE(form->save());
    EXPECT_EQ(dialogs_.lastText().find("Sucesso"), std::string::npos) << dialogs_.lastText();
    EXPECT_NE(dialogs_.lastText().find("1 linha com problema"), std::string::npos)
        << dialogs_.lastText();
    // The other workstation's 777 is still the committed value, so the form did not overwrite it.
    EXPECT_EQ(
        committed("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?", {std::stoll(empresa)}),
        "777");
    EXPECT_EQ(entities.text(0, 2), "4321") << "the edit stays pending";

    // The refused edit is still pending, so close asks exactly once; Discard lets it close.
    dialogs_.saveChoice = PendingEditsChoice::Discard;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs_.saveQuestions.size(), 1u);
}

TEST_F(RelationshipWindows, UnitCheckPrintsTheProblemsOrSaysThereAreNone) {
    int previews = 0;
    std::size_t rows = 0;
    // The preview callback replaces a real preview window: it counts calls, keeps the row count of
    // the table it receives and checks the report title.
    std::unique_ptr<RelationshipForm> form(openBudgetUnitRelationship(
        *session_, dialogs_, [&](QWidget*, report::Report r, report::Table t) {
            ++previews;
            rows = t.rowCount();
            EXPECT_EQ(r.title, "RELAÇÃO DE PROBLEMAS ENCONTRADOS");
        }));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // findChild only proves the form has a button; the verify button is found by its caption
    // prefix, and if several match the last one wins.
    auto* check = form->findChild<QPushButton*>();
    QPushButton* verify = nullptr;
    for (auto* button : form->findChildren<QPushButton*>())
        if (button->text().startsWith(QStringLiteral("Verificar")))
            verify = button;
    ASSERT_TRUE(check && verify);
    verify->click();
    // The trial data may or may not contain problems, so both outcomes pass: no preview must come
    // with the "none found" message, and a preview must list at least one row.
    if (previews == 0)
        EXPECT_EQ(dialogs_.lastText(),
                  "Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!");
    else
        EXPECT_GT(rows, 0u);
}

TEST_F(RelationshipWindows, CommandsOpenTheWindowsAndAReplacedWindowWithEditsAsksFirst) {
    MainWindow window(desktop_);
    // Startup checks are turned off so showing the window runs none of them before the commands
    // are driven.
    window.setStartupChecksOnShow(false);
    window.show();
    test::processEvents();
    window.openEntityRelationship();
    auto* entities = qobject_cast<RelationshipForm*>(window.child());
    ASSERT_TRUE(entities);
    // One edit is enough for the entity window to count as having pending changes.
    ASSERT_TRUE(entities->relationship().setText(0, 2, "99"));

    // Cancel leaves the current child in place, edits and all, after exactly one save question.
    dialogs_.saveChoice = PendingEditsChoice::Cancel;
    window.openSourceRelationship();
    EXPECT_EQ(window.child(), entities) << "Cancelar keeps the window with its edits";
    EXPECT_EQ(dialogs_.saveQuestions.size(), 1u);

    dialogs_.saveChoice = PendingEditsChoice::Discard;
    // With Discard the entity window is replaced; events are processed before child() is read
    // again.
    window.openSourceRelationship();
    test::processEvents();
    auto* sources = qobject_cast<RelationshipForm*>(window.child());
    ASSERT_TRUE(sources);
    EXPECT_EQ(sources->windowTitle(), QStringLiteral("(ZEPH - SIGFIS)"));

    // These windows have no edits, so opening each from the command bar replaces the previous one
    // without asking.
    for (const char* caption : {"Plano de Contas", "Unidades Orçamentárias"}) {
        window.commandBar()->command(QString::fromUtf8(caption))->click();
        test::processEvents();
        EXPECT_TRUE(qobject_cast<RelationshipForm*>(window.child())) << caption;
    }
}

TEST_F(RelationshipWindows, TreeLookupsReturnTheCodeChosenAndAGroupStandsForItsFirstCode) {
    LookupTreeDialog links(LookupKind::ResourceLink, session_->connection());
    // The option is unticked before the first search; what it changes is not checked here.
    links.setOptionTicked(false);
    links.search();
    ASSERT_FALSE(links.tree().empty()) << "the trial data has resource links";
    // Until a node is selected nothing is chosen and confirming is refused.
    EXPECT_FALSE(links.canConfirm());
    // Node 0 is the first group: selecting a group chooses the key of its first code.
    links.selectNode(0);
    ASSERT_TRUE(links.chosen());
    EXPECT_EQ(*links.chosen(), links.tree().groups()[0].codes[0].key);
    EXPECT_TRUE(links.canConfirm());

    // A search containing an apostrophe and accents that matches nothing empties the tree and also
    // clears the earlier choice.
    links.setSearchText(QStringLiteral("D'ÁGUA QUE NÃO EXISTE"));
    links.search();
    EXPECT_TRUE(links.tree().empty());
    EXPECT_FALSE(links.chosen()) << "nothing shown, nothing chosen";
    EXPECT_FALSE(links.canConfirm());

    const auto ini = install_->folder() / "corfoco-teste.ini";
    {
        // Scoped so the first dialog is gone before the second reads the same ini; the unticked
        // state must persist even though the first dialog was rejected.
        LookupTreeDialog centres(LookupKind::CostCentre, session_->connection(), ini);
        EXPECT_TRUE(centres.optionTicked()) << "no file: ticked as designed";
        centres.setOptionTicked(false);
        centres.reject();
    }
    LookupTreeDialog again(LookupKind::CostCentre, session_->connection(), ini);
    EXPECT_FALSE(again.optionTicked());
}

} // namespace
} // namespace tcerj::gui

namespace tcerj::gui {
namespace {

TEST_F(RelationshipWindows, ChartExportAndImportWorkOnTheRowsShown) {
    std::unique_ptr<ChartRelationshipForm> form(ChartRelationshipForm::open(*session_, dialogs_));
    ASSERT_TRUE(form);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    auto& chart = form->chart();
    const std::size_t code = relations::ChartRelationship::kCode;
    // A Plain code cell is an account that is already related, so there is a value to export and
    // compare.
    const auto related = firstRow(chart, code, CellState::Plain);
    ASSERT_TRUE(related) << "the trial chart has related accounts";
    const std::string balco = chart.balco(*related);
    const std::string value = chart.code(*related);

    // Only the account searched for is shown, so only it is written.
    form->searchBox()->setText(QString::fromStdString(balco));
    const auto file = install_->folder() / "plano-exportado.xml";
    // saveAnswer is the path the recorded save dialog returns to exportRelationship.
    dialogs_.saveAnswer = QString::fromStdString(file.string());
    form->exportRelationship();
    EXPECT_NE(dialogs_.lastText().find("Salvo com Sucesso!"), std::string::npos);
    // Each exported row's balco must start with the searched one; with the search on, nothing else
    // is written.
    const auto rows = relations::readExchangeFile(file);
    for (const auto& row : rows)
        EXPECT_EQ(row.balco.substr(0, balco.size()), balco);
    // Checked after the loop because an empty file would pass the loop without checking anything.
    ASSERT_FALSE(rows.empty());

    // The code cleared and imported back, with the search still on: the import fills it.
    ASSERT_TRUE(chart.setText(*related, code, ""));
    dialogs_.fileAnswer = QString::fromStdString(file.string());
    form->importRelationship();
    EXPECT_NE(dialogs_.lastText().find("Operação Concluída com Sucesso!"), std::string::npos);
    EXPECT_EQ(chart.code(*related), value);
    EXPECT_FALSE(chart.hasChanges()) << "the imported code is the one the row had";
}

TEST(CourtCodePickDialog, SearchesChoosesAndRefusesSyntheticAccounts) {
    // Rows are codigo, title and tipo; the first one is tipo "0" and the other two are tipo "1".
    const std::vector<relations::CourtCode> rows = {
        {"1.1.0.0.0.00.00", "ATIVO CIRCULANTE", "0"},
        {"1.1.1.1.1.01.00", "CAIXA", "1"},
        {"1.1.1.1.1.02.00", "BANCOS CONTA MOVIMENTO", "1"},
    };
    test::RecordingDialogs dialogs;
    CourtPickRequest request;
    // The request holds a pointer to the local vector, which has to outlive the dialog.
    request.rows = &rows;
    request.chartOfAccounts = true;
    CourtCodePickDialog dialog(request, dialogs);
    EXPECT_EQ(dialog.shownCount(), 3);
    // Row 0 is the tipo "0" account: choose shows the refusal and leaves nothing chosen.
    dialog.selectShown(0);
    dialog.choose();
    EXPECT_EQ(dialogs.lastText(), "CONTAS do Tipo \"0\" não podem Receber Lançamento.!");
    EXPECT_FALSE(dialog.chosen());

    // "bancos" finds the upper-case title, so the title search ignores case.
    dialog.setSearch(QStringLiteral("bancos"));
    EXPECT_EQ(dialog.shownCount(), 1);
    // "111110" matches two rows because codes are compared without dots: "1.1.1.1.1.01.00" reads
    // "111110100", while "1.1.0.0.0.00.00" reads "110000000" and does not match.
    dialog.setSearch(QStringLiteral("111110"));
    EXPECT_EQ(dialog.shownCount(), 2);
    // With the search cleared, analytic-only hides the tipo "0" row, so shown row 1 is the second
    // analytic account, the BANCOS one.
    dialog.setAnalyticOnly(true);
    dialog.setSearch(QString());
    EXPECT_EQ(dialog.shownCount(), 2);
    dialog.selectShown(1);
    dialog.choose();
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(dialog.chosen()->codigo, "1.1.1.1.1.02.00");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace tcerj::gui

namespace tcerj::gui {
namespace {

TEST_F(RelationshipWindows, WithNothingRelatedTheStandardModelIsOfferedAndSaved) {
    // Every code is cleared through the other connection before opening, so the chart has nothing
    // related.
    otherWorkstation().execute("UPDATE CONPLA_TCE SET CODIGO_TCE = NULL");
    std::unique_ptr<ChartRelationshipForm> form(ChartRelationshipForm::open(*session_, dialogs_));
    ASSERT_TRUE(form);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // The recorded question is answered yes; the text shows the two lines of the prompt are joined
    // by "\r".
    dialogs_.answer = true;
    form->offerStandardModel();
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].text,
              "Plano de Contas não Parametrizado\rDeseja parametrizar pelo nosso modelo?");
    EXPECT_EQ(dialogs_.lastText(), "Alteração Salva Com Sucesso!");
    EXPECT_FALSE(form->chart().hasChanges());
    // COUNT comes back as text, so any result other than "0" means the standard model's codes were
    // committed.
    EXPECT_NE(committed("SELECT COUNT(*) FROM CONPLA_TCE WHERE CODIGO_TCE IS NOT NULL", {}), "0");
}

TEST_F(RelationshipWindows, TheAutomaticRelationshipAsksBeforeDroppingEditsThenClosesTheWindow) {
    // Codes are cleared first so the row found below is Missing and the standard model is offered
    // on opening.
    otherWorkstation().execute("UPDATE CONPLA_TCE SET CODIGO_TCE = NULL");
    std::unique_ptr<ChartRelationshipForm> form(ChartRelationshipForm::open(*session_, dialogs_));
    ASSERT_TRUE(form);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    test::processEvents();
    auto& chart = form->chart();
    const auto row = firstRow(chart, relations::ChartRelationship::kCode, CellState::Missing);
    ASSERT_TRUE(row);
    ASSERT_TRUE(chart.setText(*row, relations::ChartRelationship::kCode, "9.9"));

    // Answering no to the discard question must leave the window open and the "9.9" edit in place.
    dialogs_.answer = false;
    const auto asked = dialogs_.asked.size(); // the standard model was offered on opening
    form->relateAutomatically();
    ASSERT_EQ(dialogs_.asked.size(), asked + 1);
    EXPECT_NE(dialogs_.asked.back().text.find("serão descartadas"), std::string::npos);
    EXPECT_TRUE(form->isVisible()) << "answered no: nothing done";
    EXPECT_EQ(chart.code(*row), "9.9");

    // Answering yes relates the accounts, reports success and hides the window; the edits were
    // given up, so closing asks nothing.
    dialogs_.answer = true;
    form->relateAutomatically();
    EXPECT_EQ(dialogs_.lastText(),
              "Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs_.saveQuestions.empty()) << "the edits were given up when asked";
}

} // namespace
} // namespace tcerj::gui
