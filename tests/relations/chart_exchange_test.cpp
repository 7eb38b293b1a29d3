// The exchange file of the chart relationship: written as an XML data packet, read back in
// either form, applied to the rows shown; and the maker's standard relationship.
#include "chart_db_support.h"
#include "common/error.h"
#include "params/datapacket.h"
#include "params/datapacket_io.h"
#include "relations/chart_exchange.h"
#include "relations/chart_relationship.h"
#include "tests/params/binary_packet_builder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tcerj::relations {
namespace {

using test::courtChart;

// Reads the whole file as raw bytes so a test can check which form was written, whatever the
// extension.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Of the four rows written, the empty and the all-spaces codes are dropped; the one padded with
// spaces is kept exactly as given, padding included.
TEST(ChartExchange, WritesTheRowsWithACodeAndReadsThemBack) {
    test::TempFolder folder;
    const auto file = folder.path() / "relacionamento.xml";
    writeExchangeFile(file, {{"111110100", "1.1.1.1.1.01.00"},
                             {"111110200", ""},
                             {"111110300", "   "},
                             {"111110400", " 1.1.1.1.1.02.00 "}});
    const auto rows = readExchangeFile(file);
    EXPECT_EQ(rows, (std::vector<ExchangeRow>{{"111110100", "1.1.1.1.1.01.00"},
                                              {"111110400", " 1.1.1.1.1.02.00 "}}));

    // Each of the three fields is a string: BALCO 20 wide, SIGFIS 30, SEQTCE 10. SEQTCE is written
    // but left null.
    const DataPacket packet = loadDataPacketFile(file);
    ASSERT_EQ(packet.fieldCount(), 3u);
    const std::tuple<const char*, int> fields[] = {{"BALCO", 20}, {"SIGFIS", 30}, {"SEQTCE", 10}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(packet.fields()[i].name, std::get<0>(fields[i]));
        EXPECT_EQ(packet.fields()[i].type, FieldType::String);
        EXPECT_EQ(packet.fields()[i].width, std::get<1>(fields[i]));
    }
    EXPECT_TRUE(packet.row(0).isNull("SEQTCE"));
    // rfind with position 0 only matches at the very start, so this is a prefix test.
    EXPECT_EQ(slurp(file).rfind("<?xml", 0), 0u); // the XML form, whatever the name
}

// Even with no rows, the file still carries the three fields, so reading it back yields an empty
// list rather than an error.
TEST(ChartExchange, AnEmptyListStillWritesTheThreeFields) {
    test::TempFolder folder;
    const auto file = folder.path() / "vazio.xml";
    writeExchangeFile(file, {});
    const DataPacket packet = loadDataPacketFile(file);
    EXPECT_EQ(packet.fieldCount(), 3u);
    EXPECT_EQ(packet.rowCount(), 0u);
    EXPECT_TRUE(readExchangeFile(file).empty());
}

// The file is built in the binary packet form with the same three fields. Its second record
// carries only a BALCO and reads back with an empty code.
TEST(ChartExchange, ReadsTheBinaryFormToo) {
    using namespace tcerj::test;
    BinaryPacketBuilder b;
    b.fields = {zstring("BALCO", 20), zstring("SIGFIS", 30), zstring("SEQTCE", 10)};
    b.records = {{0, {0, 0, 1}, str1("111110100") + str1("1.1.1.1.1.01.00")},
                 {0, {0, 1, 1}, str1("111110200")}};
    TempFolder folder;
    // Reading picks the form from the bytes, not from the extension.
    const auto file = folder.path() / "plano.xml"; // the name says XML, the bytes do not
    std::ofstream(file, std::ios::binary) << b.build();
    EXPECT_EQ(readExchangeFile(file),
              (std::vector<ExchangeRow>{{"111110100", "1.1.1.1.1.01.00"}, {"111110200", ""}}));
}

// A packet that lacks SIGFIS and SEQTCE is refused with a UserError instead of being read as an
// empty list.
TEST(ChartExchange, AFileWithoutTheFieldsIsRefused) {
    test::TempFolder folder;
    const auto file = folder.path() / "outro.xml";
    DataPacket other({stringField("BALCO", 20), stringField("CODIGO", 30)});
    saveDataPacketFile(other, file);
    EXPECT_THROW(readExchangeFile(file), UserError);
}

// One synthetic court code (type 0) and two analytic ones, all for 2018.
CourtTable chart() {
    return courtChart({{"2018", "1.1.1.1.1.00.00", "DISPONIBILIDADES", "0"},
                       {"2018", "1.1.1.1.1.01.00", "CAIXA", "1"},
                       {"2018", "1.1.1.1.1.02.00", "BANCOS", "1"}});
}

// Rows: 0 synthetic, 1 CAIXA related, 2 BANCOS invalid, 3 APLIC without a code.
std::vector<test::LocalAccountRow> accounts() {
    return {{"111110000", "DISPONIBILIDADES", std::string("1.1.1.1.1.00.00"), "S"},
            {"111110100", "CAIXA", std::string("1.1.1.1.1.01.00"), "A"},
            {"111110200", "BANCOS", std::string("7.7"), "A"},
            {"111110300", "APLICAÇÕES", std::nullopt, "A"}};
}

// With the invalid and analytic boxes ticked, only row 2 is shown: its code 7.7 is not in the
// chart, and row 0 is a local synthetic account.
TEST(ChartExchange, ExportsTheRowsShownAndImportsIntoTheRowsShown) {
    test::ChartDatabase db(accounts());
    auto list = ChartRelationship::load(db.connection(), chart());
    ChartFilter invalid;
    invalid.invalidOnly = true;
    invalid.analyticOnly = true;
    const auto shown = list.rowsShown(invalid);
    ASSERT_EQ(shown, std::vector<std::size_t>{2});

    test::TempFolder folder;
    const auto file = folder.path() / "filtrado.xml";
    writeExchangeFile(file, exchangeRowsOf(list, shown));
    EXPECT_EQ(readExchangeFile(file), (std::vector<ExchangeRow>{{"111110200", "7.7"}}));
    // every row: the synthetic one too; the one without a code is left out
    writeExchangeFile(file, exchangeRowsOf(list, list.rowsShown({})));
    EXPECT_EQ(readExchangeFile(file).size(), 3u);

    const std::vector<ExchangeRow> fileRows = {{"111110100", "1.1.1.1.1.02.00"},
                                               {"111110200", "1.1.1.1.1.02.00"},
                                               {"999999999", "1.1.1.1.1.01.00"}};
    // Only rows in shown take codes. 111110100 matches row 1, which is not shown, and 999999999
    // matches nothing; both end up in unmatched. Only row 2 changes.
    const auto applied = applyExchangeRows(list, fileRows, shown);
    EXPECT_EQ(applied.applied, 1u);
    EXPECT_EQ(applied.unmatched, (std::vector<ExchangeRow>{fileRows[0], fileRows[2]}));
    EXPECT_TRUE(applied.refused.empty());
    EXPECT_EQ(list.code(1), "1.1.1.1.1.01.00"); // not shown: untouched
    EXPECT_EQ(list.code(2), "1.1.1.1.1.02.00");
    EXPECT_EQ(db.code("111110200"), std::optional<std::string>("7.7")); // not saved yet

    // the synthetic row takes no code, whatever the file says
    const std::vector<ExchangeRow> all = {{"111110000", "1.1.1.1.1.01.00"},
                                          {"111110300", "1.1.1.1.1.01.00"}};
    // With every row shown, the synthetic row 0 is refused and keeps its code, while row 3 takes
    // its first code.
    const auto everyRow = applyExchangeRows(list, all, list.rowsShown({}));
    EXPECT_EQ(everyRow.applied, 1u);
    EXPECT_EQ(everyRow.refused, std::vector<ExchangeRow>{all[0]});
    EXPECT_EQ(list.code(0), "1.1.1.1.1.00.00");
    EXPECT_EQ(list.code(3), "1.1.1.1.1.01.00");
    // Two rows are written, 2 and 3: the ones changed by the two applications.
    EXPECT_EQ(list.save(db.connection()).result.rowsWritten, 2u);
}

// needsStandardModel asks whether any account in the database holds a code.
TEST(ChartExchange, TheStandardModelIsOfferedWhenNoAccountHasACode) {
    test::ChartDatabase none({{"111110100", "CAIXA", std::nullopt, "A"},
                              {"111110000", "DISPONIBILIDADES", std::nullopt, "S"}});
    auto list = ChartRelationship::load(none.connection(), chart());
    EXPECT_TRUE(needsStandardModel(list));
    // typing does not count: the question is about what the database holds
    ASSERT_TRUE(list.setText(0 + 1, ChartRelationship::kCode, "1.1.1.1.1.01.00"));
    EXPECT_TRUE(needsStandardModel(list));

    // An empty string stored as the code, unlike a null one, is enough for needsStandardModel to
    // answer false.
    test::ChartDatabase empty({{"111110100", "CAIXA", std::string(""), "A"}});
    EXPECT_FALSE(needsStandardModel(ChartRelationship::load(empty.connection(), chart())));

    test::TempFolder definitions;
    // With no PLANO_PADRAO_RJ.XML in the folder there is no model; once the file is written as an
    // exchange file, its rows are read back.
    EXPECT_EQ(readStandardModel(definitions.path()), std::nullopt);
    writeExchangeFile(definitions.path() / "PLANO_PADRAO_RJ.XML",
                      {{"111110100", "1.1.1.1.1.01.00"}});
    const auto model = readStandardModel(definitions.path());
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(*model, (std::vector<ExchangeRow>{{"111110100", "1.1.1.1.1.01.00"}}));
}

} // namespace
} // namespace tcerj::relations
