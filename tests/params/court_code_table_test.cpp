// The court-code lookup the monthly files and the reconciliation register share: the year,
// the source before the code alone, analytic rows only for the chart, and what each caller
// gets from a table that lacks a field.
#include "common/error.h"
#include "params/court_code_table.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace tcerj {
namespace {

struct ChartRow {
    const char* year;
    const char* code;
    int seq;
    const char* source;
    const char* tipo;
};

DataPacket chart(std::initializer_list<ChartRow> rows) {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30), integerField("SEQ"),
                       stringField("FONCODIGO2", 5), stringField("TIPO", 1)});
    for (const auto& r : rows) {
        const auto i = packet.appendRow();
        packet.setValue(i, "ANO", Cell(std::string(r.year)));
        packet.setValue(i, "CODIGO", Cell(std::string(r.code)));
        packet.setValue(i, "SEQ", Cell(std::int64_t{r.seq}));
        packet.setValue(i, "FONCODIGO2", Cell(std::string(r.source)));
        packet.setValue(i, "TIPO", Cell(std::string(r.tipo)));
    }
    return packet;
}

DataPacket sampleChart() {
    return chart({{"2018", "1.1", 10, "", "1"},
                  {"2018", "1.1", 11, "02", "1"},
                  {"2018", "1.2", 20, "05", "1"},
                  {"2018", "1.3", 30, "", "0"},
                  {"2017", "1.4", 40, "", "1"}});
}

TEST(CourtCodeTable, ResolvesAnAccountBySourceThenByCodeInTheYear) {
    const CourtCodeTable table(sampleChart(), CourtCodeTable::Rows::AnalyticOnly,
                               CourtCodeTable::Fields::Required);
    const struct {
        const char* code;
        const char* source;
        const char* ledgerDigits;
        const char* sequence; // empty: no row, so no bank account either
    } cases[] = {
        {"1.1", "02", "1110", "11"}, // the source's own row
        {"1.1", "09", "1110", "10"}, // an unknown source falls back to the code
        {"1.1", " ", "1110", "10"},  // so does a blank one
        {"1.2", "", "1110", "20"},   // the code alone finds a row of any source
        {"1.3", "", "1110", ""},     // synthetic rows are left out of the chart
        {"1.4", "", "1110", ""},     // another year's row is not this year's
        {" . ", "", "", ""},         // no court code: nothing at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.source);
        const CourtAccount a =
            table.resolveAccount("2018", "1.1.1-0", c.code, "BANCO X", "001-2/3A", c.source);
        EXPECT_EQ(a.ledgerDigits, c.ledgerDigits);
        EXPECT_EQ(a.chartSequence, c.sequence);
        const bool found = *c.sequence != '\0';
        EXPECT_EQ(a.bankAccount, found ? "00123A" : "");
        EXPECT_EQ(a.bankAccountName, found ? "BANCO X" : "");
    }
}

TEST(CourtCodeTable, AllRowsStayUnlessOnlyTheAnalyticOnesAreAsked) {
    const CourtCodeTable all(sampleChart(), CourtCodeTable::Rows::All,
                             CourtCodeTable::Fields::Required);
    EXPECT_EQ(all.table().rowCount(), 5u);
    EXPECT_TRUE(all.find("2018", "1.3"));
    const CourtCodeTable analytic(sampleChart(), CourtCodeTable::Rows::AnalyticOnly,
                                  CourtCodeTable::Fields::Required);
    EXPECT_EQ(analytic.table().rowCount(), 4u);
    EXPECT_FALSE(analytic.find("2018", "1.3"));
    // Moved, the table keeps finding its rows.
    CourtCodeTable moved =
        CourtCodeTable(sampleChart(), CourtCodeTable::Rows::All, CourtCodeTable::Fields::Required);
    CourtCodeTable other;
    EXPECT_FALSE(other.find("2018", "1.1"));
    other = std::move(moved);
    EXPECT_EQ(other.findAccount("2018", "1.1", "02"), std::optional<std::size_t>(1));
}

TEST(CourtCodeTable, ATableLackingAFieldStopsTheFilesAndFindsNothingForTheRegister) {
    DataPacket noYear({stringField("CODIGO", 30), integerField("SEQ"), stringField("TIPO", 1)});
    noYear.setValue(noYear.appendRow(), "CODIGO", Cell(std::string("1.1")));
    EXPECT_THROW(
        CourtCodeTable(noYear, CourtCodeTable::Rows::All, CourtCodeTable::Fields::Required),
        UserError);
    const CourtCodeTable lenient(noYear, CourtCodeTable::Rows::All,
                                 CourtCodeTable::Fields::Optional);
    EXPECT_FALSE(lenient.find("2018", "1.1"));
    EXPECT_EQ(lenient.resolveAccount("2018", "1.1", "1.1", "B", "1", "").ledgerDigits, "11");

    DataPacket noSeq({stringField("ANO", 4), stringField("CODIGO", 30), stringField("TIPO", 1)});
    const auto row = noSeq.appendRow();
    noSeq.setValue(row, "ANO", Cell(std::string("2018")));
    noSeq.setValue(row, "CODIGO", Cell(std::string("1.1")));
    noSeq.setValue(row, "TIPO", Cell(std::string("1")));
    const CourtCodeTable strict(noSeq, CourtCodeTable::Rows::AnalyticOnly,
                                CourtCodeTable::Fields::Required);
    EXPECT_THROW(strict.resolveAccount("2018", "1.1", "1.1", "B", "1", ""), UserError);
    const CourtCodeTable optional(noSeq, CourtCodeTable::Rows::AnalyticOnly,
                                  CourtCodeTable::Fields::Optional);
    const CourtAccount a = optional.resolveAccount("2018", "1.1", "1.1", "B", "1", "");
    EXPECT_EQ(a.chartSequence, "");
    EXPECT_EQ(a.bankAccount, "1");
}

} // namespace
} // namespace tcerj
