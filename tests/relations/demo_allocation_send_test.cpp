// The demo installation carries budget accounts without a send date, so the budget
// accounts' list has something to date.
#include "app/session.h"
#include "demo/installation.h"
#include "relations/allocation_send.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tcerj::relations {
namespace {

TEST(DemoInstallation, HasBudgetAccountsWithoutASendDate) {
    test::TempFolder folder("tcerj-allocations-demo-");
    demo::GeneratorOptions options;
    options.scale = demo::Scale::Demo;
    demo::createInstallation(folder.path(), options, false);
    Session session = Session::open(
        ZephIni(folder.path(), [](std::string_view) { return std::optional<std::string>(); }));

    const auto list = AllocationSend::load(session.connection());
    std::size_t undated = 0;
    for (std::size_t row = 0; row < list.rowCount(); ++row)
        if (list.state(row, AllocationSend::kDateColumn) == CellState::Missing)
            ++undated;
    EXPECT_GT(undated, 0u);
    EXPECT_LT(undated, list.rowCount());
}

} // namespace
} // namespace tcerj::relations
