// The real packets written by the data-access layer (outside the repository; skipped when
// the folder is absent).
#include "packet_compare.h"
#include "params/datapacket_io.h"
#include "params/datapacket_xml.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

// Loads samples from TCERJ_FIXTURES_DIR/datapackets. GTEST_SKIP in SetUp skips the test body when
// the folder is missing, so these tests pass without the samples.
class FixturePackets : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(TCERJ_FIXTURES_DIR) / "datapackets";
        if (!fs::is_directory(dir_))
            GTEST_SKIP() << "amostras ausentes: " << dir_;
    }
    DataPacket load(const char* name) const { return loadDataPacketFile(dir_ / name); }
    fs::path dir_;
};

// Builds a text cell from a literal.
Cell text(const char* s) {
    return Cell(std::string(s));
}

TEST_F(FixturePackets, CountryTwinsGiveTheSameRows) {
    const auto xml = load("jvg_country.xml");
    const auto binary = load("jvg_country.cds");
    // The XML file and the binary file of one table must load to the same fields and rows, which
    // shows both readers agree.
    test::expectSameFields(xml, binary);
    test::expectSameRows(xml, binary);
    // 19 stored rows; the first was edited, and its edit takes its place.
    ASSERT_EQ(xml.rowCount(), 18u);
    EXPECT_EQ(xml.value(0, "Name"), text("Argentina"));
    EXPECT_EQ(xml.value(0, "Text"), text("This is memo line 1\r\nThis is memo line 2\r\nThis is "
                                         "memo line 3\r\nThis is memo line 4\r\n"));
    EXPECT_EQ(xml.value(17, "Name"), text("Venezuela"));
    // Population is compared as a double.
    EXPECT_EQ(xml.value(2, "Population"), Cell(150400000.0));
    // The sixth field is a memo, stored with subtype Text.
    EXPECT_EQ(xml.fields()[5].subtype, "Text");
}

TEST_F(FixturePackets, UndeclaredWindows1252WithChangeLog) {
    const auto p = load("bart_dados.xml");
    ASSERT_EQ(p.rowCount(), 4u); // 34 stored versions, four rows alive
    const std::vector<std::pair<std::int64_t, const char*>> rows = {
        {5, "Ex IF"}, {6, "EX Else"}, {7, "Ex Eva"}, {8, "prova"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(p.value(r, "Id"), Cell(rows[r].first));
        EXPECT_EQ(p.value(r, "Descricao"), text(rows[r].second));
    }
    EXPECT_NE(p.text(2, "Programa").find("printf(“última execução”);"), std::string::npos);
    EXPECT_NE(p.text(3, "Programa").find("cout<<\"max: \" << max<<\"\\n\";  \r\n"),
              std::string::npos);
    // The cells are read through Id and the definition through ID; both reach one field because
    // names compare without regard to case.
    const auto& id = p.field("ID");
    EXPECT_TRUE(id.readonly);
    EXPECT_EQ(id.subtype, "Autoinc");
    // CHANGE_LOG was consumed on load, so only AUTOINCVALUE stays in params.
    EXPECT_EQ(p.params(), (Attributes{{"AUTOINCVALUE", "9"}}));
}

TEST_F(FixturePackets, DeclaredUtf8WithANull) {
    const auto p = load("tgb_clientes.xml");
    ASSERT_EQ(p.rowCount(), 1u);
    EXPECT_EQ(p.value(0, "Logradouro"), text("Avenida João de Souza Celestino"));
    EXPECT_EQ(p.value(0, "Cidade"), text("Muriaé"));
    // The absent attribute loads as null, not as empty text.
    EXPECT_FALSE(p.value(0, "Complemento"));
    EXPECT_EQ(p.fieldCount(), 13u);
}

TEST_F(FixturePackets, MetadataOnlyBinaryWithBcdAndFixedChar) {
    // A binary file holding only field definitions: no rows and 48 fields, of which six are
    // checked for type, width, decimals and subtype.
    const auto p = load("hrd_uFhrd403_ClientDataSet1.cds");
    EXPECT_EQ(p.rowCount(), 0u);
    ASSERT_EQ(p.fieldCount(), 48u);
    struct Expected {
        const char* name;
        FieldType type;
        int width;
        int decimals;
        const char* subtype;
    };
    const Expected fields[] = {
        {"upd_user", FieldType::String, 16, 0, ""},
        {"upd_date", FieldType::DateTime, 0, 0, ""},
        {"info_code", FieldType::String, 1, 0, "FixedChar"},
        {"base_pay", FieldType::Fixed, 19, 4, ""},
        {"duty_time", FieldType::Fixed, 18, 3, ""},
        {"n_later", FieldType::Int32, 0, 0, ""},
    };
    for (const auto& e : fields) {
        const auto& f = p.field(e.name);
        EXPECT_EQ(f.type, e.type) << e.name;
        EXPECT_EQ(f.width, e.width) << e.name;
        EXPECT_EQ(f.decimals, e.decimals) << e.name;
        EXPECT_EQ(f.subtype, e.subtype) << e.name;
    }
}

TEST_F(FixturePackets, EverySampleSurvivesASaveAsXml) {
    for (const char* name : {"jvg_country.xml", "jvg_country.cds", "bart_dados.xml",
                             "tgb_clientes.xml", "hrd_uFhrd403_ClientDataSet1.cds"}) {
        SCOPED_TRACE(name);
        const auto original = load(name);
        // Each sample is written to XML in memory, parsed again under its own name, and compared
        // on everything the XML form keeps.
        test::expectSamePacket(original, loadDataPacket(writeXmlPacket(original), name));
    }
}

} // namespace
} // namespace tcerj
