// The bank reconciliation window over a trial installation (ledger locked up to March): each
// test works on its own months. Generating after the question, edit mode of one tab,
// renumbering with the regularisations following, a colliding number refused by name, linking
// an orphan, the bank-account filter and title sort in memory, deleting a month, and the main
// window's command.
#include "db/connection.h"
#include "db/result_set.h"
#include "gui/registers/reconciliation_window.h"
#include "gui/relations/relationship_form.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/main_window.h"
#include "gui_test_support.h"
#include "registers/reconciliation_rules.h"
#include "registers/reconciliation_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

namespace texts = registers::texts;
using Rows = ReconciliationRowsModel;
using Regs = RegularisationRowsModel;

// Recorded dialogs that also look at the window while a message box would be up: the user
// sees the grids behind it.
struct WatchingDialogs : test::RecordingDialogs {
    // Runs before the message is recorded, so a test can inspect the grids at the moment a message
    // box would be up.
    std::function<void()> onShow;
    void show(const UserMessage& message) override {
        if (onShow)
            onShow();
        RecordingDialogs::show(message);
    }
};

// SetUp opens and shows the window over the trial session, then settles events before each test.
class ReconciliationWindowTest : public test::TrialDesktopTest<WatchingDialogs> {
protected:
    void SetUp() override {
        TrialDesktopTest::SetUp();
        window_.reset(ReconciliationWindow::open(*session_, dialogs_));
        // The fixture's unique_ptr owns the window. With delete-on-close left on, closing would
        // delete it and the pointer would delete it again.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        test::processEvents();
    }
    void TearDown() override {
        // A test that fails while in edit mode would otherwise destroy the window with its edits
        // pending; closeOrCancel leaves that mode first.
        if (window_ && window_->controller().mode() != RegisterMode::View)
            window_->closeOrCancel();
        window_.reset();
    }

    // Months are 1-based and the box is 0-based: month 5 is index 4. setCurrentIndex does not emit
    // activated in Qt, so the signal is emitted by hand to make the window load the month. The
    // assertion checks that the controller switched.
    void chooseMonth(int month) {
        window_->monthBox()->setCurrentIndex(month - 1);
        emit window_->monthBox()->activated(month - 1);
        ASSERT_EQ(window_->controller().month(), month);
    }
    // "Gerar Dados" of the tab answered "Sim"; the message shown.
    UserMessage generate(RegisterTab tab) {
        dialogs_.answer = true;
        window_->generate(tab);
        return dialogs_.shown.empty() ? UserMessage{} : dialogs_.shown.back();
    }
    // As in the waivers test, but trimmed, so padded text columns compare equal to plain numbers.
    std::string committed(const std::string& sql, const db::Params& params) {
        auto other = db::Connection::open(
            connectionParams(session_->ini(), "B", databaseFileName(session_->fiscalYear())));
        auto rs = other.query(sql, params);
        return rs.next() ? rs.textTrimmed(0).value_or("") : "<nenhuma linha>";
    }
    // The controller's in-memory rows of the current month, as loaded; they are not filtered or
    // sorted.
    const registers::RegisterMonth& rows() { return window_->controller().rows(); }
    // Types into a cell of the month's grid as the user would (through the grid's model).
    bool type(QTableView* grid, std::size_t sourceRow, int column, const QString& value) {
        auto* view = static_cast<RegisterGridView*>(grid->model());
        const QModelIndex shown =
            view->mapFromSource(view->rows()->index(static_cast<int>(sourceRow), column));
        return shown.isValid() && view->setData(shown, value, Qt::EditRole);
    }
    // shownRow is a row of the proxy as displayed, not a source row.
    Qt::ItemFlags cellFlags(QTableView* grid, int shownRow, int column) {
        return grid->model()->flags(grid->model()->index(shownRow, column));
    }

    std::unique_ptr<ReconciliationWindow> window_;
};

TEST_F(ReconciliationWindowTest, GeneratesAfterTheQuestionAndEditModeSwitchesTheControls) {
    // The first entity's January; every month named as the users know it.
    EXPECT_TRUE(window_->entityBox()->currentText().startsWith(QStringLiteral("1 - ")));
    EXPECT_EQ(window_->monthBox()->count(), 12);
    EXPECT_EQ(window_->monthBox()->currentText(), QStringLiteral("01 - Janeiro"));
    EXPECT_EQ(window_->monthBox()->itemText(11), QStringLiteral("12 - Dezembro"));
    EXPECT_EQ(window_->relatedOnlyBox(RegisterTab::Regularisation)->toolTip(),
              QStringLiteral("Se checado, exporta somente as contas correlacionadas neste "
                             "sistema.\nAs contas sem relacionamento, serão ignoradas."));
    // Each test uses months of its own, so generations from other tests do not change the counts
    // here.
    chooseMonth(5);

    // "Não" leaves the month as it was.
    dialogs_.answer = false;
    // With "Não" answered, only the question is recorded: no message is shown and the month stays
    // empty.
    window_->generate(RegisterTab::Reconciliation);
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, texts::kGenerateQuestionTitle);
    EXPECT_EQ(dialogs_.asked[0].text, texts::kGenerateQuestion);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(window_->reconciliationView()->rowCount(), 0);

    // Behind the message the grids already show the new rows, never rows that are gone.
    std::vector<std::pair<int, int>> behindMessages;
    // Each message records the rows shown next to the rows loaded. Equal pairs prove the grids
    // were refreshed before the message, not after it was closed.
    dialogs_.onShow = [&] {
        behindMessages.emplace_back(window_->reconciliationView()->rowCount(),
                                    static_cast<int>(rows().reconciliation.size()));
    };
    // The success box is titled "Erro", as the users have always seen it.
    EXPECT_EQ(generate(RegisterTab::Reconciliation),
              (UserMessage{"Erro", texts::kReconciliationGenerated, MessageIcon::Information}));
    EXPECT_GT(window_->reconciliationView()->rowCount(), 0);
    // Generated rows are dated on the month's last day, so May's committed rows carry 31 May.
    EXPECT_EQ(window_->reconciliationView()->rowCount(),
              std::stoi(committed("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = 1 AND "
                                  "DATAREF = ?",
                                  {Date{2018, 5, 31}})));
    EXPECT_EQ(generate(RegisterTab::Regularisation),
              (UserMessage{"Erro", texts::kRegularisationGenerated, MessageIcon::Information}));
    EXPECT_GT(window_->regularisationView()->rowCount(), 0);
    // One message came from each of the two generations, and the first one already had rows behind
    // it.
    ASSERT_EQ(behindMessages.size(), 2u);
    for (const auto& [shown, loaded] : behindMessages)
        EXPECT_EQ(shown, loaded);
    EXPECT_GT(behindMessages[0].first, 0);
    dialogs_.onShow = nullptr;

    // Odd records in the light green, even ones in the grid's colour.
    EXPECT_EQ(window_->reconciliationView()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0xEA, 0xF4, 0xEA));

    // Which of the two tabs stays enabled while the given tab is being edited.
    struct Expect {
        RegisterTab tab;
        bool reconciliationTab, regularisationTab;
    };
    for (const Expect e : {Expect{RegisterTab::Reconciliation, true, false},
                           Expect{RegisterTab::Regularisation, false, true}}) {
        // Edit mode locks everything that would change the month under the edit: the other tab,
        // month, delete, generate and edit buttons. Fechar becomes Cancelar.
        window_->beginEdit(e.tab);
        EXPECT_EQ(window_->tabs()->isTabEnabled(0), e.reconciliationTab);
        EXPECT_EQ(window_->tabs()->isTabEnabled(1), e.regularisationTab);
        EXPECT_TRUE(window_->confirmButton()->isEnabled());
        EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Cancelar"));
        for (const RegisterTab t : {RegisterTab::Reconciliation, RegisterTab::Regularisation}) {
            EXPECT_FALSE(window_->generateButton(t)->isEnabled());
            EXPECT_FALSE(window_->editButton(t)->isEnabled());
        }
        EXPECT_FALSE(window_->monthBox()->isEnabled());
        EXPECT_FALSE(window_->deleteButton()->isEnabled());
        // Only SEQUENCIAL while the reconciliation tab is edited; nothing of the other grid.
        auto* grid = window_->reconciliationGrid();
        // SEQUENCIAL is editable only while the reconciliation tab is edited. Every column from
        // Empresa up to ColumnCount stays read-only in both modes.
        EXPECT_EQ(cellFlags(grid, 0, Rows::Sequencial).testFlag(Qt::ItemIsEditable),
                  e.tab == RegisterTab::Reconciliation);
        for (int column = Rows::Empresa; column < Rows::ColumnCount; ++column)
            EXPECT_FALSE(cellFlags(grid, 0, column).testFlag(Qt::ItemIsEditable)) << column;

        // "Confirmar" with nothing typed: the warning, back to view mode.
        EXPECT_TRUE(window_->confirm());
        EXPECT_EQ(dialogs_.shown.back(),
                  (UserMessage{"", texts::kNothingToSave, MessageIcon::Warning}));
        EXPECT_EQ(window_->controller().controls(), RegisterControls{});
        EXPECT_EQ(window_->closeButton()->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(window_->tabs()->isTabEnabled(0) && window_->tabs()->isTabEnabled(1));
    }
}

TEST_F(ReconciliationWindowTest, RenumberingMovesTheRegularisationsAndACollisionIsNamed) {
    // June's pending items regularised in July point back to June's rows.
    chooseMonth(6);
    // July is generated after June, so July's regularisations can point back to June's
    // reconciliation rows.
    generate(RegisterTab::Reconciliation);
    chooseMonth(7);
    generate(RegisterTab::Reconciliation);
    generate(RegisterTab::Regularisation);
    // The last July regularisation of entity 1 that points back to a reconciliation row.
    std::optional<registers::RegularisationRow> linked;
    for (const auto& r : rows().regularisation)
        if (!r.isOrphan() && r.empresa == 1)
            linked = r;
    ASSERT_TRUE(linked) << "a July regularisation linked with a June reconciliation row";
    // The lambda finds the linked row's index in the loaded list. It cannot fall back to 0 here,
    // because linked was taken from that same list.
    ASSERT_TRUE(window_->selectRegularisation([&] {
        for (std::size_t i = 0; i < rows().regularisation.size(); ++i)
            if (rows().regularisation[i] == *linked)
                return i;
        return std::size_t{0};
    }()));
    // The grid underneath shows the row it is linked with.
    const auto& under = static_cast<LinkedRowsModel*>(window_->linkedView()->rows())->rows();
    // Selecting a linked regularisation fills the lower grid with exactly the reconciliation row
    // its seqConcilia names.
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].sequencial, linked->seqConcilia);
    // The highest July sequence of entity 1 is certainly taken, so typing it into a June row must
    // collide.
    std::int64_t julyNumber = 0;
    for (const auto& r : rows().reconciliation)
        if (r.empresa == 1)
            julyNumber = std::max(julyNumber, r.sequencial.value_or(0));
    ASSERT_GT(julyNumber, 0);

    // Back in June, target is the entity-1 row carrying the linked sequence; it stays at size()
    // when no such row exists.
    chooseMonth(6);
    std::size_t target = rows().reconciliation.size();
    for (std::size_t i = 0; i < rows().reconciliation.size(); ++i)
        if (rows().reconciliation[i].sequencial == linked->seqConcilia &&
            rows().reconciliation[i].empresa == 1)
            target = i;
    ASSERT_LT(target, rows().reconciliation.size());
    window_->beginEdit(RegisterTab::Reconciliation);

    // A number July already holds in the entity: refused, naming the row; the typed number
    // stays for correction and nothing was written.
    ASSERT_TRUE(
        type(window_->reconciliationGrid(), target, Rows::Sequencial, QString::number(julyNumber)));
    // The refusal keeps edit mode and the typed number in the controller, and the committed link
    // still holds the old sequence, so nothing was partly written.
    EXPECT_FALSE(window_->confirm());
    const std::string refusal = dialogs_.lastText();
    EXPECT_TRUE(refusal.starts_with(texts::kSaveFailed)) << refusal;
    EXPECT_NE(refusal.find("\rO Sequencial " + std::to_string(julyNumber) +
                           " já existe na entidade 1: Sequencial " + std::to_string(julyNumber)),
              std::string::npos)
        << refusal;
    EXPECT_EQ(window_->controller().mode(), RegisterMode::EditReconciliation);
    EXPECT_EQ(window_->controller().sequence(target), julyNumber);
    EXPECT_EQ(committed("SELECT SEQ_CONCILIA FROM REGULARIZACAO_RJ WHERE ORIGEM = ? AND "
                        "REG_ORIGEM = ? AND EMPRESA = 1",
                        {linked->origem, linked->regOrigem}),
              std::to_string(*linked->seqConcilia));

    // A free number: saved, and July's regularisation follows it.
    const std::int64_t fresh = 900000 + *linked->seqConcilia;
    // Non-numeric text is refused by the cell. The fresh number, 900000 plus the old sequence, is
    // the one written.
    EXPECT_FALSE(type(window_->reconciliationGrid(), target, Rows::Sequencial, "abc"));
    ASSERT_TRUE(
        type(window_->reconciliationGrid(), target, Rows::Sequencial, QString::number(fresh)));
    EXPECT_TRUE(window_->confirm());
    EXPECT_EQ(dialogs_.shown.back(), (UserMessage{"", texts::kSaved, MessageIcon::Information}));
    EXPECT_EQ(window_->controller().mode(), RegisterMode::View);
    // The committed regularisation follows the renumbered row. After reloading July, both its
    // stored seqConcilia and its resolved linkedSequencial equal the new number.
    EXPECT_EQ(committed("SELECT SEQ_CONCILIA FROM REGULARIZACAO_RJ WHERE ORIGEM = ? AND "
                        "REG_ORIGEM = ? AND EMPRESA = 1",
                        {linked->origem, linked->regOrigem}),
              std::to_string(fresh));
    chooseMonth(7);
    bool found = false;
    for (const auto& r : rows().regularisation)
        if (r.origem == linked->origem && r.regOrigem == linked->regOrigem) {
            found = true;
            EXPECT_EQ(r.seqConcilia, fresh);
            EXPECT_EQ(r.linkedSequencial, fresh);
        }
    EXPECT_TRUE(found);
}

TEST_F(ReconciliationWindowTest, AnOrphanIsLinkedByHandAndOnlyOrphansAre) {
    // September's regularisations whose items were never reconciled are orphans.
    chooseMonth(9);
    generate(RegisterTab::Reconciliation);
    generate(RegisterTab::Regularisation);
    // The last orphan of entity 1. The partner is any linkable reconciliation row of the same
    // entity with a positive sequence.
    std::optional<std::size_t> orphan;
    for (std::size_t i = 0; i < rows().regularisation.size(); ++i)
        if (rows().regularisation[i].isOrphan() && rows().regularisation[i].empresa == 1)
            orphan = i;
    ASSERT_TRUE(orphan) << "the trial data has a regularisation without its reconciliation";
    const auto loaded = rows().regularisation[*orphan];
    std::optional<registers::ReconciliationRow> partner;
    for (const auto& r : rows().linkable)
        if (r.empresa == loaded.empresa && r.sequencial.value_or(0) > 0)
            partner = r;
    ASSERT_TRUE(partner);

    ASSERT_TRUE(window_->selectRegularisation(*orphan));
    // An orphan has nothing in the lower grid, and its link cell refuses typing while in view
    // mode.
    EXPECT_TRUE(static_cast<LinkedRowsModel*>(window_->linkedView()->rows())->rows().empty());
    // Not in view mode.
    EXPECT_FALSE(type(window_->regularisationGrid(), *orphan, Regs::SeqConcilia, "1"));

    // Edit mode selects a current row. Exactly the orphans may have their link edited; linked rows
    // keep theirs.
    window_->beginEdit(RegisterTab::Regularisation);
    EXPECT_TRUE(window_->regularisationGrid()->currentIndex().isValid());
    for (std::size_t i = 0; i < rows().regularisation.size(); ++i) {
        const bool canLink = rows().regularisation[i].isOrphan();
        EXPECT_EQ(window_->controller().canEditLink(i), canLink);
    }
    ASSERT_TRUE(window_->selectRegularisation(*orphan));
    ASSERT_TRUE(type(window_->regularisationGrid(), *orphan, Regs::SeqConcilia,
                     QString::number(*partner->sequencial)));
    // TIPO refuses 7 and accepts 2. The committed check below reads back link and type as
    // "sequence/2".
    EXPECT_FALSE(type(window_->regularisationGrid(), *orphan, Regs::Tipo, "7"));
    ASSERT_TRUE(type(window_->regularisationGrid(), *orphan, Regs::Tipo, "2"));
    // The grid underneath already shows the row the typed number links to.
    const auto& under = static_cast<LinkedRowsModel*>(window_->linkedView()->rows())->rows();
    // The lower grid follows the typed number before anything is saved.
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].sequencial, partner->sequencial);

    EXPECT_TRUE(window_->confirm());
    EXPECT_EQ(dialogs_.lastText(), texts::kSaved);
    EXPECT_EQ(committed("SELECT SEQ_CONCILIA || '/' || TIPO FROM REGULARIZACAO_RJ WHERE "
                        "ORIGEM = ? AND REG_ORIGEM = ? AND EMPRESA = ?",
                        {loaded.origem, loaded.regOrigem, *loaded.empresa}),
              std::to_string(*partner->sequencial) + "/2");
    // After the save, the reloaded regularisation is no longer an orphan.
    for (const auto& r : rows().regularisation)
        if (r.origem == loaded.origem && r.regOrigem == loaded.regOrigem) {
            EXPECT_FALSE(r.isOrphan());
        }
}

TEST_F(ReconciliationWindowTest, TheAccountFilterAndTitleSortWorkInMemory) {
    chooseMonth(11);
    generate(RegisterTab::Reconciliation);
    generate(RegisterTab::Regularisation);
    const auto& month = rows();
    ASSERT_GT(month.reconciliation.size(), 2u);
    ASSERT_TRUE(month.reconciliation.front().conta && month.reconciliation.front().contaCorrente);
    const std::string account = *month.reconciliation.front().conta;
    const std::string court = *month.reconciliation.front().contaCorrente;

    struct Case {
        int field;
        std::string text;
    };
    // Field 0 filters the local account and field 1 the court account. "'%" holds a quote and a
    // wildcard, and the empty text matches every row. Expected counts come from
    // registers::AccountFilter applied to the loaded rows, and both grids must show the same
    // counts.
    for (const Case& c : {Case{0, account}, Case{1, court}, Case{0, "'%"}, Case{1, ""}}) {
        window_->filterField()->setCurrentIndex(c.field);
        window_->filterText()->setText(QString::fromStdString(c.text));
        const registers::AccountFilter filter(
            c.field == 0 ? registers::AccountField::Local : registers::AccountField::Court, c.text);
        int reconciliations = 0;
        for (const auto& r : month.reconciliation)
            reconciliations += filter.accepts(r) ? 1 : 0;
        int regularisations = 0;
        for (const auto& r : month.regularisation)
            regularisations += filter.accepts(r) ? 1 : 0;
        EXPECT_EQ(window_->reconciliationView()->rowCount(), reconciliations) << c.text;
        EXPECT_EQ(window_->regularisationView()->rowCount(), regularisations) << c.text;
        // Only real account texts must match something; "'%" and the empty text are only compared
        // with the filter's own count.
        if (!c.text.empty() && c.text != "'%") {
            EXPECT_GT(reconciliations, 0);
        }
    }
    window_->filterText()->clear();
    EXPECT_EQ(window_->reconciliationView()->rowCount(),
              static_cast<int>(month.reconciliation.size()));

    // The regularisation grid's title turns between ascending and descending; amounts
    // order by value, not as text.
    ASSERT_GT(month.regularisation.size(), 1u);
    auto* header = window_->regularisationGrid()->horizontalHeader();
    // Each shown row is mapped back through sourceRow to its loaded regularisation, and a missing
    // amount counts as Decimal{}. This gives the amounts in display order.
    const auto amounts = [this] {
        std::vector<Decimal> out;
        auto* view = window_->regularisationView();
        for (int row = 0; row < view->rowCount(); ++row)
            out.push_back(
                rows()
                    .regularisation[static_cast<std::size_t>(view->sourceRow(view->index(row, 0)))]
                    .valor.value_or(Decimal{}));
        return out;
    };
    // Clicking the title once sorts ascending and again descending. Comparing Decimal values
    // checks numeric order rather than text order.
    emit header->sectionClicked(Regs::Valor);
    auto ascending = amounts();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    emit header->sectionClicked(Regs::Valor);
    auto descending = amounts();
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    EXPECT_NE(ascending, descending);
}

TEST_F(ReconciliationWindowTest, DeletingAMonthAsksRemovesBothTablesAndHonoursTheLock) {
    chooseMonth(10);
    generate(RegisterTab::Reconciliation);
    generate(RegisterTab::Regularisation);
    ASSERT_GT(window_->reconciliationView()->rowCount(), 0);
    const std::size_t shownBefore = dialogs_.shown.size();

    // With "Não", only the question is recorded: the shown count is unchanged and the rows stay.
    dialogs_.answer = false;
    window_->deleteMonth();
    EXPECT_EQ(dialogs_.asked.back(),
              (UserMessage{texts::kDeleteQuestionTitle, texts::kDeleteQuestion,
                           MessageIcon::Information}));
    EXPECT_EQ(dialogs_.shown.size(), shownBefore);
    EXPECT_GT(window_->reconciliationView()->rowCount(), 0);

    // With "Sim", both grids empty and neither table keeps a committed row for entity 1 on 31
    // October.
    dialogs_.answer = true;
    window_->deleteMonth();
    EXPECT_EQ(dialogs_.shown.back(), (UserMessage{"", texts::kDeleted, MessageIcon::Information}));
    EXPECT_EQ(window_->reconciliationView()->rowCount(), 0);
    EXPECT_EQ(window_->regularisationView()->rowCount(), 0);
    for (const char* table : {"CONCILIACAO_RJ", "REGULARIZACAO_RJ"})
        EXPECT_EQ(committed(std::string("SELECT COUNT(*) FROM ") + table +
                                " WHERE EMPRESA = 1 AND DATAREF = ?",
                            {Date{2018, 10, 31}}),
                  "0")
            << table;

    // March is locked in the ledger: generated once, then kept.
    chooseMonth(3);
    // Generation still works in March, but deleting it is refused. The message carries the lock
    // title, starts with the locked-month text and names entity 1 on its own line, and the rows
    // remain.
    generate(RegisterTab::Reconciliation);
    ASSERT_GT(window_->reconciliationView()->rowCount(), 0);
    window_->deleteMonth();
    EXPECT_EQ(dialogs_.shown.back().title, texts::kLockedTitle);
    EXPECT_TRUE(dialogs_.lastText().starts_with(texts::kMonthLocked)) << dialogs_.lastText();
    EXPECT_NE(dialogs_.lastText().find("\rEntidade 1"), std::string::npos) << dialogs_.lastText();
    EXPECT_GT(window_->reconciliationView()->rowCount(), 0);
}

TEST_F(ReconciliationWindowTest, TheMainWindowOpensItAndTypedNumbersAreSettledFirst) {
    // The fixture's window is dropped, so the only reconciliation window is the one the main
    // window opens as its child.
    window_.reset();
    MainWindow main(desktop_);
    main.setStartupChecksOnShow(false);
    main.show();
    test::processEvents();
    main.commandBar()->command(QStringLiteral("Conciliação e Regularização"))->click();
    test::processEvents();
    auto* window = qobject_cast<ReconciliationWindow*>(main.child());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Conciliações Bancárias e Regularizações"));

    // Index 7 is August. setSequence types directly through the controller, leaving an unsaved
    // number pending.
    window->monthBox()->setCurrentIndex(7);
    emit window->monthBox()->activated(7);
    dialogs_.answer = true;
    window->generate(RegisterTab::Reconciliation);
    ASSERT_GT(window->reconciliationView()->rowCount(), 0);
    window->beginEdit(RegisterTab::Reconciliation);
    ASSERT_TRUE(window->controller().setSequence(0, 777777));

    // Cancelar at the pending-edits question keeps the window and its number, and the question is
    // asked exactly once.
    dialogs_.saveChoice = PendingEditsChoice::Cancel;
    main.openEntityRelationship();
    EXPECT_EQ(main.child(), window) << "Cancelar keeps the window with its typed numbers";
    ASSERT_EQ(dialogs_.saveQuestions.size(), 1u);

    // Discard lets the relationship form replace the window, and 777777 never reaches the
    // database.
    dialogs_.saveChoice = PendingEditsChoice::Discard;
    main.openEntityRelationship();
    test::processEvents();
    EXPECT_TRUE(qobject_cast<RelationshipForm*>(main.child()));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE SEQUENCIAL = 777777", {}), "0");
}

// In the main window's place on a 1024x768 screen: nothing wider or taller than the room
// left, no label cut, and the grids show several rows.
TEST_F(ReconciliationWindowTest, FitsA1024By768Screen) {
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    layout->setContentsMargins(0, 0, 0, 0);
    // What the main window leaves: the command bar, the header and the status bar.
    const QSize room(1024 - 242, 768 - 42 - 22);
    chooseMonth(12);
    generate(RegisterTab::Reconciliation);
    generate(RegisterTab::Regularisation);
    // The window is reparented into the sized widget with no margins. The unique_ptr still owns
    // it, so setParent(nullptr) at the end detaches it before the widget's destructor could delete
    // it too.
    window_->setParent(&screen);
    layout->addWidget(window_.get());
    screen.resize(room);
    screen.show();
    test::processEvents();
    EXPECT_LE(window_->minimumSizeHint().width(), room.width());
    EXPECT_LE(window_->minimumSizeHint().height(), room.height());
    for (int tab = 0; tab < 2; ++tab) {
        window_->tabs()->setCurrentIndex(tab);
        test::processEvents();
        // A visible label whose size hint is wider than its width shows its text cut. Grids must
        // fit 8 default rows and the linked grid 3.
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            EXPECT_LE(label->sizeHint().width(), label->width())
                << label->objectName().toStdString();
        }
        QTableView* grid = tab == 0 ? window_->reconciliationGrid() : window_->regularisationGrid();
        EXPECT_GE(grid->viewport()->height(), 8 * grid->verticalHeader()->defaultSectionSize());
    }
    EXPECT_GE(window_->linkedGrid()->viewport()->height(),
              3 * window_->linkedGrid()->verticalHeader()->defaultSectionSize());
    // When TCERJ_SCREENSHOT names a path, the laid-out widget is saved there as an image.
    if (const char* shot = std::getenv("TCERJ_SCREENSHOT"))
        screen.grab().save(QString::fromUtf8(shot));
    window_->setParent(nullptr);
}

} // namespace
} // namespace tcerj::gui
