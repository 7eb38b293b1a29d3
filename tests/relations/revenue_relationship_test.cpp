// The revenue relationship on a fresh database: the entity list with a three-digit entity,
// the list of one entity or of all, what each cell shows and takes, and saves of the changed
// rows only, all or nothing, with another workstation changing a row meanwhile.
#include "codes_db_support.h"
#include "db/connection.h"
#include "params/datapacket.h"
#include "relations/relationship_texts.h"
#include "relations/revenue_relationship.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace tcerj::relations {
namespace {

using namespace std::chrono_literals;
using R = RevenueRelationship;

// The court's items come as a packet, and fromPacket keeps only the 2018 rows. So the 2017 ISS
// item is never a valid code in these tests, and courtItems() later holds just two items.
CourtTable courtItems() {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), stringField("TIPO", 1)});
    for (const auto& [ano, codigo, descricao] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"2018", "11120200", "IPTU"},
             {"2018", "19229900", "OUTRAS RESTITUIÇÕES"},
             {"2017", "11130500", "ISS DO ANO ANTERIOR"}}) {
        const auto row = packet.appendRow();
        packet.setValue(row, "ANO", Cell(ano));
        packet.setValue(row, "CODIGO", Cell(codigo));
        packet.setValue(row, "DESCRICAO", Cell(descricao));
        packet.setValue(row, "TIPO", Cell(std::string("1")));
    }
    return CourtTable::fromPacket(packet, "2018");
}

// Entities 12 and 123 are added so that a filter by prefix would show up. Entity 1 is not inserted
// here, yet the tests expect it in the fresh database. The court codes cover five cases: dotted
// (ficha 1), NULL (ficha 2), not an item (ficha 3), an exact item (ficha 4) and a dotted non-item
// (ficha 5). Ficha 6 has EXTRA = 'S'.
class Revenue : public testing::Test {
protected:
    void SetUp() override {
        db_.run("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (12, 'CÂMARA MUNICIPAL')");
        db_.run("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (123, 'INSTITUTO DE PREVIDÊNCIA')");
        for (const auto& [codre, name] : std::vector<std::pair<const char*, const char*>>{
                 {"1112020000", "IPTU - IMPOSTO PREDIAL"},
                 {"1113050000", "ISS - IMPOSTO SOBRE SERVIÇOS"},
                 {"1922990000", "OUTRAS RESTITUIÇÕES"},
                 {"2188101", "RETENÇÃO - INSS"}})
            db_.run("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)", {codre, name});
        // FICHA, CODRE, COD_TCE, EXP_TCE, EXTRA, EMPRESA
        for (const auto& [ficha, codre, court, exported, extra, entity] :
             std::vector<std::tuple<int, const char*, db::Param, const char*, const char*, int>>{
                 {1, "1112020000", "1.1.1.2.02.0.0", "S", "N", 1},
                 {2, "1113050000", nullptr, "N", "N", 1},
                 {3, "1922990000", "9.9.9", "N", "N", 12},
                 {4, "1112020000", "11120200", "S", "N", 123},
                 {5, "1113050000", "1.1.1.3", "N", "N", 123},
                 {6, "2188101", nullptr, "N", "S", 1}})
            db_.run("INSERT INTO RECDIS (FICHA, CODRE, BALCO, COD_TCE, EXP_TCE, EXTRA, EMPRESA) "
                    "VALUES (?, ?, '621200', ?, ?, ?, ?)",
                    {ficha, codre, court, exported, extra, entity});
    }

    // Reads the FICHA text of each row in list order, so a case checks both which rows are listed
    // and their order.
    std::vector<std::string> fichas(const RevenueRelationship& list) {
        std::vector<std::string> out;
        for (std::size_t row = 0; row < list.rowCount(); ++row)
            out.push_back(list.text(row, R::kFicha));
        return out;
    }

    // "[COD_TCE|EXP_TCE]" as stored, "<null>" for an empty code.
    std::string stored(int ficha) {
        // The concatenation shows blanks inside the brackets, and COALESCE turns a NULL code into
        // "<null>". That lets one string compare a row's code and flag together.
        return db_.scalar("SELECT '[' || COALESCE(COD_TCE, '<null>') || '|' || EXP_TCE || ']' "
                          "FROM RECDIS WHERE FICHA = ?",
                          {ficha});
    }

    test::CodesDatabase db_;
};

// The first choice stands for all entities, with no code and no filter. The rest are sorted by
// name: CÂMARA, INSTITUTO, PREFEITURA. Each text is the code, " - " and the name. The code is kept
// as a number of its own, not read back from the text, which is why 123 is not cut to 12.
TEST_F(Revenue, TheEntityListKeepsEachCodeBesideItsText) {
    const auto choices = loadRevenueEntities(db_.connection());
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0].text, "<CONSOLIDADO>");
    EXPECT_FALSE(choices[0].code);
    EXPECT_FALSE(choices[0].filter());
    // By name.
    EXPECT_EQ(choices[1].text, "12 - CÂMARA MUNICIPAL");
    EXPECT_EQ(choices[2].text, "123 - INSTITUTO DE PREVIDÊNCIA");
    EXPECT_EQ(choices[2].code, 123);
    EXPECT_EQ(choices[2].filter(), 123);
    EXPECT_EQ(choices[3].code, 1);
    EXPECT_EQ(choices[3].text.rfind("1 - PREFEITURA", 0), 0u) << choices[3].text;

    // A code of 0 or less restricts nothing.
    EXPECT_FALSE((RevenueEntityChoice{"0 - GERAL", 0}.filter()));
    EXPECT_FALSE((RevenueEntityChoice{"-1 - GERAL", -1}.filter()));
}

// No entity and entity 0 both list fichas 1 to 5, and ficha 6, being extra-budgetary, never
// appears. Entity 1 matches only its own rows, not 12 or 123, so the filter compares the whole
// code. An entity with no rows, such as 99, gives an empty list.
TEST_F(Revenue, ListsTheBudgetAccountsOfOneEntityByItsWholeCode) {
    struct Case {
        std::optional<std::int64_t> entity;
        std::vector<std::string> fichas;
    };
    for (const Case& c : {Case{std::nullopt, {"1", "2", "3", "4", "5"}}, // no extra-budgetary
                          Case{0, {"1", "2", "3", "4", "5"}}, Case{1, {"1", "2"}}, Case{12, {"3"}},
                          Case{123, {"4", "5"}}, Case{99, {}}}) {
        const auto list = R::load(db_.connection(), c.entity, courtItems());
        EXPECT_EQ(fichas(list), c.fichas) << c.entity.value_or(-1);
    }
    EXPECT_EQ(revenueCountText(2), "2 Registro Encontrados...");

    // Entity 123's list holds fichas 4 and 5 in that order. The court code is column 0. pickTitle
    // joins CODRE and the name with "  -  ". pickSearch takes the first four characters of CODRE.
    // rowName names a row by its ficha.
    const auto list = R::load(db_.connection(), 123, courtItems());
    std::vector<std::string> titles;
    for (const auto& column : list.columns())
        titles.push_back(column.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"COD_TCE", "FICHA", "CODRE", "NOMRE", "BALCO", "EXP_TCE"}));
    EXPECT_TRUE(list.columns()[R::kCourtCode].editable);
    EXPECT_TRUE(list.columns()[R::kExported].editable);
    EXPECT_EQ(list.courtColumn(), R::kCourtCode);
    EXPECT_EQ(list.text(0, R::kCodre), "1112020000");
    EXPECT_EQ(list.text(0, R::kName), "IPTU - IMPOSTO PREDIAL");
    EXPECT_EQ(list.text(0, R::kBalco), "621200");
    EXPECT_EQ(list.text(0, R::kExported), "S");
    EXPECT_EQ(list.pickTitle(0), "1112020000  -  IPTU - IMPOSTO PREDIAL");
    EXPECT_EQ(list.pickSearch(0), "1112");
    EXPECT_EQ(list.rowName(1), "Ficha 5 - ISS - IMPOSTO SOBRE SERVIÇOS");
}

TEST_F(Revenue, CodesAreCheckedByTheirDigitsAndDescribedAsTyped) {
    auto list = R::load(db_.connection(), std::nullopt, courtItems());
    ASSERT_TRUE(list.hasCourtItems());
    EXPECT_EQ(list.courtItems().size(), 2u);
    struct Case {
        std::size_t row;
        const char* code;
        CellState state;
        std::string description;
    };
    const std::string indent(17, ' ');
    for (const Case& c :
         {// dots: found by its digits, but not described
          Case{0, "1.1.1.2.02.0.0", CellState::Plain, ""}, Case{1, "", CellState::Missing, ""},
          Case{2, "9.9.9", CellState::Unknown, ""},
          Case{3, "11120200", CellState::Plain, indent + "11120200  IPTU"},
          Case{4, "1.1.1.3", CellState::Unknown, ""}}) {
        EXPECT_EQ(list.text(c.row, R::kCourtCode), c.code) << c.row;
        EXPECT_EQ(list.state(c.row, R::kCourtCode), c.state) << c.row;
        EXPECT_EQ(list.description(c.row), c.description) << c.row;
        // Only the court code column ever takes a state other than Plain.
        for (std::size_t column = 1; column < list.columns().size(); ++column)
            EXPECT_EQ(list.state(c.row, column), CellState::Plain) << c.row;
    }
    // Another year's item is no item of this one.
    ASSERT_TRUE(list.setText(1, R::kCourtCode, "11130500"));
    EXPECT_EQ(list.state(1, R::kCourtCode), CellState::Unknown);
    EXPECT_EQ(list.description(1), "");

    // Without the court item table: only the missing codes, and no description.
    const auto without = R::load(db_.connection(), std::nullopt, std::nullopt);
    EXPECT_FALSE(without.hasCourtItems());
    EXPECT_TRUE(without.courtItems().empty());
    EXPECT_EQ(without.state(2, R::kCourtCode), CellState::Plain);
    EXPECT_EQ(without.state(1, R::kCourtCode), CellState::Missing);
    EXPECT_EQ(without.description(3), "");
}

// Entity 1's list has ficha 1 at row 0 and ficha 2 at row 1. The flag takes one letter only, and
// "1" is refused as well. The court code takes up to 18 characters, so 19 is refused. The other
// columns refuse every text. A refused edit leaves nothing pending.
TEST_F(Revenue, OnlyTheCodeAndTheFlagTakeText) {
    auto list = R::load(db_.connection(), 1, courtItems());
    for (const char* refused : {"X", "", "SN", "1"})
        EXPECT_FALSE(list.setText(1, R::kExported, refused)) << refused;
    EXPECT_FALSE(list.setText(1, R::kCourtCode, std::string(19, '1')));
    for (std::size_t column : {R::kFicha, R::kCodre, R::kName, R::kBalco})
        EXPECT_FALSE(list.setText(1, column, "9")) << column;
    EXPECT_FALSE(list.hasChanges());

    // The flag is trimmed and upper-cased, so " s " is stored as "S".
    EXPECT_TRUE(list.setText(1, R::kExported, " s "));
    EXPECT_EQ(list.text(1, R::kExported), "S");
    EXPECT_TRUE(list.setText(1, R::kCourtCode, std::string(18, '1')));
    EXPECT_TRUE(list.isChanged(1));
    EXPECT_FALSE(list.isChanged(0));
}

// Row 1 (ficha 2) gets two cell edits and row 2 (ficha 3) is cleared. rowsWritten counts rows, not
// cells, so it is 2. The value is stored as typed, dots included, and the cleared code becomes
// NULL.
TEST_F(Revenue, ASaveWritesOnlyTheChangedRowsAsTyped) {
    auto list = R::load(db_.connection(), std::nullopt, courtItems());
    ASSERT_TRUE(list.setText(1, R::kCourtCode, "1.1.1.3.05.0.0"));
    ASSERT_TRUE(list.setText(1, R::kExported, "S"));
    ASSERT_TRUE(list.setText(2, R::kCourtCode, "")); // cleared: NULL

    // Another workstation changes a row this one did not touch: it is left alone.
    db_.openOther().execute("UPDATE RECDIS SET COD_TCE = 'OUTRO' WHERE FICHA = 4");

    // Ficha 4 was not edited here, so the save does not write it, and the other workstation's
    // 'OUTRO' survives. Ficha 1 also keeps what it had.
    const RelationshipSave save = list.save(db_.connection());
    EXPECT_TRUE(save.result.committed);
    EXPECT_EQ(save.result.rowsWritten, 2u);
    EXPECT_EQ(saveOutcomeText(save, kRevenueSavedText), "Informações Salvas Com Sucesso!");
    EXPECT_FALSE(list.hasChanges());
    EXPECT_EQ(stored(2), "[1.1.1.3.05.0.0|S]");
    EXPECT_EQ(stored(3), "[<null>|N]");
    EXPECT_EQ(stored(4), "[OUTRO|S]");
    EXPECT_EQ(stored(1), "[1.1.1.2.02.0.0|S]");

    // Nothing pending: the message is the success one, and nothing is written.
    const RelationshipSave nothing = list.save(db_.connection());
    EXPECT_TRUE(nothing.result.committed);
    EXPECT_EQ(nothing.result.rowsWritten, 0u);
    EXPECT_EQ(saveOutcomeText(nothing, kRevenueSavedText), kRevenueSavedText);
}

// Another workstation changes ficha 2's flag after the list was read. The save sees that row 1
// differs from what was loaded and rolls back everything. Ficha 1 keeps 'S' even though row 0 was
// set to 'N'. The failure names the list row (1), not the ficha, and failureLines turns it into
// the row's name and a reason.
TEST_F(Revenue, ARowChangedElsewhereRollsTheWholeSaveBackAndNamesItsFicha) {
    auto list = R::load(db_.connection(), std::nullopt, courtItems());
    ASSERT_TRUE(list.setText(0, R::kExported, "N"));
    ASSERT_TRUE(list.setText(1, R::kCourtCode, "19229900"));
    db::Connection other = db_.openOther();
    other.execute("UPDATE RECDIS SET EXP_TCE = 'S' WHERE FICHA = 2");

    const RelationshipSave save = list.save(db_.connection());
    EXPECT_FALSE(save.result.committed);
    EXPECT_FALSE(save.ok());
    ASSERT_EQ(save.result.failures.size(), 1u);
    EXPECT_EQ(save.result.failures[0].row, 1u);
    EXPECT_EQ(list.failureLines(save),
              std::vector<std::string>{"Ficha 2 - ISS - IMPOSTO SOBRE SERVIÇOS: alterada ou "
                                       "excluída em outra estação de trabalho"});
    EXPECT_EQ(saveOutcomeText(save, kRevenueSavedText),
              "Nenhuma alteração gravada: 1 linha com problema.");

    // Nothing of the save was committed, and no lock of it is left.
    EXPECT_EQ(stored(1), "[1.1.1.2.02.0.0|S]");
    // Ficha 2 still holds the other workstation's 'S', and its NULL code was not replaced by the
    // edit.
    EXPECT_EQ(stored(2), "[<null>|S]");
    // The other connection writes ficha 1, a row this save had edited, on another thread. The
    // write must finish within ten seconds and touch exactly one row.
    auto write = std::async(std::launch::async, [&] {
        return other.execute("UPDATE RECDIS SET EXP_TCE = 'N' WHERE FICHA = 1");
    });
    ASSERT_EQ(write.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(write.get(), 1u);

    // The edits stay pending for the user to retry or discard.
    EXPECT_TRUE(list.isChanged(0));
    EXPECT_TRUE(list.isChanged(1));
    // discard drops every pending edit without writing.
    list.discard();
    EXPECT_FALSE(list.hasChanges());
}

// Entity 123's list is fichas 4 and 5, and ficha 5 has a pending court code. Marking all sets the
// flag on this list's rows only. Ficha 4 already holds 'S', so only ficha 5 is written, and its
// pending code goes with it. Fichas 2 and 3 belong to other entities and stay as they were.
TEST_F(Revenue, MarkingAllOfAnEntitySavesOnlyItsRowsAtOnce) {
    auto list = R::load(db_.connection(), 123, courtItems());
    ASSERT_TRUE(list.setText(1, R::kCourtCode, "11120200"));
    const RelationshipSave marked = list.markAll(db_.connection(), true);
    EXPECT_TRUE(marked.result.committed);
    EXPECT_EQ(marked.result.rowsWritten, 1u); // ficha 4 was marked already
    EXPECT_FALSE(list.hasChanges());
    EXPECT_EQ(stored(4), "[11120200|S]");
    EXPECT_EQ(stored(5), "[11120200|S]"); // the pending code went with it
    EXPECT_EQ(stored(2), "[<null>|N]");   // another entity's row
    EXPECT_EQ(stored(3), "[9.9.9|N]");

    // Now both rows hold 'S', so unmarking writes both. Ficha 1, of entity 1, keeps its 'S'.
    const RelationshipSave unmarked = list.markAll(db_.connection(), false);
    EXPECT_TRUE(unmarked.result.committed);
    EXPECT_EQ(unmarked.result.rowsWritten, 2u);
    EXPECT_EQ(stored(4), "[11120200|N]");
    EXPECT_EQ(stored(5), "[11120200|N]");
    EXPECT_EQ(stored(1), "[1.1.1.2.02.0.0|S]");

    // A mark-all that fails leaves every row as it was and the marks pending.
    db_.openOther().execute("UPDATE RECDIS SET COD_TCE = 'X' WHERE FICHA = 5");
    // Ficha 5 was changed elsewhere, so the whole mark-all rolls back. Ficha 4 stays 'N' and row
    // 0's mark stays pending.
    const RelationshipSave failed = list.markAll(db_.connection(), true);
    EXPECT_FALSE(failed.result.committed);
    EXPECT_EQ(stored(4), "[11120200|N]");
    EXPECT_TRUE(list.isChanged(0));
}

} // namespace
} // namespace tcerj::relations
