// The demo installation carries a case of every pending relationship and a problem for the
// units' check, so a new user sees what each form is for.
#include "app/session.h"
#include "demo/installation.h"
#include "relations/code_pendencies.h"
#include "relations/revenue_relationship.h"
#include "relations/unit_problem_report.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

bool has(const std::vector<PendingCode>& pending, const std::string& key,
         const std::string& problem) {
    return std::any_of(pending.begin(), pending.end(),
                       [&](const PendingCode& p) { return p.key == key && p.problem == problem; });
}

TEST(DemoInstallation, HasAPendingCaseOfEveryKindAndAUnitProblem) {
    test::TempFolder folder("tcerj-codes-demo-");
    demo::GeneratorOptions options;
    options.scale = demo::Scale::Demo;
    demo::createInstallation(folder.path(), options, false);
    Session session = Session::open(
        ZephIni(folder.path(), [](std::string_view) { return std::optional<std::string>(); }));
    db::Connection& db = session.connection();

    const auto sources = pendingSources(db, session.definitionsFolder(), session.fiscalYear());
    EXPECT_TRUE(has(sources, "0300", kNoCourtCodeProblem));
    EXPECT_TRUE(has(sources, "0400", kUnknownSourceProblem));
    for (const auto& p : sources)
        EXPECT_EQ(p.kind, "FONTE");

    // The unit known only as a carried-over commitment's earlier unit is in use.
    const auto units = pendingUnits(db, session.fiscalYear());
    EXPECT_TRUE(has(units, "020109", kNoCourtCodeProblem));
    EXPECT_TRUE(has(units, "020102", kNoCourtCodeProblem));
    EXPECT_FALSE(has(units, "020101", kNoCourtCodeProblem));

    const auto entities = pendingEntities(db);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].kind, "ENTIDADE");
    EXPECT_EQ(entities[0].key, "4");

    const auto problems = unitProblems(db, session.fiscalYear());
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [](const UnitProblem& p) { return p.valor == "999901"; }));

    // Revenue: an entity numbered above 99, listed and filtered by its whole code, whose
    // lines have a code the court item table knows, a mistyped one and none.
    const auto choices = loadRevenueEntities(db);
    const auto entity = std::find_if(choices.begin(), choices.end(), [](const auto& c) {
        return c.text == "123 - SERVIÇO DE ÁGUA E ESGOTO DE VALE SERRANO";
    });
    ASSERT_NE(entity, choices.end());
    ASSERT_EQ(entity->filter(), 123);
    const auto revenue = RevenueRelationship::load(
        db, entity->filter(), session.definitionsFolder(), session.fiscalYear());
    ASSERT_TRUE(revenue.hasCourtItems());
    ASSERT_EQ(revenue.rowCount(), 3u);
    constexpr auto kCode = RevenueRelationship::kCourtCode;
    EXPECT_EQ(revenue.state(0, kCode), CellState::Plain);
    EXPECT_EQ(revenue.state(1, kCode), CellState::Unknown);
    EXPECT_EQ(revenue.state(2, kCode), CellState::Missing);
    // The first entity's lines carry both cases as well.
    const auto first =
        RevenueRelationship::load(db, 1, session.definitionsFolder(), session.fiscalYear());
    bool missing = false, unknown = false;
    for (std::size_t row = 0; row < first.rowCount(); ++row) {
        missing = missing || first.state(row, kCode) == CellState::Missing;
        unknown = unknown || first.state(row, kCode) == CellState::Unknown;
    }
    EXPECT_TRUE(missing);
    EXPECT_TRUE(unknown);
}

} // namespace
} // namespace tcerj::relations
