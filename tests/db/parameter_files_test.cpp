// The court's parameter files of a trial installation load back and hold the codes the
// generated data relates to, except the few left out on purpose.
#include "common/text_filters.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/generator.h"
#include "demo/parameter_files.h"
#include "params/datapacket_io.h"
#include "trial_db_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace tcerj::demo {
namespace {

namespace fs = std::filesystem;

// Every lookup below keys the chart by this year as text, and kYear - 1 reaches the previous
// year's rows that the chart file also carries.
constexpr int kYear = 2021; // not the default, so nothing leans on 2018

// The text columns of the tables the parameter files must agree with.
class CapturingSink : public RowSink {
public:
    using TextRow = std::map<std::string, std::string>; // NULL columns are left out

    // The returned id is the table's position in open_, counted from 0 in the order the tables are
    // opened, so row() can index straight back to the table's name and column list.
    int openTable(const std::string& table, const std::vector<std::string>& columns) override {
        open_.push_back({table, columns});
        return static_cast<int>(open_.size() - 1);
    }
    // Keeps only the cells holding a std::string, under their column names; numbers, NULLs and any
    // other alternative are dropped, so column() later reads them as an empty string. Rows are
    // filed under the table name, so a table opened twice would land in one list.
    void row(int table, const Row& values) override {
        const auto& t = open_[static_cast<std::size_t>(table)];
        TextRow r;
        for (std::size_t k = 0; k < values.size(); ++k)
            if (const auto* text = std::get_if<std::string>(&values[k]))
                r[t.columns[k]] = *text;
        rows_[t.table].push_back(std::move(r));
    }
    // Nothing to finish here: each row was stored as it arrived.
    void closeTable(int) override {}

    // Uses at(), so asking for a table the generator never opened throws std::out_of_range instead
    // of giving an empty list.
    const std::vector<TextRow>& rows(const std::string& table) const { return rows_.at(table); }

private:
    // Name and column order of one opened table, found by the id that openTable handed out.
    struct Open {
        std::string table;
        std::vector<std::string> columns;
    };
    std::vector<Open> open_;
    std::map<std::string, std::vector<TextRow>> rows_;
};

// Gives an empty string both for a column missing from the row and for one that held no text, so
// the tests treat empty as "no code".
std::string column(const CapturingSink::TextRow& row, const std::string& name) {
    const auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}

// Reads the whole file in binary mode, so the byte comparison sees exactly what was written, with
// no newline translation.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Builds a lookup key in the order given, which must match the fields named to the KeyIndex: for
// "ANO;CODIGO" the key is {year, code}.
std::vector<Cell> key(std::initializer_list<std::string> values) {
    std::vector<Cell> out;
    for (const auto& v : values)
        out.push_back(tcerj::Value{v});
    return out;
}

// Generation and file writing run once for the whole suite; every test only reads the shared
// results, so no test may change them.
class ParameterFiles : public testing::Test {
protected:
    // The generator and writeParameterFiles get the same options, kYear included, so the generated
    // codes and the files' ANO column refer to one year; the heap objects live until
    // TearDownTestSuite deletes them.
    static void SetUpTestSuite() {
        GeneratorOptions o;
        o.year = kYear;
        o.scale = Scale::Teste;
        data_ = new CapturingSink;
        generate(o, *data_);
        folder_ = new test::TempFolder;
        writeParameterFiles(folder_->path(), o);
    }
    static void TearDownTestSuite() {
        delete data_;
        delete folder_;
    }

    // Reads one parameter file, by its name, back from the folder the suite wrote.
    static DataPacket load(const char* name) { return loadDataPacketFile(folder_->path() / name); }
    static const CapturingSink& data() { return *data_; }
    static const fs::path& folder() { return folder_->path(); }
    // The year as the text that fills the ANO key field.
    static std::string year() { return std::to_string(kYear); }

private:
    static CapturingSink* data_;
    static test::TempFolder* folder_;
};

// Null until SetUpTestSuite runs; owned by the fixture from then until TearDownTestSuite.
CapturingSink* ParameterFiles::data_ = nullptr;
test::TempFolder* ParameterFiles::folder_ = nullptr;

// Expected layout of one file: for each field, in order, its name, type and width, where a width
// of 0 means the width is not checked.
struct FieldCase {
    const char* file;
    std::vector<std::tuple<const char*, FieldType, int>> fields;
};

TEST_F(ParameterFiles, HaveTheFieldsTheProgramReads) {
    const std::vector<FieldCase> cases = {
        {tabdef_file::kChart,
         {{"ANO", FieldType::String, 4},
          {"CODIGO", FieldType::String, 30},
          {"DESCRICAO", FieldType::String, 255},
          {"SEQ", FieldType::Int32, 0},
          {"ATRIB", FieldType::Int32, 0},
          {"FONCODIGO1", FieldType::String, 5},
          {"FONCODIGO2", FieldType::String, 5},
          {"DESCRCONTA", FieldType::String, 255},
          {"TIPO", FieldType::String, 1},
          {"IMPOSTOS", FieldType::Boolean, 0}}},
        {tabdef_file::kRevenueItems,
         {{"ANO", FieldType::String, 4},
          {"CODIGO", FieldType::String, 30},
          {"DESCRICAO", FieldType::String, 255},
          {"TIPO", FieldType::String, 1}}},
        {tabdef_file::kExpenseItems,
         {{"ANO", FieldType::String, 4},
          {"CODIGO", FieldType::String, 30},
          {"DESCRICAO", FieldType::String, 255},
          {"TIPO", FieldType::String, 1}}},
        {tabdef_file::kSources,
         {{"ANO", FieldType::String, 4},
          {"CODIGO", FieldType::String, 30},
          {"DESCRICAO", FieldType::String, 255}}},
        {tabdef_file::kStandardChart,
         {{"BALCO", FieldType::String, 20}, {"SIGFIS", FieldType::String, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const DataPacket p = load(c.file);
        // A fatal check: with a different count the loop below could index past the loaded fields,
        // so this case stops here.
        ASSERT_EQ(c.fields.size(), p.fieldCount());
        for (std::size_t k = 0; k < c.fields.size(); ++k) {
            const auto& [name, type, width] = c.fields[k];
            EXPECT_EQ(name, p.fields()[k].name);
            EXPECT_EQ(type, p.fields()[k].type) << name;
            // Int32 and Boolean fields are listed with width 0, so only their name and type are
            // compared.
            if (width) {
                EXPECT_EQ(width, p.fields()[k].width) << name;
            }
        }
        // Each file must carry data as well as the layout.
        EXPECT_GT(p.rowCount(), 0u);
    }
}

// As the generation loads it: analytic rows only, looked up by the year and the code.
TEST_F(ParameterFiles, ChartResolvesEveryRelatedAnalyticAccountButTwo) {
    // Only rows with TIPO "1" stay, so a code present in the chart only as a type-0 row is not
    // found by this index.
    const DataPacket chart =
        load(tabdef_file::kChart).filtered([](const RowRef& r) { return r.text("TIPO") == "1"; });
    const KeyIndex byCode(chart, "ANO;CODIGO");
    int resolved = 0;
    for (const auto& a : data().rows("CONPLA_TCE")) {
        const std::string code = column(a, "CODIGO_TCE");
        // Synthetic accounts and accounts with no court code are outside this check; the next test
        // covers the synthetic ones.
        if (column(a, "TIPO") != "A" || code.empty())
            continue;
        const bool found = byCode.find(key({year(), code})).has_value();
        // the computers account points to a synthetic court code, the allowance advances
        // to a code the court's chart does not have
        const bool broken = column(a, "BALCO") == account::kComputers ||
                            column(a, "BALCO") == account::kAllowanceAdvances;
        // Two-sided: the two listed accounts must fail to resolve and every other analytic account
        // must resolve.
        EXPECT_EQ(!broken, found) << column(a, "BALCO");
        resolved += found;
    }
    // Guards against the loop passing by checking almost nothing; each found adds 1 or 0 to
    // resolved.
    EXPECT_GT(resolved, 20);
}

// The chart is not filtered here, so the type-0 rows that the analytic lookups skip are reachable
// and must carry each synthetic account's code.
TEST_F(ParameterFiles, ChartKeepsTheSyntheticCodesAsTypeZero) {
    const DataPacket chart = load(tabdef_file::kChart);
    const KeyIndex byCode(chart, "ANO;CODIGO");
    for (const auto& a : data().rows("CONPLA_TCE")) {
        if (column(a, "TIPO") != "S")
            continue;
        const auto row = byCode.find(key({year(), column(a, "CODIGO_TCE")}));
        ASSERT_TRUE(row.has_value()) << column(a, "BALCO");
        EXPECT_EQ("0", chart.text(*row, "TIPO")) << column(a, "BALCO");
    }
}

// The previous year's rows must not answer for this year: there the computers account's
// code was analytic, with another sequence number.
TEST_F(ParameterFiles, ChartRowsOfThePreviousYearStayOutOfTheYearsLookups) {
    const DataPacket chart =
        load(tabdef_file::kChart).filtered([](const RowRef& r) { return r.text("TIPO") == "1"; });
    const KeyIndex byCode(chart, "ANO;CODIGO");
    const std::string computers = dottedCourtCode("123110000");
    // In the previous year this code has an analytic row, while for kYear no analytic row has it.
    EXPECT_TRUE(byCode.find(key({std::to_string(kYear - 1), computers})).has_value());
    EXPECT_FALSE(byCode.find(key({year(), computers})).has_value());

    const std::string bank = dottedCourtCode(account::kBank);
    const auto now = byCode.find(key({year(), bank}));
    const auto before = byCode.find(key({std::to_string(kYear - 1), bank}));
    ASSERT_TRUE(now && before);
    // The bank code exists in both years with a different SEQ, so a lookup that ignored ANO could
    // return the wrong year's row.
    EXPECT_NE(chart.text(*now, "SEQ"), chart.text(*before, "SEQ"));
    EXPECT_EQ("01", chart.text(*now, "FONCODIGO2"));
}

TEST_F(ParameterFiles, RevenueItemsHoldTheRelatedCodesButTheMissingOne) {
    const DataPacket items = load(tabdef_file::kRevenueItems);
    const KeyIndex byCode(items, "ANO;CODIGO");
    std::set<std::string> checked;
    for (const auto& r : data().rows("RECDIS")) {
        const std::string court = column(r, "COD_TCE");
        if (court.empty())
            continue;
        // Reduces the court code to its first 8 digits, the form the items file is keyed by;
        // checked skips codes already tested.
        const std::string code = digitsOnly(court).substr(0, 8);
        if (!checked.insert(code).second)
            continue;
        // Only 11212500 may be absent; every other related revenue code must be found for kYear.
        EXPECT_EQ(code != "11212500", byCode.find(key({year(), code})).has_value()) << court;
    }
    // At least 8 distinct codes must have been checked, so a nearly empty run cannot pass.
    EXPECT_GE(checked.size(), 8u);
    // an item the budget holds at a synthetic level of the court's table
    const auto synthetic = byCode.find(key({year(), "17240100"}));
    ASSERT_TRUE(synthetic.has_value());
    // The item is present, but as a synthetic row of TIPO "0".
    EXPECT_EQ("0", items.text(*synthetic, "TIPO"));
}

// The first code found when the trailing digits of a missing code are zeroed one by one,
// from the 8th to the 2nd: what the item generalisation settles on.
std::optional<std::size_t> nearestPresent(const KeyIndex& index, const std::string& year,
                                          std::string code) {
    // k runs from 7 down to 1, zeroing one character per step and trying each result; the code is
    // a copy, so the caller's string is left unchanged, and it needs at least 8 characters. For
    // 33903300 positions 7 and 6 are already 0, so the first two tries repeat the missing code,
    // then position 5 gives 33903000, which is found. For 44905200 the tries go on to 44905000 and
    // then 44900000.
    for (std::size_t k = 8; k-- > 1;) {
        code[k] = '0';
        if (auto row = index.find(key({year, code})))
            return row;
    }
    return std::nullopt;
}

TEST_F(ParameterFiles, ExpenseItemsHoldTheBudgetItemsButTwo) {
    const DataPacket items = load(tabdef_file::kExpenseItems);
    const KeyIndex byCode(items, "ANO;CODIGO");
    // missing item -> (nearest code, its type): one generalises to an analytic sibling, the
    // other only reaches a synthetic heading and stays unresolved
    const std::map<std::string, std::pair<std::string, std::string>> missing = {
        {"33903300", {"33903000", "1"}}, {"44905200", {"44900000", "0"}}};
    std::set<std::string> checked;
    for (const auto& r : data().rows("DESDIS")) {
        // Expense items are compared by the first 8 digits of CATEC, each distinct code once.
        const std::string code = digitsOnly(column(r, "CATEC")).substr(0, 8);
        if (!checked.insert(code).second)
            continue;
        const auto it = missing.find(code);
        // A code must be absent exactly when it is one of the two in missing.
        EXPECT_EQ(it == missing.end(), byCode.find(key({year(), code})).has_value()) << code;
        if (it == missing.end())
            continue;
        // For a missing code, the generalisation must land on the expected code with the expected
        // type.
        const auto near = nearestPresent(byCode, year(), code);
        ASSERT_TRUE(near.has_value()) << code;
        EXPECT_EQ(it->second.first, items.text(*near, "CODIGO"));
        EXPECT_EQ(it->second.second, items.text(*near, "TIPO"));
    }
    // Exactly 10 distinct expense codes appear in the generated budget lines.
    EXPECT_EQ(10u, checked.size());
}

TEST_F(ParameterFiles, SourcesHoldEveryRelatedCourtSource) {
    const DataPacket sources = load(tabdef_file::kSources);
    const KeyIndex byCode(sources, "ANO;CODIGO");
    int related = 0;
    for (const auto& s : data().rows("FONCODIGO")) {
        const std::string court = column(s, "FONCODIGOTCE");
        if (court.empty())
            continue;
        // Only sources with a court code count; every one must be in the sources file for kYear,
        // and at least one must exist.
        ++related;
        EXPECT_TRUE(byCode.find(key({year(), court})).has_value()) << court;
    }
    EXPECT_GT(related, 0);
}

TEST_F(ParameterFiles, StandardChartRelatesEveryAccountToACodeOfTheChart) {
    const DataPacket standard = load(tabdef_file::kStandardChart);
    const DataPacket chart = load(tabdef_file::kChart);
    const KeyIndex byBalco(standard, "BALCO");
    const KeyIndex byCode(chart, "ANO;CODIGO");
    // Every generated account, analytic or not, must have a BALCO row in the standard chart whose
    // SIGFIS code exists in the full chart for kYear.
    for (const auto& a : data().rows("CONPLA_TCE")) {
        const auto row = byBalco.find(key({column(a, "BALCO")}));
        ASSERT_TRUE(row.has_value()) << column(a, "BALCO");
        const auto court = byCode.find(key({year(), standard.text(*row, "SIGFIS")}));
        ASSERT_TRUE(court.has_value()) << column(a, "BALCO");
        // the standard relates analytic accounts to analytic codes, the computers one too
        EXPECT_EQ(column(a, "TIPO") == "A" ? "1" : "0", chart.text(*court, "TIPO"))
            << column(a, "BALCO");
    }
}

TEST_F(ParameterFiles, AreTheSameBytesForTheSameYear) {
    GeneratorOptions o;
    o.year = kYear;
    // With a different seed and the default scale, the files for the same year must still be
    // byte-identical, so neither option changes them.
    o.seed = 99; // the court's tables do not depend on the generated rows
    test::TempFolder again;
    writeParameterFiles(again.path(), o);
    // Compares each file that parameterFileNames lists, by name, between the two folders.
    for (const auto& name : parameterFileNames())
        EXPECT_EQ(bytesOf(folder() / name), bytesOf(again.path() / name)) << name;
}

} // namespace
} // namespace tcerj::demo
