// The window every code relationship shares, over a relationship held in memory: edits kept
// through any filter, the cell states as colours, F2, the save's outcome as the user reads
// it, and the question when the window closes with edits not saved.
#include "gui/relations/relationship_form.h"
#include "gui_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace tcerj::gui {
namespace {

using relations::CellState;
using relations::RelationshipColumn;
using relations::RelationshipSave;

// Three local codes; the third takes no court code. The save answers what the test says.
class MemoryRelationship : public relations::CodeRelationship {
public:
    // Each row is code, name and court code. originals is the last saved state; it drives
    // isChanged and hasChanges, and discard restores it.
    std::vector<std::array<std::string, 3>> rows = {
        {"01", "UM", ""}, {"02", "DOIS", "9"}, {"03", "TRES", ""}};
    std::vector<std::array<std::string, 3>> originals = rows;
    RelationshipSave nextSave;
    int saves = 0;

    // Only the third column, the court code, is marked editable.
    const std::vector<RelationshipColumn>& columns() const override {
        static const std::vector<RelationshipColumn> c = {
            {"CODIGO", "Código", false}, {"NOME", "Nome", false}, {"TCE", "Código do TCE", true}};
        return c;
    }
    std::size_t rowCount() const override { return rows.size(); }
    std::string text(std::size_t row, std::size_t column) const override {
        return rows[row][column];
    }
    // Row index 2 is locked as a whole; otherwise an empty court code is Missing and every other
    // cell is Plain.
    CellState state(std::size_t row, std::size_t column) const override {
        if (row == 2)
            return CellState::LockedRow;
        if (column == 2 && rows[row][2].empty())
            return CellState::Missing;
        return CellState::Plain;
    }
    // Only the court code of an unlocked row takes text, which matches the editable flags shown by
    // the form.
    bool setText(std::size_t row, std::size_t column, const std::string& value) override {
        if (column != 2 || row == 2)
            return false;
        rows[row][column] = value;
        return true;
    }
    bool isChanged(std::size_t row) const override { return rows[row] != originals[row]; }
    bool hasChanges() const override { return rows != originals; }
    void discard() override { rows = originals; }
    // Calls are counted whatever the outcome. The rows become the new originals only when nextSave
    // says committed, so a failed save leaves the edits pending.
    RelationshipSave save(db::Connection&) override {
        ++saves;
        if (nextSave.result.committed)
            originals = rows;
        return nextSave;
    }
    std::string description(std::size_t row) const override { return "DESC " + rows[row][0]; }
};

// One empty trial installation and session serve the whole suite. Each test gets a fresh in-memory
// relationship and form.
class RelationshipFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install_ = new test::TrialInstallation(demo::Scale::Vazia);
        session_ = install_->open().release();
    }
    static void TearDownTestSuite() {
        delete session_;
        delete install_;
    }

    RelationshipFormTest() {
        // The raw pointer is kept before ownership moves into the controller; it is valid only
        // while form_ lives.
        auto owned = std::make_unique<MemoryRelationship>();
        memory_ = owned.get();
        // The F2 callback records the row it was asked for and writes 77 into that row's court
        // code.
        RelationshipWindowSetup setup{QStringLiteral("Relacionamento"),
                                      QStringLiteral("Título"),
                                      QStringLiteral("F2 - Localizar"),
                                      QStringLiteral("&OK"),
                                      QStringLiteral("&Voltar"),
                                      sourceColours(),
                                      [this](RelationshipForm& form, std::size_t row) {
                                          picked_.push_back(row);
                                          form.relationship().setText(row, 2, "77");
                                      },
                                      {}};
        form_ = std::make_unique<RelationshipForm>(
            setup,
            std::make_unique<RelationshipFormController>(session_->connection(), std::move(owned)),
            dialogs_);
        form_->show();
        test::processEvents();
    }

    // Writes the court code of a shown row through the form's model, as the grid would.
    bool edit(int shownRow, const QString& value) {
        auto* model = form_->view();
        return model->setData(model->index(shownRow, 2), value, Qt::EditRole);
    }

    static test::TrialInstallation* install_;
    static Session* session_;
    test::RecordingDialogs dialogs_;
    MemoryRelationship* memory_ = nullptr;
    std::vector<std::size_t> picked_;
    std::unique_ptr<RelationshipForm> form_;
};

test::TrialInstallation* RelationshipFormTest::install_ = nullptr;
Session* RelationshipFormTest::session_ = nullptr;

TEST_F(RelationshipFormTest, EditsSurviveEveryFilterAndLockedRowsTakeNone) {
    ASSERT_TRUE(edit(0, "12"));
    // Filtering out an edited row neither loses nor resets its edit. The edited court cell is then
    // shown in bold.
    form_->view()->setRowFilter([](std::size_t row) { return row != 0; });
    EXPECT_EQ(form_->view()->rowCount(), 2);
    EXPECT_EQ(form_->statusText(), "2 Registro Encontrados...");
    form_->view()->setRowFilter(nullptr);
    EXPECT_EQ(memory_->rows[0][2], "12");
    // Both the locked row and the code column refuse edits and show no editable flag.
    EXPECT_FALSE(edit(2, "5"));
    EXPECT_FALSE(form_->view()->flags(form_->view()->index(2, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(form_->view()->flags(form_->view()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(form_->view()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(RelationshipFormTest, CellsTakeTheirStateColoursAndRowsAlternate) {
    auto colour = [this](int row, int column) {
        return form_->view()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0, 2), QColor(0xFF, 0x80, 0x80)); // no court code yet
    EXPECT_EQ(colour(0, 0), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(colour(1, 0), QColor(0xF7, 0xF7, 0xEF));
    // With row 0 filtered out, source row 1 is shown first and takes the first row's colour.
    form_->view()->setRowFilter([](std::size_t row) { return row != 0; });
    EXPECT_EQ(colour(0, 0), QColor(0xEF, 0xEF, 0xE6)) << "alternation follows the rows shown";
}

TEST_F(RelationshipFormTest, F2PicksForTheCurrentRowAndTheDescriptionFollows) {
    // F2 acts on the current row only. The description box then reads the row the pick changed.
    form_->selectRow(1);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(form_->grid(), &f2);
    ASSERT_EQ(picked_, std::vector<std::size_t>{1});
    EXPECT_EQ(memory_->rows[1][2], "77");
    EXPECT_EQ(form_->descriptionText(), "DESC 02");
}

TEST_F(RelationshipFormTest, ASaveThatRolledBackNamesTheRowsAndNeverSaysSuccess) {
    ASSERT_TRUE(edit(0, "12"));
    // A failure without committed is a rollback: save() returns false, the message counts and
    // names the rows by code, never says "Sucesso", and keeps the edit.
    memory_->nextSave.result.failures = {{0, db::SaveFailure::ChangedElsewhere, ""}};
    EXPECT_FALSE(form_->save());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    const std::string text = dialogs_.lastText();
    EXPECT_EQ(text.find("Sucesso"), std::string::npos) << text;
    EXPECT_NE(text.find("1 linha com problema"), std::string::npos) << text;
    EXPECT_NE(text.find("01: "), std::string::npos) << text;
    EXPECT_EQ(memory_->rows[0][2], "12") << "the edit stays pending";

    // A committed save with one row written reports success and returns true.
    memory_->nextSave = {};
    memory_->nextSave.result.committed = true;
    memory_->nextSave.result.rowsWritten = 1;
    EXPECT_TRUE(form_->save());
    EXPECT_EQ(dialogs_.lastText(), "Alteração Salva Com Sucesso!");
}

TEST_F(RelationshipFormTest, ClosingWithEditsAsksToSaveDiscardOrStay) {
    ASSERT_TRUE(edit(0, "12"));
    // Cancelar keeps the window open and the edit in place.
    dialogs_.saveChoice = PendingEditsChoice::Cancel;
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(dialogs_.saveQuestions.size(), 1u);
    EXPECT_EQ(memory_->rows[0][2], "12");

    // A save that fails keeps the window open with the edits.
    dialogs_.saveChoice = PendingEditsChoice::Save;
    // Save is attempted once and fails, so the window stays open.
    memory_->nextSave.result.error = "lock conflict";
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(memory_->saves, 1);

    // Discard closes without saving again and restores the originals, emptying the court code.
    dialogs_.saveChoice = PendingEditsChoice::Discard;
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(memory_->rows[0][2], "");
    EXPECT_EQ(memory_->saves, 1);
}

// With nothing pending, closing asks no question.
TEST_F(RelationshipFormTest, ClosingWithNothingPendingAsksNothing) {
    EXPECT_TRUE(form_->close());
    EXPECT_TRUE(dialogs_.saveQuestions.empty());
}

} // namespace
} // namespace tcerj::gui
