// "Impressão dos Anexos" on a trial installation: opened from the main window, its lists and
// entity list, what a click on a row does (documents, the signature check, the reconciliation
// dialog, reports not available), and the reconciliation dialog with its account lookup.
#include "annexes/bank_reconciliation.h"
#include "app/signatures.h"
#include "common/file_io.h"
#include "db/connection.h"
#include "gui/annexes/account_lookup_dialog.h"
#include "gui/annexes/annex_window.h"
#include "gui/annexes/bank_annex_dialog.h"
#include "gui/registers/signature_definition_dialog.h"
#include "gui/report/report_preview.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"
#include "report/paint/report_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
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

namespace fs = std::filesystem;
using annexes::Deliberation;
using annexes::ReconciliationModel;

// What the recording hooks saw, in call order. signaturesAnswer is the reply the signature hook
// gives: true lets computed reports go on, and a test sets it to false to reach
// ClickOutcome::SignaturesFirst.
struct Recorded {
    std::vector<fs::path> documents;
    std::vector<std::pair<ReconciliationModel, AnnexSelection>> reconciliations;
    std::vector<int> signatureChecks;
    std::vector<annexes::PeriodField> focused;
    bool signaturesAnswer = true;
};

// Each test runs on the trial desktop with fresh recorded hooks and a new Recorded.
class AnnexWindowTest : public test::TrialDesktopTest<> {
protected:
    void SetUp() override {
        TrialDesktopTest::SetUp();
        // Removing the signature file and the working "rj" folder keeps signatures and document
        // copies from earlier tests out of this one. The document test needs "rj" absent so that
        // its first click makes the copy.
        fs::remove(session_->dataFolder() / kSignatureFile);
        fs::remove_all(session_->dataFolder() / "rj");
    }

    // Hooks that record instead of opening anything.
    AnnexWindowHooks recording() {
        // Hooks that store their arguments in recorded_ instead of focusing, asking, opening
        // dialogs or launching documents.
        AnnexWindowHooks hooks;
        // Records which period field the window would put the cursor on after a date problem.
        hooks.focusDate = [this](annexes::PeriodField f) { recorded_.focused.push_back(f); };
        // Records the entity asked about and answers with recorded_.signaturesAnswer.
        hooks.signaturesReady = [this](int entity) {
            recorded_.signatureChecks.push_back(entity);
            return recorded_.signaturesAnswer;
        };
        // Keeps the model and a copy of the selection, so later checks can read the period and
        // dataRef.
        hooks.openReconciliation = [this](ReconciliationModel m, const AnnexSelection& s) {
            recorded_.reconciliations.emplace_back(m, s);
        };
        // Answers true, as if the document opened, so document rows end as ClickOutcome::Document.
        hooks.openDocument = [this](const fs::path& file) {
            recorded_.documents.push_back(file);
            return true;
        };
        return hooks;
    }

    Recorded recorded_;
};

TEST_F(AnnexWindowTest, OpensFromTheMainWindowWithItsListsAndPeriod) {
    MainWindow main(desktop_);
    // Turns off the startup checks on show, so the only window that appears comes from the command
    // clicked below.
    main.setStartupChecksOnShow(false);
    main.show();
    QToolButton* command = main.commandBar()->command(QStringLiteral("Impressão dos Anexos"));
    ASSERT_NE(command, nullptr);
    command->click();
    // Lets the click's queued work run before main.child() is read.
    test::processEvents();
    // child() holds whatever window the main window shows now. The cast gives null if that window
    // is of another kind.
    auto* window = dynamic_cast<AnnexWindow*>(main.child());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anexos - Deliberação TCE-RJ Nº 200/96"));

    // The trial installation's period is the whole of 2018, and the 277/17 tab, at index 1, is the
    // one in front.
    EXPECT_EQ(window->startDate()->text(), QStringLiteral("01/01/2018"));
    EXPECT_EQ(window->endDate()->text(), QStringLiteral("31/12/2018"));
    EXPECT_EQ(window->tabs()->currentIndex(), 1);
    EXPECT_EQ(window->tabs()->tabText(0), QStringLiteral("Deliberação TCE-RJ Nº 200/96"));
    EXPECT_EQ(window->tabs()->tabText(1), QStringLiteral("Deliberação TCE-RJ Nº 277/17"));
    EXPECT_EQ(window->signaturesButton()->toolTip(),
              QStringLiteral("As definições de Assinaturas somente funcionarão em documentos que "
                             "não sejam do WORD."));
    // Row 30 of the 277/17 list is MODELO 25, the row the later tests click to reach the
    // reconciliation.
    auto* list277 = window->list(Deliberation::D277_17)->model();
    ASSERT_EQ(list277->rowCount(), 51);
    EXPECT_EQ(list277->index(30, 0).data().toString(), QStringLiteral("MODELO 25"));
    EXPECT_EQ(list277->index(30, 1).data().toString(), QStringLiteral("CONCILIAÇÃO BANCÁRIA"));
    EXPECT_EQ(window->list(Deliberation::D200_96)->model()->rowCount(), 29);
    // Item 0 is the consolidated entity, code 0, and it is the one chosen at opening.
    EXPECT_EQ(window->entityBox()->itemText(0), QStringLiteral("00 - CONSOLIDADO"));
    EXPECT_EQ(window->controller().entity(), 0);

    // Another command replaces it.
    main.openReconciliation();
    // Opening the reconciliation from the main window takes the child's place, so child() no
    // longer casts to AnnexWindow.
    test::processEvents();
    EXPECT_EQ(dynamic_cast<AnnexWindow*>(main.child()), nullptr);
}

TEST_F(AnnexWindowTest, AnEntityCodeOfThreeDigitsIsChosenAsItIs) {
    // UPDATE OR INSERT ... MATCHING makes the insert repeatable even if an earlier run left entity
    // 123 behind. The row is deleted at the end of the test.
    session_->connection().execute(
        "UPDATE OR INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (123, 'FUNDO CENTO E VINTE E "
        "TRES') MATCHING (EMPRESA)");
    AnnexWindow window(*session_, dialogs_, recording());
    QComboBox* box = window.entityBox();
    // An exact match on the text. findText gives -1 when nothing matches, hence the ASSERT. Codes
    // under 100 appear padded, as in "01 - ", but 123 stays as it is.
    const int item = box->findText(QStringLiteral("123 - FUNDO CENTO E VINTE E TRES"));
    ASSERT_GE(item, 0);
    box->setCurrentIndex(item);
    EXPECT_EQ(window.controller().entity(), 123);
    // Matching only the start "01 - " finds entity 1 whatever its name is.
    box->setCurrentIndex(box->findText(QStringLiteral("01 - "), Qt::MatchStartsWith));
    EXPECT_EQ(window.controller().entity(), 1);
    box->setCurrentIndex(0);
    EXPECT_EQ(window.controller().entity(), 0);

    // The check before a report asks about the entity chosen.
    box->setCurrentIndex(item);
    // Row 30 of 277/17 (MODELO 25) is a computed report, so the click asks about signatures for
    // the entity now chosen, 123.
    window.tabs()->setCurrentIndex(1);
    window.clickRow(Deliberation::D277_17, 30);
    EXPECT_EQ(recorded_.signatureChecks, std::vector<int>{123});
    session_->connection().execute("DELETE FROM TABEMPRESA WHERE EMPRESA = 123");
}

TEST_F(AnnexWindowTest, RowsDoTheirActions) {
    AnnexWindow window(*session_, dialogs_, recording());
    // position is the list row clicked; -1 stands for a click with no row.
    struct Case {
        Deliberation list;
        int position;
        ClickOutcome outcome;
        const char* message; // empty: none
    };
    // The order matters: the two reconciliation rows, 5 of 200/96 (Model 6) and then 30 of 277/17
    // (Model 25), come last, and the checks after the loop expect them in that order.
    const Case cases[] = {
        {Deliberation::D200_96, 3, ClickOutcome::Document, ""},
        {Deliberation::D200_96, 1, ClickOutcome::NotAvailable, "Relátorio Não Disponível!"},
        {Deliberation::D200_96, -1, ClickOutcome::NotAvailable, "Relátorio Não Disponível!"},
        {Deliberation::D277_17, -1, ClickOutcome::Nothing, ""},
        {Deliberation::D277_17, 31, ClickOutcome::Nothing, ""},
        {Deliberation::D277_17, 36, ClickOutcome::NotAvailable, "Relátorio Não Disponível!"},
        {Deliberation::D200_96, 5, ClickOutcome::Reconciliation, ""},
        {Deliberation::D277_17, 30, ClickOutcome::Reconciliation, ""},
    };
    for (const auto& c : cases) {
        // Names the failing row in the message when a case fails.
        SCOPED_TRACE(c.position);
        // Cleared on each pass so that each case counts only its own dialogs.
        dialogs_.shown.clear();
        EXPECT_EQ(window.clickRow(c.list, c.position), c.outcome);
        // Tests only the first character, so an empty message means no dialog is expected.
        if (*c.message) {
            ASSERT_EQ(dialogs_.shown.size(), 1u);
            EXPECT_EQ(dialogs_.lastText(), c.message);
            EXPECT_EQ(dialogs_.shown.back().title, "ATENÇÃO");
        } else {
            EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.lastText();
        }
    }
    // The computed reports that ran asked about the signatures; the others did not.
    EXPECT_EQ(recorded_.signatureChecks, (std::vector<int>{0, 0}));
    ASSERT_EQ(recorded_.reconciliations.size(), 2u);
    EXPECT_EQ(recorded_.reconciliations[0].first, ReconciliationModel::Model6);
    EXPECT_EQ(recorded_.reconciliations[1].first, ReconciliationModel::Model25);
    // The Model 25 selection comes from the window's end date: 31/12/2018 gives monthRef "12" and
    // a long Portuguese date at the end of dataRef.
    const AnnexSelection& selection = recorded_.reconciliations[1].second;
    EXPECT_EQ(selection.period.end, (Date{2018, 12, 31}));
    EXPECT_EQ(selection.period.monthRef, "12");
    EXPECT_TRUE(selection.dataRef.ends_with(", 31 de dezembro de 2018.")) << selection.dataRef;
    EXPECT_TRUE(fs::is_directory(session_->dataFolder() / "XLS"));

    // The marks: the 200/96 rows up to ANEXO IX that ran.
    const auto mark = [&](Deliberation list, int row) {
        return window.listModel(list)->index(row, 0).data(Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(mark(Deliberation::D200_96, 3), QStringLiteral("Aberto"));
    EXPECT_EQ(mark(Deliberation::D200_96, 5), QStringLiteral("Aberto"));
    EXPECT_EQ(mark(Deliberation::D200_96, 0), QStringLiteral("Ainda não aberto"));
    // Row 30 of 277/17 was clicked above, yet it stays unmarked.
    EXPECT_EQ(mark(Deliberation::D277_17, 30), QStringLiteral("Ainda não aberto"));

    // Signatures to be defined first: no dialog.
    recorded_.signaturesAnswer = false;
    // With a false answer the click stops before any dialog, so the count of reconciliations stays
    // at 2.
    EXPECT_EQ(window.clickRow(Deliberation::D277_17, 30), ClickOutcome::SignaturesFirst);
    EXPECT_EQ(recorded_.reconciliations.size(), 2u);
}

TEST_F(AnnexWindowTest, DatesAreCheckedFirst) {
    // controller().click takes the two dates as text, so an invalid date can be passed that the
    // date widgets themselves might not accept.
    AnnexWindow window(*session_, dialogs_, recording());
    struct Case {
        const char* start;
        const char* end;
        const char* message;
        annexes::PeriodField field;
    };
    // A blank mask "  /  /    " counts as a missing start, just as an empty text counts as a
    // missing end. An impossible day such as 31/02 is named in the message.
    const Case cases[] = {
        {"  /  /    ", "31/12/2018", "Escolha a Referência Inicial!", annexes::PeriodField::Start},
        {"01/01/2018", "", "Escolha a Referência Final!", annexes::PeriodField::End},
        {"31/02/2018", "31/12/2018",
         "A Data Inicial \"31/02/2018\" não é uma data válida. Informe-a como dd/mm/aaaa.",
         annexes::PeriodField::Start},
    };
    for (const auto& c : cases) {
        dialogs_.shown.clear();
        recorded_.focused.clear();
        // Every case ends as DateProblem and focuses exactly one field. After the loop the checks
        // show that no signature check and no reconciliation ran, so the dates are checked before
        // both.
        EXPECT_EQ(window.controller().click(Deliberation::D277_17, 30, c.start, c.end),
                  ClickOutcome::DateProblem);
        EXPECT_EQ(dialogs_.lastText(), c.message);
        EXPECT_EQ(recorded_.focused, std::vector<annexes::PeriodField>{c.field});
    }
    EXPECT_TRUE(recorded_.signatureChecks.empty());
    EXPECT_TRUE(recorded_.reconciliations.empty());
}

TEST_F(AnnexWindowTest, DocumentsOpenTheWorkingCopyMadeOnce) {
    AnnexWindow window(*session_, dialogs_, recording());
    // The working copy lives in the data folder's "rj", and its master lives in the definitions
    // folder's "rj".
    const fs::path working = session_->dataFolder() / "rj" / "Modelo.04.doc";
    const fs::path master = session_->definitionsFolder() / "rj" / "Modelo.04.doc";
    ASSERT_TRUE(fs::exists(master)); // the trial installation ships the templates

    EXPECT_EQ(window.clickRow(Deliberation::D200_96, 3), ClickOutcome::Document);
    ASSERT_EQ(recorded_.documents, std::vector<fs::path>{working});
    // The first click makes the working copy as a byte-for-byte copy of the master and opens the
    // copy, not the master.
    EXPECT_EQ(readFileBytes(working), readFileBytes(master));

    // The user's edit must survive a second click, so the copy is made only while it is absent.
    writeFileAtomically(working, "editado pelo usuário");
    EXPECT_EQ(window.clickRow(Deliberation::D200_96, 3), ClickOutcome::Document);
    EXPECT_EQ(recorded_.documents.size(), 2u);
    EXPECT_EQ(readFileBytes(working), "editado pelo usuário");

    // A master that is not there.
    const fs::path master7 = session_->definitionsFolder() / "rj" / "Modelo.07.doc";
    // The master's bytes are kept, so the file can be put back at the end for the tests that
    // follow.
    const std::string kept = readFileBytes(master7);
    fs::remove(master7);
    // Row 6 is Modelo.07.doc. With no working copy and no master, the click shows the message
    // asking for an update, and nothing is opened.
    EXPECT_EQ(window.clickRow(Deliberation::D200_96, 6), ClickOutcome::DocumentProblem);
    EXPECT_EQ(dialogs_.lastText(), "Arquivo Não encontrado, Efetue uma Atualização do Módulo: "
                                   "\"ZEPH - Auxiliares (Tabdef)\"!");
    EXPECT_EQ(recorded_.documents.size(), 2u);
    writeFileAtomically(master7, kept);
}

TEST_F(AnnexWindowTest, EnterOnARowDoesWhatAClickDoes) {
    AnnexWindow window(*session_, dialogs_, recording());
    QTableView* view = window.list(Deliberation::D200_96);
    // Selects row 3 and presses Return on the view.
    view->setCurrentIndex(view->model()->index(3, 0)); // MODELO 4: a document
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the event at once, so the hook has already run when the next line reads
    // it.
    QApplication::sendEvent(view, &enter);
    ASSERT_EQ(recorded_.documents.size(), 1u);
    EXPECT_EQ(recorded_.documents.front().filename(), "Modelo.04.doc");
}

TEST_F(AnnexWindowTest, Modelo25GoesThroughTheSignatureCheckToItsDialog) {
    // No hooks: the real signature check and the real dialogs run.
    AnnexWindow window(*session_, dialogs_);

    // No signatures, and the user defines them now: the signature dialog, no annex dialog.
    dialogs_.answer = true;
    int signatureDialogs = 0;
    int annexDialogs = 0;
    QString annexTitle;
    QString annexCaption;
    // The dialogs open inside clickRow. A timer therefore looks every 20 ms for visible top-level
    // dialogs, records each one and closes it, or clicks its back button. The counts are read
    // after clickRow returns.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* signatures = dynamic_cast<SignatureDefinitionDialog*>(w)) {
                ++signatureDialogs;
                signatures->close();
            } else if (auto* annex = dynamic_cast<BankAnnexDialog*>(w)) {
                ++annexDialogs;
                annexTitle = annex->titleLabel()->text();
                annexCaption = annex->windowTitle();
                annex->backButton()->click();
            }
        }
    });
    poll.start(20);
    EXPECT_EQ(window.clickRow(Deliberation::D277_17, 30), ClickOutcome::SignaturesFirst);
    EXPECT_EQ(signatureDialogs, 1);
    EXPECT_EQ(annexDialogs, 0);
    // The only yes/no question asked was the one about signatures.
    ASSERT_EQ(dialogs_.asked.size(), 1u);

    // "Não": printed without signatures, so the dialog opens.
    dialogs_.answer = false;
    EXPECT_EQ(window.clickRow(Deliberation::D277_17, 30), ClickOutcome::Reconciliation);
    poll.stop();
    EXPECT_EQ(annexDialogs, 1);
    EXPECT_EQ(annexTitle, QStringLiteral("CONCILIAÇÃO BANCÁRIA  (Modelo 25)"));
    EXPECT_EQ(annexCaption, QStringLiteral("TCE - RJ"));
}

// A bank annex dialog for the first quarter of 2018 under entity 0. dataRef is only a placeholder.
class BankAnnexDialogTest : public test::TrialDesktopTest<> {
protected:
    void SetUp() override {
        TrialDesktopTest::SetUp();
        selection_.entity = 0;
        selection_.period = {Date{2018, 1, 1}, Date{2018, 3, 31}, "03"};
        selection_.fiscalYear = "2018";
        selection_.dataRef = "x";
        // Clears the shared lookup memory, so an account remembered in an earlier test does not
        // preselect a row.
        accountLookupMemory() = {};
    }

    // lookup records the request and answers with lookupAnswer_, where empty means cancelled. show
    // lays the report out and counts its pages instead of opening a preview.
    BankAnnexHooks recording() {
        BankAnnexHooks hooks;
        hooks.lookup = [this](const AccountLookupRequest& request) {
            lookups_.push_back(request);
            return lookupAnswer_;
        };
        hooks.signaturesReady = [this](int entity) {
            signatureChecks_.push_back(entity);
            return true;
        };
        hooks.show = [this](annexes::BankAnnex& annex) {
            // pages_ stays 0 when show never runs.
            pages_ = static_cast<int>(report::layoutReport(annex.report, annex.table).size());
        };
        return hooks;
    }

    // The first account of entity 1 in account order.
    annexes::BankAccountRow firstAccount() {
        annexes::AccountSearch search;
        search.entity = "1";
        auto rows = annexes::searchAccounts(session_->connection(), search);
        EXPECT_FALSE(rows.empty());
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a.conta < b.conta; });
        return rows.front();
    }

    AnnexSelection selection_;
    std::vector<AccountLookupRequest> lookups_;
    std::optional<annexes::BankAccountRow> lookupAnswer_;
    std::vector<int> signatureChecks_;
    int pages_ = 0;
};

TEST_F(BankAnnexDialogTest, OkChecksTheAccountAndTheDate) {
    BankAnnexDialog dialog(*session_, dialogs_, ReconciliationModel::Model6, selection_,
                           recording());
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("CONCILIAÇÃO BANCÁRIA  (Modelo 6)"));
    // The date proposed is the end of the selection period, 31/03/2018.
    EXPECT_EQ(dialog.dateField()->text(), QStringLiteral("31/03/2018"));

    EXPECT_EQ(dialog.confirm(), BankAnnexOutcome::AccountMissing);
    EXPECT_EQ(dialogs_.lastText(), "Conta precisa ser Informada. Pesquise uma Conta!");

    // Typed but never taken: still no account.
    dialog.accountField()->setText(QStringLiteral("no such"));
    EXPECT_EQ(dialog.confirm(), BankAnnexOutcome::AccountMissing);

    auto& controller = dialog.controller();
    // With all accounts chosen, no account code is needed, so the blank date is the problem
    // reported.
    EXPECT_EQ(controller.confirm("", "  /  /    ", true), BankAnnexOutcome::DateMissing);
    EXPECT_EQ(dialogs_.lastText(), "Data precisa ser Informada.");

    // All accounts of the consolidated entity 0: there are none.
    dialog.accountField()->clear();
    dialog.allAccountsBox()->setChecked(true);
    EXPECT_EQ(dialog.confirm(), BankAnnexOutcome::NoAccount);
    EXPECT_EQ(dialogs_.lastText(), "Nenhuma Conta Encontrada para Essa Entidade!");
    EXPECT_EQ(pages_, 0);
}

TEST_F(BankAnnexDialogTest, LeavingTheAccountTakesItOrOpensTheLookup) {
    const auto account = firstAccount();
    BankAnnexDialog dialog(*session_, dialogs_, ReconciliationModel::Model25, selection_,
                           recording());

    // Exactly one account with the code: taken with its number and entity.
    dialog.accountField()->setText(QString::fromStdString(account.conta));
    dialog.leaveAccount();
    EXPECT_TRUE(lookups_.empty());
    EXPECT_EQ(dialog.numberField()->text().toStdString(), account.contac);
    EXPECT_EQ(dialog.entityLabel()->text(), QStringLiteral("Cód. Entidade: 1"));

    // No account with the code: the lookup with the typed texts; cancelled, nothing changes.
    dialog.accountField()->setText(QStringLiteral("1"));
    dialog.leaveAccount();
    ASSERT_EQ(lookups_.size(), 1u);
    EXPECT_EQ(lookups_[0].conta, "1");
    EXPECT_EQ(lookups_[0].contac, account.contac);
    EXPECT_EQ(dialog.accountField()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.entityLabel()->text(), QStringLiteral("Cód. Entidade: 1"));

    // Answered: the row's account, number and entity.
    lookupAnswer_ = account;
    // Leaving the number field with no match also opens the lookup. Its answer fills both fields
    // from the row.
    dialog.numberField()->setText(QStringLiteral("nenhum"));
    dialog.leaveNumber();
    ASSERT_EQ(lookups_.size(), 2u);
    EXPECT_EQ(lookups_[1].contac, "nenhum");
    EXPECT_EQ(dialog.accountField()->text().toStdString(), account.conta);
    EXPECT_EQ(dialog.numberField()->text().toStdString(), account.contac);

    // "&OK": the account's annex under its own entity, shown; the dialog stays.
    EXPECT_EQ(dialog.confirm(), BankAnnexOutcome::Shown);
    // The signature check asks about the account's entity, and the single-account report lays out
    // on one page.
    EXPECT_EQ(signatureChecks_, std::vector<int>{1}); // the window's entity was 0
    const auto& annex = dialog.controller().lastAnnex();
    ASSERT_TRUE(annex.has_value());
    ASSERT_EQ(annex->accounts.size(), 1u);
    EXPECT_EQ(annex->accounts[0].conta, account.conta);
    EXPECT_EQ(annex->report.title, "CONCILIAÇÃO BANCÁRIA  (Modelo 25)");
    EXPECT_EQ(pages_, 1);
}

TEST_F(BankAnnexDialogTest, TheLookupSearchesAtOnceAndRemembersTheAccount) {
    const auto account = firstAccount();
    // The memory holds an entity filter "1" and a last account, so the dialog opens with a search
    // already run and that account as the current row.
    AccountLookupMemory memory{"1", account.conta};
    AccountLookupDialog lookup(session_->connection(), memory);
    ASSERT_GT(lookup.model()->rowCount(), 1);
    for (const auto& row : lookup.model()->rows())
        EXPECT_EQ(std::to_string(row.empresa).front(), '1');
    ASSERT_TRUE(lookup.current().has_value());
    EXPECT_EQ(lookup.current()->conta, account.conta);
    EXPECT_EQ(lookup.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("CONTA COMPLETA"));

    // Filtering by the full number leaves one row. Accepting it stores its account as the last
    // one.
    lookup.numberFilter()->setText(QString::fromStdString(account.contac));
    lookup.search();
    ASSERT_EQ(lookup.model()->rowCount(), 1);
    lookup.accept();
    EXPECT_EQ(lookup.result(), QDialog::Accepted);
    EXPECT_EQ(memory.lastAccount, account.conta);

    // Amounts as pt-BR money.
    lookup.numberFilter()->clear();
    lookup.search();
    // With the filter cleared, the balance column of the first row shows a decimal comma.
    const QString saldo = lookup.model()->index(0, BankAccountModel::Saldo).data().toString();
    EXPECT_TRUE(saldo.contains(QLatin1Char(','))) << saldo.toStdString();
}

TEST_F(BankAnnexDialogTest, AllAccountsOpenInTheReportPreview) {
    selection_.entity = 1;
    // No hooks: confirm opens the real report preview, which the timer reads and closes.
    BankAnnexDialog dialog(*session_, dialogs_, ReconciliationModel::Model6, selection_);
    dialog.allAccountsBox()->setChecked(true);
    // Starts at -1, so a preview that never appears fails the final check against at least 2
    // accounts.
    int previewPages = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = dynamic_cast<report::ReportPreviewDialog*>(w);
                preview && preview->isVisible()) {
                previewPages = preview->pageCount();
                preview->close();
            }
    });
    poll.start(20);
    EXPECT_EQ(dialog.confirm(), BankAnnexOutcome::Shown);
    poll.stop();
    const auto& annex = dialog.controller().lastAnnex();
    ASSERT_TRUE(annex.has_value());
    ASSERT_GE(annex->accounts.size(), 2u);
    for (const auto& account : annex->accounts)
        EXPECT_EQ(account.entity, 1);
    // One page per account, at least.
    EXPECT_GE(previewPages, static_cast<int>(annex->accounts.size()));
}

} // namespace
} // namespace tcerj::gui
