// The validity of a court code and the list filter of the chart relationship: the three
// boxes in all eight combinations, with and without search text.
#include "chart_db_support.h"
#include "relations/chart_codes.h"
#include "relations/chart_filter.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

using test::courtChart;

TEST(ChartCodes, BlankIsMissingUnknownAndSyntheticAreInvalid) {
    const CourtTable chart = courtChart({{"2018", "1.1.1.1.1.00.00", "DISPONIBILIDADES", "0"},
                                         {"2018", "1.1.1.1.1.01.00", "CAIXA", "1"},
                                         {"2017", "1.1.1.1.1.02.00", "ANO ANTERIOR", "1"}});
    struct Case {
        const char* code;
        ChartCodeStatus status;
        bool invalid;
        bool writable;
    };
    const Case cases[] = {
        {"", ChartCodeStatus::Blank, false, false},
        {"   ", ChartCodeStatus::Blank, false, false},
        {"1.1.1.1.1.01.00", ChartCodeStatus::Valid, false, true},
        {"1.1.1.1.1.00.00", ChartCodeStatus::Synthetic, true, true},
        {"1.1.1.1.1.02.00", ChartCodeStatus::Unknown, true, false},  // another year's code
        {"1.1.1.1.1.01.00 ", ChartCodeStatus::Unknown, true, false}, // exact lookup
        {"111110100", ChartCodeStatus::Unknown, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartCodeStatus(chart, c.code), c.status) << '"' << c.code << '"';
        EXPECT_EQ(isInvalidTceCode(chart, c.code), c.invalid) << '"' << c.code << '"';
        EXPECT_EQ(isWritableTceCode(chart, c.code), c.writable) << '"' << c.code << '"';
    }
}

// Rows named by kind: E empty code, X invalid code, V valid code; 1 analytic, 0 synthetic.
// The search "2" finds X1 (code), E0 and V0 (account), not E1, V1 or X0.
struct NamedRow {
    const char* name;
    ChartRowView view;
};

const NamedRow kRows[] = {
    {"E1", {"111", "", true, false}},      {"X1", {"112", "9.2", true, true}},
    {"V1", {"113", "1.1.3", true, false}}, {"E0", {"200", "", false, false}},
    {"X0", {"301", "3.0.1", false, true}}, {"V0", {"202", "1.0.2", false, false}},
};

std::string shown(const ChartFilter& filter) {
    std::string names;
    for (const auto& row : kRows)
        if (chartFilterAccepts(filter, row.view))
            names += std::string(names.empty() ? "" : " ") + row.name;
    return names;
}

struct FilterCase {
    bool invalid, analytic, unrelated;
    const char* withoutSearch;
    const char* withSearch;
};

// The search binds to the last term only: with "unrelated" and "invalid" both ticked the
// unrelated rows stay whatever the search (E1 below).
const FilterCase kFilterCases[] = {
    {false, false, false, "E1 X1 V1 E0 X0 V0", "X1 E0 V0"},
    {false, false, true, "E1 E0", "E0"},
    {false, true, false, "E1 X1 V1", "X1"},
    {false, true, true, "E1", ""},
    {true, false, false, "X1 X0", "X1"},
    {true, false, true, "E1 X1 E0 X0", "E1 X1 E0"},
    {true, true, false, "X1", "X1"},
    {true, true, true, "E1 X1", "E1 X1"},
};

TEST(ChartFilter, EveryCombinationOfTheBoxesWithAndWithoutSearch) {
    for (const auto& c : kFilterCases) {
        ChartFilter filter{c.invalid, c.analytic, c.unrelated, ""};
        const std::string label = std::string("invalid=") + (c.invalid ? "1" : "0") +
                                  " analytic=" + (c.analytic ? "1" : "0") +
                                  " unrelated=" + (c.unrelated ? "1" : "0");
        EXPECT_EQ(shown(filter), c.withoutSearch) << label;
        filter.search = "   "; // only spaces: no search
        EXPECT_EQ(shown(filter), c.withoutSearch) << label << " search=blank";
        filter.search = "2";
        EXPECT_EQ(shown(filter), c.withSearch) << label << " search=2";
    }
}

TEST(ChartFilter, SearchFindsTheCodeAnywhereAndTheAccountFromItsStartIgnoringCase) {
    const ChartRowView row{"A1B2", "x.Y.9", true, false};
    struct Case {
        const char* search;
        bool found;
    };
    const Case cases[] = {
        {"a1", true},   {"A1B2", true}, {"1B", false},  // the account from its start only
        {"y.9", true},  {"X.", true},   {".9", true},   // the code anywhere
        {"a_b", true},  {"x%9", true},                  // wildcards keep their meaning
        {"x'y", false}, {"Z", false},   {" a1", false}, // a quote is a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(chartFilterAccepts({false, false, false, c.search}, row), c.found) << c.search;
}

} // namespace
} // namespace tcerj::relations
