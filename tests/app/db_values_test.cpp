// Values of every kind go in as parameters and come back exactly as they were.
#include "common/cp1252.h"
#include "common/utf8.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

namespace tcerj::db {
namespace {

// Callers pass only literal numbers that parse, because the result of Decimal::parse is
// dereferenced directly.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

class DbValues : public ::testing::Test {
protected:
    // The table has one column per type under test. Each test fills ID plus only the columns it
    // checks, and leaves the rest NULL.
    void SetUp() override {
        conn().execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C CHAR(40), "
                       "V VARCHAR(200), M BLOB SUB_TYPE TEXT, N2 NUMERIC(18,2), "
                       "N4 NUMERIC(15,4), D9 DECIMAL(9,3), S SMALLINT, I INTEGER, B BIGINT, "
                       "DB DOUBLE PRECISION, F FLOAT, DT DATE, TM TIME, TS TIMESTAMP, "
                       "BO BOOLEAN, BIN BLOB SUB_TYPE 0)");
    }
    Connection& conn() { return db_.connection(); }

    // Inserts one value into a column of row `id` and reads the row back.
    ResultSet roundTrip(int id, const std::string& column, const Param& value) {
        // The column name is joined into the SQL text, and both values are bound as parameters.
        // The returned result set is already on the row. EXPECT_TRUE is used because an ASSERT
        // cannot return early from a function that returns a value.
        conn().execute("INSERT INTO T (ID, " + column + ") VALUES (?, ?)", {id, value});
        auto rs = conn().query("SELECT * FROM T WHERE ID = ?", {id});
        EXPECT_TRUE(rs.next());
        return rs;
    }

    test::TempDatabase db_;
};

// Texts a user may type or the suite may hold: quotes, line breaks, accents, the euro sign.
const char* const kHostileTexts[] = {
    "O'Brien d'Ávila",
    "aspas \"duplas\" aqui",
    "linha 1\r\nlinha 2\nlinha 3\r",
    "Conciliação",
    "ÁÉÍÓÚ ç º ª €",
    "'; DROP TABLE T; --",
    "",
    " espaços à esquerda e à direita ",
};

TEST_F(DbValues, HostileTextSurvivesEveryTextColumnAsParameterAndInWhere) {
    int id = 0;
    // Each text is copied into a std::string so that substr and find_last_not_of can be used on
    // it.
    for (const std::string text : kHostileTexts) {
        SCOPED_TRACE(text);
        ++id;
        conn().execute("INSERT INTO T (ID, C, V, M) VALUES (?, ?, ?, ?)", {id, text, text, text});

        auto rs = conn().query("SELECT C, V, M FROM T WHERE ID = ?", {id});
        ASSERT_TRUE(rs.next());
        // CHAR(40) pads with blanks and textTrimmed strips them, so the text also loses any
        // trailing spaces of its own. For the empty text, find_last_not_of gives npos, npos + 1
        // wraps to 0, and substr(0, 0) is empty.
        EXPECT_EQ(rs.textTrimmed("C"), text.substr(0, text.find_last_not_of(' ') + 1));
        EXPECT_EQ(rs.text("V"), text);
        EXPECT_EQ(rs.text("M"), text);

        // Found again through each column in a WHERE condition.
        for (const char* where : {"C = ?", "V = ?", "M = ?", "CAST(M AS VARCHAR(200)) = ?"}) {
            // Each form compares a stored column with the bound text; the CAST form compares the
            // blob through a VARCHAR.
            SCOPED_TRACE(where);
            auto found = conn().query(
                std::string("SELECT ID FROM T WHERE ") + where + " AND ID = ?", {text, id});
            ASSERT_TRUE(found.next());
            EXPECT_EQ(found.integer(0), id);
        }
    }
}

TEST_F(DbValues, CharKeepsItsTrailingBlanksUnlessTrimmedAccessorIsUsed) {
    auto rs = roundTrip(1, "C", "Ação");
    // Padding counts characters, not UTF-8 bytes: "Ação" is 4 characters, so 40 - 4 = 36 blanks
    // follow.
    EXPECT_EQ(rs.text("C"), "Ação" + std::string(36, ' '));
    EXPECT_EQ(rs.textTrimmed("C"), "Ação");
    EXPECT_EQ(rs.columns()[rs.columnIndex("C")].type, ColumnType::Char);
}

TEST_F(DbValues, StoredBytesAreWindows1252) {
    auto rs = roundTrip(1, "V", "Ação €");
    // Each character is stored as one Windows-1252 byte: ç as E7, ã as E3 and the euro sign as 80.
    // This is why OCTET_LENGTH and CHAR_LENGTH below are both 6.
    EXPECT_EQ(rs.bytes("V"), "A\xE7\xE3o \x80");
    auto len = conn().query("SELECT OCTET_LENGTH(V), CHAR_LENGTH(V) FROM T");
    ASSERT_TRUE(len.next());
    EXPECT_EQ(len.integer(0), 6);
    EXPECT_EQ(len.integer(1), 6);
}

TEST_F(DbValues, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    auto rs = roundTrip(1, "V", "a→b 日本");
    // The arrow and each of the two CJK characters become a single '?' each.
    EXPECT_EQ(rs.text("V"), "a?b ??");
}

TEST_F(DbValues, NullIsDistinctFromEmptyText) {
    // Row 1 binds empty texts and row 2 binds nullptr, which goes in as NULL.
    conn().execute("INSERT INTO T (ID, V, M, C) VALUES (1, ?, ?, ?)", {"", "", ""});
    conn().execute("INSERT INTO T (ID, V, M, C) VALUES (2, ?, ?, ?)", {nullptr, nullptr, nullptr});
    auto rs = conn().query("SELECT V, M, C FROM T ORDER BY ID");
    ASSERT_TRUE(rs.next());
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_FALSE(rs.isNull(c));
        // The CHAR column holds blanks for the empty text, so the trimmed accessor is needed for
        // it to read as "".
        EXPECT_EQ(rs.textTrimmed(c), "");
    }
    ASSERT_TRUE(rs.next());
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_TRUE(rs.isNull(c));
        // text returns an optional that is empty for NULL, rather than an empty string.
        EXPECT_EQ(rs.text(c), std::nullopt);
    }
    auto count = conn().query("SELECT COUNT(*) FROM T WHERE V IS NULL");
    ASSERT_TRUE(count.next());
    // Only row 2 has a NULL V, so the count is 1.
    EXPECT_EQ(count.integer(0), 1);
}

TEST_F(DbValues, OptionalParametersBindAsNullOrValue) {
    std::optional<std::string> none;
    std::optional<std::string> some = "x";
    // An empty optional binds as NULL, and an engaged one binds as its value.
    conn().execute("INSERT INTO T (ID, V, C) VALUES (1, ?, ?)", {none, some});
    auto rs = conn().query("SELECT V, C FROM T");
    ASSERT_TRUE(rs.next());
    EXPECT_TRUE(rs.isNull(0));
    EXPECT_EQ(rs.textTrimmed(1), "x");
}

struct DecimalCase {
    const char* column;
    const char* value;
    const char* expected; // plain text read back
};

TEST_F(DbValues, ExactNumbersRoundTripWithoutBinaryFloatingPoint) {
    // The cases cover the extremes of each type: the largest NUMERIC(18,2) values of either sign,
    // the smallest steps of 0.01 and 0.0001, the BIGINT maximum, and the INTEGER and SMALLINT
    // minimums.
    const DecimalCase cases[] = {
        {"N2", "9999999999999999.99", "9999999999999999.99"},
        {"N2", "-9999999999999999.99", "-9999999999999999.99"},
        {"N2", "0.01", "0.01"},
        {"N2", "-0.01", "-0.01"},
        {"N2", "0.1", "0.1"},
        {"N2", "1234567.89", "1234567.89"},
        {"N2", "12", "12"},
        {"N4", "99999999999.9999", "99999999999.9999"},
        {"N4", "-0.0001", "-0.0001"},
        {"N4", "3.1416", "3.1416"},
        {"D9", "-123456.789", "-123456.789"},
        {"B", "9223372036854775807", "9223372036854775807"},
        {"I", "-2147483648", "-2147483648"},
        {"S", "-32768", "-32768"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        auto rs = roundTrip(++id, c.column, dec(c.value));
        const auto d = rs.decimal(c.column);
        ASSERT_TRUE(d);
        EXPECT_EQ(*d, dec(c.expected));
        // Same value found by a WHERE condition with the parameter.
        auto found = conn().query(std::string("SELECT ID FROM T WHERE ") + c.column + " = ?",
                                  {dec(c.value)});
        // Because each row has its own id, finding the matching id shows that the parameter
        // compares equal to what was stored.
        ASSERT_TRUE(found.next());
        EXPECT_EQ(found.integer(0), id);
    }
}

TEST_F(DbValues, NumericColumnsReportTheirScale) {
    auto rs = roundTrip(1, "N2", dec("-1.50"));
    const Column& col = rs.columns()[rs.columnIndex("N2")];
    // A NUMERIC(18,2) column is described as BigInt with 2 decimals, and its value keeps scale 2.
    EXPECT_EQ(col.type, ColumnType::BigInt);
    EXPECT_EQ(col.decimals, 2);
    EXPECT_EQ(rs.decimal("N2")->scale(), 2);
    // format(2) writes two decimals with a comma separator, while text drops the trailing zero and
    // uses a point.
    EXPECT_EQ(rs.decimal("N2")->format(2), "-1,50");
    EXPECT_EQ(rs.text("N2"), "-1.5");
}

TEST_F(DbValues, ExtraDecimalsAreRoundedByTheDatabaseNotTruncated) {
    auto rs = roundTrip(1, "N2", dec("2.675"));
    // 2.675 stored at scale 2 becomes 2.68, rounded up rather than cut to 2.67.
    EXPECT_EQ(*rs.decimal("N2"), dec("2.68"));
}

TEST_F(DbValues, IntegersAndDecimalsMixInOneStatement) {
    auto insert = conn().prepare("INSERT INTO T (ID, N2) VALUES (?, ?)");
    auto tx = conn().begin();
    // A plain integer, a decimal and a NULL all bind to the same NUMERIC parameter.
    insert.execute(tx, {1, 7});
    insert.execute(tx, {2, dec("7.25")});
    insert.execute(tx, {3, nullptr});
    insert.execute(tx, {4, dec("-0.5")});
    tx.commit();
    auto rs = conn().query("SELECT SUM(N2) FROM T");
    ASSERT_TRUE(rs.next());
    // SUM ignores the NULL row: 7 + 7.25 - 0.5 = 13.75.
    EXPECT_EQ(*rs.decimal(0), dec("13.75"));
}

TEST_F(DbValues, IntegerReadsRefuseFractions) {
    auto rs = roundTrip(1, "N2", dec("1.5"));
    // 1.5 has a fraction, so an integer read throws, while 15 stored at scale 2 reads as 15.
    EXPECT_THROW(rs.integer("N2"), DbConversionError);
    auto whole = roundTrip(2, "N2", dec("15"));
    EXPECT_EQ(whole.integer("N2"), 15);
}

TEST_F(DbValues, NumbersStoredAsTextAreReadAsNumbers) {
    auto rs = roundTrip(1, "V", " 42 ");
    // Blanks around the digits are accepted, but "4x" below fails both the integer and the decimal
    // reading.
    EXPECT_EQ(rs.integer("V"), 42);
    EXPECT_EQ(*rs.decimal("V"), dec("42"));
    auto bad = roundTrip(2, "V", "4x");
    EXPECT_THROW(bad.integer("V"), DbConversionError);
    EXPECT_THROW(bad.decimal("V"), DbConversionError);
}

TEST_F(DbValues, DoublesOnlyFromFloatingColumns) {
    auto rs = roundTrip(1, "DB", 0.1);
    // A DOUBLE PRECISION column gives back the same binary double, and it reads as the decimal
    // 0.1.
    EXPECT_EQ(rs.real("DB"), 0.1);
    EXPECT_EQ(*rs.decimal("DB"), dec("0.1"));
    EXPECT_THROW(rs.real("N2"), DbConversionError); // even while NULL: the type decides
}

TEST_F(DbValues, DatesIncludingTheZeroDate) {
    // The dates cover the zero date, a leap day, and the first and last days the Date type is used
    // with here.
    const Date dates[] = {Date::zero(), {2024, 2, 29}, {1, 1, 1}, {9999, 12, 31}, {2018, 3, 31}};
    int id = 0;
    for (const Date& d : dates) {
        SCOPED_TRACE(d.toIso());
        auto rs = roundTrip(++id, "DT", d);
        EXPECT_EQ(rs.date("DT"), d);
        auto found = conn().query("SELECT ID FROM T WHERE DT = ?", {d});
        ASSERT_TRUE(found.next());
        EXPECT_EQ(found.integer(0), id);
    }
    // The zero date is stored as 1899-12-30, so a literal of that day finds row 1, the one written
    // with Date::zero().
    auto zero = conn().query("SELECT ID FROM T WHERE DT = DATE '1899-12-30'");
    ASSERT_TRUE(zero.next());
    EXPECT_EQ(zero.integer(0), 1);
}

TEST_F(DbValues, TimestampsAndTimes) {
    // The time of day is in milliseconds: 23:59:59.999 is 86,399,999.
    const DateTime ts{{2018, 12, 31}, 23 * 3'600'000 + 59 * 60'000 + 59'999};
    auto rs = roundTrip(1, "TS", ts);
    EXPECT_EQ(rs.dateTime("TS"), ts);
    EXPECT_EQ(rs.date("TS"), (Date{2018, 12, 31}));

    conn().execute("UPDATE T SET TM = TIME '13:45:30.250', DT = DATE '2018-01-02' WHERE ID = 1");
    auto again = conn().query("SELECT TM, DT FROM T");
    ASSERT_TRUE(again.next());
    // 13:45:30.250 is 49,530 seconds plus 250, which gives 49,530,250 milliseconds.
    EXPECT_EQ(again.time("TM"), (13 * 3600 + 45 * 60 + 30) * 1000 + 250);
    // A DATE read as a DateTime carries a time of 0.
    EXPECT_EQ(again.dateTime("DT"), (DateTime{{2018, 1, 2}, 0}));
    EXPECT_THROW(again.integer("DT"), DbConversionError);
}

TEST_F(DbValues, Booleans) {
    auto rs = roundTrip(1, "BO", true);
    EXPECT_EQ(rs.boolean("BO"), true);
    auto rs2 = roundTrip(2, "BO", false);
    EXPECT_EQ(rs2.boolean("BO"), false);
    // true bound to a SMALLINT is stored as 1 and reads back as true.
    auto rs3 = roundTrip(3, "S", true); // a flag kept in a SMALLINT
    EXPECT_EQ(rs3.integer("S"), 1);
    EXPECT_EQ(rs3.boolean("S"), true);
}

TEST_F(DbValues, LongTextBlobBeyondTheVarcharLimit) {
    std::string text;
    // The loop appends the line until the text passes 200,000 bytes, far beyond the 200-character
    // VARCHAR column V.
    while (text.size() < 200'000)
        text += "Conciliação bancária 'nº' \"x\"\r\n";
    auto rs = roundTrip(1, "M", text);
    EXPECT_EQ(rs.text("M"), text);
    auto len = conn().query("SELECT CHAR_LENGTH(M) FROM T");
    ASSERT_TRUE(len.next());
    // utf8::length counts characters, which must match what the database counts in the stored
    // blob.
    EXPECT_EQ(len.integer(0), static_cast<std::int64_t>(utf8::length(text)));
}

TEST_F(DbValues, BinaryBlobBytesComeBackRaw) {
    std::string bytes;
    // Every byte value from 0 to 255 appears exactly once.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    conn().execute("INSERT INTO T (ID) VALUES (1)");
    // A text parameter carries the bytes' Windows-1252 reading, and the database stores the
    // bytes themselves.
    conn().execute("UPDATE T SET BIN = ? WHERE ID = 1", {cp1252::toUtf8(bytes)});
    auto rs = conn().query("SELECT BIN FROM T");
    ASSERT_TRUE(rs.next());
    // bytes returns the stored BLOB SUB_TYPE 0 content unchanged, with no character conversion.
    EXPECT_EQ(rs.bytes(0), bytes);
}

TEST_F(DbValues, ColumnsByNameIgnoreCaseAndPreferTheAlias) {
    conn().execute("INSERT INTO T (ID, V) VALUES (1, 'x')");
    // CODIGO is an alias, V has none, and "Outro" is quoted so its mixed case is kept.
    auto rs = conn().query("SELECT ID AS CODIGO, V, V AS \"Outro\" FROM T");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer("codigo"), 1);
    EXPECT_EQ(rs.text("v"), "x");
    // Lookup ignores case, so "OUTRO" finds the quoted alias at index 2.
    EXPECT_EQ(rs.columnIndex("OUTRO"), 2u);
    EXPECT_EQ(rs.columns()[0].name, "ID");
    EXPECT_EQ(rs.columns()[0].alias, "CODIGO");
    EXPECT_EQ(rs.columns()[0].relation, "T");
    // An unknown name throws DbError instead of returning an index.
    EXPECT_THROW(rs.columnIndex("NADA"), DbError);
}

} // namespace
} // namespace tcerj::db
