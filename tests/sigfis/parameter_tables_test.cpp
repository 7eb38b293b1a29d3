// The court's parameter tables as the writers use them: which file each kind loads, the
// chart's analytic filter, the relationship check of an account and the generalisation of
// item codes, always for the session's fiscal year.
#include "common/error.h"
#include "params/datapacket_io.h"
#include "sigfis/frame.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>

namespace tcerj::sigfis {
namespace {

using test::SigfisFixture;

// One row of the chart; a null tipo is saved as an empty cell, not as an empty string.
struct ChartRow {
    std::string ano;
    std::string codigo;
    int seq;
    std::string fonte; // FONCODIGO2
    std::optional<std::string> tipo;
};

struct ItemRow {
    std::string ano;
    std::string codigo;
    std::string tipo;
};

// Wraps text as a string cell.
Cell textCell(std::string value) {
    return Cell(std::move(value));
}

// Saves a chart with the full column set; columns the tests do not vary get fixed values (ATRIB 1,
// empty FONCODIGO1, IMPOSTOS false).
void saveChart(const std::filesystem::path& file, const std::vector<ChartRow>& rows) {
    DataPacket table(std::vector<FieldDef>{
        stringField("ANO", 4), stringField("CODIGO", 30), stringField("DESCRICAO", 255),
        integerField("SEQ"), integerField("ATRIB"), stringField("FONCODIGO1", 5),
        stringField("FONCODIGO2", 5), stringField("DESCRCONTA", 255), stringField("TIPO", 1),
        booleanField("IMPOSTOS")});
    for (const auto& r : rows) {
        const std::size_t i = table.appendRow();
        table.setValue(i, "ANO", textCell(r.ano));
        table.setValue(i, "CODIGO", textCell(r.codigo));
        table.setValue(i, "DESCRICAO", textCell("CONTA " + r.codigo));
        table.setValue(i, "SEQ", Cell(std::int64_t{r.seq}));
        table.setValue(i, "ATRIB", Cell(std::int64_t{1}));
        table.setValue(i, "FONCODIGO1", textCell(""));
        table.setValue(i, "FONCODIGO2", textCell(r.fonte));
        // nullopt writes an empty Cell, distinct from ""; the loading test uses both, and neither
        // row is kept.
        table.setValue(i, "TIPO", r.tipo ? textCell(*r.tipo) : Cell());
        table.setValue(i, "IMPOSTOS", Cell(false));
    }
    saveDataPacketFile(table, file);
}

// Saves an item table (expense items, revenue items or revenue sources) for loadParameterTable to
// read.
void saveItems(const std::filesystem::path& file, const std::vector<ItemRow>& rows) {
    DataPacket table(std::vector<FieldDef>{stringField("ANO", 4), stringField("CODIGO", 30),
                                           stringField("DESCRICAO", 255), stringField("TIPO", 1)});
    for (const auto& r : rows) {
        const std::size_t i = table.appendRow();
        table.setValue(i, "ANO", textCell(r.ano));
        table.setValue(i, "CODIGO", textCell(r.codigo));
        table.setValue(i, "DESCRICAO", textCell("ITEM " + r.codigo));
        table.setValue(i, "TIPO", textCell(r.tipo));
    }
    saveDataPacketFile(table, file);
}

// One trial installation per suite (creating one takes seconds); each test writes the
// tables it needs and has a frame of its own.
class ParameterTables : public ::testing::Test {
protected:
    // One fixture for the whole suite; the files in its folders outlive each test, so each test
    // saves the tables it loads first.
    static void SetUpTestSuite() { shared_ = new SigfisFixture(); }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }

    // frame_ is declared after events_ and control_, so both are built before frame_ takes
    // control_; moving the declarations would hand it an unbuilt object.
    ParameterTables() : fx(*shared_), frame_(fx.session(), control_) {
        year = fx.session().fiscalYear();
        // The year before the session's, e.g. "2018" gives "2017", for rows the lookups must skip.
        lastYear = std::to_string(std::stoi(year) - 1);
        // The checks log against ContaCont.txt, begun in a folder of its own.
        auto month = std::make_shared<MonthContext>(fx.month());
        month->monthFolder = fx.programFolder() / "tabelas";
        month->request.files = {"CONTACONT.TXT"};
        // The folder is created before the month is set and the file is begun.
        std::filesystem::create_directories(month->monthFolder);
        frame_.setMonth(std::move(month));
        frame_.beginFile("ContaCont.txt");
    }

    WriterContext& frame() { return frame_; }
    // The working chart lives in the data folder; the item tables are read from the definitions
    // folder.
    std::filesystem::path chartFile() const { return fx.dataFolder() / ArqPlanoXML; }
    std::filesystem::path definitions(const char* file) const {
        return fx.definitionsFolder() / file;
    }

    SigfisFixture& fx;
    std::string year;
    std::string lastYear;

private:
    static inline SigfisFixture* shared_ = nullptr;
    GenerationEvents events_;
    RunControl control_{events_};
    WriterContext frame_;
};

TEST_F(ParameterTables, TheSessionYearIsTheFixtureYear) {
    EXPECT_EQ(year, "2018");
}

// --- loading ------------------------------------------------------------------------------

TEST_F(ParameterTables, EachKindLoadsItsOwnFileAndOnlyTheChartIsFiltered) {
    // Item rows of type 0 stay in their tables: the ESPDES and ESPREC cases below expect both rows
    // of each.
    saveItems(definitions(ArqEspDesXML), {{year, "31900000", "0"}, {year, "33903900", "1"}});
    saveItems(definitions(ArqEspRecXML), {{year, "11120000", "0"}, {year, "11125000", "1"}});
    saveItems(definitions(ArqFontRecXML), {{year, "100", "1"}, {year, "101", "0"}});
    // Of these six only TIPO "1" rows are kept: 1.1.1 and 1.1.6, hence the 2 rows expected.
    saveChart(chartFile(), {{year, "1.1.1", 1, "", "1"},
                            {year, "1.1.2", 2, "", "0"},
                            {year, "1.1.3", 3, "", ""},
                            {year, "1.1.4", 4, "", std::nullopt},
                            {year, "1.1.5", 5, "", "2"},
                            {year, "1.1.6", 6, "", "1"}});
    // A chart of the same name in the definitions folder is not the year's working copy.
    saveChart(definitions(ArqPlanoXML), {{year, "9.9.9", 9, "", "1"}});

    // For each kind in turn: codes that must be found, codes that must not, and the expected row
    // count.
    const struct {
        const char* kind;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        std::size_t rows;
    } cases[] = {
        {"ESPDES", {"31900000", "33903900"}, {"11125000", "1.1.1"}, 2},
        {"ESPREC", {"11120000", "11125000"}, {"33903900"}, 2},
        {"FONTREC", {"100", "101"}, {"33903900"}, 2},
        {"PLANO", {"1.1.1", "1.1.6"}, {"1.1.2", "1.1.3", "1.1.4", "1.1.5", "9.9.9"}, 2},
        {"ESPDES", {"33903900"}, {"1.1.1"}, 2}, // a later load replaces the chart
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        frame().loadParameterTable(c.kind);
        EXPECT_EQ(frame().parameterTable().rowCount(), c.rows);
        for (const auto& code : c.present)
            EXPECT_TRUE(frame().findParameter(code)) << code;
        for (const auto& code : c.absent)
            EXPECT_FALSE(frame().findParameter(code)) << code;
    }
}

TEST_F(ParameterTables, AnUnknownKindOrAMissingFileIsRefused) {
    // An unknown kind is a logic_error, a missing file a UserError; the removed ESPDES file is
    // saved again by each later test that loads it.
    EXPECT_THROW(frame().loadParameterTable("PLANOS"), std::logic_error);
    std::filesystem::remove(definitions(ArqEspDesXML));
    EXPECT_THROW(frame().loadParameterTable("ESPDES"), UserError);
}

TEST_F(ParameterTables, LookupsUseOnlyTheRowsOfTheSessionYear) {
    saveChart(chartFile(), {{lastYear, "1.1.1.1", 7, "", "1"},
                            {year, "1.1.1.1", 8, "", "1"},
                            {lastYear, "2.2.2.2", 9, "", "1"}});
    frame().loadParameterTable("PLANO");

    EXPECT_EQ(frame().checkAccountCode("111", "1.1.1.1", "BANCO", "1", "").chartSequence, "8");
    EXPECT_EQ(frame().checkAccountCode("222", "2.2.2.2", "BANCO", "1", "").chartSequence, "")
        << "a code of another year only is not related";

    saveItems(definitions(ArqEspDesXML), {{lastYear, "44905200", "1"},
                                          {year, "44900000", "1"},
                                          {lastYear, "33903900", "1"},
                                          {year, "33900000", "1"}});
    frame().loadParameterTable("ESPDES");
    // Last year's exact 44905200 is skipped, so the code is generalised to this year's 44900000.
    EXPECT_EQ(frame().generalizeParamCode("44905200"), "44900000");
    EXPECT_EQ(frame().generalizeParamCode("33903900"), "33900000");
}

// --- CheckAccountCode ------------------------------------------------------------------------

struct AccountCase {
    // Expected results: digits is the ledgerDigits, seq the chartSequence, and an empty seq means
    // the account is unrelated.
    const char* name;
    const char* account;
    const char* tceCode;
    const char* source;
    const char* digits;
    const char* seq;
    bool blankCode; // logs number 3 and leaves everything empty
};

class CheckAccount : public ParameterTables, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(CheckAccount, SetsTheRelationshipOfTheAccount) {
    const auto& c = GetParam();
    // 01.00 has an untied row (10) and a row tied to source 02 (11); 03.00 is only of TIPO 0;
    // 04.00 has a TIPO 0 row tied to 07 and an untied TIPO 1 row (41); 05.00 is only of last year.
    saveChart(chartFile(), {
                               {year, "1.1.1.1.1.01.00", 10, "", "1"},
                               {year, "1.1.1.1.1.01.00", 11, "02", "1"},
                               {year, "1.1.1.1.1.02.00", 20, "05", "1"},
                               {year, "1.1.1.1.1.03.00", 30, "", "0"},
                               {year, "1.1.1.1.1.04.00", 40, "07", "0"},
                               {year, "1.1.1.1.1.04.00", 41, "", "1"},
                               {lastYear, "1.1.1.1.1.05.00", 50, "", "1"},
                           });
    frame().loadParameterTable("PLANO");

    // The same bank name and account number for every case, so only the relationship decides what
    // is filled.
    const AccountCheck r =
        frame().checkAccountCode(c.account, c.tceCode, "BANCO DO BRASIL S/A", "12.345-X", c.source);

    EXPECT_EQ(r.ledgerDigits, c.digits);
    EXPECT_EQ(r.chartSequence, c.seq);
    // A non-empty expected seq marks a related account; only then are the account, with separators
    // dropped ("12.345-X" gives "12345X"), and the bank name expected.
    const bool found = *c.seq != '\0';
    EXPECT_EQ(r.bankAccount, found ? "12345X" : "");
    EXPECT_EQ(r.bankAccountName, found ? "BANCO DO BRASIL S/A" : "");
    if (c.blankCode) {
        // A blank code logs one row, number 3, with id VAZIO, and marks the file and the report as
        // having errors.
        ASSERT_EQ(frame().report().log.rows().size(), 1u);
        const ErrorRow& row = frame().report().log.rows()[0];
        EXPECT_EQ(row.seq, 3);
        EXPECT_EQ(row.tipo, "ContaCont.txt");
        EXPECT_EQ(row.id, "VAZIO");
        EXPECT_EQ(row.solucao, "Menu Relacionamento > Plano de Contas");
        EXPECT_EQ(row.erro, "Código do Plano não foi Parametrizado, Verifique! ");
        EXPECT_EQ(frame().fileState(), FileState::WithErrors);
        EXPECT_TRUE(frame().report().withErrors);
    } else {
        // Codes that are not found or not related are not logged by this check.
        EXPECT_TRUE(frame().report().log.rows().empty()) << "only a blank code is logged here";
        EXPECT_EQ(frame().fileState(), FileState::Written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frame, CheckAccount,
    ::testing::Values(
        AccountCase{"BlankCode", "1.1.1.01", "", "", "", "", true},
        AccountCase{"SpacesOnly", "1.1.1.01", "   ", "02", "", "", true},
        AccountCase{"NoDigits", "1.1.1.01", "..-", "", "", "", true},
        AccountCase{"WithoutSource", "1.1.1.01", "1.1.1.1.1.01.00", "", "11101", "10", false},
        AccountCase{"BlankSource", "1.1.1.01", "1.1.1.1.1.01.00", "  ", "11101", "10", false},
        AccountCase{"TiedSource", "1.1.1.01", "1.1.1.1.1.01.00", "02", "11101", "11", false},
        AccountCase{"UnknownSourceFallsBack", "1.1.1.01", "1.1.1.1.1.01.00", "09", "11101", "10",
                    false},
        AccountCase{"CodeAloneIgnoresTheSource", "1.1.1.01", "1.1.1.1.1.02.00", "", "11101", "20",
                    false},
        AccountCase{"SyntheticRowIsInvisible", "1.1.1.01", "1.1.1.1.1.03.00", "", "11101", "",
                    false},
        AccountCase{"SyntheticTiedRowIsInvisible", "1.1.1.01", "1.1.1.1.1.04.00", "07", "11101",
                    "41", false},
        AccountCase{"OtherYearOnly", "1.1.1.01", "1.1.1.1.1.05.00", "", "11101", "", false},
        AccountCase{"CodeAsDigitsIsNotTheCode", "1.1.1.01", "111110100", "", "11101", "", false},
        AccountCase{"CodeWithSpacesIsNotTheCode", "1.1.1.01", " 1.1.1.1.1.01.00", "", "11101", "",
                    false},
        AccountCase{"EmptyAccount", "", "1.1.1.1.1.01.00", "", "", "10", false}),
    [](const auto& p) { return std::string(p.param.name); });

// --- GeneralizeParamCode -------------------------------------------------------------------

struct GeneralizeCase {
    const char* code;
    const char* answer;
};

// Reuses the shared fixture, each case taking a code and its expected generalisation.
class Generalize : public ParameterTables, public ::testing::WithParamInterface<GeneralizeCase> {};

TEST_P(Generalize, GivesTheNearestCodeOfTheItemTable) {
    // 31900000 is the one row of type 0, and 44905200 belongs to last year only.
    saveItems(definitions(ArqEspDesXML), {
                                             {year, "33903900", "1"},
                                             {year, "33903000", "1"},
                                             {year, "33900000", "1"},
                                             {year, "99999999", "1"},
                                             {year, "31900000", "0"},
                                             {year, "31000000", "1"},
                                             {year, "50000000", "1"},
                                             {lastYear, "44905200", "1"},
                                         });
    frame().loadParameterTable("ESPDES");
    EXPECT_EQ(frame().generalizeParamCode(GetParam().code), GetParam().answer) << GetParam().code;
}

// Codes are read as their digits, cut to 8 and padded with zeros, then trailing levels are zeroed
// until a row matches: 33903412 finds 33903000 and 33912345 finds 33900000; a match of type 0 ends
// the search and gives back the input, and so does finding nothing.
INSTANTIATE_TEST_SUITE_P(
    Frame, Generalize,
    ::testing::Values(
        GeneralizeCase{"33903900", "33903900"},     // exact
        GeneralizeCase{"3.3.90.39.00", "33903900"}, // digits only
        GeneralizeCase{"339039001234", "33903900"}, // first 8 digits
        GeneralizeCase{"99999900", "99999999"},
        GeneralizeCase{"33903999", "33903900"}, // 8th and 7th zeroed
        GeneralizeCase{"3.3.90.39.99", "33903900"},
        GeneralizeCase{"33903412", "33903000"}, // down to the 5th
        GeneralizeCase{"33912345", "33900000"}, // down to the 3rd
        GeneralizeCase{"31900000", "31900000"}, // an exact match is taken whatever its type
        GeneralizeCase{"31912345", "31912345"}, // the candidate is of type 0: no further search
        GeneralizeCase{"51234567", "51234567"}, // only the code zeroed from the 2nd matched
        GeneralizeCase{"77777777", "77777777"}, // nothing matched
        GeneralizeCase{"4490520012", "44905200"},
        GeneralizeCase{"3390", "33900000"}, // shorter codes lack their trailing zero levels
        GeneralizeCase{"339039", "33903900"},
        GeneralizeCase{"3390399", "33903900"}, // "33903990" is not there: generalised
        GeneralizeCase{"3.3", "33000000"}, GeneralizeCase{"7", "70000000"},
        GeneralizeCase{"", "00000000"}),
    [](const auto& p) {
        // Test names take the case index and only the code's digits, since the codes hold dots and
        // one is empty; the index keeps names unique when digits repeat.
        std::string name = "caso" + std::to_string(p.index) + "_";
        for (const char* c = p.param.code; *c; ++c)
            if (*c >= '0' && *c <= '9')
                name += *c;
        return name;
    });

// 11125001 meets the type 0 row 11125000 and comes back as given; 11126001 matches nothing until
// 11120000.
TEST_F(ParameterTables, GeneralizeParamCodeWorksOnTheRevenueItemsToo) {
    saveItems(definitions(ArqEspRecXML), {{year, "11120000", "1"}, {year, "11125000", "0"}});
    frame().loadParameterTable("ESPREC");
    EXPECT_EQ(frame().generalizeParamCode("11125001"), "11125001"); // candidate of type 0
    EXPECT_EQ(frame().generalizeParamCode("11126001"), "11120000");
}

} // namespace
} // namespace tcerj::sigfis
