/*
 * Tests loadDataPacket on binary packets written byte by byte with BinaryPacketBuilder. The tests
 * cover how each field type is decoded, how the per-field flags leave values null or take them
 * from an earlier version, how the change log turns edited records into the current rows, and how
 * the loader rejects truncated, damaged or unsupported input. Every rejection must be a UserError
 * whose message quotes the file name passed through load.
 */
#include "binary_packet_builder.h"
#include "common/error.h"
#include "params/datapacket_io.h"
#include "params/datapacket_values.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace tcerj {
namespace {

using namespace test;

// The name given here is the one expectRejected looks for in every error message.
DataPacket load(const std::string& bytes) {
    return loadDataPacket(bytes, "teste.xml");
}

// Expects a UserError whose message names the file.
void expectRejected(const std::string& bytes, const std::string& why) {
    try {
        load(bytes);
        ADD_FAILURE() << "aceito: " << why;
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("\"teste.xml\""), std::string::npos) << e.what();
    }
}

Cell text(const char* s) {
    return Cell(std::string(s));
}
Cell integer(std::int64_t v) {
    return Cell(v);
}

TEST(BinaryPacket, ReadsValuesNullsAndEmptyStrings) {
    BinaryPacketBuilder b;
    // Attrs 0x04 makes ATIVO required and 0x02 makes NIVEL read-only, as the assertions on f[3]
    // and f[4] check. A type 0x01 field of size 2 loads as Int16.
    b.fields = {zstring("CODIGO", 5),
                int32Field("SEQ"),
                memo("OBS"),
                {"ATIVO", 2, 0x03, 0x04, {}},
                {"NIVEL", 2, 0x01, 0x02, {}},
                {"MEDIA", 8, 0x04, 0, {}}};
    b.records = {
        // "Ação" in Windows-1252; the memo keeps its CR LF.
        {0,
         {0, 0, 0, 0, 0, 0},
         str1("A\xE7\xE3o") + u32(42) + blob("l1\r\nl2") + u16(1) + u16(0xFFFE) + f64(0.5)},
        // An empty string is stored as length 1 and a NUL.
        {0, {0, 1, 1, 0, 1, 1}, str1(std::string(1, '\0')) + u16(0)},
    };
    const auto p = load(b.build());
    ASSERT_EQ(p.rowCount(), 2u);
    EXPECT_EQ(p.value(0, "CODIGO"), text("Ação"));
    EXPECT_EQ(p.value(0, "SEQ"), integer(42));
    EXPECT_EQ(p.value(0, "OBS"), text("l1\r\nl2"));
    EXPECT_EQ(p.value(0, "ATIVO"), Cell(true));
    // 0xFFFE read as a signed 16-bit value is -2.
    EXPECT_EQ(p.value(0, "NIVEL"), integer(-2));
    EXPECT_EQ(p.value(0, "MEDIA"), Cell(0.5));
    EXPECT_EQ(p.value(1, "CODIGO"), text(""));
    EXPECT_FALSE(p.value(1, "SEQ"));
    EXPECT_FALSE(p.value(1, "OBS"));
    EXPECT_EQ(p.value(1, "ATIVO"), Cell(false));

    const auto& f = p.fields();
    EXPECT_EQ(f[0].type, FieldType::String);
    EXPECT_EQ(f[0].width, 5);
    EXPECT_EQ(f[2].type, FieldType::Blob);
    EXPECT_EQ(f[2].subtype, "Text");
    EXPECT_TRUE(f[3].required);
    EXPECT_EQ(f[4].type, FieldType::Int16);
    EXPECT_TRUE(f[4].readonly);
    EXPECT_EQ(f[5].type, FieldType::Float);
}

struct ReadsBcdValuesCase {
    const char* name;
    unsigned precision;   // of the field: the value takes 2 + ceil(p/2) bytes
    std::string value;    // precision byte, sign/places byte, packed digits
    const char* expected; // nullptr: the packet is rejected
};

// Worked case "plain": five digits, places byte 0x02, nibbles 1 2 3 4 5, giving 123.45; setting
// 0x80 in the places byte makes it negative. "digits cut by the size" claims 8 digits, but 5 bytes
// hold 6, so it reads 12345600 with two places, which is 123456.
const ReadsBcdValuesCase kReadsBcdValuesCases[] = {
    {"plain", 15, "\x05\x02\x12\x34\x50" + std::string(5, '\0'), "123.45"},
    {"negative", 15, "\x05\x82\x12\x34\x50" + std::string(5, '\0'), "-123.45"},
    {"odd digit count", 6, std::string("\x03\x00\x12\x30\x00", 5), "123"},
    {"zero", 6, std::string("\x01\x00\x00\x00\x00", 5), "0"},
    {"negative zero", 6, std::string("\x01\x80\x00\x00\x00", 5), "0"},
    {"no digits", 6, std::string("\x00\x00\x00\x00\x00", 5), "0"},
    {"places beyond digits", 6, std::string("\x01\x02\x50\x00\x00", 5), "0.05"},
    {"leading zeros", 6, std::string("\x06\x04\x00\x12\x34", 5), "0.1234"},
    {"full precision 19", 19, std::string("\x13\x04\x12\x34\x56\x78\x90\x12\x34\x56\x78\x90", 12),
     "123456789012345.6789"},
    // The precision counts more digits than the field holds: the missing ones are zeros.
    {"digits cut by the size", 6, std::string("\x08\x02\x12\x34\x56", 5), "123456"},
    {"nibble above 9", 6, std::string("\x02\x00\x1A\x00\x00", 5), nullptr},
    {"too many places", 6, std::string("\x01\x3F\x10\x00\x00", 5), nullptr},
};

class ReadsBcdValues : public ::testing::TestWithParam<ReadsBcdValuesCase> {};

TEST_P(ReadsBcdValues, Case) {
    const auto& c = GetParam();
    BinaryPacketBuilder b;
    // The field's decimals property is always 2; the places used come from each value's own second
    // byte.
    b.fields = {bcdField("VALOR", c.precision, 2)};
    b.records = {{0, {0}, c.value}};
    if (!c.expected) {
        expectRejected(b.build(), c.name);
        return;
    }
    try {
        const auto p = load(b.build());
        EXPECT_EQ(p.fields()[0].type, FieldType::Fixed) << c.name;
        EXPECT_EQ(p.fields()[0].width, static_cast<int>(c.precision)) << c.name;
        EXPECT_EQ(std::get<Decimal>(*p.value(0, "VALOR")).toPlainString(), c.expected) << c.name;
    } catch (const UserError& e) {
        ADD_FAILURE() << c.name << ": " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BinaryPacket, ReadsBcdValues, ::testing::ValuesIn(kReadsBcdValuesCases),
                         [](const auto& testCase) {
                             return test::caseName(testCase.index, testCase.param.name);
                         });

TEST(BinaryPacket, ReadsDatesTimesAndTimestamps) {
    BinaryPacketBuilder b;
    b.fields = {{"DATA", 4, 0x06, 0, {}}, {"HORA", 4, 0x07, 0, {}}, {"MOMENTO", 8, 0x08, 0, {}}};
    // The timestamp is in milliseconds from the same day count the date field stores: the serial
    // shifted by 693594, times 86400000, plus twelve hours.
    const auto day = Date{1988, 5, 3}.serial() + 693594;
    b.records = {{0,
                  {0, 0, 0},
                  u32(731187) + u32(45296789) +
                      f64(static_cast<double>(day) * 86400000.0 + 12 * 3600000.0)}};
    const auto p = load(b.build());
    EXPECT_EQ(p.value(0, "DATA"), Cell(Date{2002, 12, 3}));
    EXPECT_EQ(p.value(0, "HORA"), Cell(TimeOfDay{45296789}));
    EXPECT_EQ(p.value(0, "MOMENTO"), Cell(DateTime{Date{1988, 5, 3}, 12 * 3600000}));

    // Only DATA is present, and day 0 is refused; 669 gives only HORA, and a full day of
    // milliseconds is refused.
    b.records = {{0, {0, 1, 1}, u32(0)}};
    expectRejected(b.build(), "day 0");
    b.records = {{0, {1, 0, 1}, u32(86400000)}};
    expectRejected(b.build(), "time past midnight");
}

TEST(BinaryPacket, ReadsWideStringsAndKeepsDatasetParams) {
    BinaryPacketBuilder b;
    b.fields = {{"NOME", 2, 0x4A, 0, {widthProp(20)}}};
    b.datasetProps = {property("LCID", 4, 0x01, u32(1046)),
                      property("PRIMARY_KEY", 2, 0x82, u32(1) + u16(1))};
    // A 16-bit byte length, then UTF-16LE text; WIDTH 20 loads as a width of 10.
    b.records = {{0, {0}, u16(8) + std::string("A\0\xE7\0\xE3\0o\0", 8)}};
    const auto p = load(b.build());
    EXPECT_EQ(p.fields()[0].type, FieldType::WideString);
    EXPECT_EQ(p.fields()[0].width, 10);
    EXPECT_EQ(p.value(0, "NOME"), text("Ação"));
    // Dataset properties are kept as text: PRIMARY_KEY's count-and-index value yields "1".
    EXPECT_EQ(p.params(), (Attributes{{"LCID", "1046"}, {"PRIMARY_KEY", "1"}}));
}

// Record 1 edited twice (4 replaces 1, 5 replaces 4), record 2 edited once (7 replaces 2),
// record 3 inserted and deleted. Flag 2 takes the value of the replaced version.
BinaryPacketBuilder editedPacket() {
    BinaryPacketBuilder b;
    b.fields = {int32Field("ID"), zstring("NOME", 20), memo("OBS")};
    b.datasetProps = {
        changeLogProp({1, 0, 4, 2, 0, 4, 3, 0, 4, 3, 0, 2, 4, 1, 8, 5, 4, 8, 6, 0, 4, 7, 2, 8})};
    b.records = {
        {5, {0, 0, 0}, u32(1) + str1("Ana") + blob("x")},
        {5, {0, 0, 1}, u32(2) + str1("Bia")},
        {6, {0, 0, 0}, u32(3) + str1("Caio") + blob("y")},
        {13, {2, 0, 2}, str1("Ana Maria")},
        {12, {2, 2, 0}, blob("z")},
        {4, {0, 0, 2}, u32(4) + str1(std::string(1, '\0'))},
        {12, {2, 0, 2}, str1("Beatriz")},
    };
    return b;
}

TEST(BinaryPacket, ChangeLogGivesTheCurrentRowsInTheOriginalOrder) {
    const auto p = load(editedPacket().build());
    // Record 3 is gone, the edited records show their last versions, and the inserted record with
    // ID 4 comes last.
    const std::vector<std::vector<Cell>> expected = {
        {integer(1), text("Ana Maria"), text("z")},
        {integer(2), text("Beatriz"), std::nullopt},
        {integer(4), text(""), std::nullopt}, // flag 2 with nothing before it is null
    };
    ASSERT_EQ(p.rowCount(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
        for (std::size_t f = 0; f < 3; ++f)
            EXPECT_TRUE(sameCell(p.value(r, f), expected[r][f])) << r << "," << f;
}

TEST(BinaryPacket, EveryTruncationIsAnErrorNamingTheFile) {
    // Both packets must load whole; then every shorter prefix, down to zero bytes, must be
    // rejected. The second packet fits BCD precision 19 into its 12 bytes: four bytes of value
    // plus eight zeros.
    for (const auto& bytes :
         {editedPacket().build(), [] {
              BinaryPacketBuilder b;
              b.fields = {bcdField("V", 19, 4), {"D", 8, 0x08, 0, {}}, memo("M")};
              b.records = {{0,
                            {0, 0, 0},
                            std::string("\x03\x01\x12\x30", 4) + std::string(8, '\0') + f64(7e10) +
                                blob("abc")}};
              return b.build();
          }()}) {
        ASSERT_NO_THROW(load(bytes));
        for (std::size_t n = 0; n < bytes.size(); ++n)
            expectRejected(bytes.substr(0, n), "cut at " + std::to_string(n));
    }
}

TEST(BinaryPacket, RejectsDamagedAndUnsupportedPackets) {
    const auto good = editedPacket().build();
    struct Case {
        const char* why;
        std::string bytes;
    };
    // Overwrites bytes at a header offset: 4 version, 8 header size, 14 record count, 22 metadata
    // size.
    auto patched = [&](std::size_t at, const std::string& with) {
        auto out = good;
        out.replace(at, with.size(), with);
        return out;
    };
    auto withField = [](BinaryField f) {
        BinaryPacketBuilder b;
        b.fields = {std::move(f)};
        return b.build();
    };
    const Case cases[] = {
        {"version 3", patched(4, u32(3))},
        {"header size", patched(8, u32(20))},
        {"metadata size", patched(22, u16(30))},
        {"record count too high", patched(14, u32(8))},
        {"bytes after the last record", good + "x"},
        {"nested dataset", withField({"ITENS", 0, 0x0E, 0, {}})},
        {"array field", withField({"V", 4, 0x81, 0, {}})},
        {"composite field", withField({"ENDERECO", 2, 0x10C, 0, {}})},
        {"unknown type", withField({"X", 4, 0x1F, 0, {}})},
        {"integer of size 3", withField({"X", 3, 0x01, 0, {}})},
        {"empty field name", withField({"", 4, 0x01, 0, {}})},
        {"change log names a missing record",
         [] {
             auto b = editedPacket();
             b.datasetProps = {changeLogProp({9, 0, 4})};
             return b.build();
         }()},
        {"flag 3",
         [] {
             BinaryPacketBuilder b;
             b.fields = {int32Field("ID")};
             b.records = {{0, {3}, ""}};
             return b.build();
         }()},
        {"huge record count",
         [] {
             BinaryPacketBuilder b;
             b.fields = {int32Field("ID")};
             auto bytes = b.build();
             // Claims 0xFFFFFFFF records in a packet that holds none.
             return bytes.replace(14, 4, u32(0xFFFFFFFF));
         }()},
    };
    for (const auto& c : cases)
        expectRejected(c.bytes, c.why);
}

TEST(BinaryPacket, DetectedByContentWhateverTheName) {
    const auto bytes = editedPacket().build();
    // Despite the .XML name, the bytes are read as a binary packet.
    EXPECT_EQ(loadDataPacket(bytes, "PLANO_CONTAS_RJ.XML").rowCount(), 3u);
}

} // namespace
} // namespace tcerj
