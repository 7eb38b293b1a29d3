/*
 * Tests the XML form of a DataPacket. The tests cover loading each accepted encoding, decoding
 * entities, applying row states and the change log, rejecting damaged input, and writing output
 * back byte for byte. They also cover saving to files and loading from them. load parses bytes in
 * memory under the name teste.xml, which every error message must quote. sampleOfEveryType builds
 * a packet that covers every field type. The round-trip test writes that packet, reloads it,
 * compares the two, and writes again expecting identical bytes.
 */
#include "common/error.h"
#include "common/file_io.h"
#include "packet_compare.h"
#include "params/datapacket_io.h"
#include "params/datapacket_xml.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace tcerj {
namespace {

namespace fs = std::filesystem;

// The header the writer emits for Windows-1252 output: it has no encoding attribute and ends with
// two spaces. The round-trip test compares the start of its output against it.
constexpr const char* kHead = "<?xml version=\"1.0\" standalone=\"yes\"?>  ";

DataPacket load(const std::string& bytes) {
    return loadDataPacket(bytes, "teste.xml");
}

// Wraps one string field N, holding value, in a complete one-row packet after decl, so the
// encoding cases differ only in declaration and bytes.
std::string oneField(const std::string& decl, const std::string& value) {
    return decl +
           "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" "
           "fieldtype=\"string\" WIDTH=\"40\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW N=\"" +
           value + "\"/></ROWDATA></DATAPACKET>";
}

TEST(XmlPacket, ReadsTheEncodingTheFileHolds) {
    // The same text as Windows-1252 bytes and as UTF-8. Every case must load to the UTF-8 form, so
    // cells hold UTF-8 whatever the file's encoding.
    const std::string quoteCp1252 = "\x93\xFAltima execu\xE7\xE3o\x94";
    const std::string quoteUtf8 = "“última execução”";
    struct Case {
        const char* why;
        std::string bytes;
        std::string expected;
    };
    // With neither a declaration nor a byte order mark, the bytes are read as Windows-1252, so the
    // single byte loads as é. A UTF-8 byte order mark makes them read as UTF-8.
    const Case cases[] = {
        {"no declaration: Windows-1252", oneField(kHead, quoteCp1252), quoteUtf8},
        {"declared UTF-8",
         oneField("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ", quoteUtf8),
         quoteUtf8},
        {"declared windows-1252",
         oneField("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", quoteCp1252), quoteUtf8},
        {"declared ISO-8859-1", oneField("<?xml version='1.0' encoding = 'ISO-8859-1'?>", "\xE9"),
         "é"},
        {"byte order mark, no declaration", "\xEF\xBB\xBF" + oneField("", quoteUtf8), quoteUtf8},
        {"no declaration at all", oneField("", "\xE9"), "é"},
    };
    for (const auto& c : cases) {
        // A UserError becomes a failure for this case only, so the remaining cases still run.
        try {
            const auto p = load(c.bytes);
            ASSERT_EQ(p.rowCount(), 1u) << c.why;
            EXPECT_EQ(p.value(0, "N"), Cell(c.expected)) << c.why;
        } catch (const UserError& e) {
            ADD_FAILURE() << c.why << ": " << e.what();
        }
    }
}

TEST(XmlPacket, DecodesEntitiesAndCharacterReferences) {
    const auto p =
        load(oneField(kHead, "&lt;&gt;&amp;&quot;&apos;&#013;&#010;&#092;&#009;&#233;&#x20AC;"));
    EXPECT_EQ(p.value(0, "N"), Cell(std::string("<>&\"'\r\n\\\té€")));
}

TEST(XmlPacket, MissingAttributeIsNullAndEmptyAttributeIsEmpty) {
    // An attribute missing from a ROW leaves that cell null, while one that is present but empty
    // gives empty text.
    const auto p = load(std::string(kHead) +
                        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                        "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"5\"/>"
                        "<FIELD attrname=\"B\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
                        "<ROWDATA><ROW A=\"\"/><ROW B=\"7\"/></ROWDATA></DATAPACKET>");
    EXPECT_EQ(p.value(0, "A"), Cell(std::string()));
    EXPECT_FALSE(p.value(0, "B"));
    EXPECT_FALSE(p.value(1, "A"));
    EXPECT_EQ(p.value(1, "B"), Cell(std::int64_t{7}));
}

TEST(XmlPacket, RowStateAndChangeLogGiveTheCurrentRows) {
    // Row 1 inserted then edited twice (4 replaces 1, 5 replaces 4); row 2 deleted; row 3
    // inserted; row 6 inserted and deleted.
    const auto p = load(std::string(kHead) +
                        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                        "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
                        "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS>"
                        "<PARAMS CHANGE_LOG=\"1 0 4 2 0 4 3 0 4 4 1 8 2 0 2 5 4 8 6 0 4 6 0 2\" "
                        "AUTOINCVALUE=\"7\"/></METADATA><ROWDATA>"
                        "<ROW RowState=\"5\" ID=\"1\" NOME=\"a\"/>"
                        "<ROW RowState=\"6\" ID=\"2\" NOME=\"b\"/>"
                        "<ROW RowState=\"4\" ID=\"3\" NOME=\"c\"/>"
                        "<ROW RowState=\"13\" ID=\"1\" NOME=\"a2\"/>"
                        "<ROW RowState=\"12\" ID=\"1\" NOME=\"a3\"/>"
                        "<ROW RowState=\"6\" ID=\"6\" NOME=\"f\"/>"
                        "<ROW ID=\"9\" NOME=\"merged\"/>"
                        "</ROWDATA></DATAPACKET>");
    // Stored rows 2 and 6 are deleted, and row 1 is replaced by 4 and then by 5. That leaves row 5
    // (a3), row 3 (c), and the seventh ROW, which has no RowState and no log entry and is kept as
    // it stands.
    ASSERT_EQ(p.rowCount(), 3u);
    EXPECT_EQ(p.text(0, "NOME"), "a3");
    EXPECT_EQ(p.text(1, "NOME"), "c");
    EXPECT_EQ(p.text(2, "NOME"), "merged");
    // CHANGE_LOG is read in groups of three numbers and consumed on load, so only the other
    // dataset attributes stay in params.
    EXPECT_EQ(p.params(), (Attributes{{"AUTOINCVALUE", "7"}}));
}

TEST(XmlPacket, RejectsDamagedPacketsNamingTheFile) {
    const std::string fields = std::string(kHead) + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                                    "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>";
    // Builds a packet whose FIELDS start with ID of type i4, then adds extraFields, a PARAMS
    // element with params, and the given rows; each case breaks one part.
    auto withRow = [&](const std::string& extraFields, const std::string& params,
                       const std::string& row) {
        return fields + extraFields + "</FIELDS><PARAMS " + params + "/></METADATA><ROWDATA>" +
               row + "</ROWDATA></DATAPACKET>";
    };
    struct Case {
        const char* why;
        std::string bytes;
    };
    // Every case must throw UserError, and a silent load is a failure. The repeated-field case
    // reuses ID in lower case, which clashes because field names compare without regard to case.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "isto não é XML"},
        {"cut short", fields},
        {"another root", "<?xml version=\"1.0\"?><TABELA/>"},
        {"no METADATA", "<DATAPACKET Version=\"2.0\"/>"},
        {"unknown field type", withRow("<FIELD attrname=\"X\" fieldtype=\"r16\"/>", "", "")},
        {"nested dataset", withRow("<FIELD attrname=\"X\" fieldtype=\"nested\"/>", "", "")},
        {"field without attrname", withRow("<FIELD fieldtype=\"i4\"/>", "", "")},
        {"repeated field", withRow("<FIELD attrname=\"id\" fieldtype=\"i4\"/>", "", "")},
        {"bad WIDTH", withRow("<FIELD attrname=\"X\" fieldtype=\"string\" WIDTH=\"x\"/>", "", "")},
        {"text in an integer", withRow("", "", "<ROW ID=\"abc\"/>")},
        {"integer beyond i4", withRow("", "", "<ROW ID=\"2147483648\"/>")},
        {"bad date",
         withRow("<FIELD attrname=\"D\" fieldtype=\"date\"/>", "", "<ROW D=\"20181340\"/>")},
        {"bad boolean",
         withRow("<FIELD attrname=\"B\" fieldtype=\"boolean\"/>", "", "<ROW B=\"SIM\"/>")},
        {"comma in a decimal",
         withRow("<FIELD attrname=\"V\" fieldtype=\"fixed\" WIDTH=\"15\" DECIMALS=\"2\"/>", "",
                 "<ROW V=\"1,5\"/>")},
        {"bad base64", withRow("<FIELD attrname=\"F\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>",
                               "", "<ROW F=\"@@\"/>")},
        {"bad RowState", withRow("", "", "<ROW RowState=\"x\" ID=\"1\"/>")},
        {"incomplete CHANGE_LOG", withRow("", "CHANGE_LOG=\"1 0\"", "<ROW ID=\"1\"/>")},
        {"CHANGE_LOG names a missing row", withRow("", "CHANGE_LOG=\"5 0 4\"", "<ROW ID=\"1\"/>")},
        {"lone surrogate", oneField(kHead, "&#xD800;")},
        {"UTF-8 declared, Windows-1252 held",
         oneField("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xE9")},
        {"unsupported encoding", oneField("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "a")},
        {"UTF-16", "\xFF\xFE<\0?\0"},
    };
    for (const auto& c : cases) {
        try {
            load(c.bytes);
            ADD_FAILURE() << "aceito: " << c.why;
        } catch (const UserError& e) {
            // The file name must appear inside double quotes in the message.
            EXPECT_NE(std::string(e.what()).find("\"teste.xml\""), std::string::npos)
                << c.why << ": " << e.what();
        }
    }
}

// Builds four rows covering one field of each type. Row 0 holds awkward values: every byte value
// in a binary cell, markup and control characters in text, and the lowest 32-bit and highest
// 64-bit integers. Row 1 holds empty text and zeros, row 2 mostly nulls, and row 3 further limits
// such as year 9999 and year 1.
DataPacket sampleOfEveryType(const std::string& wideText) {
    DataPacket p({stringField("CODIGO", 5), stringField("DESCRICAO", 60),
                  fixedField("VALOR", 15, 2), dateField("DATA"), dateTimeField("MOMENTO"),
                  memoField("OBS"), binaryField("FOTO"), booleanField("ATIVO"), floatField("TAXA"),
                  integerField("SEQ"), stringField("Nome Fantasia", 30)});
    // These fields are filled in by hand, including readonly, subtype, extra attributes and
    // per-field params, so the round trip must keep all of them.
    FieldDef wide;
    wide.name = "APELIDO";
    wide.type = FieldType::WideString;
    wide.width = 20;
    p.addField(wide);
    FieldDef big;
    big.name = "TOTAL";
    big.type = FieldType::Int64;
    big.readonly = true;
    big.subtype = "Autoinc";
    big.extraAttributes = {{"hidden", "true"}};
    big.params = {{{"Name", "ORIGIN"}, {"Value", "T.TOTAL"}}};
    p.addField(big);
    FieldDef clock;
    clock.name = "HORA";
    clock.type = FieldType::Time;
    p.addField(clock);
    p.params() = {{"LCID", "1046"}, {"PRIMARY_KEY", "1"}};

    // allBytes holds each byte value from 0 to 255 once, so a binary cell must survive every byte.
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    const std::vector<std::vector<Cell>> rows = {
        {"001", "Ação & <teste> \"aspas\" 'apóstrofo' c:\\dir € – …", "1234.5", Date{2018, 1, 31},
         DateTime{Date{1988, 5, 3}, 12 * 3600000 + 7}, "linha 1\r\nlinha 2\r\n\tfim\r\n", allBytes,
         true, 0.1, -2147483647 - 1, "Loja", wideText, std::int64_t{9'223'372'036'854'775'807},
         TimeOfDay{86'399'999}},
        {"002", "", "-0.01", Date{1899, 12, 30}, DateTime{Date{2018, 12, 31}, 0}, "", "", false,
         1e20, 0, "", "", std::int64_t{-1}, TimeOfDay{0}},
        {"003", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, -0.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"004", "  espaços  ", "99999999999999.99", Date{9999, 12, 31}, DateTime{Date{1, 1, 1}, 1},
         "só\rCR e só\nLF", std::string(1, '\0'), true, 1.5e-7, 2147483647, "x", "y",
         std::int64_t{0}, TimeOfDay{1}},
    };
    for (const auto& cells : rows) {
        const auto r = p.appendRow();
        for (std::size_t f = 0; f < cells.size(); ++f)
            p.setValue(r, f, cells[f]);
    }
    return p;
}

// One round-trip case: wideText goes into the wide-string field, and utf8 says whether the writer
// must switch to UTF-8 to hold it.
struct WhatItWritesLoadsBackIdenticallyCase {
    const char* why;
    std::string wideText;
    bool utf8;
};

const WhatItWritesLoadsBackIdenticallyCase kWhatItWritesLoadsBackIdenticallyCases[] = {
    {"Windows-1252 text", "Zé", false}, {"text beyond Windows-1252", "中文 ő", true}};

class WhatItWritesLoadsBackIdentically
    : public ::testing::TestWithParam<WhatItWritesLoadsBackIdenticallyCase> {};

TEST_P(WhatItWritesLoadsBackIdentically, Case) {
    const auto& c = GetParam();
    const auto original = sampleOfEveryType(c.wideText);
    const auto bytes = writeXmlPacket(original);
    // The writer declares UTF-8 only when some text falls outside Windows-1252; otherwise it emits
    // the undeclared header.
    const std::string head =
        c.utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  " : kHead;
    EXPECT_EQ(bytes.substr(0, head.size()), head) << c.why;
    // In Windows-1252 output, the single-byte form of the description's first word appears raw; in
    // UTF-8 output it must not appear.
    EXPECT_EQ(bytes.find("A\xE7\xE3o") != std::string::npos, !c.utf8) << c.why;
    const auto reloaded = load(bytes);
    test::expectSamePacket(original, reloaded);
    // Writing the reloaded packet must reproduce the first output exactly, so no value drifts
    // through a load.
    EXPECT_EQ(writeXmlPacket(reloaded), bytes) << c.why;
}

INSTANTIATE_TEST_SUITE_P(XmlPacket, WhatItWritesLoadsBackIdentically,
                         ::testing::ValuesIn(kWhatItWritesLoadsBackIdenticallyCases),
                         [](const auto& testCase) {
                             // caseName turns the index and description into a readable parameter
                             // name.
                             return test::caseName(testCase.index, testCase.param.why);
                         });

TEST(XmlPacket, WritesTheLayersForm) {
    DataPacket p({stringField("CODIGO", 5), stringField("DESCRICAO", 60),
                  fixedField("VALOR", 15, 2), dateField("DATA"), memoField("OBS"),
                  dateTimeField("MOMENTO"), booleanField("OK"), floatField("TAXA")});
    p.params() = {{"LCID", "1046"}};
    const auto r = p.appendRow();
    p.setValue(r, "CODIGO", "001");
    p.setValue(r, "DESCRICAO", "Ação & <x> \"a\" 'b' c\\d");
    p.setValue(r, "VALOR", "1234.50");
    p.setValue(r, "DATA", Date{2018, 1, 31});
    p.setValue(r, "OBS", "l1\r\nl2\tfim");
    p.setValue(r, "MOMENTO", DateTime{Date{1988, 5, 3}, 12 * 3600000 + 45});
    p.setValue(r, "OK", false);
    // 2777815.0 must come out with no exponent and no fraction.
    p.setValue(r, "TAXA", 2777815.0);
    p.setValue(p.appendRow(), "CODIGO", "");
    // Pins the exact bytes. DECIMALS comes before WIDTH, the memo becomes bin.hex with SUBTYPE
    // Text, and 1234.50 loses its trailing zero. The date is written as yyyymmdd and the 45 ms as
    // three digits after the seconds. Control characters and the backslash become three-digit
    // references. Null cells are left out, so the second row shows only its empty CODIGO.
    const std::string expected =
        std::string(kHead) +
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"5\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"60\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "<FIELD attrname=\"MOMENTO\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"OK\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"TAXA\" fieldtype=\"r8\"/>"
        "</FIELDS><PARAMS LCID=\"1046\"/></METADATA><ROWDATA>"
        "<ROW CODIGO=\"001\" DESCRICAO=\"A\xE7\xE3o &amp; &lt;x&gt; &quot;a&quot; &apos;b&apos; "
        "c&#092;d\" VALOR=\"1234.5\" DATA=\"20180131\" OBS=\"l1&#013;&#010;l2&#009;fim\" "
        "MOMENTO=\"19880503T12:00:00045\" OK=\"FALSE\" TAXA=\"2777815\"/>"
        "<ROW CODIGO=\"\"/></ROWDATA></DATAPACKET>";
    EXPECT_EQ(writeXmlPacket(p), expected);
}

class SaveTest : public ::testing::Test {
protected:
    // Returns the folder listing sorted, so tests can compare it as a whole.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // folder_ is declared before dir_, so the folder exists when dir_ binds to its path; swapping
    // them would bind to an unconstructed member.
    test::TempFolder folder_{"tcerj_pacotes_"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(SaveTest, EveryNameGetsTheXmlForm) {
    const auto p = sampleOfEveryType("Zé");
    // The extension does not choose the format: .cds and a name without an extension still get
    // XML.
    for (const char* name : {"PLANO_CONTAS_RJ.XML", "tabela.xml", "tabela.cds", "sem_extensao"}) {
        saveDataPacketFile(p, dir_ / name);
        const auto bytes = readFileBytes(dir_ / name);
        EXPECT_EQ(bytes.substr(0, 5), "<?xml") << name;
        test::expectSamePacket(p, loadDataPacketFile(dir_ / name));
    }
    EXPECT_EQ(names().size(), 4u); // no temporary files left
}

TEST_F(SaveTest, FailedSaveOverwritesNothing) {
    const auto p = sampleOfEveryType("Zé");
    // The target is a folder holding a file: the rename cannot replace it.
    fs::create_directories(dir_ / "ALVO.XML");
    { std::ofstream(dir_ / "ALVO.XML" / "dentro.txt") << "intacto"; }
    EXPECT_THROW(saveDataPacketFile(p, dir_ / "ALVO.XML"), UserError);
    // The failed save leaves the folder's file unchanged and no temporary file beside it.
    EXPECT_EQ(readFileBytes(dir_ / "ALVO.XML" / "dentro.txt"), "intacto");
    EXPECT_EQ(names(), std::vector<std::string>{"ALVO.XML"});
    // A missing parent folder also fails with UserError.
    EXPECT_THROW(saveDataPacketFile(p, dir_ / "nao_existe" / "X.XML"), UserError);
}

TEST_F(SaveTest, MissingFileIsAnErrorNamingIt) {
    try {
        loadDataPacketFile(dir_ / "FALTA.XML");
        FAIL();
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("FALTA.XML"), std::string::npos);
    }
}

} // namespace
} // namespace tcerj

namespace tcerj {
namespace {

// A file far beyond any table or log is refused before it is read (reading it would take
// several times its size in memory); the message names the file and the limit.
TEST(DataPacketFile, AFileBeyondTheLimitIsRefusedUnread) {
    test::TempFolder folder("tcerj-packet-");
    const auto file = folder.path() / "PLANO_CONTAS_RJ.XML";
    {
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\"?>";
    }
    std::filesystem::resize_file(file, kMaxDataPacketFileBytes + 1); // sparse: no disk used
    try {
        loadDataPacketFile(file);
        ADD_FAILURE() << "read";
    } catch (const UserError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("PLANO_CONTAS_RJ.XML"), std::string::npos) << text;
        // The message also states the limit in megabytes.
        EXPECT_NE(text.find("128 MB"), std::string::npos) << text;
    }
}

} // namespace
} // namespace tcerj
