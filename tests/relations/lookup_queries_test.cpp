// The resource-link and cost-centre searches on a fresh database, with apostrophes in the
// names and in what is typed.
#include "codes_db_support.h"
#include "relations/lookup_queries.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

// Joins each row's group and code as "group/code", for example group '002' and code '001' become
// "002/001", so one EXPECT_EQ checks both which rows came back and their order.
std::vector<std::string> keys(const std::vector<LookupRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.group + "/" + r.code);
    return out;
}

// Every test starts from the rows below. A doubled apostrophe inside an SQL literal stores one
// apostrophe, so 'SANT''ANNA' is kept as SANT'ANNA. This is the text the typed apostrophes must
// match.
class Lookups : public testing::Test {
protected:
    void SetUp() override {
        // The rows go in out of order, so any order the tests expect must come from the query.
        // RECDIS uses link 002/002 and DESDIS uses link 001/002, which makes these the only two
        // links in use.
        for (const char* sql : {
                 "INSERT INTO VINGRUPO VALUES ('001', 'RECURSOS PRÓPRIOS')",
                 "INSERT INTO VINGRUPO VALUES ('002', 'CONVÊNIOS')",
                 "INSERT INTO VINCODIGO VALUES ('002', '001', 'POSTO SANT''ANNA')",
                 "INSERT INTO VINCODIGO VALUES ('001', '002', 'ESCOLA')",
                 "INSERT INTO VINCODIGO VALUES ('001', '001', 'SANT''ANNA')",
                 "INSERT INTO VINCODIGO VALUES ('002', '002', 'OUTRO')",
                 "INSERT INTO RECDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (1, '002', '002')",
                 "INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (1, '001', '002')",
                 "INSERT INTO EVENTOGRUPO VALUES ('002', 'ADMINISTRAÇÃO')",
                 "INSERT INTO EVENTOGRUPO VALUES ('001', 'EDUCAÇÃO')",
                 "INSERT INTO EVCODIGO VALUES ('001', '001', 'ESCOLA D''AVILA', '3.1.90.13.00')",
                 "INSERT INTO EVCODIGO VALUES ('002', '002', 'D''AVILA MATERIAIS', '3.1.90.11.00')",
                 "INSERT INTO EVCODIGO VALUES ('002', '001', 'ALMOXARIFADO', '3.3.90.30.00')",
             })
            db_.run(sql);
    }
    // Builds the query from the typed text and the in-use flag, then reads its rows through the
    // fixture's connection.
    std::vector<LookupRow> links(std::string_view text, bool onlyInUse) {
        return readLookupRows(db_.connection(), resourceLinkQuery(text, onlyInUse));
    }
    // Same as links, but for the cost-centre query, which is filtered by name and by the category
    // mask.
    std::vector<LookupRow> costCentres(std::string_view name, std::string_view category) {
        return readLookupRows(db_.connection(), costCentreQuery(name, category));
    }
    test::CodesDatabase db_;
};

// The first case fails to find 002/001 ('POSTO SANT'ANNA') because the name must start with the
// text. With a leading ';', as in the third case, a name that only contains the text is found too.
// A lone apostrophe, or text shaped like SQL, is matched as plain text and finds nothing. The
// in-use flag narrows the result only when the text is empty or blank.
TEST_F(Lookups, ResourceLinksByNameInUseOrAllOrderedByGroupAndCode) {
    struct Case {
        const char* text;
        bool onlyInUse;
        std::vector<std::string> found;
    };
    for (const Case& c : {
             Case{"sant'anna", false, {"001/001"}}, // the name starts with the text
             Case{"sant'anna", true, {"001/001"}},  // a search looks at every link
             Case{";sant'anna", false, {"001/001", "002/001"}},
             Case{"'", false, {}},
             Case{"x') OR (1=1", false, {}},
             Case{"", true, {"001/002", "002/002"}},
             Case{"  ", true, {"001/002", "002/002"}},
             Case{"", false, {"001/001", "001/002", "002/001", "002/002"}},
         })
        EXPECT_EQ(keys(links(c.text, c.onlyInUse)), c.found) << c.text << " " << c.onlyInUse;

    // With no text and no restriction, the first row is 001/001. It carries its group's name and
    // its own name, stored with a single apostrophe.
    const auto all = links("", false);
    EXPECT_EQ(all[0].groupName, "RECURSOS PRÓPRIOS");
    EXPECT_EQ(all[0].codeName, "SANT'ANNA");
}

// The order is by group name, then by name. That puts group 002 (ADMINISTRAÇÃO) before group 001
// (EDUCAÇÃO), and ALMOXARIFADO before D'AVILA MATERIAIS. A mask with no digits, as in the first
// case, does not filter at all. "3.1.  .  .  " keeps 3.1.90.11.00 and 3.1.90.13.00 but drops
// 3.3.90.30.00. Name and category combine. "almox" with "3.1" finds nothing, because
// ALMOXARIFADO's category starts with 3.3.
TEST_F(Lookups, CostCentresByNameAndCategoryOrderedByGroupNameAndName) {
    struct Case {
        const char* name;
        const char* category;
        std::vector<std::string> found;
    };
    for (const Case& c : {
             Case{"", ". .  .  .  ", {"002/001", "002/002", "001/001"}},
             Case{"d'avila", "", {"002/002"}},
             Case{";d'avila", "", {"002/002", "001/001"}},
             Case{"", "3.1.  .  .  ", {"002/002", "001/001"}},
             Case{"", "3.1.90.13.00", {"001/001"}},
             Case{";d'avila", "3.1.90.11", {"002/002"}},
             Case{"almox", "3.1", {}},
             Case{"'", "", {}},
         })
        EXPECT_EQ(keys(costCentres(c.name, c.category)), c.found) << c.name << " | " << c.category;
}

} // namespace
} // namespace tcerj::relations
