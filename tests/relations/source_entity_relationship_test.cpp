// The source and entity relationships on a fresh database: what each cell shows, what a cell
// takes, and saves of the changed rows only, with another workstation changing a row meanwhile.
#include "codes_db_support.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "params/datapacket.h"
#include "relations/entity_relationship.h"
#include "relations/relationship_texts.h"
#include "relations/source_relationship.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace tcerj::relations {
namespace {

using namespace std::chrono_literals;

// Both the source form and the entity form put the court code in their third column.
constexpr std::size_t kCourt = 2; // the court code's column in both forms

// The same shape as the revenue items, without TIPO. Filtering by 2018 leaves 1001 and 101, and
// drops the 2017 code 1200.
CourtTable courtSources() {
    DataPacket packet(
        {stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255)});
    for (const auto& [ano, codigo, descricao] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"2018", "1001", "RECURSOS ORDINARIOS"},
             {"2018", "101", "FUNDEB"},
             {"2017", "1200", "CONVENIOS DO ANO ANTERIOR"}}) {
        const auto row = packet.appendRow();
        packet.setValue(row, "ANO", Cell(ano));
        packet.setValue(row, "CODIGO", Cell(codigo));
        packet.setValue(row, "DESCRICAO", Cell(descricao));
    }
    return CourtTable::fromPacket(packet, "2018");
}

// The court codes cover five cases: an exact item (1001), a dotted item (10.1, whose digits give
// 101), another year's code (1200), NULL and a code of two blanks.
class Sources : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& [code, name, court] :
             std::vector<std::tuple<const char*, const char*, db::Param>>{
                 {"0100", "RECURSOS ORDINÁRIOS", "1001"},
                 {"0101", "FUNDEB 60%", "10.1"},
                 {"0200", "CONVÊNIOS", "1200"},
                 {"0300", "ROYALTIES", nullptr},
                 {"0400", "OPERAÇÕES DE CRÉDITO", "  "}})
            db_.run("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) "
                    "VALUES (?, ?, '1', ?)",
                    {code, name, court});
    }

    // Concatenating NULL gives NULL, so COALESCE shows "<null>" for a NULL code. The brackets show
    // blanks, as in "[  ]".
    std::string stored(const char* source) {
        return db_.scalar("SELECT COALESCE('[' || FONCODIGOTCE || ']', '<null>') FROM FONCODIGO "
                          "WHERE FONCODIGO = ?",
                          {source});
    }

    test::CodesDatabase db_;
};

// "10.1" matches FUNDEB by its digits and, unlike the revenue form, is described too. 1200 is only
// in the 2017 rows, so it is Unknown. NULL and blanks both count as Missing. The pick list holds
// the two items of 2018.
TEST_F(Sources, CourtCodesAreCheckedByTheirDigitsAgainstTheYearsTable) {
    auto sources = SourceRelationship::load(db_.connection(), courtSources());
    ASSERT_EQ(sources.rowCount(), 5u);
    ASSERT_EQ(sources.columns().size(), 3u);
    EXPECT_EQ(sources.columns()[0].title, "Código");
    EXPECT_EQ(sources.columns()[1].title, "Descrição");
    EXPECT_EQ(sources.columns()[kCourt].title, "Código do TCE");
    EXPECT_TRUE(sources.columns()[kCourt].editable);

    struct Case {
        std::size_t row;
        const char* code;
        CellState state;
        std::string description;
    };
    const std::string indent(17, ' ');
    for (const Case& c :
         {Case{0, "1001", CellState::Plain, indent + "RECURSOS ORDINARIOS"},
          Case{1, "10.1", CellState::Plain, indent + "FUNDEB"},
          Case{2, "1200", CellState::Unknown, ""}, // another year's code
          Case{3, "", CellState::Missing, ""}, Case{4, "  ", CellState::Missing, ""}}) {
        EXPECT_EQ(sources.text(c.row, kCourt), c.code) << c.row;
        EXPECT_EQ(sources.state(c.row, kCourt), c.state) << c.row;
        EXPECT_EQ(sources.state(c.row, 0), CellState::Plain) << c.row;
        EXPECT_EQ(sources.description(c.row), c.description) << c.row;
    }
    EXPECT_EQ(sources.pickList().size(), 2u);

    // Without the court's table: no descriptions and no check, only the missing codes.
    auto withoutTable = SourceRelationship::load(db_.connection(), std::nullopt);
    EXPECT_FALSE(withoutTable.hasCourtTable());
    EXPECT_TRUE(withoutTable.pickList().empty());
    EXPECT_EQ(withoutTable.state(2, kCourt), CellState::Plain);
    EXPECT_EQ(withoutTable.state(3, kCourt), CellState::Missing);
    EXPECT_EQ(withoutTable.description(0), "");
}

TEST_F(Sources, ACodeIsSavedAsTypedAndOnlyTheChangedRowsAreWritten) {
    auto sources = SourceRelationship::load(db_.connection(), courtSources());
    // "1.01" reduces to the digits 101, so row 3 turns Plain and takes FUNDEB's description. The
    // text itself is kept with its dot.
    EXPECT_TRUE(sources.setText(3, kCourt, "1.01"));   // dots: checked by digits, kept as typed
    EXPECT_FALSE(sources.setText(2, kCourt, "12345")); // wider than the column
    EXPECT_FALSE(sources.setText(0, 1, "OUTRO NOME")); // the name is read-only
    EXPECT_EQ(sources.state(3, kCourt), CellState::Plain);
    EXPECT_EQ(sources.description(3), std::string(17, ' ') + "FUNDEB");
    EXPECT_TRUE(sources.isChanged(3));
    EXPECT_FALSE(sources.isChanged(2));

    // Another workstation changes a row this one did not touch: it is left alone.
    db_.openOther().execute("UPDATE FONCODIGO SET FONCODIGOTCE = '9' WHERE FONCODIGO = '0200'");

    // Only row 3 is written. The other workstation's '9' for 0200 stays because this list never
    // edited that row. The default save message is the singular one.
    const RelationshipSave save = sources.save(db_.connection());
    EXPECT_TRUE(save.result.committed);
    EXPECT_EQ(save.result.rowsWritten, 1u);
    EXPECT_EQ(saveOutcomeText(save), "Alteração Salva Com Sucesso!");
    EXPECT_EQ(stored("0300"), "[1.01]");
    EXPECT_EQ(stored("0200"), "[9]");
    EXPECT_FALSE(sources.hasChanges());

    // Clearing a code stores NULL; a code of blanks cleared again stays as it was.
    EXPECT_TRUE(sources.setText(0, kCourt, ""));
    EXPECT_TRUE(sources.setText(4, kCourt, ""));
    EXPECT_FALSE(sources.isChanged(4));
    EXPECT_TRUE(sources.save(db_.connection()).result.committed);
    EXPECT_EQ(stored("0100"), "<null>");
    EXPECT_EQ(stored("0400"), "[  ]");
}

// Row 3 (0300) was changed elsewhere after loading. The failure names that row with
// ChangedElsewhere, and row 0's update of 0100 is rolled back with it.
TEST_F(Sources, ARowChangedElsewhereRollsTheWholeSaveBackAndReleasesItsLocks) {
    auto sources = SourceRelationship::load(db_.connection(), courtSources());
    ASSERT_TRUE(sources.setText(0, kCourt, "1002"));
    ASSERT_TRUE(sources.setText(3, kCourt, "1003"));
    db::Connection other = db_.openOther();
    other.execute("UPDATE FONCODIGO SET FONCODIGOTCE = '2000' WHERE FONCODIGO = '0300'");

    const RelationshipSave save = sources.save(db_.connection());
    EXPECT_FALSE(save.result.committed);
    EXPECT_FALSE(save.ok());
    ASSERT_EQ(save.result.failures.size(), 1u);
    EXPECT_EQ(save.result.failures[0].row, 3u);
    EXPECT_EQ(save.result.failures[0].failure, db::SaveFailure::ChangedElsewhere);
    EXPECT_EQ(sources.failureLines(save),
              std::vector<std::string>{
                  "0300 - ROYALTIES: alterada ou excluída em outra estação de trabalho"});
    EXPECT_EQ(saveOutcomeText(save), "Nenhuma alteração gravada: 1 linha com problema.");

    // Nothing of the save was kept, and no lock of it is left: the other workstation writes
    // the row this one had updated without waiting.
    EXPECT_EQ(stored("0100"), "[1001]");
    // The other connection updates 0100, the row this save had written before failing. On another
    // thread, the update must finish within ten seconds and touch one row.
    auto write = std::async(std::launch::async, [&] {
        return other.execute("UPDATE FONCODIGO SET FONCODIGOTCE = '1009' WHERE FONCODIGO = '0100'");
    });
    ASSERT_EQ(write.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(write.get(), 1u);

    // The edits stay pending for the user to retry or discard.
    EXPECT_TRUE(sources.isChanged(0));
    EXPECT_TRUE(sources.isChanged(3));
}

// Entity 2 is added with no SIGIFS code. The tests expect entity 1, with code 1511, to be in the
// fresh database already.
class Entities : public testing::Test {
protected:
    void SetUp() override {
        db_.run("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', NULL)");
    }
    test::CodesDatabase db_;
};

// Entity 1 is row 0 and entity 2 is row 1.
TEST_F(Entities, TakeOnlyIntegersAndShowTheMissingCodes) {
    auto entities = EntityRelationship::load(db_.connection());
    ASSERT_EQ(entities.rowCount(), 2u);
    EXPECT_EQ(entities.columns()[0].title, "Empresa");
    EXPECT_EQ(entities.columns()[1].title, "Descrição da Unidade");
    EXPECT_EQ(entities.columns()[kCourt].title, "Código SIGIFS");
    EXPECT_EQ(entities.text(0, 0), "1");
    EXPECT_EQ(entities.text(0, kCourt), "1511");
    EXPECT_EQ(entities.state(0, kCourt), CellState::Plain);
    EXPECT_EQ(entities.state(1, kCourt), CellState::Missing);

    // The code must be a whole integer that fits 32 bits: 2147483648 is one past the largest. A
    // space inside the number is refused, although spaces around it are trimmed.
    for (const char* refused : {"12a", "1.5", "1,5", "abc", "2147483648", "1 2"})
        EXPECT_FALSE(entities.setText(1, kCourt, refused)) << refused;
    EXPECT_FALSE(entities.hasChanges());
    EXPECT_FALSE(entities.setText(1, 0, "3"));

    // " 1522 " is trimmed to 1522 before it is shown and stored. It turns the Missing cell Plain.
    EXPECT_TRUE(entities.setText(1, kCourt, " 1522 "));
    EXPECT_EQ(entities.text(1, kCourt), "1522");
    EXPECT_EQ(entities.state(1, kCourt), CellState::Plain);
    const RelationshipSave save = entities.save(db_.connection());
    EXPECT_TRUE(save.result.committed);
    EXPECT_TRUE(save.ok());
    EXPECT_EQ(db_.scalar("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2"), "1522");

    // Clearing a code marks the cell Missing and saves NULL. The COALESCE turns that NULL into -1.
    EXPECT_TRUE(entities.setText(0, kCourt, ""));
    EXPECT_EQ(entities.state(0, kCourt), CellState::Missing);
    EXPECT_TRUE(entities.save(db_.connection()).result.committed);
    EXPECT_EQ(db_.scalar("SELECT COALESCE(CODAUDESP, -1) FROM TABEMPRESA WHERE EMPRESA = 1"), "-1");
}

// A save with nothing changed commits, writes no rows and shows the success text.
TEST_F(Entities, ASaveWithNoChangeSucceedsWithoutWriting) {
    auto entities = EntityRelationship::load(db_.connection());
    const RelationshipSave save = entities.save(db_.connection());
    EXPECT_TRUE(save.result.committed);
    EXPECT_EQ(save.result.rowsWritten, 0u);
    EXPECT_EQ(saveOutcomeText(save), kSaveSucceededText);
}

} // namespace
} // namespace tcerj::relations
