// Editing rows in memory and saving only the changed ones, conditioned on their original
// values, on a small database with two workstations (two connections to one file).
#include "db/connection.h"
#include "db/editable_table.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/script.h"
#include "db/transaction.h"
#include "demo/trial_database.h"
#include "trial_db_support.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace tcerj::db {
namespace {

using namespace std::chrono_literals;

// GRAVACOES counts the rows updated by committed transactions.
constexpr const char* kSchema = R"(
CREATE TABLE GRUPO (ID INTEGER NOT NULL PRIMARY KEY);
CREATE TABLE CONTA (
  ID INTEGER NOT NULL PRIMARY KEY,
  NOME CHAR(20),
  CODIGO_TCE VARCHAR(12),
  VALOR NUMERIC(15,2) NOT NULL,
  INICIO DATE,
  GRUPO INTEGER REFERENCES GRUPO (ID),
  CONSTRAINT CONTA_CODIGO UNIQUE (CODIGO_TCE),
  CONSTRAINT CONTA_VALOR CHECK (VALOR >= 0));
CREATE TABLE GRAVACOES (N INTEGER);
SET TERM ^ ;
CREATE TRIGGER CONTA_CONTA FOR CONTA BEFORE UPDATE AS
BEGIN
  UPDATE GRAVACOES SET N = N + 1;
END^
SET TERM ; ^
INSERT INTO GRAVACOES VALUES (0);
INSERT INTO GRUPO VALUES (1);
INSERT INTO CONTA VALUES (1, 'Caixa', '1.1', 10.50, '2026-01-01', 1);
INSERT INTO CONTA VALUES (2, 'Bancos', NULL, 0, NULL, NULL);
INSERT INTO CONTA VALUES (3, 'Fornecedores', '2.1', 100, '2026-02-01', 1);
INSERT INTO CONTA VALUES (4, 'Receita', '3.1', 5.25, NULL, NULL);
COMMIT;
)";

// load binds the parameter to 1, so all four rows are read. ORDER BY ID makes table row i hold ID
// i+1, so row 0 is ID 1 and row 2 is ID 3.
constexpr const char* kQuery =
    "SELECT ID, NOME, CODIGO_TCE, VALOR, INICIO, GRUPO FROM CONTA WHERE ID >= ? ORDER BY ID";

// Only called with well-formed literals, so the parse result is dereferenced directly.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// Members initialize in declaration order: the temp folder exists before the file path is formed
// and the empty database is created. The schema then runs in the constructor body, so every test
// starts from the same four rows.
struct Fixture {
    test::TempFolder folder;
    std::filesystem::path file = folder.path() / "EDICAO.FDB";
    Connection connection = test::createEmptyDatabase(file);

    Fixture() { runScript(connection, kSchema); }

    // Another workstation: its own connection to the same file.
    Connection other() { return Connection::open(demo::localParams(file)); }

    // Key ID and four editable columns. NOME is read but is not editable, and ID and NOME are not
    // in the editable list.
    EditableTable load() {
        return EditableTable::load(connection, kQuery, {1},
                                   {"CONTA", {"ID"}, {"CODIGO_TCE", "VALOR", "INICIO", "GRUPO"}});
    }

    // The BEFORE UPDATE trigger adds 1 per updated row inside the updating transaction, so a
    // rolled-back save leaves N as it was.
    std::int64_t updatesCommitted() {
        auto rs = connection.query("SELECT N FROM GRAVACOES");
        rs.next();
        return *rs.integer(0);
    }

    // Every row as text, to see that a failed save left the table as it was.
    std::string contents() {
        // NULLs are turned into a visible marker, because concatenating a NULL would make the
        // whole line NULL.
        auto rs = connection.query("SELECT ID || '|' || COALESCE(CODIGO_TCE, '<null>') || '|' || "
                                   "VALOR || '|' || COALESCE(INICIO, '<null>') || '|' || "
                                   "COALESCE(GRUPO, '<null>') FROM CONTA ORDER BY ID");
        std::string all;
        while (rs.next())
            all += *rs.text(0) + "\n";
        return all;
    }

    // Gives nullopt when the stored code is NULL.
    std::optional<std::string> code(int id) {
        auto rs = connection.query("SELECT CODIGO_TCE FROM CONTA WHERE ID = ?", {id});
        rs.next();
        return rs.text(0);
    }
};

TEST(EditableTable, ReadsEachColumnByItsTypeAndKeepsOnlyRealChanges) {
    Fixture f;
    EditableTable t = f.load();
    ASSERT_EQ(t.rowCount(), 4u);
    // "nome" finds NOME, so column lookup ignores case.
    const std::size_t nome = t.columnIndex("nome"), codigo = t.columnIndex("CODIGO_TCE"),
                      valor = t.columnIndex("VALOR"), inicio = t.columnIndex("INICIO");

    EXPECT_EQ(t.value(0, t.columnIndex("ID")), CellValue(std::int64_t{1}));
    EXPECT_EQ(t.value(0, nome), CellValue(std::string("Caixa"))); // CHAR without its padding
    EXPECT_EQ(t.value(0, valor), CellValue(dec("10.50")));        // exact, never a double
    EXPECT_EQ(t.value(0, inicio), CellValue(Date{2026, 1, 1}));
    // ID 2 has a NULL CODIGO_TCE, which is read as an empty CellValue.
    EXPECT_EQ(t.value(1, codigo), CellValue());

    // Names enter the UPDATE text: they must exist in the query and be plain identifiers.
    EXPECT_THROW(EditableTable::load(f.connection, kQuery, {1}, {"CONTA", {"ID"}, {"OUTRA"}}),
                 DbError);
    // A table name carrying extra SQL is refused at load, before any UPDATE text is built from it.
    EXPECT_THROW(
        EditableTable::load(f.connection, kQuery, {1}, {"CONTA; DELETE FROM CONTA", {"ID"}, {}}),
        DbError);

    // set checks the cell: a non-editable column, or a value of the wrong kind, throws. A DATE
    // column refuses an integer even when it looks like a date.
    EXPECT_THROW(t.set(0, nome, std::string("Outro")), DbError);  // not editable
    EXPECT_THROW(t.set(0, valor, std::string("10,50")), DbError); // not the column's kind
    EXPECT_THROW(t.set(0, inicio, std::int64_t{20260101}), DbError);

    t.set(0, valor, std::int64_t{12}); // an integer is a valid exact number
    t.set(1, codigo, std::string("9.9"));
    EXPECT_EQ(t.cellState(0, valor), EditState::Changed);
    // State is kept per cell. Row 0's code was not touched even though the row is changed.
    EXPECT_EQ(t.cellState(0, codigo), EditState::Unchanged);
    EXPECT_EQ(t.changedRows(), (std::vector<std::size_t>{0, 1}));

    // The same value typed again (another scale, a NULL put back) is no change.
    t.set(0, valor, dec("10.5"));
    // 10.5 equals the stored 10.50, and {} is the NULL original, so both cells return to Unchanged
    // and no row stays pending.
    t.set(1, codigo, {});
    EXPECT_FALSE(t.hasChanges());

    t.set(2, codigo, std::string("X"));
    // discard drops the pending edit, and row 2 reads its loaded "2.1" again.
    t.discard();
    EXPECT_FALSE(t.hasChanges());
    EXPECT_EQ(t.value(2, codigo), CellValue(std::string("2.1")));
}

TEST(EditableTable, WritesOnlyTheChangedRowsAndLeavesOtherWorkstationsRowsAlone) {
    Fixture f;
    EditableTable t = f.load();
    const std::size_t codigo = t.columnIndex("CODIGO_TCE"), valor = t.columnIndex("VALOR"),
                      inicio = t.columnIndex("INICIO");

    // Another workstation changes row 4 after this one loaded it.
    Connection other = f.other();
    // This changes ID 4, which this table does not edit. The save must leave it alone, and the
    // 7.00 below shows the other workstation's value survives.
    other.execute("UPDATE CONTA SET VALOR = 7 WHERE ID = 4");
    // Taken after the other connection's update, so that update's trigger increment is not counted
    // below.
    const auto before = f.updatesCommitted();

    t.set(0, valor, dec("11.75"));
    t.set(1, codigo, std::string("1.2")); // NULL originals match through IS NOT DISTINCT FROM
    t.set(1, inicio, Date{2026, 3, 31});
    // Rows 0 and 1 are written, and row 1 has two changed cells. The result is 2 rows and 2
    // trigger increments: one per row, not one per cell.
    const SaveResult saved = t.save(f.connection);
    EXPECT_TRUE(saved.committed);
    EXPECT_EQ(saved.rowsWritten, 2u);
    EXPECT_TRUE(saved.failures.empty());
    EXPECT_EQ(saveSummary(saved), "2 linhas gravadas.");
    EXPECT_EQ(f.updatesCommitted(), before + 2);
    EXPECT_EQ(f.contents(), "1|1.1|11.75|2026-01-01|1\n"
                            "2|1.2|0.00|2026-03-31|<null>\n"
                            "3|2.1|100.00|2026-02-01|1\n"
                            "4|3.1|7.00|<null>|<null>\n");

    // The values written are now the originals: saving again writes nothing.
    EXPECT_FALSE(t.hasChanges());
    // After a commit the saved values become the originals, and the next save's conditions compare
    // against them.
    EXPECT_EQ(t.original(0, valor), CellValue(dec("11.75")));
    const SaveResult again = t.save(f.connection);
    EXPECT_TRUE(again.committed);
    EXPECT_EQ(again.rowsWritten, 0u);
    EXPECT_EQ(saveSummary(again), "Nenhuma alteração a gravar.");
    EXPECT_EQ(f.updatesCommitted(), before + 2);

    // And a later edit of a row saved before still matches its new original.
    t.set(1, codigo, {});
    // Row 1's original is now "1.2". Setting it back to NULL is a real change, and the update
    // matches the saved value.
    EXPECT_TRUE(t.save(f.connection).committed);
    EXPECT_EQ(f.code(2), std::nullopt);
}

TEST(EditableTable, RowChangedElsewhereIsReportedNotOverwrittenAndTheSaveRollsBack) {
    Fixture f;
    EditableTable t = f.load();
    const std::size_t codigo = t.columnIndex("CODIGO_TCE"), valor = t.columnIndex("VALOR");

    // The other workstation changes a column this one did not touch: the row's original
    // state is gone all the same.
    Connection other = f.other();
    // INICIO is not edited here, but ID 3 no longer holds the values this table loaded, so its
    // conditioned update matches no row.
    other.execute("UPDATE CONTA SET INICIO = '2026-05-01' WHERE ID = 3");
    const std::string stored = f.contents();
    const auto before = f.updatesCommitted();

    t.set(0, valor, dec("1"));
    t.set(2, codigo, std::string("2.9"));
    // Row 0 is written first and row 2 fails. The whole save rolls back, with committed false, 0
    // rows written, and only row 2 named.
    const SaveResult saved = t.save(f.connection);
    EXPECT_FALSE(saved.committed);
    EXPECT_EQ(saved.rowsWritten, 0u);
    ASSERT_EQ(saved.failures.size(), 1u);
    EXPECT_EQ(saved.failures[0].row, 2u);
    EXPECT_EQ(saved.failures[0].failure, SaveFailure::ChangedElsewhere);
    EXPECT_EQ(saveSummary(saved), "Nenhuma alteração gravada: 1 linha com problema.");

    EXPECT_EQ(f.contents(), stored); // row 1 rolled back with it
    EXPECT_EQ(f.updatesCommitted(), before);
    // The edits stay pending after a failed save, so they can be saved again or discarded.
    EXPECT_EQ(t.changedRows(), (std::vector<std::size_t>{0, 2})); // still pending
    EXPECT_EQ(t.value(2, codigo), CellValue(std::string("2.9")));
}

TEST(EditableTable, SaveThatWaitedForAnotherWorkstationsLockSeesItsCommittedChange) {
    Fixture f;
    EditableTable t = f.load();
    t.set(2, t.columnIndex("CODIGO_TCE"), std::string("2.9"));

    Connection other = f.other();
    // The open transaction keeps ID 3 locked until holding.commit().
    Transaction holding = other.begin();
    holding.execute("UPDATE CONTA SET CODIGO_TCE = '2.5' WHERE ID = 3");
    // The save blocks on the lock, so it runs on another thread. It captures t and f by reference,
    // and both outlive saving.get().
    auto saving = std::async(std::launch::async, [&] { return t.save(f.connection); });
    // Still running after 300 ms means the save waited for the lock instead of failing at once.
    ASSERT_EQ(saving.wait_for(300ms), std::future_status::timeout) << "the save did not wait";
    holding.commit();

    // Once the other transaction commits, the save sees '2.5' where it loaded '2.1'. It reports
    // ChangedElsewhere and leaves the committed value in place.
    const SaveResult saved = saving.get();
    EXPECT_FALSE(saved.committed);
    ASSERT_EQ(saved.failures.size(), 1u);
    EXPECT_EQ(saved.failures[0].failure, SaveFailure::ChangedElsewhere);
    EXPECT_EQ(f.code(3), "2.5");
}

struct Edit {
    std::size_t row;
    const char* column;
    CellValue value;
};

// Expected failures are compared index by index, so their order must match the order the save
// reports them, which here is row order.
struct ConstraintCase {
    const char* name;
    std::vector<Edit> edits;
    std::vector<std::pair<std::size_t, SaveFailure>> failures;
};

// Row 0 is always written first and valid, so each case also shows it rolled back.
const std::vector<ConstraintCase> kConstraintCases = {
    {"Check", {{1, "VALOR", dec("-1")}}, {{1, SaveFailure::Check}}},
    {"Unique", {{1, "CODIGO_TCE", std::string("2.1")}}, {{1, SaveFailure::Duplicate}}},
    {"NotNull", {{2, "VALOR", {}}}, {{2, SaveFailure::NotNull}}},
    {"ForeignKey", {{3, "GRUPO", std::int64_t{99}}}, {{3, SaveFailure::ForeignKey}}},
    {"EveryFailingRowNamed",
     {{1, "VALOR", dec("-0.01")}, {2, "CODIGO_TCE", std::string("3.1")}},
     {{1, SaveFailure::Check}, {2, SaveFailure::Duplicate}}},
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ConstraintCase& c, std::ostream* os) {
    *os << c.name;
}

class EditableTableConstraint : public testing::TestWithParam<ConstraintCase> {};

TEST_P(EditableTableConstraint, RollsBackEverythingNamesTheRowsAndKeepsTheEdits) {
    const ConstraintCase& c = GetParam();
    Fixture f;
    EditableTable t = f.load();
    const std::string stored = f.contents();
    // A valid code not used by any row. It is written before the failing rows, so each case also
    // shows it rolled back.
    t.set(0, t.columnIndex("CODIGO_TCE"), std::string("1.9"));
    for (const Edit& e : c.edits)
        t.set(e.row, t.columnIndex(e.column), e.value);

    const SaveResult saved = t.save(f.connection);
    EXPECT_FALSE(saved.committed);
    EXPECT_EQ(saved.rowsWritten, 0u);
    ASSERT_EQ(saved.failures.size(), c.failures.size());
    for (std::size_t i = 0; i < c.failures.size(); ++i) {
        EXPECT_EQ(saved.failures[i].row, c.failures[i].first);
        EXPECT_EQ(saved.failures[i].failure, c.failures[i].second);
        EXPECT_TRUE(isConstraint(saved.failures[i].failure));
        EXPECT_FALSE(saved.failures[i].dbMessage.empty());
    }
    EXPECT_EQ(saveSummary(saved).rfind("Nenhuma alteração gravada: ", 0), 0u);
    EXPECT_EQ(f.contents(), stored);
    // Every edit stays pending: row 0's valid one plus one for each failing row. The last case
    // gives 1 + 2 = 3.
    EXPECT_EQ(t.changedRows().size(), 1 + c.failures.size());

    // The connection is free again: nothing was left open holding locks.
    Connection other = f.other();
    // VALOR = VALOR touches all four rows. It would wait on a lock if the failed save had left a
    // transaction open.
    EXPECT_EQ(other.execute("UPDATE CONTA SET VALOR = VALOR WHERE ID <= 4"), 4u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditableTableConstraint, testing::ValuesIn(kConstraintCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(EditableTable, SummaryNeverReportsSuccessWithoutACommit) {
    struct Case {
        SaveResult result;
        const char* text;
    };
    // The fields are committed, rows written, failures, then a database error text. The wording
    // changes for singular and plural, and for a commit with nothing to write. A failed save
    // reports either the count of failing rows or, when the database error text is set, a database
    // failure.
    const std::vector<Case> cases = {
        {{true, 3, {}, {}}, "3 linhas gravadas."},
        {{true, 1, {}, {}}, "1 linha gravada."},
        {{true, 0, {}, {}}, "Nenhuma alteração a gravar."},
        {{false, 0, {{1, SaveFailure::Lock, "deadlock"}, {4, SaveFailure::Other, "x"}}, {}},
         "Nenhuma alteração gravada: 2 linhas com problema."},
        {{false, 0, {}, std::string("connection lost")},
         "Nenhuma alteração gravada: falha no banco de dados."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveSummary(c.result), c.text);
}

} // namespace
} // namespace tcerj::db
