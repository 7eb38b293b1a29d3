// The send dates of the budget accounts on a fresh database: what the list holds, a date per
// account or for all of them, and a save that is all or nothing when another workstation
// changed an account meanwhile.
#include "codes_db_support.h"
#include "db/connection.h"
#include "relations/allocation_send.h"
#include "relations/relationship_texts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tcerj::relations {
namespace {

constexpr std::size_t kDate = AllocationSend::kDateColumn;

class AllocationSendTest : public testing::Test {
protected:
    // Inserts the accounts out of order: 3, 1, 2, then 9. Account 1 has no date and account 9 is
    // extra-budgetary ('S'). The list's rows 0, 1 and 2 then show that it is ordered by FICHA and
    // leaves out account 9.
    void SetUp() override {
        struct Line {
            int ficha;
            const char* extra;
            // A `Date` or `nullptr`; `nullptr` stores NULL, the missing date of account 1.
            db::Param created;
        };
        for (const Line& l : std::vector<Line>{{3, "N", Date{2018, 1, 1}},
                                               {1, "N", nullptr},
                                               {2, "N", Date{2018, 3, 10}},
                                               {9, "S", Date{2018, 1, 1}}})
            db_.run("INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, CODLO, PROJATIV, FONCODIGO, "
                    "FUNCAO, SUBFUNCAO, PROGRAMA, PODER, ORGAO, DOTAC, EXTRA, DT_INSERIR) "
                    "VALUES (?, 1, '3.3.90.39.00', '02001010', '2001', '0100', '04', '122', "
                    "'0001', '02', '001', 1000, ?, ?)",
                    {l.ficha, l.extra, l.created});
    }

    // Each account's stored date, by FICHA.
    std::string stored() {
        // Gives e.g. "1=- 2=2018-03-10 3=2018-01-01 9=2018-01-01". The cast shows the date as
        // yyyy-mm-dd and '-' stands for NULL. Account 9 is listed to prove that saves never reach
        // it.
        std::string out;
        for (const char* ficha : {"1", "2", "3", "9"})
            out += std::string(out.empty() ? "" : " ") + ficha + "=" +
                   db_.scalar("SELECT COALESCE(CAST(DT_INSERIR AS VARCHAR(10)), '-') FROM DESDIS "
                              "WHERE FICHA = ?",
                              {std::stoi(ficha)});
        return out;
    }

    test::CodesDatabase db_;
};

TEST_F(AllocationSendTest, ListsTheBudgetAccountsInElevenColumnsWithOnlyTheDateEditable) {
    auto list = AllocationSend::load(db_.connection());
    ASSERT_EQ(list.columns().size(), 11u);
    std::vector<std::string> titles;
    for (const auto& column : list.columns()) {
        titles.push_back(column.title);
        // Every column is read-only except DT_INSERIR.
        EXPECT_EQ(column.editable, column.name == "DT_INSERIR") << column.name;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"FICHA", "DT_INSERIR", "EMPRESA", "CATEC", "CODLO",
                                                "PROJATIV", "FONCODIGO", "FUNCAO", "SUBFUNCAO",
                                                "PROGRAMA", "ORGAO"}));
    // The extra-budgetary account is not one of them.
    ASSERT_EQ(list.rowCount(), 3u);
    EXPECT_EQ(list.text(0, 0), "1");
    EXPECT_EQ(list.text(0, kDate), "");
    EXPECT_EQ(list.state(0, kDate), CellState::Missing);
    EXPECT_EQ(list.text(1, kDate), "10/03/2018");
    EXPECT_EQ(list.state(1, kDate), CellState::Plain);
    EXPECT_EQ(list.text(2, 0), "3");
    EXPECT_EQ(list.text(2, 3), "3.3.90.39.00");
    // Column 10, titled ORGAO, shows "02001": the inserted PODER '02' followed by ORGAO '001'.
    EXPECT_EQ(list.text(2, 10), "02001");
    EXPECT_EQ(list.rowName(2), "Ficha 3");

    // A date typed in one row: only a date dd/mm/yyyy, or blank for none.
    for (const char* refused : {"31/02/2018", "2018-03-01", "1/3/2018", "amanhã", "10/03/18"})
        EXPECT_FALSE(list.setText(0, kDate, refused)) << refused;
    // The FICHA column is not editable, and neither refused edit counts as a change.
    EXPECT_FALSE(list.setText(0, 0, "7"));
    EXPECT_FALSE(list.hasChanges());
    EXPECT_TRUE(list.setText(0, kDate, "15/05/2018"));
    EXPECT_TRUE(list.setText(1, kDate, ""));
    EXPECT_EQ(list.state(1, kDate), CellState::Missing);
    const RelationshipSave save = list.save(db_.connection());
    EXPECT_TRUE(save.result.committed);
    // Two rows are written, accounts 1 and 2. Account 3 was not edited.
    EXPECT_EQ(save.result.rowsWritten, 2u);
    EXPECT_EQ(saveOutcomeText(save, kAllocationSavedText), "Informações Salvas Com Sucesso!");
    EXPECT_EQ(stored(), "1=2018-05-15 2=- 3=2018-01-01 9=2018-01-01");
}

TEST_F(AllocationSendTest, ChangeAllNeedsADateAndTouchesNothingUntilSaved) {
    auto list = AllocationSend::load(db_.connection());
    // Setting every date refuses an empty string, an empty date mask and day 32. None of them
    // marks a row changed.
    for (const char* refused : {"", "  /  /    ", "32/01/2018"})
        EXPECT_FALSE(list.setAllDates(std::string_view(refused))) << refused;
    EXPECT_FALSE(list.hasChanges());
    EXPECT_STREQ(kInvalidDateText, "Data Inválida!");

    EXPECT_TRUE(list.setAllDates(std::string_view("01/04/2018")));
    for (std::size_t row = 0; row < list.rowCount(); ++row) {
        EXPECT_EQ(list.text(row, kDate), "01/04/2018");
        EXPECT_TRUE(list.isChanged(row));
    }
    // "&Voltar": nothing was written.
    list.discard();
    EXPECT_FALSE(list.hasChanges());
    EXPECT_EQ(stored(), "1=- 2=2018-03-10 3=2018-01-01 9=2018-01-01");

    list.setAllDates(Date{2018, 4, 1});
    const RelationshipSave save = list.save(db_.connection());
    EXPECT_TRUE(save.result.committed);
    // Only the three listed accounts are written. The extra-budgetary account 9 keeps its date.
    EXPECT_EQ(save.result.rowsWritten, 3u);
    EXPECT_EQ(stored(), "1=2018-04-01 2=2018-04-01 3=2018-04-01 9=2018-01-01");
    EXPECT_FALSE(list.hasChanges());
}

TEST_F(AllocationSendTest, AnAccountChangedElsewhereIsNamedAndNothingIsWritten) {
    auto list = AllocationSend::load(db_.connection());
    ASSERT_TRUE(list.setAllDates(std::string_view("01/06/2018")));
    db::Connection other = db_.openOther();
    // Another workstation changes account 2 after the list was loaded and before it is saved.
    other.execute("UPDATE DESDIS SET DT_INSERIR = '2018-02-01' WHERE FICHA = 2");

    const RelationshipSave save = list.save(db_.connection());
    EXPECT_FALSE(save.result.committed);
    EXPECT_FALSE(save.ok());
    ASSERT_EQ(save.result.failures.size(), 1u);
    EXPECT_EQ(save.result.failures[0].failure, db::SaveFailure::ChangedElsewhere);
    // The form says why instead of closing quietly.
    EXPECT_EQ(
        list.failureLines(save),
        std::vector<std::string>{"Ficha 2: alterada ou excluída em outra estação de trabalho"});
    EXPECT_EQ(saveOutcomeText(save, kAllocationSavedText),
              "Nenhuma alteração gravada: 1 linha com problema.");
    // The accounts that were not touched elsewhere were not written either. The whole save was
    // dropped.
    EXPECT_EQ(stored(), "1=- 2=2018-02-01 3=2018-01-01 9=2018-01-01");

    // The changes stay pending; once the other change is seen, they save.
    for (std::size_t row = 0; row < list.rowCount(); ++row)
        EXPECT_TRUE(list.isChanged(row));
    // A fresh load reads account 2's new date. The same change made on it saves, because each
    // row's original now matches the database.
    auto again = AllocationSend::load(db_.connection());
    ASSERT_TRUE(again.setAllDates(std::string_view("01/06/2018")));
    EXPECT_TRUE(again.save(db_.connection()).result.committed);
    EXPECT_EQ(stored(), "1=2018-06-01 2=2018-06-01 3=2018-06-01 9=2018-01-01");
}

} // namespace
} // namespace tcerj::relations
