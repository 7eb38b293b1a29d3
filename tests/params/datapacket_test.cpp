/*
 * Exercises the in-memory DataPacket: field lookup, key search, ordering, filtering, editing and
 * adding fields. Most tests share the five-row table from chart(), so their expected row indices
 * refer to its row order. A packet is built from field definitions, grown with appendRow and
 * filled with setValue by field position or name. It is read back through value, which gives typed
 * cells, and text, which gives display text.
 */
#include "common/error.h"
#include "params/datapacket.h"
#include "params/datapacket_values.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

// A chart with two fiscal years, as the court's tables may carry.
DataPacket chart() {
    DataPacket p({stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255),
                  integerField("SEQ"), stringField("TIPO", 1), stringField("FONCODIGO2", 5)});
    // Rows 1 and 3 share ANO and CODIGO, so a two-field key matches both. Row 0 has a null
    // FONCODIGO2, while row 4 has an empty one and a null SEQ; the search and ordering tests
    // depend on this.
    const std::vector<std::vector<Cell>> rows = {
        {"2018", "1.1.1", "Ativo", 3, "0", std::nullopt},
        {"2018", "1.1.1.01", "Caixa", 1, "1", "00001"},
        {"2019", "1.1.1.01", "Caixa (2019)", 2, "1", "00001"},
        {"2018", "1.1.1.01", "Caixa vinculada", 4, "1", "00002"},
        {"2018", "1.1.2", "Bancos", std::nullopt, "1", ""},
    };
    for (const auto& cells : rows) {
        // appendRow returns the new row's index, and cells are set by position, so each inner list
        // follows the field order above.
        const auto r = p.appendRow();
        for (std::size_t f = 0; f < cells.size(); ++f)
            p.setValue(r, f, cells[f]);
    }
    return p;
}

TEST(DataPacket, FindsFieldsWithoutRegardToCase) {
    const auto p = chart();
    EXPECT_EQ(p.fieldIndex("seq"), 3u);
    EXPECT_EQ(p.fieldIndex("FonCodigo2"), 5u);
    // findField answers an unknown name with an empty result, while fieldIndex throws UserError
    // for the same name.
    EXPECT_FALSE(p.findField("NADA"));
    EXPECT_THROW(p.fieldIndex("NADA"), UserError);
}

TEST(DataPacket, NameThatIsNotAnXmlNameBecomesTheDisplayName) {
    DataPacket p({stringField("Species No", 10)});
    // The space turns into an underscore in name, while displayName keeps the given text; lookups
    // accept either spelling.
    EXPECT_EQ(p.fields()[0].name, "Species_No");
    EXPECT_EQ(p.fields()[0].displayName, "Species No");
    EXPECT_EQ(p.fieldIndex("species no"), 0u);
    EXPECT_EQ(p.fieldIndex("SPECIES_NO"), 0u);
    // A new field whose name equals the converted name counts as a duplicate.
    EXPECT_THROW(p.addField(stringField("Species_No", 3)), UserError);
}

TEST(DataPacket, LocatesByKeyFieldsWithExactValues) {
    const auto p = chart();
    struct Case {
        const char* keys;
        std::vector<Cell> values;
        std::optional<std::size_t> row;
    };
    // Each value is converted to its key field's type before an exact comparison. The integer 2018
    // matches the text 2018, and the text 4 matches SEQ 4. Text that cannot become an integer
    // finds no row instead of throwing.
    const Case cases[] = {
        {"ANO;CODIGO", {"2018", "1.1.1.01"}, 1},
        {"ano;codigo", {"2019", "1.1.1.01"}, 2},
        {"ANO;CODIGO;foncodigo2", {"2018", "1.1.1.01", "00002"}, 3},
        {"ANO;CODIGO", {2018, "1.1.1.01"}, 1},             // an integer for a text field
        {"ANO;CODIGO", {"2018", "1.1.1.1"}, std::nullopt}, // exact, not a prefix or pattern
        {"ANO;CODIGO", {"2018", "1.1.1.01 "}, std::nullopt},
        {"CODIGO", {"1.1.1"}, 0},
        {"SEQ", {"4"}, 3},          // text for an integer field
        {"SEQ", {std::nullopt}, 4}, // null matches null only
        {"FONCODIGO2", {""}, 4},    // empty is not null
        {"FONCODIGO2", {std::nullopt}, 0},
        {"SEQ", {"quatro"}, std::nullopt}, // cannot be a SEQ: no row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.locate(c.keys, c.values), c.row) << c.keys;
        // A KeyIndex built over the same keys must give the same answer as locate in every case.
        const KeyIndex index(p, c.keys);
        EXPECT_EQ(index.find(c.values), c.row) << c.keys;
    }
    // locateAll returns every match in row order, while locate gave only the first match, row 1.
    EXPECT_EQ(p.locateAll("ANO;CODIGO", {"2018", "1.1.1.01"}), (std::vector<std::size_t>{1, 3}));
    // A value count that differs from the key count, or an unknown key field, throws instead of
    // returning no row.
    EXPECT_THROW(p.locate("ANO;CODIGO", {"2018"}), UserError);
    EXPECT_THROW(p.locate("ANO;XPTO", {"2018", "1"}), UserError);
}

TEST(DataPacket, OrderedWalkPutsNullsFirstAndKeepsTiesInRowOrder) {
    const auto p = chart();
    EXPECT_EQ(p.orderedBy("CODIGO"), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(p.orderedBy("ANO;CODIGO"), (std::vector<std::size_t>{0, 1, 3, 4, 2}));
    // Under SEQ, the null in row 4 comes first, and rows 1, 2, 0 and 3 follow for 1, 2, 3 and 4.
    // Under FONCODIGO2, the null in row 0 sorts before the empty text in row 4, which sorts before
    // the codes.
    EXPECT_EQ(p.orderedBy("SEQ"), (std::vector<std::size_t>{4, 1, 2, 0, 3}));
    EXPECT_EQ(p.orderedBy("FONCODIGO2;SEQ"), (std::vector<std::size_t>{0, 4, 1, 2, 3}));
}

TEST(DataPacket, FiltersWithAPredicate) {
    const auto p = chart();
    const auto typeOne = [](const RowRef& r) { return r.text("TIPO") == "1"; };
    EXPECT_EQ(p.rowsWhere(typeOne), (std::vector<std::size_t>{1, 2, 3, 4}));
    const auto only2018 =
        p.filtered([&](const RowRef& r) { return typeOne(r) && r["ANO"] == Cell("2018"); });
    ASSERT_EQ(only2018.rowCount(), 3u);
    // Row 0 has TIPO 0 and row 2 is from 2019, which leaves rows 1, 3 and 4, so the copy's third
    // row is Bancos.
    EXPECT_EQ(only2018.text(2, "DESCRICAO"), "Bancos");
    // filtered copies the whole field list, not only the fields the predicate reads.
    EXPECT_EQ(only2018.fields().size(), p.fields().size());
}

TEST(DataPacket, EditsRowsAndConvertsValuesToTheFieldType) {
    DataPacket p({stringField("CODIGO", 5), integerField("SEQ"), fixedField("VALOR", 15, 2),
                  dateField("DATA"), booleanField("ATIVO")});
    const auto r = p.appendRow();
    // Text is parsed into each field's type: 12 becomes an integer, 1234.50 a decimal equal to
    // 1234.5, and the integer 7 becomes the text 7 in a string field.
    p.setValue(r, "SEQ", "12");
    p.setValue(r, "VALOR", "1234.50");
    p.setValue(r, "DATA", Date{2018, 1, 31});
    p.setValue(r, "ATIVO", true);
    p.setValue(r, "CODIGO", std::int64_t{7});
    EXPECT_EQ(p.value(r, "SEQ"), Cell(std::int64_t{12}));
    EXPECT_TRUE(sameCell(p.value(r, "VALOR"), Cell(*Decimal::parse("1234.5"))));
    EXPECT_EQ(p.value(r, "CODIGO"), Cell("7"));
    // text formats values for display: a comma and two decimals, day/month/year dates, and Sim for
    // true.
    EXPECT_EQ(p.text(r, "VALOR"), "1234,50");
    EXPECT_EQ(p.text(r, "DATA"), "31/01/2018");
    EXPECT_EQ(p.text(r, "ATIVO"), "Sim");

    // Failed conversions throw: non-numeric text, 2^40 (beyond the 32-bit range), text that is not
    // a valid date, and text holding a NUL byte.
    EXPECT_THROW(p.setValue(r, "SEQ", "doze"), UserError);
    EXPECT_THROW(p.setValue(r, "SEQ", std::int64_t{1} << 40), UserError); // beyond i4
    EXPECT_THROW(p.setValue(r, "DATA", "31/02/2018"), UserError);
    EXPECT_THROW(p.setValue(r, "CODIGO", std::string("a\0b", 3)), UserError);

    // Empty text stays a value; only nullopt clears the cell.
    p.setValue(r, "CODIGO", "");
    EXPECT_TRUE(p.value(r, "CODIGO").has_value());
    p.setValue(r, "CODIGO", std::nullopt);
    EXPECT_FALSE(p.value(r, "CODIGO").has_value());

    const auto second = p.appendRow();
    p.setValue(second, "SEQ", 2);
    // Deleting row 0 moves the second row down to index 0.
    p.deleteRow(r);
    ASSERT_EQ(p.rowCount(), 1u);
    EXPECT_EQ(p.value(0, "SEQ"), Cell(std::int64_t{2}));
}

TEST(DataPacket, AddingAFieldGivesExistingRowsNull) {
    DataPacket p({stringField("A", 1)});
    p.setValue(p.appendRow(), "A", "x");
    p.addField(stringField("B", 1));
    EXPECT_FALSE(p.value(0, "B").has_value());
}

} // namespace
} // namespace tcerj
