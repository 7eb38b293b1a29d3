// "Receitas Orçamentárias" and "Códigos do TCE" on a trial installation: the entity chosen by
// its code whatever its size, F2 into the court item table already searched, the saves with
// their own texts, the mark-all menu, and the register's insert, delete and save with the
// question before a window with changes goes.
#include "db/connection.h"
#include "db/result_set.h"
#include "gui/relations/court_code_register_window.h"
#include "gui/relations/court_item_list_dialog.h"
#include "gui/relations/relationship_windows.h"
#include "gui/relations/revenue_relationship_form.h"
#include "gui_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using relations::RevenueRelationship;

// Fixture sharing one trial installation across every test in the suite. It is built once in
// SetUpTestSuite and deleted in TearDownTestSuite, while each test gets its own session and its
// own RecordingDialogs, which records texts and hands out scripted answers.
class RevenueWindows : public testing::Test {
protected:
    // Building the installation once spares each test from recreating it. install_ is a raw static
    // pointer, so teardown must delete it and set it back to null.
    static void SetUpTestSuite() { install_ = new test::TrialInstallation(demo::Scale::Teste); }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }
    // Each test opens its own session from the shared installation, and the session is destroyed
    // with the fixture when the test ends.
    void SetUp() override { session_ = install_->open(); }

    std::unique_ptr<RevenueRelationshipForm> openRevenue() {
        std::unique_ptr<RevenueRelationshipForm> form(
            RevenueRelationshipForm::open(*session_, dialogs_));
        // WA_DeleteOnClose is switched off so the unique_ptr stays the only owner; otherwise
        // closing the form could delete it under the pointer.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        // Pending events are processed so the form is fully shown before the test reads or drives
        // it.
        test::processEvents();
        return form;
    }

    static test::TrialInstallation* install_;
    std::unique_ptr<Session> session_;
    // Tests set saveChoice, answer or courtCodeAnswer here before the action that asks, then read
    // the recorded texts back.
    test::RecordingDialogs dialogs_;
};

test::TrialInstallation* RevenueWindows::install_ = nullptr;

TEST_F(RevenueWindows, AnEntityIsChosenByItsCodeAndAppliedAfterThePendingEditsAreSettled) {
    auto form = openRevenue();
    QComboBox* entities = form->entityBox();
    // Index 0 is the consolidated entry, so at least two items are needed to pick a real entity at
    // index 1.
    ASSERT_GT(entities->count(), 1);
    EXPECT_EQ(entities->itemText(0), QStringLiteral("<CONSOLIDADO>"));
    // Row count under the consolidated entry. It bounds a single entity's list later and is the
    // count expected when index 0 is applied again.
    const auto all = form->revenue().rowCount();
    ASSERT_GT(all, 0u);

    // With the consolidated entry still chosen, apply is expected only to ask for an entity.
    form->apply();
    EXPECT_EQ(dialogs_.lastText(), "Selecione uma Entidade ...");

    // Editing row 0 leaves pending changes, which makes the next apply ask the save question.
    ASSERT_TRUE(form->revenue().setText(0, RevenueRelationship::kExported, "N"));
    entities->setCurrentIndex(1);
    // With Cancel as the answer, the apply must leave the list as it was, edit included.
    dialogs_.saveChoice = PendingEditsChoice::Cancel;
    form->apply();
    EXPECT_EQ(dialogs_.saveQuestions.size(), 1u);
    EXPECT_EQ(form->revenue().rowCount(), all) << "Cancelar keeps the list with its edit";

    // Discard drops the edit and lets the entity filter run, so the rows can only be as many as or
    // fewer than the consolidated count.
    dialogs_.saveChoice = PendingEditsChoice::Discard;
    form->apply();
    EXPECT_LE(form->revenue().rowCount(), all);
    EXPECT_FALSE(form->revenue().hasChanges());
    // Going back to the consolidated entry must bring back the full row count.
    entities->setCurrentIndex(0);
    form->apply();
    EXPECT_EQ(form->revenue().rowCount(), all);
}

TEST_F(RevenueWindows, F2SearchesTheCourtItemAndTheSaveSaysItsOwnText) {
    auto form = openRevenue();
    auto& revenue = form->revenue();
    // The test is skipped rather than failed when there are no court items to pick from.
    if (!revenue.hasCourtItems())
        GTEST_SKIP() << "the trial installation has no court revenue items";
    ASSERT_FALSE(revenue.courtItems().empty());
    form->selectRow(0);
    // The pick double returns the first court item, so picking for row 0 should write its codigo
    // into the court code column.
    dialogs_.courtCodeAnswer = revenue.courtItems().front();
    form->pickForCurrentRow();
    ASSERT_EQ(dialogs_.courtPicks.size(), 1u);
    EXPECT_EQ(dialogs_.courtPicks[0].caption, QStringLiteral("SIGFIS - Especificação Receita"));
    // The picker must open already searched with the row's own text from pickSearch.
    EXPECT_EQ(dialogs_.courtPicks[0].initialSearch, QString::fromStdString(revenue.pickSearch(0)));
    EXPECT_EQ(revenue.text(0, RevenueRelationship::kCourtCode),
              revenue.courtItems().front().codigo);
    EXPECT_TRUE(form->save());
    EXPECT_EQ(dialogs_.lastText(), "Informações Salvas Com Sucesso!");

    // Marking all is expected to save at once: the same success text appears, every row reads "S"
    // as exported, and no pending changes remain.
    form->markAll(true);
    EXPECT_EQ(dialogs_.lastText(), "Informações Salvas Com Sucesso!");
    for (std::size_t row = 0; row < revenue.rowCount(); ++row)
        EXPECT_EQ(revenue.text(row, RevenueRelationship::kExported), "S") << row;
    EXPECT_FALSE(revenue.hasChanges());
}

TEST_F(RevenueWindows, TheRegisterInsertsDeletesAndSavesAndAsksBeforeLosingChanges) {
    CourtCodeRegisterWindow window(relations::CourtCodeRegister::load(*session_), dialogs_);
    window.show();
    test::processEvents();
    auto& codes = window.codes();
    const std::size_t before = codes.rowCount();
    ASSERT_GT(before, 0u);
    // The status text counts the current line from 1, zero-padded to six digits.
    EXPECT_EQ(window.lineNumberText(), QStringLiteral(" Nº da Linha Atual: 000001"));

    // Inserting adds an unsaved row, so closing must ask the pending-edits question.
    window.insertRow();
    EXPECT_EQ(codes.rowCount(), before + 1);
    EXPECT_TRUE(codes.hasChanges());
    dialogs_.saveChoice = PendingEditsChoice::Cancel;
    // With Cancel, close returns false and the window stays; with Discard it closes and the
    // inserted row is dropped.
    EXPECT_FALSE(window.close());
    dialogs_.saveChoice = PendingEditsChoice::Discard;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(codes.rowCount(), before);

    window.selectRow(0);
    // Answering no to the delete confirmation must leave the row count unchanged.
    dialogs_.answer = false;
    window.deleteCurrentRow();
    EXPECT_EQ(codes.rowCount(), before) << "answered no";
    dialogs_.answer = true;
    window.deleteCurrentRow();
    EXPECT_EQ(dialogs_.lastText(), "REgistro Excluido com Sucesso!");
    EXPECT_EQ(codes.rowCount(), before - 1);
    // Reloading the register from the session checks that the delete reached the database, not
    // only the model.
    const auto reread = relations::CourtCodeRegister::load(*session_);
    EXPECT_EQ(reread.rowCount(), before - 1);

    // Row 0's description is edited and saved; a fresh load must show the new text in row 0.
    ASSERT_TRUE(codes.setText(0, relations::CourtCodeRegister::kDescricao, "DESCRIÇÃO NOVA"));
    EXPECT_TRUE(window.save());
    EXPECT_EQ(dialogs_.lastText(), "Arquivo Salvo com Sucesso!");
    EXPECT_EQ(relations::CourtCodeRegister::load(*session_).text(
                  0, relations::CourtCodeRegister::kDescricao),
              "DESCRIÇÃO NOVA");
}

} // namespace
} // namespace tcerj::gui

namespace tcerj::gui {
namespace {

// On the allocation send form, "Alterar Todas" with no date shows an invalid-date message and
// changes nothing. With eight digits typed, it writes the formatted date into column 1 of every
// row.
TEST_F(RevenueWindows, AllocationDatesChangeForAllOnlyWithADateAndSaveWithTheirOwnText) {
    std::unique_ptr<RelationshipForm> form(openAllocationSend(*session_, dialogs_));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    test::processEvents();
    auto& accounts = form->relationship();
    ASSERT_GT(accounts.rowCount(), 0u);
    // The date field is found by object name and the button by its text, so renaming either makes
    // the ASSERT below fail.
    auto* date = form->findChild<QLineEdit*>(QStringLiteral("DataReferencia"));
    QPushButton* changeAll = nullptr;
    for (auto* button : form->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Alterar Todas"))
            changeAll = button;
    ASSERT_TRUE(date && changeAll);

    changeAll->click();
    EXPECT_EQ(dialogs_.lastText(), "Data Inválida!");
    EXPECT_FALSE(accounts.hasChanges());

    // Typed as "15032018", the date is expected back in every row as "15/03/2018".
    date->setText(QStringLiteral("15032018"));
    changeAll->click();
    for (std::size_t row = 0; row < accounts.rowCount(); ++row)
        EXPECT_EQ(accounts.text(row, 1), "15/03/2018") << row;
    EXPECT_TRUE(form->save());
    EXPECT_EQ(dialogs_.lastText(), "Informações Salvas Com Sucesso!");
}

TEST_F(RevenueWindows, TheCourtItemListSearchesAndPrintsWhatItShows) {
    CourtItemListDialog dialog(relations::CourtItemList::load(session_->definitionsFolder(),
                                                              relations::CourtItemKind::Revenue,
                                                              session_->fiscalYear()),
                               QStringLiteral("ITENS DE RECEITA TCE - RJ"), false);
    const auto all = dialog.list().shownCount();
    ASSERT_GT(all, 1u);
    // The second shown item's code is the search, so the filter should narrow the list but keep at
    // least that item.
    const std::string code = dialog.list().shown(1).codigo;
    dialog.setSearch(QString::fromStdString(code));
    EXPECT_LT(dialog.list().shownCount(), all);
    EXPECT_GE(dialog.list().shownCount(), 1u);
    std::size_t printed = 0;
    // preview is replaced with a lambda that records the printed table's row count and checks the
    // title, so print opens no real preview.
    dialog.preview = [&](report::Report r, report::Table t) {
        printed = t.rowCount();
        EXPECT_EQ(r.title, "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ");
    };
    dialog.print();
    EXPECT_EQ(printed, dialog.list().shownCount());
    // A search that matches nothing empties the shown list, and then no code is chosen.
    dialog.setSearch(QStringLiteral("D'ÁGUA QUE NÃO HÁ"));
    EXPECT_EQ(dialog.list().shownCount(), 0u);
    EXPECT_FALSE(dialog.chosenCode());
}

} // namespace
} // namespace tcerj::gui
